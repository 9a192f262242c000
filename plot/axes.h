// SPDX-License-Identifier: MIT
// Axes of a plot: its frame, ticks outside it on the bottom and left edges with their texts,
// and the two axis titles.
#pragma once

#include <QString>
#include <QStringList>

#include "plot/frame.h"
#include "plot/ticks.h"

class QPainter;

namespace plot {

void PaintAxes(QPainter& painter, const Frame& frame, const Ticks& xTicks, const Ticks& yTicks,
               TickStyle xStyle, TickStyle yStyle, const QString& xTitle, const QString& yTitle,
               char decimal = '.');
// The same with the ticks' texts given, one for each tick value.
void PaintAxes(QPainter& painter, const Frame& frame, const Ticks& xTicks,
               const QStringList& xTexts, const Ticks& yTicks, const QStringList& yTexts,
               const QString& xTitle, const QString& yTitle);

// A map's axes: about 8 ticks on each, one style for both, titled x1 and x2.
void PaintMapAxes(QPainter& painter, const Frame& frame, char decimal = '.');

}  // namespace plot
