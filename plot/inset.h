// SPDX-License-Identifier: MIT
// The magnified inset of a path whose end is too crowded for its numbers: a square in a free
// place of the plot (a corner or the middle of an edge) that shows the crowded end larger, its
// level lines coloured as the map's and labelled where they have room, and on the plot the
// outline of what it shows with two lines leading to it. Both the map window and --map draw it
// (PaintMapLayers).
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

#include "plot/frame.h"
#include "plot/path.h"
#include "plot/run.h"

class QPainter;

namespace plot {

struct Inset {
  QRectF box;   // on the plot: where the inset lies
  Frame frame;  // what it shows
  double magnification = 1;
};

// The minima the level lines ring inside the frame's plot, in pixels: the nodes of a grid a few
// pixels apart whose value lies below all eight neighbours'.
std::vector<QPointF> RingedMinima(const Run& run, const Frame& frame);

// The crowded end (PointNumbers::crowdedFrom) at least kInsetLeast times magnified, in the
// place that hides none of the run's marks, none of the numbers, none of `minima` and none of
// `keepClear`: of the free corners and edge middles the one its square crosses the fewest
// segments of the path in, the farthest from the crowd among those. None where no place is free.
std::optional<Inset> PlanInset(const Run& run, const Frame& frame, const PointNumbers& numbers,
                               const std::vector<QPointF>& minima,
                               const std::vector<QRectF>& keepClear = {});

// What the level labels of the plot keep clear of: the inset and the outline of what it shows.
std::vector<QRectF> InsetRooms(const Frame& frame, const Inset& inset);

// On the plot, under the path: the outline of what the inset shows and two lines to the inset.
void PaintInsetOutline(QPainter& painter, const Frame& frame, const Inset& inset);

// The inset itself: round levels of what it shows in the colours the map's `levels` have in
// `colors` at their values, labelled where there is room, the interval, the path with its marks
// and numbers, and the magnification in its corner.
void PaintInset(QPainter& painter, const Run& run, const Inset& inset,
                const std::vector<double>& levels, const std::vector<QColor>& colors, char decimal);

}  // namespace plot
