// SPDX-License-Identifier: MIT
// The mark text "#,##0.###": grouped thousands, at most three decimals, rounded to nearest,
// the locale's separators, and no sign on a value that rounds to zero; the general form for
// magnitudes from 10^18 on.
#include <QLocale>
#include <QTest>

#include "plot/valuemarks.h"
#include "ui/widgets/valuemarks.h"

namespace {

const QLocale kRussian(QLocale::Russian, QLocale::Russia);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

}  // namespace

class TestValueMarks : public QObject {
  Q_OBJECT

 private slots:
  void russianSeparators() {
    // The rows below spell Russian grouping with U+00A0, as Qt's ru locale has it.
    QCOMPARE(kRussian.groupSeparator(), QString(QChar(0x00A0)));
    QCOMPARE(kRussian.decimalPoint(), QStringLiteral(","));
  }

  void format_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    const QString nb(QChar(0x00A0));
    QTest::newRow("ru thousands, three decimals") << kRussian << 1234.5678 << "1" + nb + "234,568";
    QTest::newRow("ru rounds up to a whole") << kRussian << -3.99999 << "-4";
    QTest::newRow("ru small rounds to 0") << kRussian << 0.0004 << "0";
    QTest::newRow("ru small negative has no sign") << kRussian << -0.0004 << "0";
    QTest::newRow("ru negative zero") << kRussian << -0.0 << "0";
    QTest::newRow("ru zero") << kRussian << 0.0 << "0";
    QTest::newRow("ru trailing zero dropped") << kRussian << 1.00916 << "1,009";
    QTest::newRow("ru one decimal") << kRussian << 1.5 << "1,5";
    QTest::newRow("ru tiny value") << kRussian << 8.28321e-6 << "0";
    QTest::newRow("ru ten million") << kRussian << 1e7 << "10" + nb + "000" + nb + "000";
    QTest::newRow("ru carry into a new group") << kRussian << 999.9996 << "1" + nb + "000";
    QTest::newRow("ru negative grouped")
        << kRussian << -1234567.25 << "-1" + nb + "234" + nb + "567,25";
    QTest::newRow("ru above half a thousandth rounds up") << kRussian << 0.0006 << "0,001";
    QTest::newRow("ru just below 10^18 still grouped")
        << kRussian << 999999999999999872.0
        << "999" + nb + "999" + nb + "999" + nb + "999" + nb + "999" + nb + "872";
    QTest::newRow("ru 10^18 in general form") << kRussian << 1e18 << "1E18";
    QTest::newRow("ru huge negative in general form") << kRussian << -1.5e20 << "-1,5E20";
    QTest::newRow("en thousands") << kEnglish << 1234.5678 << "1,234.568";
    QTest::newRow("en small negative has no sign") << kEnglish << -0.0004 << "0";
    QTest::newRow("en millions") << kEnglish << 12345678.9 << "12,345,678.9";
    QTest::newRow("de separators") << kGerman << 1234.5678 << "1.234,568";
    // The C locale leaves groups out by default; the format groups anyway.
    QTest::newRow("C still grouped") << QLocale::c() << 1234.5 << "1,234.5";
  }

  void format() {
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(plot::MarkText(value, locale), text);
  }
};

QTEST_MAIN(TestValueMarks)
#include "test_valuemarks.moc"
