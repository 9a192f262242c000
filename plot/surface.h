// SPDX-License-Identifier: MIT
// The surface of a run's function in three dimensions: U over the map's view on a mesh of
// 60 × 60 to 120 × 120 cells, drawn back to front (the painter's algorithm) through a
// Projection, each cell coloured by the map's level ramp at its value and shaded by a light
// from the upper left; the level lines on the surface and projected on the floor; the run's
// path on the surface (its points, numbers, start and last point) with the replay's iteration
// (X and its trials), hidden where the surface stands in front of it; axes with ticks and
// titles x1, x2 and U. Cells where the function has no value are left out: holes, as the map
// leaves them without lines.
#pragma once

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

#include "plot/frame.h"
#include "plot/levellines.h"
#include "plot/projection.h"

class QPainter;

namespace plot {

inline constexpr QSize kSurfaceSize{1000, 760};  // minimizer-cli --surface
inline constexpr int kLeastCells = 60, kMostCells = 120, kSurfaceCells = 100;

class SurfaceMesh {
 public:
  // U of `run` over `rect` on cells × cells (held to kLeastCells ... kMostCells), at the run's
  // levels (RunLevels) as the map draws them.
  static SurfaceMesh Compute(const Run& run, const DataRect& rect, int cells = kSurfaceCells);

  int cells() const { return cells_; }
  const DataRect& rect() const { return rect_; }
  const Grid& grid() const { return grid_; }
  const std::vector<double>& levels() const { return levels_; }
  // The lowest and the highest value sampled; equal (and the mesh empty) without any.
  double low() const { return low_; }
  double high() const { return high_; }
  bool empty() const { return !(high_ >= low_) || cellColours_.empty(); }

  // A segment of level line `level` inside one cell, in grid coordinates.
  struct Segment {
    QPointF a, b;
    int level;
  };

 private:
  friend class SurfacePainter;
  int cells_ = 0;
  DataRect rect_;
  Grid grid_;
  std::vector<double> levels_;
  double low_ = 0, high_ = -1;
  std::vector<QRgb> cellColours_;                // 0: a hole
  std::vector<std::vector<Segment>> cellLines_;  // per cell, row after row
};

// The projection of `mesh` into `area` as `orientation` sees it.
Projection SurfaceProjection(const SurfaceMesh& mesh, const Orientation& orientation,
                             const QRectF& area);

// What is drawn on the surface besides it: the part of the run whose path is drawn (the whole
// run when none) and the replay's iteration (-1: none).
struct SurfaceScene {
  const Run* path = nullptr;
  int iteration = -1;
  char decimal = '.';
};

// The surface of `run` in `area` (its axes' texts around it), on what is already painted.
void PaintSurface(QPainter& painter, const QRectF& area, const Run& run, const SurfaceMesh& mesh,
                  const Orientation& orientation, const SurfaceScene& scene = {});

// The whole picture of `size` as --surface writes it, on white: the run's title and the
// surface of the map's view under it. A run of one coordinate has no surface: its curve, as
// the map draws it, with OneVariableNote() over it.
// `cells` across the mesh: an SVG file holds every cell, so it takes the fewest.
void PaintSurfacePicture(QPainter& painter, const Run& run, QSize size,
                         const Orientation& orientation, char decimal, int cells = kSurfaceCells);
// The surface's room inside a picture of `size` under a header `top` pixels high.
QRectF SurfaceArea(QSize size, double top);
QString OneVariableNote();
// The note in a corner of a picture: the word for a run of one coordinate.
void PaintSurfaceNote(QPainter& painter, QSize size, const QString& text);

// For a screen reader: the function, the view and the current iteration's point and U.
QString SurfaceDescription(const Run& run, const Orientation& orientation, int iteration,
                           char decimal);

}  // namespace plot
