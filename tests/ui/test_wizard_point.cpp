// SPDX-License-Identifier: MIT
// The wizard started in a locale whose decimal separator is a point (LC_NUMERIC=C.UTF-8):
// the shipped texts "-0,5", "0,1" and "0,01" fail with the conversion message, while "-1"
// and "1" are read, and texts with a point are numbers.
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
};

QTEST_MAIN(TestWizardPointLocale)
#include "test_wizard_point.moc"
