// SPDX-License-Identifier: MIT
// The map of a run: level lines of its function, the search interval, the path with its
// numbered points and marks, the axes, and the legend beside the plot; where the path's end
// is too crowded for its numbers, a magnified inset in a free corner of the plot.
//
// A window draws the same layers through its own Frame (any data rectangle, any pixel
// rectangle), in this order:
//   const plot::Run run = plot::RunFromEngine(function);
//   plot::Frame frame{pixels, plot::FitMap(plot::MapExtent(run), pixels)};   // then zoom/pan
//   const auto levels = plot::LevelMap::Compute(run.function, frame.data,
//       plot::LevelMap::Nodes(pixels.width()), plot::LevelMap::Nodes(pixels.height()));
//   levels.Paint(p, frame, plot::LevelColors(levels.levels().size()), 1.2);
//   plot::PaintInterval(p, frame, run);
//   plot::PaintPath(p, frame, run);
//   plot::PaintMarkers(p, frame, run);
//   plot::PaintPointNumbers(p, plot::PlacePointNumbers(run, frame), run.last());
//   plot::PaintMapAxes(p, frame);
//   plot::PaintMapLegend(p, run, left, top, width, levels.levels(), colours);
// For a run of one coordinate the map is that of f(x1, x2) with the path along x2 = 0;
// curve.h draws the function along x1 instead.
#pragma once

#include <QSize>

#include "plot/axes.h"
#include "plot/frame.h"
#include "plot/legend.h"
#include "plot/levelmap.h"
#include "plot/path.h"
#include "plot/run.h"

class QPainter;

namespace plot {

inline constexpr QSize kMapSize{1000, 760};  // minimizer-cli --map
inline constexpr int kMapLevels = 16;

// The search interval, dashed: a rectangle, or the two ends of x1 when only x1 is in use;
// nothing for a run without coordinates. Clipped at the frame's area.
void PaintInterval(QPainter& painter, const Frame& frame, const Run& run);

// The whole picture of `size` on a white background already painted: what --map writes.
void PaintMap(QPainter& painter, const Run& run, QSize size);

}  // namespace plot
