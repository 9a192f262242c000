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

// Axes with the ticks' texts given, one for each tick value.
void PaintAxes(QPainter& painter, const Frame& frame, const Ticks& xTicks,
               const QStringList& xTexts, const Ticks& yTicks, const QStringList& yTexts,
               const QString& xTitle, const QString& yTitle);

// Axes whose tick labels fit (mapticks.h): fewer ticks where labels are wide, none leaving
// `bounds` (the painter's whole device when empty); an axis written with an offset or a power
// of ten says so at its end ("1 + …", "×10⁶"). Ticks are chosen anew for every frame, so a
// zoomed view gets its own.
void PaintFittedAxes(QPainter& painter, const Frame& frame, const QString& xTitle,
                     const QString& yTitle, char decimal, QRectF bounds = {});

// A map's axes: PaintFittedAxes titled x1 and x2, and when the two scales differ the ratio of
// their lengths per unit above the plot, "масштаб x1 : x2 = 10.3 : 1".
void PaintMapAxes(QPainter& painter, const Frame& frame, char decimal, QRectF bounds = {});

// That ratio's text, empty when the scales agree within 1 %.
QString ScaleText(const Frame& frame, char decimal);

}  // namespace plot
