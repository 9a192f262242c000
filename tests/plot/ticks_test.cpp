// SPDX-License-Identifier: MIT
// Axis ticks and number texts of the pictures: round steps inside the range, one style per
// picture, never hundreds of digits.
#include "plot/ticks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/legend.h"

namespace {

struct TicksCase {
  double low, high;
  int target;
  double step, first, last;
  size_t count;
};

class AxisTicks : public ::testing::TestWithParam<TicksCase> {};

TEST_P(AxisTicks, AreRoundMultiplesInsideTheRange) {
  const TicksCase& c = GetParam();
  const plot::Ticks ticks = plot::NiceTicks(c.low, c.high, c.target);
  EXPECT_DOUBLE_EQ(ticks.step, c.step);
  ASSERT_EQ(ticks.values.size(), c.count);
  if (c.count == 0) return;  // an empty range has no ticks
  EXPECT_DOUBLE_EQ(ticks.values.front(), c.first);
  EXPECT_DOUBLE_EQ(ticks.values.back(), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, AxisTicks,
    ::testing::Values(TicksCase{-1.1, 1.1, 8, 0.2, -1.0, 1.0, 11},
                      TicksCase{0, 22, 12, 2, 0, 22, 12}, TicksCase{-4.3, 4.1, 7, 1, -4, 4, 9},
                      TicksCase{0.999, 1.001, 4, 0.0005, 0.999, 1.001, 5},
                      TicksCase{-9e15, 0, 9, 1e15, -9e15, 0, 10}, TicksCase{1, 1, 8, 0, 0, 0, 0},
                      TicksCase{-5e-301, 5e-301, 8, 1e-301, -5e-301, 5e-301, 11},
                      TicksCase{-1e308, 1e308, 8, 2e307, -1e308, 1e308, 11}));

TEST(AxisTicks, RangeNarrowerThanItsValuesSpacingEndsWithFewTicks) {
  const plot::Ticks ticks = plot::NiceTicks(1, 1 + 2.220446049250313e-16, 8);
  EXPECT_LE(ticks.values.size(), 4u * 8 + 4);
  for (size_t k = 1; k < ticks.values.size(); ++k) EXPECT_GT(ticks.values[k], ticks.values[k - 1]);
}

struct TextCase {
  const char* name;
  double low, high;
  int target;
  plot::TickStyle style;
  const char* first;
  const char* last;
};

class TickTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(TickTexts, AreShortAndInOneStyle) {
  const TextCase& c = GetParam();
  const plot::Ticks ticks = plot::NiceTicks(c.low, c.high, c.target);
  ASSERT_GE(ticks.values.size(), 2u);
  const plot::TickStyle style = plot::ChooseTickStyle({&ticks});
  EXPECT_EQ(style, c.style);
  std::vector<std::string> texts;
  for (double v : ticks.values) texts.push_back(plot::TickText(v, ticks.step, style));
  EXPECT_EQ(texts.front(), c.first);
  EXPECT_EQ(texts.back(), c.last);
  for (size_t k = 0; k < texts.size(); ++k) {
    EXPECT_LE(texts[k].size(), 20u) << texts[k];
    if (k > 0) {
      EXPECT_NE(texts[k], texts[k - 1]);
    }
  }
}

using plot::TickStyle;
const TextCase kTexts[] = {
    {"unit_interval", -1.1, 1.1, 8, TickStyle::Fixed, "-1.0", "1.0"},
    {"point_numbers", 0, 22, 12, TickStyle::Fixed, "0", "22"},
    {"thousandths", 0.999, 1.001, 4, TickStyle::Fixed, "0.9990", "1.0010"},
    {"fifteen_digits", 1e14, 1e14 + 8, 8, TickStyle::Fixed, "100000000000000", "100000000000008"},
    {"width_1e_300_around_zero", -5e-301, 5e-301, 8, TickStyle::Exponent, "-5E-301", "5E-301"},
    {"large_values", -9e15, 0, 9, TickStyle::Exponent, "-9E15", "0"},
    {"whole_double_range", -1e308, 1e308, 8, TickStyle::Exponent, "-1E308", "1E308"},
    {"tiny_step_near_one", 1, 1 + 1e-12, 8, TickStyle::Exponent, "1E0", "1.000000000001E0"},
};

INSTANTIATE_TEST_SUITE_P(Ranges, TickTexts, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TickTexts, OneStyleForBothAxesOfAMap) {
  const plot::Ticks x = plot::NiceTicks(-1.1, 1.1, 8);
  const plot::Ticks y = plot::NiceTicks(-5e-301, 5e-301, 8);
  EXPECT_EQ(plot::ChooseTickStyle({&x}), TickStyle::Fixed);
  const TickStyle style = plot::ChooseTickStyle({&x, &y});
  EXPECT_EQ(style, TickStyle::Exponent);
  EXPECT_EQ(plot::TickText(-1.0, x.step, style), "-1E0");
  EXPECT_EQ(plot::TickText(0.2, x.step, style), "2E-1");
  EXPECT_EQ(plot::TickText(0, x.step, style), "0");
}

TEST(TickTexts, KeepTheStepsDigitsAndNoNegativeZero) {
  EXPECT_EQ(plot::TickText(0.2, 0.2, TickStyle::Fixed), "0.2");
  EXPECT_EQ(plot::TickText(-1e-17, 0.2, TickStyle::Fixed), "0.0");
  EXPECT_EQ(plot::TickText(20, 20, TickStyle::Fixed), "20");
  EXPECT_EQ(plot::TickText(1.25e-6, 1e-8, TickStyle::Exponent), "1.25E-6");
  EXPECT_EQ(plot::TickText(1.5e-6, 1e-8, TickStyle::Exponent), "1.5E-6");
}

struct ShortCase {
  double value;
  const char* text;
};

class FormatShort : public ::testing::TestWithParam<ShortCase> {};

TEST_P(FormatShort, RoundsToSixDigitsInTheProgramsNumberForm) {
  EXPECT_EQ(plot::FormatShort(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, FormatShort,
                         ::testing::Values(ShortCase{0, "0"}, ShortCase{-4, "-4"},
                                           ShortCase{0.1234567, "0.123457"},
                                           ShortCase{-0.5, "-0.5"}, ShortCase{0.999999999, "1"},
                                           ShortCase{1.5e20, "1.5E20"}, ShortCase{1e-5, "1E-5"},
                                           ShortCase{123456789, "123457000"},
                                           ShortCase{-3.99999218814215, "-3.99999"}));

// The map window writes the same texts in the user's decimal separator; files keep '.'.
TEST(NumberTexts, TakeTheWindowsDecimalSeparator) {
  EXPECT_EQ(plot::WithDecimal(plot::TickText(1.25e-6, 1e-8, TickStyle::Exponent), ','), "1,25E-6");
  EXPECT_EQ(plot::WithDecimal(plot::TickText(-1, 0.2, TickStyle::Fixed), ','), "-1,0");
  EXPECT_EQ(plot::PointText({-0.5, 0.1234567}, ',').toStdString(), "(-0,5; 0,123457)");
  EXPECT_EQ(plot::ValueText(1.5e20, ',').toStdString(), "U = 1,5E20");
  EXPECT_EQ(plot::PointText({-0.5, 2}).toStdString(), "(-0.5; 2)");
}

}  // namespace
