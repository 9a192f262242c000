// SPDX-License-Identifier: MIT
// Axis ticks and number texts of the pictures: round steps inside the range, one style per
// picture, never hundreds of digits.
#include "plot/ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/legend.h"

namespace {

// Pins down, case by case, which ticks an axis range gets and how ticks, rounded values and points
// are written. A range and a target count go into NiceTicks; its result yields one TickFormat for
// the whole set, and TickText and TickLabel write every value in it. SignificantText works apart
// from this, choosing the notation for each number from its size and the digits asked for. Each
// parameterised suite runs one body over rows of plain data, so a new range or number needs only a
// new row.
struct TicksCase {
  double low, high;
  // A wish, not a limit: a target of 8 gives 11 ticks on [-1.1, 1.1], since 2.2 / 8 = 0.275
  // becomes the round step 0.2.
  int target;
  double step, first, last;
  size_t count;
};

class AxisTicks : public ::testing::TestWithParam<TicksCase> {};

TEST_P(AxisTicks, AreRoundMultiplesInsideTheRange) {
  const TicksCase& c = GetParam();
  const plot::Ticks ticks = plot::NiceTicks(c.low, c.high, c.target);
  EXPECT_DOUBLE_EQ(ticks.step, c.step);
  // Stops on a wrong count, because front() and back() below are undefined on an empty vector.
  ASSERT_EQ(ticks.values.size(), c.count);
  if (c.count == 0) return;  // an empty range has no ticks
  EXPECT_DOUBLE_EQ(ticks.values.front(), c.first);
  EXPECT_DOUBLE_EQ(ticks.values.back(), c.last);
}

// In the last row high - low is 2e308, beyond the largest double (about 1.8e308), so a plain
// difference would be infinite; the step must still come out as 2e307.
INSTANTIATE_TEST_SUITE_P(
    Ranges, AxisTicks,
    ::testing::Values(TicksCase{-1.1, 1.1, 8, 0.2, -1.0, 1.0, 11},
                      TicksCase{0, 22, 12, 2, 0, 22, 12}, TicksCase{-4.3, 4.1, 7, 1, -4, 4, 9},
                      TicksCase{0.999, 1.001, 4, 0.0005, 0.999, 1.001, 5},
                      TicksCase{-9e15, 0, 9, 1e15, -9e15, 0, 10}, TicksCase{1, 1, 8, 0, 0, 0, 0},
                      TicksCase{-5e-301, 5e-301, 8, 1e-301, -5e-301, 5e-301, 11},
                      TicksCase{-1e308, 1e308, 8, 2e307, -1e308, 1e308, 11}));

// The upper end is the very next double after 1. An eighth of that gap added to 1 rounds back to
// 1, so stepping by plain addition would never reach the end. The test asks for at most 36 ticks,
// strictly rising, which rules out repeats.
TEST(AxisTicks, RangeNarrowerThanItsValuesSpacingEndsWithFewTicks) {
  const plot::Ticks ticks = plot::NiceTicks(1, 1 + 2.220446049250313e-16, 8);
  EXPECT_LE(ticks.values.size(), 4u * 8 + 4);
  for (size_t k = 1; k < ticks.values.size(); ++k) EXPECT_GT(ticks.values[k], ticks.values[k - 1]);
}

// ---- The one tick format: texts and the Qt axis format ------------------------------------

struct TextCase {
  // Becomes part of the test's name, so it must be unique and hold only ASCII letters, digits and
  // underscores.
  const char* name;
  double low, high;
  int target;
  // The precision counts decimals for 'f' and significant digits for 'g', as in printf.
  plot::TickFormat format;
  const char* first;
  const char* last;
};

class TickTexts : public ::testing::TestWithParam<TextCase> {};

// The text output and a Qt axis given LabelFormat write every tick alike.
TEST_P(TickTexts, AreOneFormatAsTextAndForAQtAxis) {
  const TextCase& c = GetParam();
  const plot::Ticks ticks = plot::NiceTicks(c.low, c.high, c.target);
  ASSERT_FALSE(ticks.values.empty());
  const plot::TickFormat format = plot::TickFormatOf(ticks);
  EXPECT_EQ(format, c.format);
  std::vector<std::string> texts;
  for (double v : ticks.values) {
    texts.push_back(plot::TickText(v, format, '.'));
    EXPECT_EQ(QString::fromStdString(texts.back()), plot::TickLabel(v, format, QLocale::c()));
    // In fixed notation 1e308 alone would take 309 digits.
    EXPECT_LE(texts.back().size(), 22u) << texts.back();
  }
  EXPECT_EQ(texts.front(), c.first);
  EXPECT_EQ(texts.back(), c.last);
  // Too few digits would make neighbours read alike: with three decimals, 0.9995 would repeat the
  // text of 0.999 or of 1.000.
  for (size_t k = 1; k < texts.size(); ++k) EXPECT_NE(texts[k], texts[k - 1]);
}

// For 'g' the precision reaches from the largest value's leading digit down to the step's: near 1
// with step 1e-13 that is 0 + 13 + 1 = 14 digits. It does not fall below 2, as large_values shows,
// where one digit would do.
const TextCase kTexts[] = {
    {"unit_interval", -1.1, 1.1, 8, {'f', 1}, "-1.0", "1.0"},
    {"point_numbers", 0, 22, 12, {'f', 0}, "0", "22"},
    {"thousandths", 0.999, 1.001, 4, {'f', 4}, "0.9990", "1.0010"},
    // The same tick of [0, 2e-5] was "5E-6", "0.000005" and "5e-06" in three rules.
    {"millionths", 0, 2e-5, 4, {'f', 6}, "0.000000", "0.000020"},
    {"five_whole_digits", 0, 90000, 9, {'f', 0}, "0", "90000"},
    {"six_whole_digits", 0, 300000, 6, {'g', 2}, "0", "3e+05"},
    {"fifteen_digits", 1e14, 1e14 + 8, 8, {'g', 15}, "100000000000000", "100000000000008"},
    {"width_1e_300_around_zero", -5e-301, 5e-301, 8, {'g', 2}, "-5e-301", "5e-301"},
    {"large_values", -9e15, 0, 9, {'g', 2}, "-9e+15", "0"},
    {"whole_double_range", -1e308, 1e308, 8, {'g', 2}, "-1e+308", "1e+308"},
    {"tiny_step_near_one", 1, 1 + 1e-12, 8, {'g', 14}, "1", "1.000000000001"},
};

INSTANTIATE_TEST_SUITE_P(Ranges, TickTexts, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TickTexts, KeepTheStepsDigitsAndNoNegativeZero) {
  EXPECT_EQ(plot::TickText(0.2, plot::TickFormatOf(0.2, 0.2), '.'), "0.2");
  // Rounds to zero at one decimal, where printf would keep the sign and write "-0.0".
  EXPECT_EQ(plot::TickText(-1e-17, {'f', 1}, '.'), "0.0");
  EXPECT_EQ(plot::TickText(20, plot::TickFormatOf(20, 20), '.'), "20");
  // A step just below its power in floating point counts as that power: three decimals.
  const double belowAThousandth = std::nextafter(0.001, 0.0);
  // Taken strictly, the exponent of a number below 0.001 is -4, which would add a needless fourth
  // decimal.
  EXPECT_EQ(plot::StepExponent(belowAThousandth), -3);
  // The outer parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(plot::TickFormatOf(belowAThousandth, 1), (plot::TickFormat{'f', 3}));
  EXPECT_EQ(plot::LabelFormat({'f', 1}), QStringLiteral("%.1f"));
  EXPECT_EQ(plot::LabelFormat({'g', 12}), QStringLiteral("%.12g"));
}

// ---- Significant digits ---------------------------------------------------------------------

struct DigitsCase {
  const char* name;
  double value;
  int digits;
  const char* text;
};

class Significant : public ::testing::TestWithParam<DigitsCase> {};

// Zeros left by rounding are dropped: 1.0026 to three digits is 1.00 and reads "1".
TEST_P(Significant, WriteNoFalseTrailingZeros) {
  EXPECT_EQ(plot::SignificantText(GetParam().value, GetParam().digits, '.'), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Significant,
    ::testing::Values(DigitsCase{"zero", 0, 6, "0"}, DigitsCase{"negative_whole", -4, 6, "-4"},
                      DigitsCase{"fraction", 2.35561, 3, "2.36"},
                      DigitsCase{"six_digits", 0.1234567, 6, "0.123457"},
                      DigitsCase{"half", -0.5, 6, "-0.5"},
                      DigitsCase{"rounds_to_whole", 1.0026, 3, "1"},
                      DigitsCase{"rounds_up_to_one", 0.999999999, 6, "1"},
                      DigitsCase{"rounds_at_the_sixth_digit", -3.99999218814215, 6, "-3.99999"},
                      // Once printed "1234570" by one rule and "1.23457E6" by another.
                      DigitsCase{"millions", 1234567.891, 6, "1.23457E6"},
                      DigitsCase{"hundreds_of_millions", 123456789, 6, "1.23457E8"},
                      DigitsCase{"trillions", 1355610000000.0, 6, "1.35561E12"},
                      DigitsCase{"round_large", 340000000000.0, 6, "3.4E11"},
                      DigitsCase{"huge", 1.5e20, 6, "1.5E20"},
                      DigitsCase{"thousands_stay_fixed", 12000, 3, "12000"},
                      DigitsCase{"all_digits_significant", 1234567, 7, "1234567"},
                      DigitsCase{"negative_near_four", -3.99999987, 9, "-3.99999987"},
                      DigitsCase{"small", 0.000123456, 3, "0.000123"},
                      DigitsCase{"hundred_thousandth", 1e-5, 6, "1E-5"},
                      DigitsCase{"tiny", 2.5e-7, 3, "2.5E-7"}),
    [](const auto& info) { return std::string(info.param.name); });

// The map window writes the same texts in the user's decimal separator; files keep '.'.
TEST(NumberTexts, TakeTheCallersDecimalSeparator) {
  EXPECT_EQ(plot::TickText(-1, {'f', 1}, ','), "-1,0");
  // Ticks keep printf's exponent, "e+07", while SignificantText writes a bare "E-7"; the separator
  // changes neither.
  EXPECT_EQ(plot::TickText(1.5e7, {'g', 2}, ','), "1,5e+07");
  EXPECT_EQ(plot::SignificantText(-2.5e-7, 3, ','), "-2,5E-7");
  EXPECT_EQ(plot::SignificantText(0.000123456, 3, ','), "0,000123");
  // The semicolon keeps the coordinates apart when the decimal separator is itself a comma.
  EXPECT_EQ(plot::PointText({-0.5, 0.1234567}, ',').toStdString(), "(-0,5; 0,123457)");
  EXPECT_EQ(plot::PointText({-0.5, 2}, '.').toStdString(), "(-0.5; 2)");
}

}  // namespace
