// SPDX-License-Identifier: MIT
// The descent map's costs on a run of 100 points (the squares with h = 0,01 fill the store):
// opening it, from the menu's action to the painted window, against the least its picture
// can cost — the same number of level-line segments and points painted into a QImage with
// plain QPainter calls — and one replay step's repaint; then all seven step rules compared on the
// default problem, against opening the map with its one run. Runs on the offscreen platform unless
// another is named; prints the medians, the ratio and whether the aims are met.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/descent.h"
#include "engine/rules.h"
#include "engine/run.h"
#include "plot/levelmap.h"
#include "tests/default_problem.h"
#include "ui/dialogs.h"
#include "ui/form1.h"
#include "ui/mapcompare.h"
#include "ui/mapview.h"
#include "ui/mapwindow.h"
#include "ui/widgets/comparepanel.h"
#include "ui/widgets/updown.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kOpenAim = 100;     // ms from the action to the painted window
constexpr double kStepAim = 16;      // ms for one step's repaint
constexpr double kCompareAim = 100;  // ms for the seven rules run and drawn

// The full store's warning would wait for a click.
class Silent : public ui::Dialogs {
 public:
  void show(QWidget*, ui::BoxKind, const QString&, const QString&) override {}
};

// Counts the paint events a widget gets, to wait for the first and to check the steps'.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Sample {
  double open = 0;   // the action to the painted map window
  double plain = 0;  // the same segments and points, plain QPainter into a QImage
  double step = 0;   // one step's repaint, the mean over every iteration
  size_t segments = 0;
  size_t points = 0;
  int iterations = 0;
};

// "Пуск" on the default problem of `function` (with h = `h` when given), then the map opened from
// the menu's action: the milliseconds until the view's first paint is done, `counter` counting its
// paints.
double RunAndOpen(TForm1& form, int function, std::optional<double> h, PaintCounter& counter) {
  form.show();
  form.findChild<UpDown*>(QStringLiteral("UD"))->setPosition(function);
  testing_problem::LoadDefaultProblem();
  if (h) engine::StepFactor = *h;
  form.PuskClick();
  // The main window's own repaint after the run is not part of opening the map.
  QCoreApplication::processEvents();
  form.repaint();
  QCoreApplication::processEvents();
  const Clock::time_point opening = Clock::now();
  form.MapActionClick();
  form.mapWindow()->view()->installEventFilter(&counter);
  // Painted once the window is exposed: the events until the view's first paint is done.
  while (counter.paints == 0) QCoreApplication::processEvents();
  return Ms(Clock::now() - opening);
}

Sample Measure() {
  engine::ResetState();
  form1::ResetState();
  TForm1 form;
  PaintCounter counter;
  Sample s;
  s.open = RunAndOpen(form, 2, 0.01, counter);  // the squares fill the store
  MapWindow* map = form.mapWindow();

  const MapView* view = map->view();
  const plot::Frame frame = view->frameFor(view->size());
  const plot::LevelMap& levels = *view->levelMap();
  const auto& points = view->run()->points;
  s.points = points.size();
  QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
  const Clock::time_point plain = Clock::now();
  {
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkCyan, 1.2));
    for (size_t k = 0; k < levels.levels().size(); ++k)
      for (const auto& line : levels.lines(k))
        for (size_t i = 1; i < line.size(); ++i) {
          painter.drawLine(frame.ToPixel(line[i - 1].x(), line[i - 1].y()),
                           frame.ToPixel(line[i].x(), line[i].y()));
          ++s.segments;
        }
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(Qt::red);
    for (const plot::RunPoint& p : points)
      painter.drawEllipse(frame.ToPixel(p.at.x1, p.at.x2), 3, 3);
  }
  s.plain = Ms(Clock::now() - plain);

  s.iterations = map->iterationCount();
  const Clock::time_point stepping = Clock::now();
  const int before = counter.paints;
  for (int k = 1; k <= s.iterations; ++k) {
    map->setIteration(k);
    map->view()->repaint();
  }
  s.step = Ms(Clock::now() - stepping) / std::max(1, s.iterations);
  if (counter.paints - before < s.iterations)
    std::fprintf(stderr, "map-bench: steps not painted\n");
  return s;
}

// All seven rules on the default problem in the map window: from "Сравнить правила" through
// checking the six other rules (each runs at once) to the painted map, table and chart; and
// the opening of the map with its one run, for the ratio.
struct CompareSample {
  double compare = 0;  // the toggle, six rules run, the map painted
  double open = 0;     // the map opened with the run of "Пуск" alone
};

CompareSample MeasureCompare() {
  engine::ResetState();
  form1::ResetState();
  TForm1 form;
  PaintCounter counter;
  CompareSample s;
  s.open = RunAndOpen(form, 0, std::nullopt, counter);
  MapCompare* compare = form.mapWindow()->compare();
  const Clock::time_point comparing = Clock::now();
  compare->toggle()->click();
  for (const engine::Rule rule : engine::AllRules) {
    QCheckBox* box = compare->panel()->ruleBox(rule);
    if (!box->isChecked()) box->click();
  }
  const int before = counter.paints;
  while (counter.paints == before) QCoreApplication::processEvents();
  s.compare = Ms(Clock::now() - comparing);
  if (compare->shown().size() != engine::AllRules.size())
    std::fprintf(stderr, "map-bench: not every rule shown\n");
  return s;
}

// The offscreen platform says at every show that it cannot raise a window or pass size hints.
QtMessageHandler standardHandler = nullptr;

void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
  if (standardHandler) standardHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  standardHandler = qInstallMessageHandler(QuietPlatform);
  QApplication application(argc, argv);
  Silent silent;
  ui::SetDialogs(&silent);
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  Measure();  // warms the caches and the fonts
  std::vector<double> open, plain, step;
  Sample last;
  for (int i = 0; i < reps; ++i) {
    last = Measure();
    open.push_back(last.open);
    plain.push_back(last.plain);
    step.push_back(last.step);
  }
  MeasureCompare();
  std::vector<double> compare, single;
  for (int i = 0; i < reps; ++i) {
    const CompareSample c = MeasureCompare();
    compare.push_back(c.compare);
    single.push_back(c.open);
  }
  ui::SetDialogs(nullptr);
  const double o = Median(open), p = Median(plain), s = Median(step);
  const double c = Median(compare), c1 = Median(single);
  std::printf(
      "\nDescent map, a run of %zu points (%d iterations), %zu level-line segments; "
      "medians of %d\n",
      last.points, last.iterations, last.segments, reps);
  std::printf("  open the map, action to painted window   %8.2f ms   aim: within %.0f ms: %s\n", o,
              kOpenAim, o <= kOpenAim ? "met" : "missed");
  std::printf("  the same segments and points, plain      %8.2f ms\n", p);
  std::printf("  ratio                                    %8.2fx\n", o / p);
  std::printf("  one replay step's repaint                %8.2f ms   aim: within %.0f ms: %s\n", s,
              kStepAim, s <= kStepAim ? "met" : "missed");
  std::printf("\nComparing the seven rules on the default problem; medians of %d\n", reps);
  std::printf("  the seven rules run and drawn            %8.2f ms   aim: within %.0f ms: %s\n", c,
              kCompareAim, c <= kCompareAim ? "met" : "missed");
  std::printf("  the map opened with one run              %8.2f ms\n", c1);
  std::printf("  ratio                                    %8.2fx\n", c / c1);
  return 0;
}
