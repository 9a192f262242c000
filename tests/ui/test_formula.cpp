// SPDX-License-Identifier: MIT
// The student's own function in a comma locale: the text of Edit2 read at "Далше" on
// "Шаг 1", Kol and the coordinate entry for a formula of one and of two variables, the error
// box of a formula that cannot be read with the text kept and the cursor where reading
// stopped, the arrows that bring the built-in text back, and runs of a formula against the
// engine's run of the same formula, with the map's record holding it.
#include "engine/formula_error.h"
#include "engine/function.h"
#include "engine/run.h"
#include "formtest.h"
#include "ui/mapview.h"
#include "ui/mapwindow.h"

namespace {

const QString kRosenbrock = QStringLiteral("(1-x1)^2+100*(x2-x1^2)^2");

// The points 0 ... LastPoint of the run the engine last made.
std::vector<engine::TrajectoryPoint> RunPoints() {
  return {engine::Trajectory.begin(), engine::Trajectory.begin() + engine::LastPoint + 1};
}

// The engine's own run of `function` on the problem data the wizard stored; the window's run
// is left as it was.
std::vector<engine::TrajectoryPoint> EngineRun(const engine::Function& function) {
  const std::vector<engine::TrajectoryPoint> shown = RunPoints();
  const int last = engine::LastPoint;
  const bool inRange = engine::InRange;
  engine::RunDescent(function);
  std::vector<engine::TrajectoryPoint> points = RunPoints();
  std::copy(shown.begin(), shown.end(), engine::Trajectory.begin());
  engine::LastPoint = last;
  engine::InRange = inRange;
  return points;
}

engine::Function Typed(const QString& text) {
  return engine::Function::Typed(text.toStdString(), ',');
}

// "Ввод" on "Шаг 2", `coordinates` coordinates (the form's texts unless the interval is
// given) and the form's parameters but h, to the closing screen.
bool EnterTheRest(FormHarness& f, int coordinates, const QString& h = "0,1",
                  const QString& low = "-1", const QString& high = "1") {
  if (!f.press("Button1")) return false;
  f.type("Edit3", low);
  f.type("Edit5", high);
  for (int k = 0; k < coordinates; ++k)
    if (!f.press("Button2")) return false;
  f.type("Edit6", h);
  return f.press("Button3");
}

}  // namespace

class TestFormula : public QObject {
  Q_OBJECT

