// SPDX-License-Identifier: MIT
// The trajectory explorer: ticking " Доп. опции", choosing a variable, a first and a last
// point, "Построить", clearing the tick; the oddities that stay; and the typed texts and stale
// lists that could reach a coordinate or a point outside the current run.
#include "formtest.h"

namespace {

// The values of coordinate var over points first ... last, as Series2 and ListP hold them.
QList<QPointF> Plot(int var, int first, int last) {
  QList<QPointF> points;
  for (int i = first; i <= last; ++i) points << QPointF(i, engine::Trajectory[i][var]);
  return points;
}
QStringList Listed(const QList<QPointF>& points) {
  QStringList lines;
  for (const QPointF& p : points) lines << FormHarness::Number(p.y());
  return lines;
}

struct Explorer : FormHarness {
  bool open(const Entry& e = Entry{}) { return Run(*this, e) && press("CB2"); }
  bool plot(int var, int first, int lastEntry) {
    return pick("Perem", var) && pick("CB3", first) && pick("CB4", lastEntry) && press("Bild");
  }
  QList<QPointF> series2() const { return points(chart()->series2()); }
  bool enabled(const char* name) const { return get(name)->isEnabled(); }
};

}  // namespace

class TestExplorer : public QObject {
  Q_OBJECT

 private slots:
  void tickOpens() {
    Explorer f;
    QVERIFY(f.open());
    const int last = engine::LastPoint;
    QVERIFY(f.get("Panel7")->isVisible());
    QVERIFY(!f.chart()->isActive(f.chart()->series1()));
    QCOMPARE(f.chart()->series1()->count(), last);  // kept, only not drawn
    QVERIFY(f.series2().isEmpty());
    QCOMPARE(f.text("Perem"), QStringLiteral("Xi"));
    QCOMPARE(f.entries("Perem"), (QStringList{"1", "2"}));
    QCOMPARE(f.entries("CB3"), FormHarness::Ints(0, last));
    QCOMPARE(f.get<ComboBox>("CB3")->itemIndex(), -1);
    QVERIFY(f.entries("CB4").isEmpty());
    QVERIFY(!f.enabled("CB3"));
    QVERIFY(!f.enabled("CB4"));
    QVERIFY(f.hidden("Bild"));
    // The panel lies over the point view; CB2 stays uncovered.
    for (const char* covered : {"Label23", "Button8", "Nomer", "ListT"}) {
      QWidget* w = f.get(covered);
      const QPoint middle = w->mapTo(f.form.get(), w->rect().center());
      QVERIFY2(f.get("Panel7")->isAncestorOf(f.form->childAt(middle)), covered);
    }
    QWidget* cb2 = f.get("CB2");
    QCOMPARE(f.form->childAt(cb2->mapTo(f.form.get(), cb2->rect().center())), cb2);
  }

  void choosingStepByStep() {
    Explorer f;
    QVERIFY(f.open());
    const int last = engine::LastPoint;
    QVERIFY(f.pick("Perem", 1));
    QCOMPARE(form1::ChosenVar, 1);
    QVERIFY(f.enabled("CB3"));
    QCOMPARE(f.text("CB3"), QStringLiteral("0"));
    QVERIFY(f.entries("CB4").isEmpty());
    QVERIFY(!f.enabled("CB4"));
    QVERIFY(f.pick("CB3", 3));
    QVERIFY(f.enabled("CB4"));
    QCOMPARE(f.entries("CB4"), FormHarness::Ints(3, last));
    QCOMPARE(f.text("CB4"), QStringLiteral("3"));
    QVERIFY(f.hidden("Bild"));
    QVERIFY(f.pick("CB4", 2));
    QVERIFY(!f.hidden("Bild"));
  }

  void ranges_data() {
    QTest::addColumn<int>("var");    // Perem's entry: 0 is "1", 1 is "2"
    QTest::addColumn<int>("first");  // point number
    QTest::addColumn<int>("last");   // point number; -1 for the last point of the run
    QTest::newRow("x1, the whole run") << 0 << 0 << -1;
    QTest::newRow("x2, a middle range") << 1 << 2 << 5;
    QTest::newRow("x1, one point") << 0 << 4 << 4;
    QTest::newRow("x2, the last point alone") << 1 << -1 << -1;
  }

