// SPDX-License-Identifier: MIT
// The map window's comparison: "Сравнить правила" and its panel "Сравнение" (a run per checked
// rule from the problem of the last "Пуск", β of the heavy ball), the table "Итоги" (its texts,
// sorting, copying, the chosen row describing the replay), the past runs of the session, and
// the tab "Сходимость".
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

#include "engine/rules.h"
#include "engine/run.h"
#include "formtest.h"
#include "plot/replay.h"
#include "ui/comparison.h"
#include "ui/mapcompare.h"
#include "ui/mapview.h"
#include "ui/mapwindow.h"
#include "ui/widgets/comparepanel.h"
#include "ui/widgets/convergencechart.h"
#include "ui/widgets/summarytable.h"

namespace {

// The squares from (-0,5; -0,5) with h = 1,5: halving converges in 8 moves, each halving x.
Entry Squares15() {
  Entry e;
  e.func = 2;
  e.h = "1,5";
  return e;
}

// The comparison of `map` (nullptr: none) switched on.
MapCompare* Comparing(MapWindow* map) {
  if (!map) return nullptr;
  map->compare()->setComparing(true);
  return map->compare();
}

// "Пуск" again after "Назад", with h changed as the wizard would store it.
bool RunAgain(FormHarness& f, double h) {
  if (!f.press("Button8")) return false;
  engine::StepFactor = h;
  return f.press("Pusk");
}

QString Cell(SummaryTable* table, int row, int column) {
  return table->model()->index(row, column).data().toString();
}

QStringList Column(SummaryTable* table, int column) {
  QStringList cells;
  for (int row = 0; row < table->model()->rowCount(); ++row) cells << Cell(table, row, column);
  return cells;
}

void Check(ComparePanel* panel, engine::Rule rule) {
  QCheckBox* box = panel->ruleBox(rule);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

bool SamePoints(const engine::Run& a, const engine::Run& b) {
  if (a.points.size() != b.points.size() || a.stop != b.stop) return false;
  for (size_t i = 0; i < a.points.size(); ++i) {
    if (a.points[i].at.x1 != b.points[i].at.x1 || a.points[i].at.x2 != b.points[i].at.x2 ||
        a.points[i].value != b.points[i].value)
      return false;
  }
  return true;
}

const ui::ShownRun* ShownOf(MapCompare* compare, engine::Rule rule) {
  for (const ui::ShownRun& s : compare->shown()) {
    if (!s.past && s.run->rule == rule) return &s;
  }
  return nullptr;
}

}  // namespace

class TestCompare : public QObject {
  Q_OBJECT

 private slots:
  // The toggle opens the panel and the table; a box per rule in the rules' order, the halving
  // rule's checked and fixed; a checked rule runs at once from the problem of "Пуск" and is
  // drawn, an unchecked one goes.
  void panel() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, Squares15());
    QVERIFY(map);
    MapCompare* compare = map->compare();
    QVERIFY(compare->panel()->isHidden());
    QVERIFY(compare->table()->isHidden());
    QCOMPARE(compare->toggle()->text(), QStringLiteral("Сравнить правила"));
    QTest::mouseClick(compare->toggle(), Qt::LeftButton);
    QVERIFY(compare->panel()->isVisible());
    QVERIFY(compare->table()->isVisible());
    QCOMPARE(compare->panel()->title(), QStringLiteral("Сравнение"));

    const QStringList titles{"Дробление шага",     "Постоянный шаг", "Правило Армихо",
                             "Наискорейший спуск", "Тяжёлый шарик",  "Сопряжённые градиенты",
                             "Метод Ньютона"};
    for (size_t i = 0; i < engine::AllRules.size(); ++i)
      QCOMPARE(compare->panel()->ruleBox(engine::AllRules[i])->text(), titles[int(i)]);
    QCheckBox* halving = compare->panel()->ruleBox(engine::Rule::Halving);
    QVERIFY(halving->isChecked());
    QVERIFY(!halving->isEnabled());
    QCOMPARE(compare->shown().size(), size_t{1});
    QCOMPARE(compare->shown().front().run.get(), map->view()->run());

