// SPDX-License-Identifier: MIT
// The wizard started in a locale whose decimal separator is a point (LC_NUMERIC=C.UTF-8):
// the shipped texts "-0,5", "0,1" and "0,01" fail with the conversion message, while "-1"
// and "1" are read, and texts with a point are numbers; a formula on "Шаг 1" is read with
// the point, and ',' also separates the arguments of min and max.
#include "formtest.h"

class TestWizardPointLocale : public QObject {
  Q_OBJECT

 private slots:
  void shippedTextsFail() {
    FormHarness f;
    QCOMPARE(form1::DecimalSeparator, '.');
    QVERIFY(f.pressAll({"Start", "Sh1Next", "Button1", "Button2"}));
    QCOMPARE(f.dialogs.boxes,
             QList<RecordedBox>{Error("'-0,5' is not a valid floating point value.")});
    QCOMPARE(form1::EnteredCount, 0);

    f.type("Edit4", "-0.5");
    QVERIFY(f.pressAll({"Button2", "Button2"}));
    QCOMPARE(f.dialogs.boxes.size(), 1);
    QCOMPARE(engine::StartPoint[0], -0.5);
    QCOMPARE(engine::RangeLow[0], -1.0);
    QCOMPARE(engine::RangeHigh[1], 1.0);

    QVERIFY(f.press("Button3"));
    QCOMPARE(f.dialogs.boxes.last(), Error("'0,1' is not a valid floating point value."));
    f.type("Edit6", "0.1");
    QVERIFY(f.press("Button3"));
    QCOMPARE(f.dialogs.boxes.last(), Error("'0,01' is not a valid floating point value."));
    QCOMPARE(engine::StepFactor, 0.1);
    QCOMPARE(form1::WizardState, form1::kWizardEntering);
  }

  void formulaWithThePoint_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kol");  // empty: refused with the message
    QTest::addColumn<QString>("message");
    QTest::newRow("point fraction") << "0.5*x1^2 + 1.5E-3"
                                    << "1" << QString();
    QTest::newRow("min with ','") << "min(x1, x2)"
                                  << "2" << QString();
    QTest::newRow("comma fraction")
        << "0,5*x1" << QString()
        << "Ошибка в формуле (символ 2): «,» здесь не к месту: десятичный разделитель — «.», "
           "например 0.5.";
  }

  void formulaWithThePoint() {
    QFETCH(QString, text);
    QFETCH(QString, kol);
    QFETCH(QString, message);
    FormHarness f;
    QVERIFY(TypeOnStep1(f, text));
    if (kol.isEmpty()) {
      QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{Error(message)});
      QCOMPARE(form1::PageNo, 0);
      QCOMPARE(f.get<QLineEdit>("Edit2")->cursorPosition(), 1);
      return;
    }
    QCOMPARE(f.dialogs.boxes, QList<RecordedBox>{});
    QCOMPARE(f.text("Kol"), kol);
    QVERIFY(f.press("Button1"));
    QCOMPARE(FormHarness::Int(engine::VarCount), kol);
  }
};

QTEST_MAIN(TestWizardPointLocale)
#include "test_wizard_point.moc"
