// SPDX-License-Identifier: MIT
// Level lines of a test function over one data rectangle, computed once and drawn through any
// Frame (a window zooming or panning recomputes only when it wants finer lines). Sampling
// never lets a floating-point fault out: a sample whose value overflows the double range or is
// not finite is left out, and the cells around it hold no line.
#pragma once

#include <QColor>
#include <QPointF>
#include <vector>

#include "engine/function.h"
#include "plot/frame.h"
#include "plot/levellines.h"

class QPainter;

namespace plot {

class LevelMap {
 public:
  // Samples `function` (x2 = 0 where a run uses one coordinate, as the functions see it) at columns
  // × rows nodes spread over `rect` (its edges included) and draws `levelCount` levels chosen by
  // ChooseLevels. A rectangle without width or height, or with a side that is not finite, gives a
  // map without lines.
  static LevelMap Compute(const engine::Function& function, const DataRect& rect, int columns,
                          int rows, int levelCount = 16);
  // The same with the level values given (increasing), e.g. evenly spaced ones.
  static LevelMap Compute(const engine::Function& function, const DataRect& rect, int columns,
                          int rows, std::vector<double> levels);

  // Grid nodes for a pixel rectangle: one sample per `cellPixels` pixels (at least 2 × 2).
  static int Nodes(double pixels, double cellPixels = 1.5);

  const DataRect& rect() const { return rect_; }
  // Increasing level values; lines(k) are the polylines of level k in data coordinates
  // (closed ones end with their first point).
  const std::vector<double>& levels() const { return levels_; }
  const std::vector<std::vector<QPointF>>& lines(size_t k) const { return lines_[k]; }

  // The lines through `frame`, level k in colors[k] (one colour for all when colors has one).
  void Paint(QPainter& painter, const Frame& frame, const std::vector<QColor>& colors,
             double width) const;

 private:
  static LevelMap Sampled(const engine::Function& function, const DataRect& rect, int columns,
                          int rows, int levelCount, std::vector<double> levels);

  DataRect rect_;
  std::vector<double> levels_;
  std::vector<std::vector<std::vector<QPointF>>> lines_;
};

// `function` sampled at columns × rows nodes spread over `rect` (its edges included), x2 = 0
// where a run uses one coordinate; NaN where it has no value or overflows the double range.
Grid SampleGrid(const engine::Function& function, const DataRect& rect, int columns, int rows);

}  // namespace plot
