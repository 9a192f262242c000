// SPDX-License-Identifier: MIT
// The ticks of the chart of objective values, one rule for the results view's chart and the
// picture of minimizer-cli --values: steps of 1, 2 or 5 times a power of ten (NiceTicks), whole
// on the point-number axis, each tick written as QLocale writes it in the chart's format, so
// that a Qt value axis given the same interval and format shows the same texts. A span without
// a step in double (denormals) gets evenly spaced ticks instead.
#pragma once

#include <QLocale>
#include <QString>

#include "plot/ticks.h"

namespace plot {

inline constexpr int kNumberTicks = 8;  // about this many ticks on the point-number axis
inline constexpr int kValueTicks = 5;   // and on the value axis
inline constexpr int kMinorTicks = 2;   // dotted minor grid lines between the value axis' ticks

// A tick's text: QLocale::toString(value, kind, precision); for a Qt axis "%.<precision><kind>".
// Fixed with the step's decimals while the axis' ends stay below 10^7 and the step is at least
// 10^-4, else the general form with the digits that tell the ticks apart (2 to 15).
struct TickFormat {
  char kind = 'f';  // 'f' or 'g'
  int precision = 0;
  bool operator==(const TickFormat&) const = default;
};

struct AxisTicks {
  Ticks ticks;        // the values inside [low, high] and their step
  bool even = false;  // no nice step: target + 1 ticks from low to high
  TickFormat format;
};

// About `target` ticks over [low, high], at least `least` apart (1 for point numbers).
AxisTicks ValueAxisTicks(double low, double high, int target, double least = 0);

QString TickLabel(double value, TickFormat format, const QLocale& locale);
QString LabelFormat(TickFormat format);  // "%.2f", "%.3g": a QValueAxis label format

}  // namespace plot
