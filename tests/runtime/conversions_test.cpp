// SPDX-License-Identifier: MIT
#include "runtime/conversions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "runtime/exceptions.h"

namespace {

using runtime::EConvertError;
using runtime::EOverflow;
using runtime::FloatToStr;
using runtime::IntToStr;
using runtime::StrToDouble;
using runtime::StrToFloat;

// Checks the conversions between numbers and text: reading with a chosen decimal separator,
// refusing malformed text, narrowing to double, and writing at most fifteen significant digits.
// Each table of cases is a struct, a parameterized suite and an instantiation whose lambda makes
// the name field the test's name, so names must be unique within a table and hold only letters,
// digits and underscores. Plain tests cover the range limits, the store into a double and the
// round trip from FloatToStr back through StrToDouble.
struct ReadCase {
  const char* name;
  const char* text;
  char separator;
  // Compared exactly, so the cases need the L suffix: where long double is wider than double, 0.1
  // and 0.1L differ, and 1e499 has no finite double.
  long double expected;
};

class StrToFloatReads : public testing::TestWithParam<ReadCase> {};

TEST_P(StrToFloatReads, GivesTheValue) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(StrToFloat(c.text, c.separator), c.expected) << '"' << c.text << '"';
}

// An exponent letter with no digits after it is dropped, so "1e-" reads as 1, and a lone separator
// reads as 0. The exponent may reach 500; leading zeros don't count against it, so "1e0005" is
// 1e5.
INSTANTIATE_TEST_SUITE_P(
    Accepted, StrToFloatReads,
    testing::Values(
        ReadCase{"comma_fraction", "0,5", ',', 0.5L}, ReadCase{"negative", "-0,5", ',', -0.5L},
        ReadCase{"plus_sign", "+2", ',', 2.0L}, ReadCase{"separator_alone", ",", ',', 0.0L},
        ReadCase{"separator_then_digits", "-,5", ',', -0.5L},
        ReadCase{"trailing_separator", "1,", ',', 1.0L},
        ReadCase{"e_without_digits", "1e", ',', 1.0L},
        ReadCase{"e_sign_without_digits", "1e-", ',', 1.0L},
        ReadCase{"blanks_around", " 1,5 ", ',', 1.5L},
        ReadCase{"many_blanks", "   7   ", ',', 7.0L}, ReadCase{"exponent", "2,5E3", ',', 2500.0L},
        ReadCase{"negative_exponent", "25e-1", ',', 2.5L},
        ReadCase{"point_locale", "1.5", '.', 1.5L}, ReadCase{"exponent_499", "1e499", ',', 1e499L},
        ReadCase{"exponent_500_is_read", "1e500", ',', 1e500L},
        ReadCase{"leading_zeros_in_exponent", "1e0005", ',', 1e5L},
        ReadCase{"extended_precision", "0,1", ',', 0.1L},
        ReadCase{"tiny_underflows_quietly", "1e-499", ',', 1e-499L}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  const char* text;
  char separator;
};

class StrToFloatRefuses : public testing::TestWithParam<BadCase> {};

TEST_P(StrToFloatRefuses, WithTheWholeTextInTheMessage) {
  const BadCase& c = GetParam();
  try {
    StrToFloat(c.text, c.separator);
    // Reached only when nothing was thrown. An exception of another type passes the handler below
    // and fails the test too.
    FAIL() << "accepted \"" << c.text << '"';
  } catch (const EConvertError& e) {
    // The text is quoted as given, blanks included: three blanks must come back as three blanks
    // between the quotes.
    EXPECT_EQ(e.message(), "'" + std::string(c.text) + "' is not a valid floating point value");
  }
}

// Blanks are skipped only at the ends, and a tab is no blank. The separator is strict both ways: a
// point fails where a comma is expected, and the reverse.
INSTANTIATE_TEST_SUITE_P(
    Refused, StrToFloatRefuses,
    testing::Values(
        BadCase{"empty", "", ','}, BadCase{"blanks_only", "   ", ','},
        BadCase{"letters", "abc", ','}, BadCase{"point_in_comma_locale", "1.5", ','},
        BadCase{"comma_in_point_locale", "-0,5", '.'}, BadCase{"leading_tab", "\t1", ','},
        BadCase{"trailing_tab", "1\t", ','}, BadCase{"sign_alone", "-", ','},
        BadCase{"double_sign", "--5", ','}, BadCase{"exponent_alone", "e5", ','},
        BadCase{"exponent_past_500", "1e5000", ','},
        BadCase{"negative_exponent_past_500", "1e-5000", ','},
        BadCase{"exponent_digit_after_500", "1e5001", ','}, BadCase{"two_separators", "1,2,3", ','},
        BadCase{"blank_inside", "1 5", ','}, BadCase{"thousands_separator", "1 000,5", ','},
        BadCase{"trailing_letter", "1e499e", ','}, BadCase{"cyrillic", "\xd0\xb0\xd0\xb1", ','}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StrToFloat, AParseBeyondTheExtendedRangeIsInvalidText) {
  // The exponent 499 is within the limit, so it is the value that is refused: about 1e4999, past
  // the extended maximum near 1.2e4932.
  const std::string huge = std::string(4500, '9') + "e499";
  EXPECT_THROW(StrToFloat(huge, ','), EConvertError);
  const std::string large = std::string(4400, '9') + "e499";
  // 4400 nines with e499 come to just under 1e4899, which still fits.
  EXPECT_GT(StrToFloat(large, ','), 1e4898L);
}

// Two errors are kept apart: text that can't be read gives EConvertError, while text that reads as
// an extended value too large for a double gives EOverflow.
TEST(StrToDouble, ChecksTheStoreIntoADouble) {
  EXPECT_EQ(StrToDouble("0,1", ','), 0.1);
  EXPECT_EQ(StrToDouble("-1", ','), -1.0);
  // The largest double itself must not count as an overflow.
  EXPECT_EQ(StrToDouble("1,7976931348623157e308", ','), DBL_MAX);
  EXPECT_THROW(StrToDouble("1e400", ','), EOverflow);
  EXPECT_THROW(StrToDouble("-1e309", ','), EOverflow);
  EXPECT_THROW(StrToDouble("1e500", ','), EOverflow);
  // Below the double range the value underflows to zero without notice.
  EXPECT_EQ(StrToDouble("1e-400", ','), 0.0);
  EXPECT_THROW(StrToDouble("x", ','), EConvertError);
}

struct WriteCase {
  const char* name;
  double value;
  char separator;
  const char* expected;
};

class FloatToStrWrites : public testing::TestWithParam<WriteCase> {};

TEST_P(FloatToStrWrites, TheText) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(FloatToStr(c.value, c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FloatToStrWrites,
    testing::Values(
        WriteCase{"half", 0.5, ',', "0,5"}, WriteCase{"third", 1.0 / 3, ',', "0,333333333333333"},
        WriteCase{"thousand", 1000, ',', "1000"}, WriteCase{"negative", -2.5, ',', "-2,5"},
        WriteCase{"fixed_down_to_1e_minus_4", 0.0001, ',', "0,0001"},
        WriteCase{"scientific_below", 0.00001, ',', "1E-5"},
        WriteCase{"scientific_above", 1.5e20, ',', "1,5E20"},
        WriteCase{"fifteen_digit_integer", 999999999999999.0, ',', "999999999999999"},
        WriteCase{"1e15_is_scientific", 1e15, ',', "1E15"}, WriteCase{"zero", 0.0, ',', "0"},
        WriteCase{"negative_zero", -0.0, ',', "0"}, WriteCase{"one", 1.0, ',', "1"},
        WriteCase{"point_separator", 0.25, '.', "0.25"},
        WriteCase{"rounds_to_fifteen", 0.1 + 0.2, ',', "0,3"},
        WriteCase{"carry_into_new_digit", 9.9999999999999995, ',', "10"},
        // Exactly representable ties: half-up, where printf would round half to even.
        WriteCase{"tie_rounds_up", 1234567890123445.0, ',', "1,23456789012345E15"},
        WriteCase{"tie_rounds_up_even_neighbour", 1000000000000005.0, ',', "1,00000000000001E15"},
        WriteCase{"negative_tie", -1234567890123445.0, ',', "-1,23456789012345E15"},
        WriteCase{"largest", DBL_MAX, ',', "1,79769313486232E308"},
        WriteCase{"smallest_denormal", 4.9406564584124654e-324, ',', "4,94065645841247E-324"},
        WriteCase{"small_fixed", 0.00166164652848005, ',', "0,00166164652848005"},
        WriteCase{"negative_exponent_scientific", -8.28320755682937e-6, ',',
                  "-8,28320755682937E-6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FloatToStr, ReadsBackToTheFifteenDigitValue) {
  const double values[] = {0.1, 2.0 / 3, 123456.789, 1e-300, 6.02214076e23, -0.00295147905179327};
  for (double v : values) {
    const double back = StrToDouble(FloatToStr(v, ','), ',');
    // Fifteen digits don't identify every double, so equality can't be asked. Rounding to fifteen
    // digits moves a value by at most 5e-15 of its size, which the relative tolerance of 1e-14
    // covers.
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << FloatToStr(v, ',');
  }
}

TEST(IntToStr, PlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(99), "99");
  EXPECT_EQ(IntToStr(-1), "-1");
  EXPECT_EQ(IntToStr(1234567), "1234567");
}

}  // namespace