  void ranges() {
    QFETCH(int, var);
    QFETCH(int, first);
    QFETCH(int, last);
    Explorer f;
    QVERIFY(f.open());
    if (first < 0) first = engine::LastPoint;
    if (last < 0) last = engine::LastPoint;
    QVERIFY(f.pick("Perem", var));
    QVERIFY(f.pick("CB3", first));
    if (first == engine::LastPoint)
      QCOMPARE(f.entries("CB4"), QStringList{FormHarness::Int(first)});
    QVERIFY(f.pick("CB4", last - first));
    QVERIFY(f.press("Bild"));
    const QList<QPointF> expected = Plot(var, first, last);
    QCOMPARE(f.series2(), expected);
    QCOMPARE(f.lines("ListP"), Listed(expected));
    QVERIFY(f.chart()->isActive(f.chart()->series2()));
    QVERIFY(!f.chart()->isActive(f.chart()->series1()));
    const ValueMarks* marks = f.chart()->marks(f.chart()->series2());
    QCOMPARE(marks->count(), expected.size());
    // After the plot: "Построить" hidden, CB4 disabled and empty, CB3 keeps its choice.
    QVERIFY(f.hidden("Bild"));
    QVERIFY(!f.enabled("CB4"));
    QVERIFY(f.entries("CB4").isEmpty());
    QCOMPARE(f.get<ComboBox>("CB4")->itemIndex(), -1);
    QVERIFY(f.enabled("CB3"));
    QCOMPARE(f.get<ComboBox>("CB3")->itemIndex(), first);
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  // Choosing the variable again after CB4 was filled: CB3 returns to 0, CB4 keeps its entries
  // and its choice q, and "Построить" plots 0 ... q, not what CB4's field shows.
  void rechoosingTheVariablePlotsFromZero() {
    Explorer f;
    QVERIFY(f.open());
    QVERIFY(f.pick("Perem", 0));
    QVERIFY(f.pick("CB3", 3));
    QVERIFY(f.pick("CB4", 2));  // point 5
    QVERIFY(f.pick("Perem", 1));
    QCOMPARE(f.text("CB3"), QStringLiteral("0"));
    QCOMPARE(f.text("CB4"), QStringLiteral("5"));
    QCOMPARE(f.entries("CB4"), FormHarness::Ints(3, engine::LastPoint));
    QVERIFY(f.press("Bild"));
    QCOMPARE(f.series2(), Plot(1, 0, 2));
  }

  // Clearing the tick after a plot: Series2 emptied and hidden, Series1 back; ticking again
  // refills Perem and CB3, empties CB4 and leaves ListP's old values.
  void clearingAndTickingAgain() {
    Explorer f;
    QVERIFY(f.open());
    const QList<QPointF> series1 = FormHarness::points(f.chart()->series1());
    QVERIFY(f.plot(0, 1, 2));
    const QStringList listed = f.lines("ListP");
    QCOMPARE(listed.size(), 3);
    QVERIFY(f.press("CB2"));
    QVERIFY(f.hidden("Panel7"));
    QVERIFY(f.series2().isEmpty());
    QVERIFY(!f.chart()->isActive(f.chart()->series2()));
    QVERIFY(f.chart()->isActive(f.chart()->series1()));
    QCOMPARE(FormHarness::points(f.chart()->series1()), series1);
    QVERIFY(!f.enabled("CB3"));
    QVERIFY(!f.enabled("CB4"));
    QVERIFY(f.press("CB2"));
    QCOMPARE(f.lines("ListP"), listed);
    QCOMPARE(f.text("Perem"), QStringLiteral("Xi"));
    QCOMPARE(f.entries("CB3"), FormHarness::Ints(0, engine::LastPoint));
    QCOMPARE(f.get<ComboBox>("CB3")->itemIndex(), -1);
    QVERIFY(f.entries("CB4").isEmpty());
  }

  // "Построить" left shown when the tick is cleared and set again: CB4 has no entry, so the
  // range is empty.
  void buildWithoutALastPoint() {
    Explorer f;
    QVERIFY(f.open());
    QVERIFY(f.pick("Perem", 0));
    QVERIFY(f.pick("CB3", 1));
    QVERIFY(f.pick("CB4", 1));
    QVERIFY(f.pressAll({"CB2", "CB2"}));
    QVERIFY(!f.hidden("Bild"));
    QVERIFY(f.press("Bild"));
    QVERIFY(f.series2().isEmpty());
    QVERIFY(f.lines("ListP").isEmpty());
    QVERIFY(f.hidden("Bild"));
  }

  void noVariablesBeforeAnyCoordinate() {
    Explorer f;
    QVERIFY(f.pressAll({"Start", "tab2", "Pusk", "CB2"}));
    QVERIFY(f.entries("Perem").isEmpty());
    QVERIFY(!f.pick("Perem", 0));
    QVERIFY(f.typeInto("Perem", "1"));
    QVERIFY(!f.enabled("CB3"));
  }

  // Text typed into a drop-down of the explorer that names no entry chooses nothing: Perem
  // keeps the variable chosen before, CB3 leaves no first point (CB4 empty and disabled), CB4
  // no last point (the range is empty).
  void typedTexts_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Perem letters") << "Perem"
                                   << "abc";
    QTest::newRow("Perem past the variables") << "Perem"
                                              << "3";
    QTest::newRow("Perem zero") << "Perem"
                                << "0";
    QTest::newRow("CB3 letters") << "CB3"
                                 << "abc";
    QTest::newRow("CB3 minus one") << "CB3"
                                   << "-1";
    QTest::newRow("CB3 past the run") << "CB3"
                                      << "LAST+1";
    QTest::newRow("CB4 letters") << "CB4"
                                 << "abc";
    QTest::newRow("CB4 empty") << "CB4"
                               << "";
  }

