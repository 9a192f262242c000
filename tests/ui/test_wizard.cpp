// SPDX-License-Identifier: MIT
// The input wizard in a comma locale: the first full pass with its state after every press,
// the up-down, every way back and the tab presses, a bad number in each field, the point
// limit, the range-check warning, and the presses that the form leaves reachable past the
// wizard's own flow.
#include "formtest.h"

namespace {

using form1::kWizardAllEntered;
using form1::kWizardEntering;
using form1::kWizardEntryNotBegun;
using form1::kWizardOnStep1;

struct WizardState {
  int pageNo, state, entered, page;
  QString screen, per;
};

WizardState Now(const FormHarness& f) {
  return {form1::PageNo,   form1::WizardState, form1::EnteredCount, f.pages()->currentIndex(),
          f.shag2Screen(), f.text("Per")};
}

QString Describe(const WizardState& s) {
  return QStringLiteral("PageNo %1, WizardState %2, EnteredCount %3, page %4, %5, Per \"%6\"")
      .arg(s.pageNo)
      .arg(s.state)
      .arg(s.entered)
      .arg(s.page)
      .arg(s.screen, s.per);
}

// "Шаг 3" after the default entry and a run, and again after the second pass.
const WizardState kAfterTheRun = {.pageNo = 2,
                                  .state = kWizardAllEntered,
                                  .entered = 2,
                                  .page = 2,
                                  .screen = "Panel5",
                                  .per = "X3="};

// Sentinels in every field that the wizard writes, so that a test can tell what was written.
constexpr double kUntouched = 77.0;
void MarkProblemData() {
  for (int k = 0; k < engine::MaxVars; ++k)
    engine::StartPoint[k] = engine::RangeLow[k] = engine::RangeHigh[k] = kUntouched;
  engine::StepFactor = engine::TrialStep = engine::Tolerance = engine::PointLimit = kUntouched;
}

}  // namespace

class TestWizard : public QObject {
  Q_OBJECT