    const engine::Problem problem = map->view()->run()->problem();
    for (const engine::Rule rule : engine::AllRules) {
      if (rule == engine::Rule::Halving) continue;
      Check(compare->panel(), rule);
      const ui::ShownRun* shown = ShownOf(compare, rule);
      QVERIFY2(shown, engine::RuleName(rule));
      QCOMPARE(shown->run->rule, rule);
      QVERIFY(SamePoints(*shown->run, engine::Descend(problem, rule)));
    }
    QCOMPARE(compare->shown().size(), engine::AllRules.size());
    QCOMPARE(map->view()->compared().size(), engine::AllRules.size());
    QCOMPARE(compare->table()->model()->rowCount(), int(engine::AllRules.size()));
    QVERIFY(f.dialogs.boxes.isEmpty());  // a rule's run shows no box, whatever it met

    // Each shown run in a style of its own: colour, marker and dash all differ.
    for (size_t i = 0; i < compare->shown().size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        const ui::RunStyle a = ui::RunStyleOf(compare->shown()[i].style);
        const ui::RunStyle b = ui::RunStyleOf(compare->shown()[j].style);
        QVERIFY(a.color != b.color);
        QVERIFY(a.shape != b.shape);
      }
    }

    Check(compare->panel(), engine::Rule::Newton);
    QVERIFY(!ShownOf(compare, engine::Rule::Newton));
    QCOMPARE(compare->shown().size(), engine::AllRules.size() - 1);

    // Off again: the run of "Пуск" alone on the map.
    QTest::mouseClick(compare->toggle(), Qt::LeftButton);
    QVERIFY(compare->panel()->isHidden());
    QVERIFY(map->view()->compared().empty());
  }

  // β: shown in the locale's format, a new one runs the heavy ball again; a text outside
  // [0; 1) or not a number is refused and β stays.
  void momentum_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("used");
    QTest::newRow("0,9") << "0,9" << 0.9;
    QTest::newRow("0") << "0" << 0.0;
    QTest::newRow("1: refused") << "1" << 0.5;
    QTest::newRow("-0,1: refused") << "-0,1" << 0.5;
    QTest::newRow("0.9: refused in a comma locale") << "0.9" << 0.5;
    QTest::newRow("text: refused") << "beta" << 0.5;
  }
  void momentum() {
    QFETCH(QString, typed);
    QFETCH(double, used);
    FormHarness f;
    MapWindow* map = MapOfRun(f, Squares15());
    MapCompare* compare = Comparing(map);
    QVERIFY(compare);
    ComparePanel* panel = compare->panel();
    QCOMPARE(panel->momentumEdit()->text(), QStringLiteral("0,5"));
    Check(panel, engine::Rule::HeavyBall);
    QLineEdit* edit = panel->momentumEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    // The replay's keys stay out of the field: Left and Home move its cursor.
    const int k = map->iteration();
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Home);
    QCOMPARE(edit->cursorPosition(), 0);
    QCOMPARE(map->iteration(), k);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Return);
    const ui::ShownRun* ball = ShownOf(compare, engine::Rule::HeavyBall);
    QVERIFY(ball);
    QCOMPARE(ball->run->options.momentum, used);
    QCOMPARE(compare->comparison().momentum(), used);
    const bool refused = used == 0.5;
    QCOMPARE(edit->text(), typed);  // a refused text stays for mending
    QCOMPARE(edit->styleSheet().isEmpty(), !refused);
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  // The table's columns and the texts of the halving row, in the window's number format.
  void tableTexts() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, Squares15());
    MapCompare* compare = Comparing(map);
    QVERIFY(compare);
    SummaryTable* table = compare->table();
    QCOMPARE(table->accessibleName(), QStringLiteral("Итоги"));
    QStringList headers;
    for (int c = 0; c < table->model()->columnCount(); ++c)
      headers << table->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, QStringList({"Правило", "Итераций", "Вычислений U", "Делений шага",
                                   "Остановка", "x1", "x2", "U", "|∇|"}));
    const engine::Run& run = *map->view()->run();
    QCOMPARE(Cell(table, 0, 0), QStringLiteral("Дробление шага"));
    QCOMPARE(Cell(table, 0, 1), QStringLiteral("8"));
    QCOMPARE(Cell(table, 0, 1), QString::number(run.cost.iterations));
    QCOMPARE(Cell(table, 0, 2), QString::number(run.cost.evaluations));
    QCOMPARE(Cell(table, 0, 3), QString::number(run.cost.halvings));
    QCOMPARE(Cell(table, 0, 4), QStringLiteral("минимум"));
    // Six significant digits in a cell; every digit in its tooltip and in a copy.
    QCOMPARE(Cell(table, 0, 5), QStringLiteral("-0,00195312"));
    QCOMPARE(Cell(table, 0, 6), QStringLiteral("-0,00195312"));
    QCOMPARE(Cell(table, 0, 7), QStringLiteral("1,00001"));
    QCOMPARE(table->model()->index(0, 5).data(Qt::ToolTipRole).toString(),
             QStringLiteral("-0,001953124999995"));
    QCOMPARE(table->model()->index(0, 7).data(Qt::ToolTipRole).toString(),
             QStringLiteral("1,00000762939453"));
    const QStringList copied = table->copyText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(copied.size(), 2);  // the header and the chosen row
    QCOMPARE(copied[1].section('\t', 5, 7),
             QStringLiteral("-0,001953124999995\t-0,001953124999995\t1,00000762939453"));
    QVERIFY(Cell(table, 0, 8).contains(','));
    QVERIFY(!Cell(table, 0, 8).contains('.'));
  }

  // Sorting by a column sorts by its numbers, not their texts; the rows copy as tab-separated
  // text, the header first, from Ctrl+C and from the context menu's action.
  void sortAndCopy() {
    auto run = [](int iterations, double x1) {
      auto r = std::make_shared<engine::Run>();
      r->points = {{{x1, 0}, 1}};
      r->cost.iterations = iterations;
      return std::shared_ptr<const engine::Run>(r);
    };
    const std::vector<ui::ShownRun> rows{
        {run(9, 2), "A", "A", "минимум", 0, false},
        {run(10, -1), "B", "B", "следующая точка вне диапазона", 1, false},
        {run(100, 0.5), "C", "C", "хранилище заполнено", 2, false}};
    SummaryTable table;
    table.setRuns(rows, ',', -1);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    QCOMPARE(Column(&table, 1), QStringList({"100", "10", "9"}));
    table.horizontalHeader()->setSortIndicator(5, Qt::AscendingOrder);
    QCOMPARE(Column(&table, 5), QStringList({"-1", "0,5", "2"}));

    QSignalSpy copies(&table, &SummaryTable::copyRequested);
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copies.count(), 1);
    const QStringList all = table.copyText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(all.size(), 4);
    QCOMPARE(all[0], SummaryTable::Headers().join('\t'));
    QCOMPARE(all[1], QStringLiteral("B\t10\t0\t0\tследующая точка вне диапазона\t-1\t0\t1\t0"));
    table.chooseRun(2);  // "C", the last row as sorted by x1
    const QStringList chosen = table.copyText().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(chosen.size(), 2);
    QVERIFY(chosen[1].startsWith(QStringLiteral("C\t100\t")));
    QVERIFY(table.actions().contains(table.copyAction()));
    table.copyAction()->trigger();
    QCOMPARE(copies.count(), 2);
  }

  // In the window the copy reaches the clipboard; a chosen row makes its run the one the
  // iteration's lines describe, and the replay steps to the most iterations any run has.
  void chosenRowDescribes() {
    FormHarness f;
    Entry e = Squares15();
    MapWindow* map = MapOfRun(f, e);
    MapCompare* compare = Comparing(map);
    QVERIFY(compare);
    Check(compare->panel(), engine::Rule::Steepest);
    Check(compare->panel(), engine::Rule::Fixed);
    int most = 0;
    for (const ui::ShownRun& s : compare->shown()) most = std::max(most, s.run->IterationCount());
    QCOMPARE(map->iterationCount(), most);

    const ui::ShownRun* fixed = ShownOf(compare, engine::Rule::Fixed);
    QVERIFY(fixed);
    const int row = static_cast<int>(fixed - compare->shown().data());
    compare->table()->chooseRun(row);
    QCOMPARE(compare->described(), fixed->run.get());
    QCOMPARE(map->view()->described(), fixed->run.get());
    map->setIteration(1);
    QCOMPARE(map->iterationText().section('\n', 0, 0),
             plot::ReplayStep::Of(*fixed->run, 1, ',').text);

    compare->table()->copyAction()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), compare->table()->copyText());

    // "Путь до итерации" with the comparison: the view follows the replay's number.
    Control(map, "GrowingPath")->click();
    map->setIteration(2);
    QCOMPARE(map->view()->iteration(), 2);
  }

  // "Прошлые пуски": the last five runs of "Пуск" in the session, labelled by what differs
  // from the current run, faded, in the table; "Очистить" forgets them.
  void pastRuns() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, Squares15());
    MapCompare* compare = Comparing(map);
    QVERIFY(compare);
    ComparePanel* panel = compare->panel();
    QVERIFY(!panel->clearButton()->isEnabled());
    QVERIFY(RunAgain(f, 0.1));
    QCOMPARE(compare->comparison().pastCount(), 1);
    QCOMPARE(panel->pastBox()->text(), QStringLiteral("Прошлые пуски (1)"));
    QCOMPARE(compare->shown().size(), size_t{1});  // not shown until asked for
    QTest::mouseClick(panel->pastBox(), Qt::LeftButton, {},
                      QPoint(6, panel->pastBox()->height() / 2));
    QCOMPARE(compare->shown().size(), size_t{2});
    const ui::ShownRun& past = compare->shown()[1];
    QVERIFY(past.past);
    QCOMPARE(past.legend, QStringLiteral("h = 1,5"));
    QCOMPARE(Column(compare->table(), 0), QStringList({"Дробление шага", "Прошлый пуск: h = 1,5"}));
    QCOMPARE(Cell(compare->table(), 1, 1), QStringLiteral("8"));
    QCOMPARE(Cell(compare->table(), 1, 5), QStringLiteral("-0,00195312"));

    for (const double h : {0.2, 0.3, 0.4, 0.5, 0.6}) QVERIFY(RunAgain(f, h));
    QCOMPARE(compare->comparison().pastCount(), ui::Comparison::kPastRuns);
    QStringList legends;
    for (const ui::ShownRun& s : compare->shown()) {
      if (s.past) legends << s.legend;
    }
    QCOMPARE(legends, QStringList({"h = 0,5", "h = 0,4", "h = 0,3", "h = 0,2", "h = 0,1"}));

    QTest::mouseClick(panel->clearButton(), Qt::LeftButton);
    QCOMPARE(compare->comparison().pastCount(), 0);
    QCOMPARE(compare->shown().size(), size_t{1});
    QVERIFY(!panel->clearButton()->isEnabled());
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  // x1^6 + x2^6 from (-0,5; -0,5) with h = 10 and no range check: the fixed step and the heavy
  // ball overflow, halving converges. Each fault ends its own row, which names it; no box.
  void faultEndsItsRow() {
    FormHarness f;
    QVERIFY(TypeOnStep1(f, "x1^6+x2^6"));
    QVERIFY(f.press("Button1"));
    QVERIFY(f.pressAll({"Button2", "Button2"}));
    f.type("Edit6", "10");
    QVERIFY(f.pressAll({"Pr1", "Button3", "Sh2Next"}));
    QCOMPARE(f.dialogs.boxes.size(), 1);  // the switched-off range check
    f.dialogs.boxes.clear();
    QVERIFY(f.press("Pusk"));
    QVERIFY(f.dialogs.boxes.isEmpty());
    MapWindow* map = OpenMap(f);
    MapCompare* compare = Comparing(map);
    QVERIFY(compare);
    for (const engine::Rule rule : engine::AllRules) {
      if (rule != engine::Rule::Halving) Check(compare->panel(), rule);
    }
    QCOMPARE(Column(compare->table(), 4)[0], QStringLiteral("минимум"));
    for (const engine::Rule rule : {engine::Rule::Fixed, engine::Rule::HeavyBall}) {
      const int row = static_cast<int>(ShownOf(compare, rule) - compare->shown().data());
      QCOMPARE(Cell(compare->table(), row, 4), QStringLiteral("переполнение"));
      QVERIFY(compare->shown()[size_t(row)].run->last() >= 1);  // the points before it stay
    }
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{});
    QCOMPARE(map->message(), QString());  // the map still draws
  }

  // The squares with h = 0,01 fill the store: "Пуск" warns once, as ever; the other rules that
  // fill it too say so in their rows, silently.
  void fullStoreShowsNoBox() {
    FormHarness f;
    Entry e;
    e.func = 2;
    e.h = "0,01";
    QVERIFY(Run(f, e));
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{Warning(engine::StoreFullWarning)});
    f.dialogs.boxes.clear();
    MapWindow* map = OpenMap(f);
    QVERIFY(Comparing(map));
    Check(map->compare()->panel(), engine::Rule::Fixed);
    Check(map->compare()->panel(), engine::Rule::Armijo);
    QCOMPARE(Column(map->compare()->table(), 4),
             QStringList({"хранилище заполнено", "хранилище заполнено", "хранилище заполнено"}));
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{});
  }

  // The runs of "Пуск" before the map was first opened are past runs too: the session's.
  void pastRunsBeforeTheMap() {
    FormHarness f;
    QVERIFY(Run(f, Squares15()));
    QVERIFY(RunAgain(f, 0.5));
    QVERIFY(RunAgain(f, 0.25));
    MapWindow* map = OpenMap(f);
    MapCompare* compare = Comparing(map);
    QVERIFY(compare);
    QCOMPARE(compare->comparison().pastCount(), 2);
    QTest::mouseClick(compare->panel()->pastBox(), Qt::LeftButton, {},
                      QPoint(6, compare->panel()->pastBox()->height() / 2));
    QCOMPARE(Column(compare->table(), 0),
             QStringList({"Дробление шага", "Прошлый пуск: h = 0,5", "Прошлый пуск: h = 1,5"}));
  }

  // A function of one variable: the runs along its curve, the table without x2.
  void oneVariable() {
    FormHarness f;
    QVERIFY(TypeOnStep1(f, "x1^2"));
    QVERIFY(f.press("Button1"));
    QVERIFY(f.pressAll({"Button2", "Button3", "Sh2Next", "Pusk"}));
    MapWindow* map = OpenMap(f);
    MapCompare* compare = Comparing(map);
    QVERIFY(compare);
    for (const engine::Rule rule : engine::AllRules) {
      if (rule != engine::Rule::Halving) Check(compare->panel(), rule);
    }
    QCOMPARE(compare->table()->model()->rowCount(), 7);
    QCOMPARE(Column(compare->table(), 6), QStringList(7, QString()));
    Control(map, "GrowingPath")->click();
    map->setIteration(1);
    map->view()->repaint();
    QCOMPARE(map->view()->compared().size(), size_t{7});
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  // What a past run is labelled with: what differs from the current run.
  void differences_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("label");
    QTest::newRow("p") << "p"
                       << "p = 0,001";
    QTest::newRow("h and g") << "hg"
                             << "h = 1,5, g = 0,001";
    QTest::newRow("start") << "start"
                           << "старт (0,25; -1)";
    QTest::newRow("function") << "function"
                              << "x1^2+x2^2";
    QTest::newRow("range check") << "check"
                                 << "без проверки диапазона";
    QTest::newRow("nothing") << ""
                             << "те же данные";
  }
  void differences() {
    QFETCH(QString, what);
    QFETCH(QString, label);
    engine::Run current;
    current.function = engine::Function(2);
    current.stepFactor = 0.1;
    current.trialStep = 0.01;
    current.tolerance = 0.01;
    engine::Run past = current;
    if (what == "p") past.tolerance = 0.001;
    if (what == "hg") {
      past.stepFactor = 1.5;
      past.trialStep = 0.001;
    }
    if (what == "start") past.start = {0.25, -1};
    if (what == "function") past.function = engine::Function::Typed("x1^2+x2^2", ',');
    if (what == "check") past.checkRange = false;
    QCOMPARE(ui::Differences(past, current, ','), label);
  }

  // "Сходимость": a line of U(X_k) − U* and of |∇| per shown run on logarithmic axes, U* the
  // least value of them all; the point at U* is left out and the chart says so; p as a line.
  // Saved with "Сохранить…" while the tab is shown.
  void convergence() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, Squares15());
    QVERIFY(map);
    MapCompare* compare = map->compare();
    QTabWidget* tabs = map->tabs();
    QCOMPARE(tabs->tabText(0), QStringLiteral("Карта"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Поверхность"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Сходимость"));
    compare->setComparing(true);
    Check(compare->panel(), engine::Rule::Fixed);
    ConvergenceChart* chart = compare->chart();
    double least = std::numeric_limits<double>::infinity();
    for (const ui::ShownRun& s : compare->shown()) {
      for (const engine::RunPoint& p : s.run->points) least = std::min(least, p.value);
    }
    QCOMPARE(chart->leastValue(), least);
    QVERIFY(chart->valuesLeftOut() >= 1);
    QVERIFY(chart->valueChart()->title().contains(QStringLiteral("не видны")));
    QVERIFY(qobject_cast<QLogValueAxis*>(chart->valueChart()->axes(Qt::Vertical).front()));
    QVERIFY(qobject_cast<QLogValueAxis*>(chart->normChart()->axes(Qt::Vertical).front()));

    const QList<QAbstractSeries*> values = chart->valueChart()->series();
    QCOMPARE(values.size(), int(compare->shown().size()));
    for (int i = 0; i < values.size(); ++i) {
      const ui::ShownRun& s = compare->shown()[size_t(i)];
      auto* line = qobject_cast<QLineSeries*>(values[i]);
      QVERIFY(line);
      QCOMPARE(line->name(), s.legend);
      QCOMPARE(line->pen().color(), ui::RunStyleOf(s.style).color);
      for (const QPointF& p : line->points()) {
        const int k = qRound(p.x());
        QCOMPARE(p.y(), s.run->points[size_t(k)].value - least);
        QVERIFY(p.y() > 0);
      }
    }
    const QList<QAbstractSeries*> norms = chart->normChart()->series();
    QCOMPARE(norms.size(), values.size() + 1);
    auto* p = qobject_cast<QLineSeries*>(norms.back());
    QCOMPARE(p->name(), QStringLiteral("p = 0,01"));
    QCOMPARE(p->points().front().y(), 0.01);
    auto* halvingNorms = qobject_cast<QLineSeries*>(norms.front());
    const engine::Run& halving = *compare->shown().front().run;
    QCOMPARE(halvingNorms->count(), halving.last() + 1);
    QCOMPARE(halvingNorms->at(3).y(), halving.iterations.NormAt(3));

    tabs->setCurrentIndex(2);
    // The map's own view buttons wait for the map.
    QVERIFY(!Control(map, "ResetView")->isEnabled());
    QVERIFY(!Control(map, "FitPath")->isEnabled());
    QTemporaryDir dir;
    f.dialogs.fileAnswer = dir.filePath("сходимость.png");
    Control(map, "SaveMap")->click();
    QCOMPARE(f.dialogs.fileQuestions, QStringList{QStringLiteral("Сохранить сходимость")});
    const QImage saved(f.dialogs.fileAnswer);
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), chart->size());
  }

 private:
  static QAbstractButton* Control(MapWindow* map, const char* name) {
    auto* w = map->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!w) qFatal("no %s", name);
    return w;
  }
};

QTEST_MAIN(TestCompare)
#include "test_compare.moc"
