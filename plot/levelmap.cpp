// SPDX-License-Identifier: MIT
#include "plot/levelmap.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/functions.h"
#include "plot/levellines.h"
#include "runtime/exceptions.h"

namespace plot {

namespace {

// An empty result, a non-finite value and a runtime::Exception all become NaN, the one mark that
// ChooseLevels drops and LevelLines skips cells for, so a bad sample costs its neighbouring cells
// and not the whole map.
double ValueAt(const engine::Function& function, double x1, double x2) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  try {
    const std::optional<double> value = engine::Objective(function, {x1, x2, 0, 0, 0});
    return value && std::isfinite(*value) ? *value : kNone;
  } catch (const runtime::Exception&) {  // beyond the double range
    return kNone;
  }
}

// Node k of n spread over [low, high], both ends included, without overflowing.
double Node(double low, double high, int k, int n) {
  // Needs n >= 2, as n = 1 would divide by zero. From -1 to 3 with n = 5, node k = 1 has t = 0.25
  // and lies at 0.
  const long double t = static_cast<long double>(k) / (n - 1);
  return static_cast<double>(low + (static_cast<long double>(high) - low) * t);
}

}  // namespace

Grid SampleGrid(const engine::Function& function, const DataRect& rect, int columns, int rows) {
  Grid grid{columns, rows, {}};
  grid.values.reserve(static_cast<size_t>(columns) * rows);
  // Rows outside, columns inside: Grid::at reads values[j * columns + i], so swapping the loops
  // would transpose the map.
  for (int j = 0; j < rows; ++j) {
    const double x2 = Node(rect.yMin, rect.yMax, j, rows);
    for (int i = 0; i < columns; ++i) {
      grid.values.push_back(ValueAt(function, Node(rect.xMin, rect.xMax, i, columns), x2));
    }
  }
  return grid;
}

int LevelMap::Nodes(double pixels, double cellPixels) {
  // Written as a negation so that NaN, which fails every comparison, also ends here.
  if (!(pixels > 0) || !std::isfinite(pixels)) return 2;
  // The + 1 turns cells into nodes: 300 pixels at 1.5 give 200 cells and 201 nodes.
  return std::max(2, static_cast<int>(pixels / cellPixels) + 1);
}

LevelMap LevelMap::Compute(const engine::Function& function, const DataRect& rect, int columns,
                           int rows, int levelCount) {
  return Sampled(function, rect, columns, rows, levelCount, {});
}

LevelMap LevelMap::Compute(const engine::Function& function, const DataRect& rect, int columns,
                           int rows, std::vector<double> levels) {
  // A level count of 0 tells Sampled to take the given levels.
  return Sampled(function, rect, columns, rows, 0, std::move(levels));
}

LevelMap LevelMap::Sampled(const engine::Function& function, const DataRect& rect, int columns,
                           int rows, int levelCount, std::vector<double> levels) {
  LevelMap map;
  map.rect_ = rect;
  // The order tests alone would let an infinite side through.
  const bool usable = std::isfinite(rect.xMin) && std::isfinite(rect.xMax) &&
                      std::isfinite(rect.yMin) && std::isfinite(rect.yMax) &&
                      rect.xMin < rect.xMax && rect.yMin < rect.yMax;
  if (!usable || columns < 2 || rows < 2) return map;

  const Grid grid = SampleGrid(function, rect, columns, rows);
  // ChooseLevels sorts its own copy of the values; LevelLines below still needs the grid in node
  // order.
  map.levels_ = levelCount > 0 ? ChooseLevels(grid.values, levelCount) : std::move(levels);
  for (double level : map.levels_) {
    std::vector<std::vector<QPointF>> polylines;
    for (const LevelLine& line : LevelLines(grid, level)) {
      std::vector<QPointF> points;
      points.reserve(line.size());
      for (const GridPoint& g : line) {
        // Grid coordinates become fractions of the rectangle: with 101 columns over -5 ... 5, g.i
        // = 25 gives tx = 0.25 and x = -2.5.
        const long double tx = g.i / (columns - 1), ty = g.j / (rows - 1);
        points.emplace_back(
            static_cast<double>(rect.xMin + (static_cast<long double>(rect.xMax) - rect.xMin) * tx),
            static_cast<double>(rect.yMin +
                                (static_cast<long double>(rect.yMax) - rect.yMin) * ty));
      }
      polylines.push_back(std::move(points));
    }
    // Added even when the level has no lines, so that lines_[k] stays paired with levels_[k].
    map.lines_.push_back(std::move(polylines));
  }
  return map;
}

void LevelMap::Paint(QPainter& painter, const Frame& frame, const std::vector<QColor>& colors,
                     double width) const {
  if (colors.empty()) return;
  // A brush left on the painter would fill the lines' insides.
  painter.setBrush(Qt::NoBrush);
  for (size_t k = 0; k < levels_.size(); ++k) {
    QPainterPath path;
    for (const std::vector<QPointF>& line : lines_[k]) {
      frame.AddPolyline(path, line.data(), line.size());
    }
    // Levels past the last colour share it: with 3 colours, level 7 takes colors[2].
    painter.setPen(QPen(colors[std::min(k, colors.size() - 1)], width));
    painter.drawPath(path);
  }
}

}  // namespace plot
