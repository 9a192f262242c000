// SPDX-License-Identifier: MIT
#include "plot/mapticks.h"

#include <QString>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "runtime/conversions.h"

namespace plot {

namespace {

using L = long double;

// Decimal digits and exponent of a value rounded to `digits` significant digits: 1234.5 to 3
// digits is {"123", 3} (1.23 × 10^3), trailing zeros dropped.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Decimal Rounded(double value, int digits) {
  std::array<char, 64> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific, digits - 1);
  const std::string text(buffer.data(), result.ptr);
  Decimal d;
  size_t k = 0;
  if (text[k] == '-') {
    d.negative = true;
    ++k;
  }
  const size_t e = text.find('e');
  for (; k < e; ++k) {
    if (text[k] != '.') d.digits += text[k];
  }
  d.exponent = std::stoi(text.substr(e + 1));
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The text of a long double with `decimals` decimals in fixed notation, never "-0".
std::string Fixed(L value, int decimals) {
  std::array<char, 512> buffer;
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                    std::chars_format::fixed, std::max(0, decimals));
  std::string text(buffer.data(), result.ptr);
  if (text.front() == '-' &&
      std::all_of(text.begin() + 1, text.end(), [](char c) { return c == '0' || c == '.'; })) {
    text.erase(0, 1);
  }
  return text;
}

int Exponent(L magnitude) { return static_cast<int>(std::floor(std::log10(magnitude))); }
// 1e-9 guards steps such as 1e-3 that lie just below their power.
int StepExponent(L step) { return static_cast<int>(std::floor(std::log10(step) + 1e-9L)); }

L Largest(const std::vector<L>& values) {
  L most = 0;
  for (L v : values) most = std::max(most, std::fabs(v));
  return most;
}

// Labels of `values` (multiples of `step`) without offset: plain decimals while at most 5
// whole digits and 8 digits in all, else scaled by the largest value's power of ten when that
// leaves at most three decimals; nothing when neither is short.
bool Short(const std::vector<L>& values, L step, AxisLabels& labels) {
  const int stepExponent = StepExponent(step);
  const L most = Largest(values);
  const int whole = most < 1 ? 1 : Exponent(most) + 1;
  const int decimals = std::max(0, -stepExponent);
  labels.texts.clear();
  if (decimals <= 6 && whole <= 5 && whole + decimals <= 8) {
    labels.exponent = 0;
    for (L v : values) labels.texts.push_back(Fixed(v, decimals));
    return true;
  }
  if (!(most > 0)) return false;
  const int exponent = StepExponent(most);  // a largest value of 0.99999999e-7 is 1e-7
  const int scaledDecimals = exponent - stepExponent;
  if (scaledDecimals < 0 || scaledDecimals > 3) return false;
  labels.exponent = exponent;
  const L scale = std::pow(10.0L, exponent);
  for (L v : values) labels.texts.push_back(Fixed(v / scale, scaledDecimals));
  return true;
}

}  // namespace

std::string DigitsText(double value, int digits) {
  if (value == 0 || !std::isfinite(value)) return runtime::FloatToStr(value, '.');
  const Decimal d = Rounded(value, std::clamp(digits, 1, 17));
  const int significant = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  std::string text = d.negative ? "-" : "";
  const bool fixed = e >= -4 && e < 15 && (e < significant || e < 5);
  if (!fixed) {
    text += d.digits.substr(0, 1);
    if (significant > 1) text += "." + d.digits.substr(1);
    return text + "E" + std::to_string(e);
  }
  if (e < 0) return text + "0." + std::string(-e - 1, '0') + d.digits;
  std::string whole = d.digits.substr(0, std::min(significant, e + 1));
  whole += std::string(e + 1 - static_cast<int>(whole.size()), '0');
  text += whole;
  if (significant > e + 1) text += "." + d.digits.substr(e + 1);
  return text;
}

std::vector<std::string> DistinctTexts(const std::vector<double>& values, int least) {
  std::vector<std::string> texts;
  for (int digits = std::clamp(least, 1, 17); digits <= 17; ++digits) {
    texts.clear();
    for (double v : values) texts.push_back(DigitsText(v, digits));
    bool distinct = true;
    for (size_t k = 1; k < values.size() && distinct; ++k) {
      distinct = values[k] == values[k - 1] || texts[k] != texts[k - 1];
    }
    if (distinct) break;
  }
  return texts;
}

AxisLabels LabelTicks(const Ticks& ticks) {
  AxisLabels labels;
  labels.ticks = ticks;
  if (ticks.values.empty() || !(ticks.step > 0)) return labels;
  const std::vector<L> values(ticks.values.begin(), ticks.values.end());
  if (Short(values, ticks.step, labels)) return labels;

  // A range narrow beside its values: the distance from a round value near its middle.
  const L low = values.front(), high = values.back();
  const L span = std::max(high - low, static_cast<L>(ticks.step));
  const L unit = std::pow(10.0L, Exponent(span) + 1);
  const L offset = std::round((low + high) / 2 / unit) * unit;
  std::vector<L> rest;
  for (L v : values) rest.push_back(v - offset);
  if (std::isfinite(offset) && Short(rest, ticks.step, labels)) {
    if (offset != 0) labels.offset = DigitsText(static_cast<double>(offset), 15);
    return labels;
  }
  // Beyond both (never for ranges a double can hold): the exponent form of every tick.
  labels.exponent = 0;
  labels.offset.clear();
  labels.texts.clear();
  for (double v : ticks.values)
    labels.texts.push_back(TickText(v, ticks.step, TickStyle::Exponent));
  return labels;
}

AxisLabels FitAxisLabels(const AxisPlace& place, const QFontMetricsF& metrics, int target) {
  constexpr double kGap = 12;  // between neighbouring labels across
  const double height = metrics.height();
  double tried = 0;
  for (int count = std::max(1, target); count >= 1; --count) {
    const Ticks ticks = NiceTicks(place.low, place.high, count);
    if (ticks.values.empty() || ticks.step == tried) continue;
    tried = ticks.step;
    const AxisLabels all = LabelTicks(ticks);
    AxisLabels kept = all;
    kept.ticks.values.clear();
    kept.texts.clear();
    std::vector<double> at, widths;
    for (size_t k = 0; k < all.ticks.values.size(); ++k) {
      const L t = (static_cast<L>(all.ticks.values[k]) - place.low) /
                  (static_cast<L>(place.high) - place.low);
      const double pixel = static_cast<double>(place.from + t * (L(place.to) - place.from));
      const double width = metrics.horizontalAdvance(QString::fromStdString(all.texts[k]));
      const double half = place.horizontal ? width / 2 : height / 2;
      const bool inside = pixel - half >= std::min(place.least, place.most) &&
                          pixel + half <= std::max(place.least, place.most) &&
                          (place.horizontal || width <= place.room);
      if (!inside) continue;
      kept.ticks.values.push_back(all.ticks.values[k]);
      kept.texts.push_back(all.texts[k]);
      at.push_back(pixel);
      widths.push_back(width);
    }
    if (kept.ticks.values.empty()) continue;
    bool apart = true;
    for (size_t k = 1; k < at.size() && apart; ++k) {
      const double distance = std::fabs(at[k] - at[k - 1]);
      apart = place.horizontal ? distance >= (widths[k] + widths[k - 1]) / 2 + kGap
                               : distance >= height + 3;
    }
    if (apart && (kept.ticks.values.size() >= 2 || all.ticks.values.size() < 2 || count == 1)) {
      return kept;
    }
  }
  return {};
}

}  // namespace plot
