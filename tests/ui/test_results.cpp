// SPDX-License-Identifier: MIT
// The results view: "Пуск" and the chart, the point list and the marks of the last point,
// "Назад", the full store and the floating-point faults, and the presses and typed texts
// that could reach a point outside the current run.
#include "formtest.h"
#include "plot/valuemarks.h"

namespace {

// The lines that ListT shows for point k of the current run.
QStringList PointLines(int k) { return FormHarness::PointLines(k, engine::VarCount); }

// Series1 plots (i, value of point i) for i = 0 ... LastPoint - 1, each with its mark.
QString CheckChart(const FormHarness& f) {
  QLineSeries* s = f.chart()->series1();
  QList<QPointF> expected;
  for (int i = 0; i < engine::LastPoint; ++i) expected << QPointF(i, engine::Trajectory[i][2]);
  if (FormHarness::points(s) != expected)
    return QStringLiteral("Series1 has %1 points, the run %2")
        .arg(s->count())
        .arg(engine::LastPoint);
  const ValueMarks* marks = f.chart()->marks(s);
  if (marks->count() != expected.size()) return QStringLiteral("%1 marks").arg(marks->count());
  for (int i = 0; i < marks->count(); ++i)
    if (marks->text(i) != plot::MarkText(expected[i].y(), marks->locale()))
      return QStringLiteral("mark %1 reads %2").arg(i).arg(marks->text(i));
  return {};
}

}  // namespace

class TestResults : public QObject {
  Q_OBJECT

 private slots:
  // A run of each function, its data as the rows give them: chart, list, and each point's
  // lines with the mark of the last one.
  void run_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<QStringList>("lastLines");  // empty: as the run's own values give them

