// SPDX-License-Identifier: MIT
// What typed formulas leave in memory: the anonymous resident memory that 1,000 runs of typed
// formulas add, once the first 50 have filled what stays (fonts, caches, the allocator's
// arenas), in the engine alone (reading the formula and running the descent) and in the window
// with the descent map open (the text typed on "Шаг 1", "Далше", "Пуск"). Runs on the offscreen
// platform unless another is named; prints the growth per run, one formula and a new formula
// each run, against the built-in function's.
#include <malloc.h>

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/descent.h"
#include "engine/function.h"
#include "tests/default_problem.h"
#include "ui/dialogs.h"
#include "ui/form1.h"
#include "ui/mapwindow.h"

namespace {

constexpr int kWarm = 50;
int kRuns = 1000;

// RssAnon of /proc/self/status, in KB.
long AnonymousKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "RssAnon:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
    status.ignore(1 << 16, '\n');
  }
  return -1;
}

// The heap's bytes in use, in KB.
double HeapKb() { return static_cast<double>(mallinfo2().uordblks) / 1024; }

struct Growth {
  double resident = 0;  // KB per run
  double heap = 0;
};

// The growth per run over runs kWarm .. kRuns of run(i).
Growth GrowthPerRun(const std::function<void(int)>& run) {
  for (int i = 0; i < kWarm; ++i) run(i);
  const long before = AnonymousKb();
  const double heapBefore = HeapKb();
  for (int i = kWarm; i < kRuns; ++i) run(i);
  return {static_cast<double>(AnonymousKb() - before) / (kRuns - kWarm),
          (HeapKb() - heapBefore) / (kRuns - kWarm)};
}

void Print(const char* what, Growth g) {
  std::printf("  %-44s %8.2f %8.2f\n", what, g.resident, g.heap);
}

std::string Formula(int i, bool fresh) {
  if (!fresh) return "(1-x1)^2+100*(x2-x1^2)^2+sin(x1*x2)/(1+x1^2)";
  return "(1-x1)^2+" + std::to_string(i % 97 + 1) + "*(x2-x1^2)^2+sin(x1*x2)/(" +
         std::to_string(i) + "+x1^2)";
}

class Silent : public ui::Dialogs {
 public:
  void show(QWidget*, ui::BoxKind, const QString&, const QString&) override {}
};

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform's notices at every show would bury the figures.
  if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
    qputenv("QT_LOGGING_RULES", "*.warning=false");
  QApplication application(argc, argv);
  Silent silent;
  ui::SetDialogs(&silent);

  if (argc > 1) kRuns = std::max(kWarm + 1, std::atoi(argv[1]));
  std::printf(
      "\nMemory that a run adds, runs %d to %d, KB per run: anonymous resident, heap in use\n",
      kWarm, kRuns);
  for (const bool fresh : {false, true}) {
    const Growth engine = GrowthPerRun([fresh](int i) {
      const engine::Function f = engine::Function::Typed(Formula(i, fresh), '.');
      testing_problem::LoadDefaultProblem();
      engine::RunDescent(f);
    });
    Print(fresh ? "engine, a new formula each run" : "engine, one formula", engine);
  }

  engine::ResetState();
  form1::ResetState();
  TForm1 form;
  form.show();
  auto* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
  testing_problem::LoadDefaultProblem();
  const auto run = [&](const QString& text) {
    form1::PageNo = 0;
    edit->setText(text);
    form.Sh1NextClick();
    testing_problem::LoadDefaultProblem();
    form.PuskClick();
    if (!form.mapWindow()) form.MapActionClick();
    QCoreApplication::processEvents();
  };
  Print("window with the map, the built-in",
        GrowthPerRun([&](int) { run(QString::fromUtf8(engine::FuncText[0])); }));
  for (const bool fresh : {false, true}) {
    Print(
        fresh ? "window with the map, a new formula each run" : "window with the map, one formula",
        GrowthPerRun([&](int i) { run(QString::fromStdString(Formula(i, fresh))); }));
  }
  ui::SetDialogs(nullptr);
  return 0;
}
