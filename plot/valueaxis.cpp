// SPDX-License-Identifier: MIT
#include "plot/valueaxis.h"

#include <cmath>

namespace plot {

namespace {

// Picks an axis's ticks together with their format, dividing the span evenly only when NiceTicks
// finds none.
constexpr int kEvenDigits = 3;  // significant digits of evenly spaced ticks

}  // namespace

AxisTicks ValueAxisTicks(double low, double high, int target, double least) {
  AxisTicks axis;
  axis.ticks = NiceTicks(low, high, target, least);
  // Widened before subtracting: -1e308 to 1e308 spans 2e308, beyond double.
  const long double span = static_cast<long double>(high) - low;
  if (axis.ticks.values.empty()) {
    // An empty or non-finite range, or a target below 1, returns no ticks, before the division by
    // target.
    if (!(span > 0) || !std::isfinite(low) || !std::isfinite(high) || target < 1) return axis;
    axis.even = true;
    axis.ticks.step = static_cast<double>(span / target);
    for (int k = 0; k <= target; ++k)
      axis.ticks.values.push_back(static_cast<double>(low + span * k / target));
    axis.format = {.kind = 'g', .precision = kEvenDigits};
    return axis;
  }
  axis.format = TickFormatOf(axis.ticks);
  return axis;
}

}  // namespace plot
