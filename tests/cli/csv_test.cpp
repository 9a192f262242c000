// SPDX-License-Identifier: MIT
// The CSV's numbers read back through the program's own number reader to the same double, in
// as few digits as that allows.
#include "cli/csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "runtime/conversions.h"

namespace {

bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Shortest(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The shortest text in the exponent form: the fewest digits that tell the double apart.
std::string Fewest(double value) {
  char buffer[32];
  return std::string(
      buffer,
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr);
}

// The digits of a number's text from its first non-zero one to its last, exponent apart.
int SignificantDigits(const std::string& text) {
  std::string digits;
  for (char c : text.substr(0, text.find('e'))) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  const size_t first = digits.find_first_not_of('0'), last = digits.find_last_not_of('0');
  return first == std::string::npos ? 1 : static_cast<int>(last - first + 1);
}

void ExpectReadsBack(double value) {
  const std::string text = cli::RoundTrip(value);
  EXPECT_TRUE(Same(runtime::StrToDouble(text, '.'), value)) << text;
  const std::string shortest = Shortest(value);
  if (Same(runtime::StrToDouble(shortest, '.'), value)) {
    // As few digits as the shortest text, and never more than the 17 a double holds (a whole
    // number from 1e16 on is not written out in full).
    EXPECT_EQ(SignificantDigits(text), SignificantDigits(Fewest(value))) << text;
    EXPECT_LE(SignificantDigits(text), 17) << text;
  } else {
    // Seventeen significant digits, whatever the exponent.
    const std::string mantissa = text.substr(0, text.find('e'));
    EXPECT_EQ(std::count_if(mantissa.begin(), mantissa.end(), ::isdigit), 17) << text;
  }
}

TEST(CsvNumbers, RandomDoublesReadBackThroughTheProgramsReader) {
  std::mt19937_64 random(20240518);
  std::uniform_real_distribution<double> exponent(-300, 300);
  int longer = 0;
  for (int i = 0; i < 20000; ++i) {
    const double value = std::pow(10.0, exponent(random)) * (i % 2 == 0 ? 1 : -1);
    SCOPED_TRACE(Shortest(value));
    ExpectReadsBack(value);
    if (SignificantDigits(cli::RoundTrip(value)) > SignificantDigits(Fewest(value))) ++longer;
  }
  // The shortest text is the rule; the longer one the exception.
  EXPECT_LT(longer, 100);
}

TEST(CsvNumbers, ShortestTextsThatTheReaderMisreadsGetSeventeenDigits) {
  // The reader rounds a text to extended precision first: the shortest text of this double
  // reads as its neighbour above, so the CSV gives 17 digits.
  EXPECT_EQ(cli::RoundTrip(4.474806743296168e-62), "4.4748067432961676e-62");
  ExpectReadsBack(4.474806743296168e-62);
  for (double value : {0.0, -0.0, 0.1, 1.0 / 3, 5e-324, 2.2250738585072014e-308,
                       std::numeric_limits<double>::max(), -1e22, 123456789012345680.0}) {
    SCOPED_TRACE(Shortest(value));
    ExpectReadsBack(value);
  }
  EXPECT_EQ(cli::RoundTrip(std::numeric_limits<double>::infinity()), "inf");
}

TEST(CsvNumbers, WholeNumbersBeyondSeventeenDigitsGetAnExponent) {
  EXPECT_EQ(cli::RoundTrip(123456789012345683968.0), "1.2345678901234568e+20");
  EXPECT_EQ(cli::RoundTrip(1e16), "1e+16");
  EXPECT_EQ(cli::RoundTrip(-4e22), "-4e+22");
  EXPECT_EQ(cli::RoundTrip(9999999999999998.0), "9999999999999998");
  std::mt19937_64 random(20270103);
  std::uniform_real_distribution<double> exponent(16, 22);
  for (int i = 0; i < 2000; ++i) {
    const double value = std::round(std::pow(10.0, exponent(random)));
    SCOPED_TRACE(Shortest(value));
    ExpectReadsBack(value);
  }
}

TEST(CsvNumbers, PointFieldsLeaveCoordinatesOutOfUseEmpty) {
  std::string text;
  cli::AppendPointFields(text, {0.5, -2, 1.25}, 1);
  EXPECT_EQ(text, "0.5,,1.25");
  text.clear();
  cli::AppendPointFields(text, {0.5, -2, 1.25}, 2);
  EXPECT_EQ(text, "0.5,-2,1.25");
}

}  // namespace