 private slots:
  // A formula read at "Далше": Kol shows its number of variables, "Ввод" sets VarCount to it,
  // and the coordinate entry asks for that many before the parameter screen.
  void variablesOfTheFormula_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("variables");
    QTest::newRow("Rosenbrock") << kRosenbrock << 2;
    QTest::newRow("x2 alone") << "x2^2" << 2;
    QTest::newRow("x1 alone, comma fraction, U=") << "U = 0,5*X1^2 - x1" << 1;
    QTest::newRow("min with ';'") << "min(x1; 1,5E-3)" << 1;
    QTest::newRow("unicode minus, times and square") << "x1²−2×x1" << 1;
    QTest::newRow("a built-in text edited") << "U=X1^2+X2^2+1" << 2;
  }

  void variablesOfTheFormula() {
    QFETCH(QString, text);
    QFETCH(int, variables);
    FormHarness f;
    QVERIFY(TypeOnStep1(f, text));
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{});
    QCOMPARE(form1::PageNo, 1);
    QCOMPARE(f.pages()->currentIndex(), 1);
    QCOMPARE(form1::WizardState, form1::kWizardEntryNotBegun);
    QCOMPARE(f.text("Kol"), FormHarness::Int(variables));
    QCOMPARE(f.get("Kol")->width(), f.get<QLabel>("Kol")->sizeHint().width());
    QCOMPARE(f.text("Edit2"), text);

    QVERIFY(f.press("Button1"));
    QCOMPARE(engine::VarCount, variables);
    QCOMPARE(f.text("Per"), QStringLiteral("X1 ="));
    for (int k = 1; k <= variables; ++k) {
      QCOMPARE(f.shag2Screen(), QStringLiteral("Panel3"));
      f.type("Edit4", FormHarness::Int(k));
      QVERIFY(f.press("Button2"));
      QCOMPARE(form1::EnteredCount, k);
      QCOMPARE(engine::StartPoint[k - 1], double(k));
    }
    QCOMPARE(f.shag2Screen(), QStringLiteral("Panel4"));

    // Back to a fresh entry: VarCount is read again from the function in force.
    engine::VarCount = 0;
    QVERIFY(f.press("Sh2Back"));
    QCOMPARE(engine::VarCount, variables);
    QCOMPARE(form1::EnteredCount, 0);
  }

  // A formula that cannot be read: the error box with the reader's message, the wizard still
  // on "Шаг 1" with nothing changed, the text kept and the cursor before the character named
  // (positions count characters, as the edit does, not bytes).
  void formulaThatCannotBeRead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("cursor");
    QTest::newRow("operand missing at the end")
        << "x1+"
        << "Ошибка в формуле (символ 4): ожидается число, переменная или «(»." << 3;
    QTest::newRow("2x1") << "2x1"
                         << "Ошибка в формуле (символ 2): пропущен знак операции между «2» и "
                            "«x1» (например, «*»)."
                         << 1;
    QTest::newRow("x1**2") << "x1**2"
                           << "Ошибка в формуле (символ 4): «**» — не степень: степень пишется "
                              "«^», например x1^2."
                           << 3;
    QTest::newRow("x3") << "x1+x3"
                        << "Ошибка в формуле (символ 4): переменной «x3» нет: переменные — x1 "
                           "и x2."
                        << 3;
    QTest::newRow("no variable") << "5+pi"
                                 << "Ошибка в формуле (символ 1): в формуле нет переменной: "
                                    "нужна x1 или x2."
                                 << 0;
    QTest::newRow("empty") << ""
                           << "Ошибка в формуле (символ 1): пустая формула: введите выражение "
                              "от x1 и x2."
                           << 0;
    QTest::newRow("unclosed parenthesis")
        << "(x1+1"
        << "Ошибка в формуле (символ 6): не хватает «)» к «(» в символе 1." << 5;
    QTest::newRow("comma between arguments")
        << "min(x1,x2)"
        << "Ошибка в формуле (символ 7): «,» — десятичная запятая: аргументы min и max "
           "разделяйте «;»."
        << 6;
    QTest::newRow("point fraction in a comma locale")
        << "0.5*x1"
        << "Ошибка в формуле (символ 2): десятичный разделитель — «,»: пишите, "
           "например, 0,5."
        << 1;
    QTest::newRow("after signs of two bytes")
        << "x1×x2−ф"
        << "Ошибка в формуле (символ 7): «ф» — русская буква: имена в формуле пишутся "
           "латиницей (x1, x2)."
        << 6;
    QTest::newRow("a character outside the basic plane")
        << "x1*\U0001D465"
        << "Ошибка в формуле (символ 4): недопустимый символ «\U0001D465»." << 3;
  }

  void formulaThatCannotBeRead() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, cursor);
    FormHarness f;
    QVERIFY(f.press("Start"));
    f.type("Edit2", text);
    f.get<QLineEdit>("Edit2")->setCursorPosition(0);
    f.get("Sh1Next")->setFocus();
    QVERIFY(f.press("Sh1Next"));
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{Error(message)});
    QCOMPARE(form1::PageNo, 0);
    QCOMPARE(f.pages()->currentIndex(), 0);
    QCOMPARE(form1::WizardState, form1::kWizardOnStep1);
    QCOMPARE(f.text("Kol"), QString());
    auto* edit = f.get<QLineEdit>("Edit2");
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->cursorPosition(), cursor);
    QCOMPARE(edit->window()->focusWidget(), edit);  // the focus of the window when active
  }

  // A formula refused after one was read leaves the one read in force.
  void aRefusedFormulaKeepsTheLastOneRead() {
    FormHarness f;
    QVERIFY(TypeOnStep1(f, "x1^2"));
    QVERIFY(f.press("Sh2Back"));
    f.type("Edit2", "x1^");
    QVERIFY(f.press("Sh1Next"));
    QCOMPARE(f.dialogs.boxes.size(), 1);
    f.dialogs.boxes.clear();
    QVERIFY(f.press("tab1"));
    QVERIFY(EnterTheRest(f, 1));
    QVERIFY(f.pressAll({"tab2", "Pusk"}));
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{});
    QCOMPARE(engine::VarCount, 1);
    const std::vector<engine::TrajectoryPoint> shown = RunPoints();
    QCOMPARE(shown, EngineRun(Typed("x1^2")));
  }

  // The arrows put the built-in text back over a formula; "Далше" then reads the built-in
  // function, whose run is the built-in's, bit for bit.
  void arrowsBringTheBuiltInBack_data() {
    QTest::addColumn<QString>("presses");
    QTest::addColumn<int>("position");
    QTest::newRow("right") << "+" << 1;
    QTest::newRow("left") << "-" << 2;
    QTest::newRow("right, left") << "+-" << 0;
  }

  void arrowsBringTheBuiltInBack() {
    QFETCH(QString, presses);
    QFETCH(int, position);
    FormHarness f;
    QVERIFY(TypeOnStep1(f, kRosenbrock));
    QVERIFY(f.press("Sh2Back"));
    QCOMPARE(f.text("Edit2"), kRosenbrock);
    QVERIFY(f.arrows(presses));
    QCOMPARE(f.text("Edit2"), QString::fromUtf8(engine::FuncText[position]));
    QVERIFY(f.press("Sh1Next"));
    QCOMPARE(f.text("Kol"), QStringLiteral("2"));
    QVERIFY(EnterTheRest(f, 2));
    QVERIFY(f.pressAll({"Sh2Next", "Pusk"}));
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{});
    const std::vector<engine::TrajectoryPoint> shown = RunPoints();
    QCOMPARE(shown, EngineRun(position));
    QVERIFY(shown != EngineRun(Typed(kRosenbrock)));
  }

  // The text exactly as the selector shows it runs the built-in function: for the squares
  // that is X1^2+X2^2+1, though its text reads U=X1^2+X2^2; any other text is a formula.
  void theSelectorsTextRunsTheBuiltIn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("builtIn");
    QTest::addColumn<double>("startValue");
    QTest::newRow("the text as shown") << QString::fromUtf8(engine::FuncText[2]) << true << 1.5;
    QTest::newRow("a blank after it")
        << QString::fromUtf8(engine::FuncText[2]) + " " << false << 0.5;
    QTest::newRow("in lower case") << "u=x1^2+x2^2" << false << 0.5;
  }

  void theSelectorsTextRunsTheBuiltIn() {
    QFETCH(QString, text);
    QFETCH(bool, builtIn);
    QFETCH(double, startValue);
    FormHarness f;
    QVERIFY(f.press("Start"));
    QVERIFY(f.arrows("++"));
    f.type("Edit2", text);
    QVERIFY(f.press("Sh1Next"));
    QVERIFY(EnterTheRest(f, 2));
    QVERIFY(f.pressAll({"Sh2Next", "Pusk"}));
    QCOMPARE(engine::Trajectory[0][2], startValue);
    const std::vector<engine::TrajectoryPoint> shown = RunPoints();
    QCOMPARE(shown, EngineRun(builtIn ? engine::Function(2) : Typed(text)));
  }

  // "Пуск" on a formula: the chart, the point numbers and the last point's lines are those of
  // the engine's run of the same formula on the same data.
  void runOfAFormula_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("variables");
    QTest::addColumn<QString>("h");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::newRow("Rosenbrock") << kRosenbrock << 2 << "0,01"
                                << "-2"
                                << "2";
    QTest::newRow("one variable") << "(x1-0,3)^2" << 1 << "0,1"
                                  << "-1"
                                  << "1";
    QTest::newRow("leaves the interval") << kRosenbrock << 2 << "0,1"
                                         << "-1"
                                         << "1";
  }

  void runOfAFormula() {
    QFETCH(QString, text);
    QFETCH(int, variables);
    QFETCH(QString, h);
    QFETCH(QString, low);
    QFETCH(QString, high);
    FormHarness f;
    QVERIFY(TypeOnStep1(f, text));
    QVERIFY(EnterTheRest(f, variables, h, low, high));
    QVERIFY(f.pressAll({"Sh2Next", "Pusk"}));
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{});
    QVERIFY(f.get("Panel6")->isVisible());
    const std::vector<engine::TrajectoryPoint> shown = RunPoints();
    QCOMPARE(shown, EngineRun(Typed(text)));
    QVERIFY(shown != EngineRun(0));

    const int last = engine::LastPoint;
    QList<QPointF> chart;
    for (int i = 0; i < last; ++i) chart << QPointF(i, shown[i][2]);
    QCOMPARE(FormHarness::points(f.chart()->series1()), chart);
    QCOMPARE(f.entries("Nomer"), FormHarness::Ints(0, last));
    QVERIFY(f.pick("Nomer", last));
    QCOMPARE(f.lines("ListT"), FormHarness::PointLines(last, variables));
    QCOMPARE(f.lines("ListT").size(), variables + 1 + (engine::InRange ? 1 : 3));
  }

  // The map's record of a formula's run holds the formula as typed, also when the map opens
  // after the run, and a later run of the built-in function replaces it.
  void theMapsRecordHoldsTheFormula() {
    FormHarness f;
    QVERIFY(TypeOnStep1(f, kRosenbrock));
    QVERIFY(EnterTheRest(f, 2, "0,01", "-2", "2"));
    QVERIFY(f.pressAll({"Sh2Next", "Pusk"}));
    f.chart()->mapAction()->trigger();
    MapWindow* map = f.form->mapWindow();
    QVERIFY(map);
    const engine::Run* run = map->view()->run();
    QVERIFY(run);
    QVERIFY(run->function.IsFormula());
    QCOMPARE(QString::fromStdString(run->FunctionText()), kRosenbrock);
    QCOMPARE(run->varCount, 2);
    QCOMPARE(run->last(), engine::LastPoint);
    QCOMPARE(run->points.back().value, engine::Trajectory[engine::LastPoint][2]);
    QCOMPARE(run->function.Value(engine::Vector{1, 1}), std::optional<double>(0.0));

    QVERIFY(f.pressAll({"Button8", "Sh3Back", "Sh2Back", "Sh2Back"}));
    QVERIFY(f.arrows("+"));
    QVERIFY(f.press("Sh1Next"));
    QVERIFY(EnterTheRest(f, 2));
    QVERIFY(f.pressAll({"Sh2Next", "Pusk"}));
    run = map->view()->run();
    QVERIFY(run);
    QVERIFY(!run->function.IsFormula());
    QCOMPARE(run->function.builtIn(), 1);
  }

  // A run before any "Далше" on "Шаг 1" (the tabs lead to "Пуск") is the built-in function's
  // at the selector's position, as it always was, whatever Edit2 holds.
  void aRunBeforeAnyReadIsTheBuiltIns() {
    FormHarness f;
    QVERIFY(f.press("Start"));
    QVERIFY(f.arrows("++"));
    f.type("Edit2", kRosenbrock);
    QVERIFY(f.press("tab1"));
    QVERIFY(EnterTheRest(f, 2));
    QVERIFY(f.pressAll({"tab2", "Pusk"}));
    QCOMPARE(engine::VarCount, 2);
    const std::vector<engine::TrajectoryPoint> shown = RunPoints();
    QCOMPARE(shown, EngineRun(2));
  }

  // The formula read stays in force when the arrows change the text without a "Далше": a
  // run reached by the tabs is the formula's.
  void theFormulaStaysUntilTheNextRead() {
    FormHarness f;
    QVERIFY(TypeOnStep1(f, "(x1-0,3)^2"));
    QVERIFY(f.press("tab0"));
    QVERIFY(f.arrows("+"));
    QVERIFY(f.press("tab1"));
    QVERIFY(EnterTheRest(f, 1));
    QVERIFY(f.pressAll({"tab2", "Pusk"}));
    QCOMPARE(engine::VarCount, 1);
    const std::vector<engine::TrajectoryPoint> shown = RunPoints();
    QCOMPARE(shown, EngineRun(Typed("(x1-0,3)^2")));
  }
};

QTEST_MAIN(TestFormula)
#include "test_formula.moc"
