// SPDX-License-Identifier: MIT
// The ticks of the chart of objective values, one rule for the results view's chart and the
// picture of minimizer-cli --values: steps of 1, 2 or 5 times a power of ten (NiceTicks), whole
// on the point-number axis, each tick written in the pictures' tick format (TickFormatOf), so
// that a Qt value axis given the same interval and LabelFormat shows the same texts. A span
// without a step in double (denormals) gets evenly spaced ticks instead.
#pragma once

#include "plot/ticks.h"

namespace plot {

inline constexpr int kNumberTicks = 8;  // about this many ticks on the point-number axis
inline constexpr int kValueTicks = 5;   // and on the value axis
inline constexpr int kMinorTicks = 2;   // dotted minor grid lines between the value axis' ticks

struct AxisTicks {
  Ticks ticks;        // the values inside [low, high] and their step
  bool even = false;  // no nice step: target + 1 ticks from low to high
  TickFormat format;  // TickFormatOf the ticks; 3 significant digits for even ones
};

// About `target` ticks over [low, high], at least `least` apart (1 for point numbers).
AxisTicks ValueAxisTicks(double low, double high, int target, double least = 0);

}  // namespace plot
