// SPDX-License-Identifier: MIT
#include "plot/valueaxis.h"

#include <algorithm>
#include <cmath>

namespace plot {

namespace {

constexpr double kGeneralFrom = 1e7;  // axis ends from here on are written in the general form
constexpr int kMostDecimals = 4;      // and steps below 10^-4
constexpr int kEvenDigits = 3;        // significant digits of evenly spaced ticks

}  // namespace

AxisTicks ValueAxisTicks(double low, double high, int target, double least) {
  AxisTicks axis;
  axis.ticks = NiceTicks(low, high, target, least);
  const long double span = static_cast<long double>(high) - low;
  if (axis.ticks.values.empty()) {
    if (!(span > 0) || !std::isfinite(low) || !std::isfinite(high) || target < 1) return axis;
    axis.even = true;
    axis.ticks.step = static_cast<double>(span / target);
    for (int k = 0; k <= target; ++k)
      axis.ticks.values.push_back(static_cast<double>(low + span * k / target));
    axis.format = {.kind = 'g', .precision = kEvenDigits};
    return axis;
  }
  const double stepPower = std::floor(std::log10(axis.ticks.step) + 1e-9);
  const double largest = std::max(std::fabs(low), std::fabs(high));
  if (largest >= kGeneralFrom || stepPower < -kMostDecimals) {
    const int digits = static_cast<int>(std::floor(std::log10(largest)) - stepPower) + 1;
    axis.format = {.kind = 'g', .precision = std::clamp(digits, 2, 15)};
  } else {
    axis.format = {.kind = 'f', .precision = std::max(0, static_cast<int>(-stepPower))};
  }
  return axis;
}

QString TickLabel(double value, TickFormat format, const QLocale& locale) {
  return locale.toString(value, format.kind, format.precision);
}

QString LabelFormat(TickFormat format) {
  return QStringLiteral("%.%1%2").arg(format.precision).arg(QLatin1Char(format.kind));
}

}  // namespace plot
