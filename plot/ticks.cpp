// SPDX-License-Identifier: MIT
#include "plot/ticks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "runtime/conversions.h"

namespace plot {

namespace {

constexpr int kMostDigits = 15;
constexpr int kMostDecimals = 4;

std::string Chars(double value, std::chars_format format, int precision) {
  std::array<char, 512> buffer;
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  return std::string(buffer.data(), result.ptr);
}

int Exponent(double magnitude) { return static_cast<int>(std::floor(std::log10(magnitude))); }

// The step's decimal exponent; 1e-9 guards steps such as 1e-3 that lie just below their power.
int StepExponent(double step) { return static_cast<int>(std::floor(std::log10(step) + 1e-9)); }

bool IsZeroText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '.'; });
}

}  // namespace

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

TickStyle ChooseTickStyle(std::initializer_list<const Ticks*> axes) {
  for (const Ticks* axis : axes) {
    if (axis->values.empty()) continue;
    const int stepExponent = StepExponent(axis->step);
    if (stepExponent < -kMostDecimals || stepExponent >= 6) return TickStyle::Exponent;
    const int decimals = std::max(0, -stepExponent);
    for (double value : axis->values) {
      if (value == 0) continue;
      const double magnitude = std::fabs(value);
      const int whole = magnitude < 1 ? 1 : Exponent(magnitude) + 1;
      if (magnitude >= 1e15 || whole + decimals > kMostDigits) return TickStyle::Exponent;
    }
  }
  return TickStyle::Fixed;
}

std::string TickText(double value, double step, TickStyle style) {
  const int stepExponent = StepExponent(step);
  if (style == TickStyle::Exponent) {
    if (value == 0) return "0";
    // "d.ddde-06" from to_chars, written as FloatToStr writes it: "d.dddE-6", trailing zeros
    // of the digits dropped.
    const int digits = std::clamp(Exponent(std::fabs(value)) - stepExponent, 0, kMostDigits - 1);
    const std::string text = Chars(value, std::chars_format::scientific, digits);
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    return mantissa + 'E' + std::to_string(std::stoi(text.substr(e + 1)));
  }
  const int decimals = std::clamp(-stepExponent, 0, kMostDecimals);
  std::string text = Chars(value, std::chars_format::fixed, decimals);
  if (text.front() == '-' && IsZeroText(text.substr(1))) text.erase(0, 1);
  return text;
}

std::string FormatShort(double value, int digits) {
  if (value == 0 || !std::isfinite(value)) return runtime::FloatToStr(value, '.');
  // The nearest double to the rounded decimal: FloatToStr's 15 digits give that decimal back.
  const std::string rounded = Chars(value, std::chars_format::scientific, digits - 1);
  double shown = value;
  std::from_chars(rounded.data(), rounded.data() + rounded.size(), shown);
  return runtime::FloatToStr(shown, '.');
}

std::string WithDecimal(std::string text, char decimal) {
  for (char& c : text)
    if (c == '.') c = decimal;
  return text;
}

}  // namespace plot
