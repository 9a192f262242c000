// SPDX-License-Identifier: MIT
// The numbers of a map: level values with just the digits that tell neighbours apart, and axis
// labels that fit. An axis tries fewer ticks until its labels neither run together nor leave
// the picture; long numbers are written short, as multiples of a power of ten announced on the
// axis ("×10⁶") or as the distance from a round value ("1 + …") when the range is narrow
// beside its values.
#pragma once

#include <QFontMetricsF>
#include <string>
#include <vector>

#include "plot/ticks.h"

namespace plot {

// The texts of increasing values (a legend's levels) with the fewest significant digits, at
// least `least`, at which no two neighbours read the same (SignificantText); equal values
// read the same.
std::vector<std::string> DistinctTexts(const std::vector<double>& values, int least, char decimal);

// The labels of one axis. A label reads offset + text × 10^exponent: `offset` is empty when
// the labels are the tick values themselves, and `exponent` is 0 when they are not scaled.
struct AxisLabels {
  Ticks ticks;                     // the ticks kept, each with its label
  std::vector<std::string> texts;  // with the caller's decimal separator
  std::string offset;              // "1" for a narrow range round 1
  int exponent = 0;
};

// The labels of ticks as written: plain while the tick format (TickFormatOf) is fixed, else
// scaled, else offset and scaled, each text in a fixed TickText.
AxisLabels LabelTicks(const Ticks& ticks, char decimal);

// Where an axis lies and where its labels may go, in pixels. Along the axis, `low` is drawn at
// `from` and `high` at `to`; labels stay between `least` and `most` along it. A vertical axis's
// labels are at most `room` wide.
struct AxisPlace {
  double low = 0, high = 1;
  double from = 0, to = 1;
  double least = 0, most = 1;
  bool horizontal = true;
  double room = 1e9;
};

// The most ticks, about `target` or fewer, whose labels in `metrics` keep a gap between
// neighbours and stay inside the place (ticks whose labels would leave it are dropped).
AxisLabels FitAxisLabels(const AxisPlace& place, const QFontMetricsF& metrics, int target,
                         char decimal);

}  // namespace plot
