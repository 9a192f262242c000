// SPDX-License-Identifier: MIT
// The mark format "#,##0.###" as the window's chart and the pictures write it: the exact
// value of the double rounded to three decimals, every integer digit, any group separator;
// the general form from 10^18 on. And the one-character decimal separator of a locale.
#include "runtime/markformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Two tables drive two parameterised tests, one for the text of a mark and one for reducing a
// locale's decimal point to a single char. Each row runs as a test of its own, named by its first
// field. This constant must stay above the table of marks, whose rows copy it while the file's
// globals are initialised in order.
const std::string kNbsp = "\xC2\xA0";  // U+00A0, the Russian locale's group separator

struct MarkCase {
  const char* name;
  double value;
  char decimal;
  // A string, not a char: the separator may take two bytes in UTF-8 or be empty, which turns
  // grouping off.
  std::string group;
  std::string text;
};

class FormatMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(FormatMark, WritesTheExactValueRoundedToThreeDecimals) {
  const MarkCase& c = GetParam();
  EXPECT_EQ(runtime::FormatMark(c.value, c.decimal, c.group), c.text);
}

const MarkCase kMarks[] = {
    {"zero", 0.0, '.', ",", "0"},
    {"negative_zero", -0.0, '.', ",", "0"},
    {"one_decimal", 1.5, '.', ",", "1.5"},
    {"rounds_to_a_whole", 1.00001742245719, '.', ",", "1"},
    {"negative_rounds_to_a_whole", -3.99999218814215, '.', ",", "-4"},
    {"three_decimals_kept", 3.875, '.', ",", "3.875"},
    {"exact_tie_away_from_zero", 0.0625, '.', ",", "0.063"},
    {"negative_exact_tie_away_from_zero", -0.0625, '.', ",", "-0.063"},
    // 1.0005 is 1.000499999... in binary, 2.0005 is 2.000500000...: the exact value decides.
    {"just_below_a_tie", 1.0005, '.', ",", "1"},
    {"just_above_a_tie", 2.0005, '.', ",", "2.001"},
    {"half_a_thousandth", 0.0005, '.', ",", "0.001"},
    {"small_negative_has_no_sign", -0.0004, '.', ",", "0"},
    {"tiny", 8.28320755682937e-6, '.', ",", "0"},
    {"carry_into_a_new_group", 999.9996, '.', ",", "1,000"},
    {"thousands", 1234.5678, '.', ",", "1,234.568"},
    {"negative_grouped", -1234567.25, '.', ",", "-1,234,567.25"},
    {"more_than_15_digits", 1234567890123.45678, '.', ",", "1,234,567,890,123.457"},
    {"every_integer_digit", 1.2345678901234568e17, '.', ",", "123,456,789,012,345,680"},
    {"just_below_10_18", 999999999999999872.0, '.', ",", "999,999,999,999,999,872"},
    {"from_10_18_general", 1e18, '.', ",", "1E18"},
    {"huge_negative_general", -1.5e20, ',', kNbsp, "-1,5E20"},
    {"not_a_number", std::numeric_limits<double>::quiet_NaN(), '.', ",", "NAN"},
    {"infinity", -std::numeric_limits<double>::infinity(), '.', ",", "-INF"},
    {"comma_and_nbsp", -1234567.25, ',', kNbsp, "-1" + kNbsp + "234" + kNbsp + "567,25"},
    {"comma_decimal_point_groups", 1234.5678, ',', ".", "1.234,568"},
    {"no_group_separator", 1234567.5, '.', "", "1234567.5"},
};

INSTANTIATE_TEST_SUITE_P(Values, FormatMark, ::testing::ValuesIn(kMarks),
                         [](const auto& info) { return std::string(info.param.name); });

struct SeparatorCase {
  const char* name;
  // The bytes as the locale gives them, possibly several or none.
  const char* localePoint;
  char separator;
};

class DecimalSeparatorFor : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(DecimalSeparatorFor, IsTheLocalesPointWhenItIsOneAsciiCharacter) {
  EXPECT_EQ(runtime::DecimalSeparatorFor(GetParam().localePoint), GetParam().separator);
}

// One byte is not enough to be accepted: "\xB7" is a single byte but lies above 0x7F, so it falls
// back to the point, as the longer and empty texts do.
const SeparatorCase kSeparators[] = {
    {"comma", ",", ','},
    {"point", ".", '.'},
    {"arabic_two_bytes", "\xD9\xAB", '.'},  // U+066B
    {"one_byte_beyond_ascii", "\xB7", '.'},
    {"empty", "", '.'},
    {"two_characters", ",,", '.'},
};

INSTANTIATE_TEST_SUITE_P(Locales, DecimalSeparatorFor, ::testing::ValuesIn(kSeparators),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
