// SPDX-License-Identifier: MIT
// The map of a run: level lines of its function, the search interval, the path with its
// numbered points and marks, the axes, and the legend beside the plot; where the path's end
// is too crowded for its numbers, a magnified inset in a free place of the plot (inset.h).
//
// PaintMap draws the picture that --map writes. The map window draws the same layers through
// a Frame of its own (the view it zoomed or panned to) and the replay over them:
//   const plot::Frame frame{area, view};                  // FitMap(MapExtent(run), area) at first
//   const auto levels = plot::MapLevels(run, slackRect, columns, rows);  // the run's levels
//   plot::PaintMapLayers(p, frame, run, &levels, plot::ViridisColors(n), decimal, !zoomed);
//   plot::PaintMapAxes(p, frame, decimal);                // ticks chosen anew for the view
//   plot::PaintMapLegend(p, run, left, top, width, levels.levels(), colours, decimal);
//   plot::PaintHighlight(p, frame, run, highlight);        // replay.h
//   plot::PaintIteration(p, frame, run, k, decimal);
// The levels are RunLevels(run) (maplevels.h): the same in every window and picture of a run.
// PaintMap adds the title; both draw the magnified inset where the path's end is crowded. For a
// run of one coordinate both draw the function along x1 (curve.h) instead of the level lines.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "plot/axes.h"
#include "plot/curve.h"
#include "plot/frame.h"
#include "plot/legend.h"
#include "plot/levellabels.h"
#include "plot/levelmap.h"
#include "plot/path.h"
#include "plot/run.h"

class QPainter;

namespace plot {

inline constexpr QSize kMapSize{1000, 760};  // minimizer-cli --map
inline constexpr int kMapLevels = 16;
inline constexpr double kLevelWidth = 1.4;  // pen of the level lines

// The level lines of a run's map over `rect` sampled at columns × rows nodes, at the run's own
// levels (RunLevels): the same for every picture and window size of the run.
LevelMap MapLevels(const Run& run, const DataRect& rect, int columns, int rows);

// What a window adds to the map's layers: the part of the run its path shows (the whole run
// when none), and a layer between the interval and the path (the main window's choice).
// The frames of a replay's animation keep their level lines and labels still: the lines
// already painted (a cached layer) and the labels placed once for the whole path. A crowded
// end of the path gets its magnified inset (inset.h) unless `inset` is off.
struct MapLayerExtras {
  const Run* path = nullptr;
  std::function<void(QPainter&)> underPath;
  bool linesPainted = false;
  const std::vector<LevelLabel>* labels = nullptr;
  bool inset = true;
  std::vector<LevelLabel>* painted = nullptr;  // receives the labels painted, when given
};

// The labels of the level lines as PaintMapLayers places them for the path of `path`.
std::vector<LevelLabel> MapLayerLabels(const Frame& frame, const Run& run, const Run& path,
                                       const LevelMap& levels, char decimal);

// The map's layers through `frame`, as the map window draws them under its replay: the level
// lines (when given) in `colors` with their values written on a few, the interval, the path
// with its marks and numbers, and a word on why there are no lines when none is seen.
void PaintMapLayers(QPainter& painter, const Frame& frame, const Run& run, const LevelMap* levels,
                    const std::vector<QColor>& colors, char decimal, bool onePolyline = true,
                    const MapLayerExtras& extras = {});

// Why a map shows no level line, or empty when some line crosses the frame's data.
// A view zoomed in to where U has values gets no word on a map without levels.
QString NoLinesText(const LevelMap& levels, const Frame& frame, const Run& run);

// The run of one coordinate as its curve map draws it: each point at (x1, U), the candidate
// that left at (x1, U) where U has a value there, no rejected trial.
Run CurveRun(const Run& run);

// The curve of a run of one coordinate over the x1 of `view`, `samples` values and the points'.
Curve RunCurve(const Run& run, const DataRect& view, int samples);

// The layers of a curve map, as PaintMapLayers for the level lines: the curve, the interval's
// ends, `underPath`, the path (`path`, or the whole run) on the curve with its marks and numbers.
void PaintCurveLayers(QPainter& painter, const Frame& frame, const Run& run, const Curve& curve,
                      const Run* path = nullptr,
                      const std::function<void(QPainter&)>& underPath = {});

// The search interval, dashed: a rectangle, or the two ends of x1 when only x1 is in use;
// nothing for a run without coordinates. Clipped at the frame's area.
void PaintInterval(QPainter& painter, const Frame& frame, const Run& run);

// The whole picture of `size` on a white background already painted: what --map writes. For a
// run of one coordinate, the function along x1 (curve.h) with the path on it. Numbers are
// written with `decimal` ('.' in minimizer-cli's files).
void PaintMap(QPainter& painter, const Run& run, QSize size, char decimal);

}  // namespace plot
