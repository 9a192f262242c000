// SPDX-License-Identifier: MIT
// The results chart re-ranges once a batch of operations has returned to the event loop; new
// axis labels then change the plot area, which re-ranges once more. Settle runs the loop until
// the plot area and the ranges stay put.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QValueAxis>

#include "ui/widgets/objectivechart.h"

inline void settle(ObjectiveChart& chart) {
  auto state = [&] {
    return QList<double>{chart.chart()->plotArea().width(), chart.chart()->plotArea().height(),
                         chart.axisBottom()->min(),         chart.axisBottom()->max(),
                         chart.axisLeft()->min(),           chart.axisLeft()->max()};
  };
  QList<double> before = state();
  for (int calm = 0, round = 0; calm < 2 && round < 50; ++round) {
    QCoreApplication::processEvents();
    const QList<double> now = state();
    calm = now == before ? calm + 1 : 0;
    before = now;
  }
}