    Entry cubic;
    QTest::newRow("cubic, defaults") << cubic << true << QStringList{};
    Entry mixed;
    mixed.func = 1;
    QTest::newRow("mixed, defaults") << mixed << true << QStringList{};
    Entry squares;
    squares.func = 2;
    QTest::newRow("squares, defaults") << squares << true << QStringList{};
    Entry atMinimum = squares;
    atMinimum.x1 = atMinimum.x2 = "0";
    QTest::newRow("squares from its minimum")
        << atMinimum << true << QStringList{"0", "0", "1", " Минимум"};
    Entry rangeExit;
    rangeExit.high1 = "0,9";
    QTest::newRow("cubic leaves the interval") << rangeExit << false << QStringList{};
    Entry firstMove = mixed;
    firstMove.x1 = firstMove.x2 = "0,5";
    firstMove.low1 = firstMove.low2 = "0";
    firstMove.h = "0,5";
    QTest::newRow("mixed leaves at the first move")
        << firstMove << false
        << QStringList{"0,5", "0,5", "0,75", " Минимум", "Следующая точка в", "диапозон не входит"};
  }

  void run() {
    QFETCH(Entry, entry);
    QFETCH(bool, inRange);
    QFETCH(QStringList, lastLines);
    FormHarness f;
    QVERIFY(Run(f, entry));
    QCOMPARE(engine::InRange, inRange);
    if (lastLines.isEmpty())
      QVERIFY(engine::LastPoint >= 1);
    else
      QCOMPARE(engine::LastPoint, lastLines.size() == 4 ? 1 : 0);
    const QString chart = CheckChart(f);
    QVERIFY2(chart.isEmpty(), qPrintable(chart));
    QCOMPARE(f.entries("Nomer"), FormHarness::Ints(0, engine::LastPoint));
    QVERIFY(f.lines("ListT").isEmpty());

    QVERIFY(f.pick("Nomer", engine::LastPoint));
    QCOMPARE(f.lines("ListT"), PointLines(engine::LastPoint));
    if (!lastLines.isEmpty()) QCOMPARE(f.lines("ListT"), lastLines);
    for (int k = 0; k < engine::LastPoint; ++k) {
      QVERIFY(f.pick("Nomer", k));
      QCOMPARE(f.lines("ListT"), PointLines(k));
      QCOMPARE(f.lines("ListT").size(), engine::VarCount + 1);
    }
    // The same point again shows the same lines, once.
    QVERIFY(f.pick("Nomer", 0));
    QCOMPARE(f.lines("ListT"), PointLines(0));
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  // A full store shows its warning before the results panel, and the run keeps 100 points.
  void storeFull() {
    FormHarness f;
    Entry e;
    e.func = 2;
    e.h = "0,01";
    bool panelShownAtTheBox = true;
    f.dialogs.whileOpen = [&] { panelShownAtTheBox = f.get("Panel6")->isVisible(); };
    QVERIFY(Run(f, e));
    QCOMPARE(f.dialogs.boxes,
             QList<RecordedBox>{Warning("Предел превышен ...точек более 100 ..измените шаг")});
    QVERIFY(!panelShownAtTheBox);
    QCOMPARE(engine::LastPoint, 99);
    QCOMPARE(f.entries("Nomer"), FormHarness::Ints(0, 99));
    QCOMPARE(f.chart()->series1()->count(), 99);
    QVERIFY(f.pick("Nomer", 99));
    QCOMPARE(f.lines("ListT"), PointLines(99));
    QCOMPARE(f.lines("ListT").last(), QStringLiteral(" Минимум"));
  }

  // "Пуск" reached by the "Шаг 3" tab before any coordinate: the lines of a point hold its
  // value alone. With the initial tolerance 0 the store fills up.
  void runBeforeAnyCoordinate() {
    FormHarness f;
    QVERIFY(f.pressAll({"Start", "tab2", "Pusk"}));
    QCOMPARE(engine::VarCount, 0);
    QCOMPARE(f.dialogs.boxes.size(), 1);
    QCOMPARE(engine::LastPoint, 99);
    QVERIFY(f.pick("Nomer", 5));
    QCOMPARE(f.lines("ListT"), QStringList{"0"});
    QVERIFY(f.pick("Nomer", 99));
    QCOMPARE(f.lines("ListT"), (QStringList{"0", " Минимум"}));
  }

  // A floating-point fault ends "Пуск" inside the run: the box, no results panel, the chart
  // as it was.
  void floatingPointFault_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    Entry zeroTrial;
    zeroTrial.g = "0";
    QTest::newRow("g = 0") << zeroTrial << "Invalid floating point operation.";
    Entry huge;
    huge.h = "1e103";
    QTest::newRow("h = 1e103") << huge << "Floating point overflow.";
  }

  void floatingPointFault() {
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    FormHarness f;
    QVERIFY(Run(f, Entry{}));
    const QList<QPointF> before = FormHarness::points(f.chart()->series1());
    QVERIFY(f.pressAll({"Button8", "Sh3Back"}));
    f.type("Edit6", entry.h);
    f.type("Edit7", entry.g);
    QVERIFY(f.pressAll({"Button3", "Sh2Next", "Pusk"}));
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{Error(message)});
    QVERIFY(f.hidden("Panel6"));
    QCOMPARE(f.pages()->currentIndex(), 2);
    QCOMPARE(FormHarness::points(f.chart()->series1()), before);
    QVERIFY(f.entries("Nomer").isEmpty());
  }

  // "Назад" empties the lists but leaves the field's text and the chart; the next "Пуск"
  // lists the new run alone.
  void backThenRunAgain_data() {
    QTest::addColumn<int>("chosen");  // -1: no point chosen
    QTest::addColumn<QString>("field");
    QTest::newRow("a point chosen") << 3 << "3";
    QTest::newRow("nothing chosen") << -1 << "Точка";
  }

  void backThenRunAgain() {
    QFETCH(int, chosen);
    QFETCH(QString, field);
    FormHarness f;
    QVERIFY(Run(f, Entry{}));
    if (chosen >= 0) QVERIFY(f.pick("Nomer", chosen));
    const QList<QPointF> chart = FormHarness::points(f.chart()->series1());
    QVERIFY(f.press("Button8"));
    QVERIFY(f.hidden("Panel6"));
    QCOMPARE(f.pages()->currentIndex(), 2);
    QVERIFY(f.lines("ListT").isEmpty());
    QVERIFY(f.entries("Nomer").isEmpty());
    QCOMPARE(f.text("Nomer"), field);
    QCOMPARE(FormHarness::points(f.chart()->series1()), chart);

    QVERIFY(f.pressAll({"Sh3Back"}));
    f.type("Edit6", "0,2");
    QVERIFY(f.pressAll({"Button3", "Sh2Next", "Pusk"}));
    QVERIFY(f.lines("ListT").isEmpty());
    QCOMPARE(f.entries("Nomer"), FormHarness::Ints(0, engine::LastPoint));
    QCOMPARE(f.text("Nomer"), field);
    const QString check = CheckChart(f);
    QVERIFY2(check.isEmpty(), qPrintable(check));
  }

  // Text typed into Nomer's field: a number of the run shows that point, anything else no
  // point at all.
  void typedIntoNomer_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("shows");
    QTest::newRow("a point of the run") << "2" << true;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("minus one") << "-1" << false;
    QTest::newRow("past the last point") << "LAST+1" << false;
    QTest::newRow("past the store") << "100" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank before a number") << " 2" << false;
  }

  void typedIntoNomer() {
    QFETCH(QString, typed);
    QFETCH(bool, shows);
    FormHarness f;
    QVERIFY(Run(f, Entry{}));
    if (typed == "LAST+1") typed = FormHarness::Int(engine::LastPoint + 1);
    QVERIFY(f.pick("Nomer", 1));
    QVERIFY(f.typeInto("Nomer", typed));
    QCOMPARE(f.text("Nomer"), typed);
    QCOMPARE(f.lines("ListT"), shows ? PointLines(typed.toInt()) : QStringList{});
  }

  // "Пуск" under the shown results, pressed from the keyboard: Nomer then holds the new run's
  // numbers only, and no line of the old run stays in ListT.
  void keyboardRunUnderTheResults() {
    FormHarness f;
    QVERIFY(Run(f, Entry{}));
    QVERIFY(f.pick("Nomer", 1));
    QVERIFY(f.pressKey("Pusk"));
    QCOMPARE(f.entries("Nomer"), FormHarness::Ints(0, engine::LastPoint));
    QVERIFY(f.lines("ListT").isEmpty());
    const int first = engine::LastPoint;

    // A shorter run, its data typed into the covered wizard from the keyboard: the tab
    // "Шаг 2", the step, "далее", the tab "Шаг 3", "Пуск".
    QVERIFY(f.pressKey("tab1"));
    f.type("Edit6", "0,2");
    QVERIFY(f.pressKey("Button3"));
    QVERIFY(f.pressKey("tab2"));
    QVERIFY(f.pressKey("Pusk"));
    QVERIFY(engine::LastPoint != first);
    QCOMPARE(f.entries("Nomer"), FormHarness::Ints(0, engine::LastPoint));
    const QString check = CheckChart(f);
    QVERIFY2(check.isEmpty(), qPrintable(check));
    QVERIFY(f.pick("Nomer", engine::LastPoint));
    QCOMPARE(f.lines("ListT"), PointLines(engine::LastPoint));
  }

  // The same press with a run that fails: the box, and no list left that names the old run.
  void keyboardRunUnderTheResultsFails() {
    FormHarness f;
    QVERIFY(Run(f, Entry{}));
    QVERIFY(f.pick("Nomer", 2));
    QVERIFY(f.pressKey("tab1"));
    f.type("Edit7", "0");
    QVERIFY(f.pressKey("Button3"));
    QVERIFY(f.pressKey("tab2"));
    QVERIFY(f.pressKey("Pusk"));
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{Error("Invalid floating point operation.")});
    QVERIFY(f.entries("Nomer").isEmpty());
    QVERIFY(f.lines("ListT").isEmpty());
    QVERIFY(f.typeInto("Nomer", "2"));
    QVERIFY(f.lines("ListT").isEmpty());
  }
};

QTEST_MAIN(TestResults)
#include "test_results.moc"