 private slots:
  // The first pass with the form's own texts, CB1 cleared: the state after each press.
  void firstPassInACommaLocale() {
    FormHarness f;
    struct Step {
      const char* press;
      WizardState after;
    };
    const Step steps[] = {
        {"Start",
         {.pageNo = 0,
          .state = kWizardOnStep1,
          .entered = 0,
          .page = 0,
          .screen = "Panel2",
          .per = ""}},
        {"Sh1Next",
         {.pageNo = 1,
          .state = kWizardEntryNotBegun,
          .entered = 0,
          .page = 1,
          .screen = "Panel2",
          .per = ""}},
        {"Button1",
         {.pageNo = 1,
          .state = kWizardEntryNotBegun,
          .entered = 0,
          .page = 1,
          .screen = "Panel3",
          .per = "X1 ="}},
        {"Button2",
         {.pageNo = 1,
          .state = kWizardEntering,
          .entered = 1,
          .page = 1,
          .screen = "Panel3",
          .per = "X2="}},
        {"Button2",
         {.pageNo = 1,
          .state = kWizardEntering,
          .entered = 2,
          .page = 1,
          .screen = "Panel4",
          .per = "X3="}},
        {"Button3",
         {.pageNo = 1,
          .state = kWizardAllEntered,
          .entered = 2,
          .page = 1,
          .screen = "Panel5",
          .per = "X3="}},
        {"Sh2Next",
         {.pageNo = 2,
          .state = kWizardAllEntered,
          .entered = 2,
          .page = 2,
          .screen = "Panel5",
          .per = "X3="}},
    };
    for (const Step& step : steps) {
      QVERIFY2(f.press(step.press), step.press);
      QCOMPARE(Describe(Now(f)), Describe(step.after));
      // Sh2Next is shown exactly when all is entered.
      QCOMPARE(f.hidden("Sh2Next"), form1::WizardState != kWizardAllEntered);
    }
    QCOMPARE(f.text("Kol"), QStringLiteral("2"));
    QCOMPARE(f.get("Kol")->width(), f.get<QLabel>("Kol")->sizeHint().width());
    QCOMPARE(FormHarness::DefaultDataMismatch(), QString());
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  void arrowsWrapAndEdit2Follows_data() {
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QList<int>>("positions");
    QTest::newRow("right 0 1 2 0") << "+++" << QList<int>{1, 2, 0};
    QTest::newRow("left 0 2 1 0") << "---" << QList<int>{2, 1, 0};
  }

  void arrowsWrapAndEdit2Follows() {
    QFETCH(QString, presses);
    QFETCH(QList<int>, positions);
    FormHarness f;
    QVERIFY(f.press("Start"));
    for (int i = 0; i < presses.size(); ++i) {
      QVERIFY(f.arrows(presses.mid(i, 1)));
      QCOMPARE(f.get<UpDown>("UD")->position(), positions[i]);
      QCOMPARE(f.text("Edit2"), QString::fromUtf8(engine::FuncText[positions[i]]));
    }
  }

  // Every way back, and the tabs, which show a page and change nothing else.
  void navigation_data() {
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("pageNo");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("entered");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("per");

    const QStringList toPanel2{"Start", "Sh1Next"};
    const QStringList toPanel3 = toPanel2 + QStringList{"Button1"};
    const QStringList toPanel4 = toPanel3 + QStringList{"Button2", "Button2"};
    const QStringList toPanel5 = toPanel4 + QStringList{"Button3"};
    const QStringList toShag3 = toPanel5 + QStringList{"Sh2Next"};

    QTest::newRow("back on Panel2")
        << toPanel2 + QStringList{"Sh2Back"} << 0 << 1 << 0 << 0 << "Panel2"
        << "";
    QTest::newRow("Далше again leads to Panel2")
        << toPanel2 + QStringList{"Sh2Back", "Sh1Next"} << 1 << 1 << 0 << 1 << "Panel2"
        << "";
    QTest::newRow("back on Panel3 before a coordinate")
        << toPanel3 + QStringList{"Sh2Back"} << 0 << 1 << 0 << 0 << "Panel2"
        << "X1 =";
    QTest::newRow("back on Panel3 after one coordinate")
        << toPanel3 + QStringList{"Button2", "Sh2Back"} << 1 << 1 << 0 << 1 << "Panel3"
        << "X1 =";
    QTest::newRow("back on Panel4")
        << toPanel4 + QStringList{"Sh2Back"} << 1 << 1 << 0 << 1 << "Panel3"
        << "X1 =";
    QTest::newRow("back on Panel5")
        << toPanel5 + QStringList{"Sh2Back"} << 1 << 2 << 2 << 1 << "Panel4"
        << "X3=";
    QTest::newRow("back on Panel5, then далее is needed again")
        << toPanel5 + QStringList{"Sh2Back", "Button3"} << 1 << 3 << 2 << 1 << "Panel5"
        << "X3=";
    QTest::newRow("back on Shag3")
        << toShag3 + QStringList{"Sh3Back"} << 1 << 2 << 2 << 1 << "Panel4"
        << "X3=";
    QTest::newRow("back twice from Shag3 restarts the coordinates")
        << toShag3 + QStringList{"Sh3Back", "Sh2Back"} << 1 << 1 << 0 << 1 << "Panel3"
        << "X1 =";
    QTest::newRow("tab Шаг 3 at start")
        << QStringList{"Start", "tab2"} << 0 << 0 << 0 << 2 << "Panel2"
        << "";
    QTest::newRow("tab Шаг 3 at start, then back shows no page")
        << QStringList{"Start", "tab2", "Sh3Back"} << -1 << 2 << 0 << -1 << "Panel2"
        << "";
    QTest::newRow("tab Шаг 2 at start, back does nothing")
        << QStringList{"Start", "tab1", "Sh2Back"} << 0 << 0 << 0 << 1 << "Panel2"
        << "";
    QTest::newRow("tab Шаг 2 at start, Ввод still opens the coordinates")
        << QStringList{"Start", "tab1", "Button1"} << 0 << 0 << 0 << 1 << "Panel3"
        << "X1 =";
    QTest::newRow("a tab changes no state")
        << toPanel4 + QStringList{"tab0"} << 1 << 2 << 2 << 0 << "Panel4"
        << "X3=";
    QTest::newRow("Далше after a tab moves from PageNo, not from the page shown")
        << toPanel3 + QStringList{"Button2", "tab0", "Sh1Next"} << 2 << 1 << 1 << 2 << "Panel3"
        << "X2=";
  }

  void navigation() {
    QFETCH(QStringList, presses);
    QFETCH(int, pageNo);
    QFETCH(int, state);
    QFETCH(int, entered);
    QFETCH(int, page);
    QFETCH(QString, screen);
    QFETCH(QString, per);
    FormHarness f;
    QVERIFY(f.pressAll(presses));
    QCOMPARE(Describe(Now(f)), Describe({pageNo, state, entered, page, screen, per}));
    QCOMPARE(f.hidden("Sh2Next"), state != 3);
    if (page == -1) {
      for (const char* p : {"Shag1", "Shag2", "Shag3"}) QVERIFY(!f.get(p)->isVisible());
      for (int i = 0; i < 3; ++i) QVERIFY(!f.pages()->tabButton(i)->isChecked());
    }
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  // After going back, the coordinates are entered again from entry 0; the edits keep the
  // texts last typed.
  void enteringAgainOverwritesInOrder() {
    FormHarness f;
    QVERIFY(f.pressAll({"Start", "Sh1Next", "Button1", "Button2", "Button2", "Sh2Back"}));
    QCOMPARE(f.text("Edit4"), QStringLiteral("-0,5"));
    f.type("Edit4", "0,25");
    QVERIFY(f.press("Button2"));
    QCOMPARE(engine::StartPoint[0], 0.25);
    QCOMPARE(engine::StartPoint[1], -0.5);
    f.type("Edit5", "3");
    QVERIFY(f.press("Button2"));
    QCOMPARE(engine::StartPoint[1], 0.25);
    QCOMPARE(engine::RangeHigh[1], 3.0);
    QCOMPARE(engine::RangeHigh[0], 1.0);
    QCOMPARE(f.shag2Screen(), QStringLiteral("Panel4"));
  }

  // A bad number ends the handler at its field: the fields before it are stored, nothing
  // after it happens, and the box shows the text between apostrophes with a full stop.
  void badNumber_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored");  // how many fields of the handler were stored

    QTest::newRow("Edit4 letters") << "Edit4"
                                   << "abc" << 0;
    QTest::newRow("Edit3 letters") << "Edit3"
                                   << "абв" << 1;
    QTest::newRow("Edit5 point") << "Edit5"
                                 << "1.5" << 2;
    QTest::newRow("Edit6 empty") << "Edit6"
                                 << "" << 0;
    QTest::newRow("Edit7 tab before digits") << "Edit7"
                                             << "\t1" << 1;
    QTest::newRow("Edit8 exponent too long") << "Edit8"
                                             << "1e5000" << 2;
    QTest::newRow("NT letters") << "NT"
                                << "x" << 3;
  }

  void badNumber() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, stored);
    FormHarness f;
    const bool coordinates = field == "Edit4" || field == "Edit3" || field == "Edit5";
    QVERIFY(f.pressAll({"Start", "Sh1Next", "Button1"}));
    if (!coordinates) {
      QVERIFY(f.pressAll({"Button2", "Button2", "CB1"}));
      f.type("NT", "2");
    }
    const WizardState before = Now(f);
    const bool sh2NextHidden = f.hidden("Sh2Next");
    MarkProblemData();
    f.type(field, text);
    QVERIFY(f.press(coordinates ? "Button2" : "Button3"));