  void typedTexts() {
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    Explorer f;
    QVERIFY(f.open());
    if (typed == "LAST+1") typed = FormHarness::Int(engine::LastPoint + 1);
    QVERIFY(f.pick("Perem", 1));
    QVERIFY(f.pick("CB3", 2));
    QVERIFY(f.pick("CB4", 1));
    QVERIFY(f.typeInto(combo, typed));
    if (combo == "Perem") {
      QCOMPARE(form1::ChosenVar, 1);
      QCOMPARE(f.text("CB3"), QStringLiteral("2"));
      QCOMPARE(f.entries("CB4"), FormHarness::Ints(2, engine::LastPoint));
      QVERIFY(f.press("Bild"));
      QCOMPARE(f.series2(), Plot(1, 2, 3));
    } else if (combo == "CB3") {
      QVERIFY(f.entries("CB4").isEmpty());
      QVERIFY(!f.enabled("CB4"));
      QVERIFY(f.press("Bild"));  // still shown from the pick in CB4
      QVERIFY(f.series2().isEmpty());
      QVERIFY(f.lines("ListP").isEmpty());
    } else {
      QVERIFY(!f.hidden("Bild"));
      QVERIFY(f.press("Bild"));
      QVERIFY(f.series2().isEmpty());
      QVERIFY(f.lines("ListP").isEmpty());
    }
  }

  // "Назад" under the explorer, reached from the keyboard, and a shorter run with the
  // explorer still open: CB3 and CB4 still name the old run's points, but a plot stays
  // within the new run.
  void staleListsAfterAShorterRun() {
    Explorer f;
    QVERIFY(f.open());
    const int longLast = engine::LastPoint;
    QVERIFY(f.pick("Perem", 0));
    QVERIFY(f.pick("CB3", 1));
    QVERIFY(f.pick("CB4", longLast - 1));  // the old run's last point
    QVERIFY(f.pressKey("Button8"));
    QVERIFY(f.hidden("Panel6"));
    QVERIFY(f.pressAll({"Sh3Back"}));
    f.type("Edit6", "0,2");
    QVERIFY(f.pressAll({"Button3", "Sh2Next", "Pusk"}));
    const int shortLast = engine::LastPoint;
    QVERIFY(shortLast >= 2 && shortLast < longLast - 1);
    QVERIFY(f.get("Panel7")->isVisible());  // the explorer was not reset
    QCOMPARE(f.entries("CB3"), FormHarness::Ints(0, longLast));
    QCOMPARE(f.entries("CB4"), FormHarness::Ints(1, longLast));

    // The range chosen in the old run is cut at the new run's last point.
    QVERIFY(f.press("Bild"));
    QCOMPARE(f.series2(), Plot(0, 1, shortLast));
    QCOMPARE(f.lines("ListP"), Listed(Plot(0, 1, shortLast)));

    // A first point beyond the new run: CB4 enabled but empty.
    QVERIFY(f.pick("CB3", shortLast + 1));
    QVERIFY(f.enabled("CB4"));
    QVERIFY(f.entries("CB4").isEmpty());
  }
};

QTEST_MAIN(TestExplorer)
#include "test_explorer.moc"
