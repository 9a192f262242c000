// SPDX-License-Identifier: MIT
// The map's legend: an entry per kind of mark (the path, the start, the last point, the
// candidate that left, the first rejected trial, the search interval) with the points'
// coordinates and values, then the level values with their colours, highest first.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "plot/run.h"

class QPainter;

namespace plot {

// One entry: an icon drawn around (left + 14, top + 9), a bold line of text and under it an
// optional line of detail, both wrapped to `width`. Returns the top of the next entry.
double LegendEntry(QPainter& painter, double left, double top, double width,
                   const std::function<void(QPointF)>& icon, const QString& text,
                   const QString& detail);

// The whole legend in a column from (left, top), `width` wide, ending above `bottom` (the
// painter's device's bottom when not above `top`); levels are the map's level values and
// colors their colours, listed in columns where one would run past the bottom. The last
// point is named by why the run stopped (LastPointText). Returns the bottom of what it drew.
double PaintMapLegend(QPainter& painter, const Run& run, double left, double top, double width,
                      const std::vector<double>& levels, const std::vector<QColor>& colors,
                      char decimal, double bottom = 0);

// The level values (texts, lowest first) with their colours inside `room`: a row a level,
// highest first, in the fewest columns (at most as many as hold the widest text) that end
// above the bottom; where none do, a colour bar with a tick at every level and as many values
// as keep a row apart. No text is cut. Returns the bottom of what it drew.
double PaintLevelKey(QPainter& painter, const std::vector<std::string>& texts,
                     const std::vector<QColor>& colors, const QRectF& room);

// The legend's name of the last point: "N — минимум" only when the tolerance stopped the run;
// otherwise "N — последняя точка: " and why (the point limit, the full store, a step that no
// longer lowers U, the next point outside the interval).
QString LastPointText(const Run& run);
// Why the run stopped, in a few words ("минимум", "хранилище заполнено", "деление на ноль").
QString StopText(const Run& run);

// What the map shows, in words for a screen reader: the function, its levels (how many, the
// lowest and highest, the scale they are on) and the path from the start to the last point
// with why it stopped.
QString MapDescription(const Run& run, char decimal);

// "(x1; x2)" in the legend's number format: 6 significant digits (SignificantText).
QString PointText(const XY& p, char decimal);

}  // namespace plot