    QCOMPARE(f.dialogs.boxes,
             QList<RecordedBox>{Error("'" + text + "' is not a valid floating point value.")});
    const int entry = form1::EnteredCount;
    const QList<double> fields =
        coordinates ? QList<double>{engine::StartPoint[entry], engine::RangeLow[entry],
                                    engine::RangeHigh[entry]}
                    : QList<double>{engine::StepFactor, engine::TrialStep, engine::Tolerance,
                                    engine::PointLimit};
    const QList<double> typed =
        coordinates ? QList<double>{-0.5, -1, 1} : QList<double>{0.1, 0.01, 0.01, 2};
    for (int i = 0; i < fields.size(); ++i) QCOMPARE(fields[i], i < stored ? typed[i] : kUntouched);
    QCOMPARE(Describe(Now(f)), Describe(before));
    QCOMPARE(f.hidden("Sh2Next"), sh2NextHidden);
    QCOMPARE(f.hidden("Panel5"), true);

    // Corrected, the same entry is written anew from its first field.
    f.type(field, "1");
    QVERIFY(f.press(coordinates ? "Button2" : "Button3"));
    QCOMPARE(f.dialogs.boxes.size(), 1);
    if (coordinates) {
      QCOMPARE(form1::EnteredCount, 1);
      QCOMPARE(engine::StartPoint[0], field == "Edit4" ? 1.0 : -0.5);
    } else {
      QCOMPARE(form1::WizardState, kWizardAllEntered);
      QCOMPARE(engine::StepFactor, field == "Edit6" ? 1.0 : 0.1);
    }
  }

  void pointLimit_data() {
    QTest::addColumn<QStringList>("clicks");  // presses of CB1 before "далее"
    QTest::addColumn<QString>("nt");
    QTest::addColumn<double>("limit");
    QTest::addColumn<bool>("ntShown");
    QTest::newRow("cleared") << QStringList{} << "1" << -1.0 << false;
    QTest::newRow("ticked, 1") << QStringList{"CB1"} << "1" << 1.0 << true;
    QTest::newRow("ticked, 2,5") << QStringList{"CB1"} << "2,5" << 2.5 << true;
    QTest::newRow("ticked then cleared, not a number")
        << QStringList{"CB1", "CB1"} << "x" << -1.0 << false;
  }

  void pointLimit() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, nt);
    QFETCH(double, limit);
    QFETCH(bool, ntShown);
    FormHarness f;
    QVERIFY(f.pressAll({"Start", "Sh1Next", "Button1", "Button2", "Button2"}));
    engine::PointLimit = kUntouched;
    f.type("NT", nt);
    QVERIFY(f.pressAll(clicks));
    QCOMPARE(f.hidden("NT"), !ntShown);
    QCOMPARE(engine::PointLimit, kUntouched);  // only "далее" sets it
    QVERIFY(f.press("Button3"));
    QCOMPARE(engine::PointLimit, limit);
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  void rangeCheckWarningTwice() {
    FormHarness f;
    QVERIFY(f.pressAll({"Start", "Sh1Next", "Button1", "Button2", "Button2"}));
    const RecordedBox warning = Warning("Вы отключили проверку диапозона точки,убедитесь в этом");
    QVERIFY(f.press("Pr1"));
    QCOMPARE(engine::CheckRange, false);
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{warning});
    QVERIFY(f.press("Pr1"));
    QCOMPARE(engine::CheckRange, true);
    QCOMPARE(f.dialogs.boxes.size(), 1);
    QVERIFY(f.press("Pr1"));
    QCOMPARE(engine::CheckRange, false);
    QCOMPARE(f.dialogs.boxes, (QList<RecordedBox>{warning, warning}));
    QVERIFY(f.press("Button3"));
    QCOMPARE(engine::CheckRange, false);
  }

  // "далее" under the parameter screen is still reached from the keyboard: it stores into the
  // next entries until the vectors are full, then does nothing, not even read its fields.
  void coordinatesStopAtTheVectorsEnd() {
    FormHarness f;
    QVERIFY(f.pressAll({"Start", "Sh1Next", "Button1", "Button2", "Button2"}));
    QCOMPARE(f.shag2Screen(), QStringLiteral("Panel4"));
    for (int k = 2; k < engine::MaxVars; ++k) {
      f.type("Edit4", HarnessNumber(k));
      QVERIFY(f.pressKey("Button2"));
      QCOMPARE(form1::EnteredCount, k + 1);
      QCOMPARE(engine::StartPoint[k], double(k));
    }
    const engine::Vector start = engine::StartPoint;
    f.type("Edit4", "not read");
    QVERIFY(f.pressKey("Button2"));
    QCOMPARE(form1::EnteredCount, engine::MaxVars);
    QCOMPARE(engine::StartPoint, start);
    QCOMPARE(f.text("Per"), QStringLiteral("X6="));
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{});
  }

  // "Ввод" restarts the entry: its "X1 =" names the entry that "далее" stores next, also when
  // the count was above 0 (here "Ввод" is reached from the keyboard under Panel3).
  void vvodRestartsTheCount() {
    FormHarness f;
    QVERIFY(f.pressAll({"Start", "Sh1Next", "Button1", "Button2"}));
    QCOMPARE(form1::EnteredCount, 1);
    QVERIFY(f.pressKey("Button1"));
    QCOMPARE(form1::EnteredCount, 0);
    QCOMPARE(f.text("Per"), QStringLiteral("X1 ="));
    f.type("Edit4", "0,25");
    QVERIFY(f.press("Button2"));
    QCOMPARE(engine::StartPoint[0], 0.25);
    QCOMPARE(form1::EnteredCount, 1);
  }

  // After a run, "Назад" leads back into the wizard with its state as it was; changing h and
  // going on stores the new h and reads the other parameters again.
  void secondPassAfterARun() {
    FormHarness f;
    QVERIFY(Run(f, Entry{}));
    QVERIFY(f.press("Button8"));
    QCOMPARE(Describe(Now(f)), Describe(kAfterTheRun));
    QVERIFY(f.press("Sh3Back"));
    QCOMPARE(f.shag2Screen(), QStringLiteral("Panel4"));
    QCOMPARE(f.text("Edit6"), QStringLiteral("0,1"));
    f.type("Edit6", "0,2");
    engine::TrialStep = kUntouched;
    QVERIFY(f.pressAll({"Button3", "Sh2Next"}));
    QCOMPARE(engine::StepFactor, 0.2);
    QCOMPARE(engine::TrialStep, 0.01);
    QCOMPARE(engine::StartPoint[0], -0.5);
    QCOMPARE(Describe(Now(f)), Describe(kAfterTheRun));
  }

 private:
  static QString HarnessNumber(int k) { return FormHarness::Int(k); }
};

QTEST_MAIN(TestWizard)
#include "test_wizard.moc"
