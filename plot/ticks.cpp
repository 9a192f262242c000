// SPDX-License-Identifier: MIT
#include "plot/ticks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "runtime/conversions.h"

namespace plot {

namespace {

// Chooses round tick positions for an axis and turns numbers into text. NiceTicks picks the step
// and the values, TickFormatOf derives one format for the whole axis from the step and the largest
// magnitude, and TickText or TickLabel writes a value in that format, with a given decimal sign or
// by a locale. SignificantText stands apart: it rounds a single value to a number of significant
// digits and drops trailing zeros.
constexpr int kMostDecimals = 6;                   // of a fixed tick
constexpr int kMostWhole = 5;                      // whole digits of the largest fixed tick
constexpr int kMostFixed = 8;                      // digits of a fixed tick in all
constexpr int kLeastDigits = 2, kMostDigits = 15;  // significant digits of the general form

std::string Chars(double value, std::chars_format format, int precision) {
  std::array<char, 512> buffer;
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  return std::string(buffer.data(), result.ptr);
}

int Exponent(long double magnitude) { return static_cast<int>(std::floor(std::log10(magnitude))); }

std::string WithDecimal(std::string text, char decimal) {
  std::replace(text.begin(), text.end(), '.', decimal);
  return text;
}

// Decimal digits and exponent of a value rounded to `digits` significant digits: 1234.5 to 3
// digits is {"123", 3} (1.23 × 10^3), trailing zeros dropped.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Scientific form puts one digit before the point, hence digits - 1. Rounding may carry into the
// exponent: 9.996 to 3 digits is written 1.00e+01 and gives "1" with exponent 1. The value must be
// finite, as infinity has no exponent to read.
Decimal Rounded(double value, int digits) {
  const std::string text = Chars(value, std::chars_format::scientific, digits - 1);
  Decimal d;
  const size_t e = text.find('e');
  for (size_t k = 0; k < e; ++k) {
    if (text[k] == '-') {
      d.negative = true;
    } else if (text[k] != '.') {
      d.digits += text[k];
    }
  }
  d.exponent = std::stoi(text.substr(e + 1));
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

}  // namespace

// Rounds span / target to 1, 2, 5 or 10 times a power of ten. For 0.3 to 9.7 and a target of 5 the
// raw step is 1.88, so the step is 2, first is 1 and the ticks are 2, 4, 6, 8.
Ticks NiceTicks(double low, double high, int target, double least) {
  Ticks ticks;
  const long double span = static_cast<long double>(high) - low;
  if (!(span > 0) || !std::isfinite(low) || !std::isfinite(high) || target < 1) return ticks;
  const long double raw = span / target;
  const long double magnitude = std::pow(10.0L, std::floor(std::log10(raw)));
  const long double normalized = raw / magnitude;
  const int factor = normalized < 1.5 ? 1 : normalized < 3.5 ? 2 : normalized < 7.5 ? 5 : 10;
  ticks.step = std::max(static_cast<double>(factor * magnitude), least);
  if (!(ticks.step > 0) || !std::isfinite(ticks.step)) return {};
  // Keeps a tick that rounding error pushed just past either end, and lets a near-zero one become
  // plain 0.
  const double slack = ticks.step * 1e-9;
  const double first = std::ceil((low - slack) / ticks.step);
  for (int n = 0; n < 4 * target + 4; ++n) {
    double value = (first + n) * ticks.step;
    if (value > high + slack || !std::isfinite(value)) break;
    if (std::fabs(value) < slack) value = 0;
    // A range narrower than its values' spacing (1 to 1 + 1e-16) repeats values: one each.
    if (!ticks.values.empty() && value <= ticks.values.back()) continue;
    ticks.values.push_back(value);
  }
  return ticks;
}

int StepExponent(long double step) {
  // The small addition keeps a step of 0.001 at -3 if its logarithm comes out a hair low.
  return static_cast<int>(std::floor(std::log10(step) + 1e-9L));
}

TickFormat TickFormatOf(long double step, long double largest) {
  if (!(step > 0) || !std::isfinite(step)) return {};
  const int stepExponent = StepExponent(step);
  const int decimals = std::max(0, -stepExponent);
  const int whole = largest < 1 ? 1 : Exponent(largest) + 1;
  // Step 0.5 up to 12 is written fixed with one decimal; step 200000 up to 1200000 needs 7 whole
  // digits, so it goes on to the general form with 6 - 5 + 1 = 2 digits.
  if (decimals <= kMostDecimals && whole <= kMostWhole && whole + decimals <= kMostFixed) {
    return {.kind = 'f', .precision = decimals};
  }
  const int digits = (largest > 0 ? Exponent(largest) : stepExponent) - stepExponent + 1;
  return {.kind = 'g', .precision = std::clamp(digits, kLeastDigits, kMostDigits)};
}

TickFormat TickFormatOf(const Ticks& ticks) {
  long double largest = 0;
  for (double v : ticks.values) largest = std::max(largest, std::fabs(static_cast<long double>(v)));
  return TickFormatOf(ticks.step, largest);
}

std::string TickText(double value, TickFormat format, char decimal) {
  std::string text =
      Chars(value, format.kind == 'f' ? std::chars_format::fixed : std::chars_format::general,
            format.precision);
  // A small negative value can round to -0.00; its sign is dropped.
  if (text.front() == '-' &&
      std::all_of(text.begin() + 1, text.end(), [](char c) { return c == '0' || c == '.'; })) {
    text.erase(0, 1);
  }
  return WithDecimal(std::move(text), decimal);
}

QString TickLabel(double value, TickFormat format, const QLocale& locale) {
  return locale.toString(value, format.kind, format.precision);
}

QString LabelFormat(TickFormat format) {
  return QStringLiteral("%.%1%2").arg(format.precision).arg(QLatin1Char(format.kind));
}

std::string SignificantText(double value, int digits, char decimal) {
  if (value == 0 || !std::isfinite(value)) return runtime::FloatToStr(value, decimal);
  const Decimal d = Rounded(value, std::clamp(digits, 1, 17));
  const int significant = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  std::string text = d.negative ? "-" : "";
  const auto fraction = [&](size_t from) {
    text += decimal;
    text.append(d.digits, from);
  };
  // Exponents are used where plain digits would be long or padded: to 3 digits 1234567 becomes
  // 1.23E6, but 12345 becomes 12300 since its exponent is 4.
  if (e < -4 || e >= 15 || (e >= significant && e >= 5)) {
    text += d.digits.front();
    if (significant > 1) fraction(1);
    text += 'E';
    text += std::to_string(e);
    return text;
  }
  if (e < 0) {
    text += '0';
    text += decimal;
    text.append(static_cast<size_t>(-e - 1), '0');
    text += d.digits;
    return text;
  }
  const size_t whole = static_cast<size_t>(e) + 1;
  text.append(d.digits, 0, whole);
  if (static_cast<size_t>(significant) < whole) text.append(whole - significant, '0');
  if (static_cast<size_t>(significant) > whole) fraction(whole);
  return text;
}

}  // namespace plot
