// SPDX-License-Identifier: MIT
#include "plot/mapticks.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace plot {

namespace {

using L = long double;

// Rounds down, so 250 gives 2 and 0.05 gives -2. The argument must be above zero: log10 of zero is
// minus infinity, which no int can hold.
int Exponent(L magnitude) { return static_cast<int>(std::floor(std::log10(magnitude))); }

L Largest(const std::vector<L>& values) {
  L most = 0;
  for (L v : values) most = std::max(most, std::fabs(v));
  return most;
}

// Labels of `values` (multiples of `step`) without offset: plain in the tick format while
// that is fixed, else scaled by the largest value's power of ten when that leaves at most
// three decimals; nothing when neither is short.
bool Short(const std::vector<L>& values, L step, char decimal, AxisLabels& labels) {
  const L most = Largest(values);
  labels.texts.clear();
  const TickFormat plain = TickFormatOf(step, most);
  if (plain.kind == 'f') {
    labels.exponent = 0;
    for (L v : values) labels.texts.push_back(TickText(static_cast<double>(v), plain, decimal));
    return true;
  }
  if (!(most > 0)) return false;
  const int exponent = StepExponent(most);  // a largest value of 0.99999999e-7 is 1e-7
  // The decimals that still show one step after scaling: exponent 6 for the largest value and 4
  // for the step give 2 decimals.
  const TickFormat scaled{.kind = 'f', .precision = exponent - StepExponent(step)};
  if (scaled.precision < 0 || scaled.precision > 3) return false;
  labels.exponent = exponent;
  const L scale = std::pow(10.0L, exponent);
  for (L v : values)
    labels.texts.push_back(TickText(static_cast<double>(v / scale), scaled, decimal));
  return true;
}

}  // namespace

std::vector<std::string> DistinctTexts(const std::vector<double>& values, int least, char decimal) {
  std::vector<std::string> texts;
  // Starts at the least digits asked for and adds one until neighbours differ: 1.01 and 1.04 read
  // alike at two digits and part at three. Seventeen digits tell any two doubles apart, so the
  // loop needs no more.
  for (int digits = std::clamp(least, 1, 17); digits <= 17; ++digits) {
    texts.clear();
    for (double v : values) texts.push_back(SignificantText(v, digits, decimal));
    bool distinct = true;
    for (size_t k = 1; k < values.size() && distinct; ++k) {
      // Equal neighbours count as distinct here, or a repeated value would push the whole list to
      // 17 digits.
      distinct = values[k] == values[k - 1] || texts[k] != texts[k - 1];
    }
    if (distinct) break;
  }
  return texts;
}

AxisLabels LabelTicks(const Ticks& ticks, char decimal) {
  AxisLabels labels;
  labels.ticks = ticks;
  if (ticks.values.empty() || !(ticks.step > 0)) return labels;
  const std::vector<L> values(ticks.values.begin(), ticks.values.end());
  if (Short(values, ticks.step, decimal, labels)) return labels;

  // A range narrow beside its values: the distance from a round value near its middle.
  const L low = values.front(), high = values.back();
  // A single tick has no width, so the step stands in and Exponent gets a positive number.
  const L span = std::max(high - low, static_cast<L>(ticks.step));
  // The power of ten just above the span. Ticks from 1.0001 to 1.0004 span 0.0003, so the unit is
  // 0.001; their middle, 1.00025, rounds to the offset 1 and leaves 0.0001 to 0.0004 to be
  // labelled.
  const L unit = std::pow(10.0L, Exponent(span) + 1);
  const L offset = std::round((low + high) / 2 / unit) * unit;
  std::vector<L> rest;
  for (L v : values) rest.push_back(v - offset);
  if (std::isfinite(offset) && Short(rest, ticks.step, decimal, labels)) {
    if (offset != 0) labels.offset = SignificantText(static_cast<double>(offset), 15, decimal);
    return labels;
  }
  // Beyond both (never for ranges a double can hold): every tick in the general form.
  labels.exponent = 0;
  labels.offset.clear();
  labels.texts.clear();
  const TickFormat general = TickFormatOf(ticks);
  for (double v : ticks.values) labels.texts.push_back(TickText(v, general, decimal));
  return labels;
}

AxisLabels FitAxisLabels(const AxisPlace& place, const QFontMetricsF& metrics, int target,
                         char decimal) {
  constexpr double kGap = 12;  // between neighbouring labels across
  const double height = metrics.height();
  double tried = 0;
  for (int count = std::max(1, target); count >= 1; --count) {
    const Ticks ticks = NiceTicks(place.low, place.high, count);
    if (ticks.values.empty() || ticks.step == tried) continue;
    tried = ticks.step;
    const AxisLabels all = LabelTicks(ticks, decimal);
    // The copy carries the offset and exponent over; ticks and texts are refilled together so that
    // they stay paired.
    AxisLabels kept = all;
    kept.ticks.values.clear();
    kept.texts.clear();
    std::vector<double> at, widths;
    for (size_t k = 0; k < all.ticks.values.size(); ++k) {
      // This is 0 at low and 1 at high; with pixels from 300 to 100, a tick halfway lands on 200,
      // so an axis may run either way.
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
      // Labels 30 and 40 wide need centres 47 pixels apart: half of each plus the gap. On a
      // vertical axis the text height decides instead.
      apart = place.horizontal ? distance >= (widths[k] + widths[k - 1]) / 2 + kGap
                               : distance >= height + 3;
    }
    // One label left out of several ticks says little about the scale, so a smaller count is tried
    // first; at the last count it is accepted.
    if (apart && (kept.ticks.values.size() >= 2 || all.ticks.values.size() < 2 || count == 1)) {
      return kept;
    }
  }
  return {};
}

}  // namespace plot
