// SPDX-License-Identifier: MIT
// Data rectangles and frames. A Frame maps any data rectangle (x to the right, y upwards) onto
// any pixel rectangle (y downwards), so a window can zoom and pan by changing `data` alone.
// The map extent is the rule for what a map of a run shows first.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <optional>

class QPainterPath;

namespace engine {
struct Run;
}

namespace plot {

using engine::Run;

// A coordinate computed in extended precision, held to the double range: no end of a data
// rectangle lies beyond the largest double.
double Drawable(long double value);

// A rectangle of the data plane: xMin <= xMax, yMin <= yMax (both may be equal).
struct DataRect {
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  bool Contains(double x, double y) const {
    return xMin <= x && x <= xMax && yMin <= y && y <= yMax;
  }
  bool operator==(const DataRect&) const = default;
};

// Pixels of `area` show the data of `data`. Works in extended precision, so that data
// rectangles as wide as ±1e308 and points far outside still map to finite pixels where the
// result fits in a double.
struct Frame {
  QRectF area;
  DataRect data;
  QPointF ToPixel(double x, double y) const;
  QPointF ToData(QPointF pixel) const;

  // The part of the data segment a-b that lies inside `data` widened by `margin` times its
  // width and height on each side, in pixels; nothing when the segment misses it. Drawing
  // through this keeps far-away points (a zoomed window, a point at 1e300) off the painter.
  std::optional<QLineF> Clip(QPointF a, QPointF b, double margin = 0) const;
  // A data polyline through Clip, as one subpath per piece that stays inside.
  void AddPolyline(QPainterPath& path, const QPointF* points, size_t count,
                   double margin = 0) const;
  // The data segment a-b through Clip as one subpath; nothing when it misses the data.
  void AddSegment(QPainterPath& path, QPointF a, QPointF b, double margin = 0) const;

  // A view's data after zooming by `factor` (> 1 closer) round `pixel`, the point under it
  // kept still. Each span stays between what doubles still tell apart and four times
  // `whole`'s, and within the double range; nothing when the factor is not a finite positive
  // number.
  std::optional<DataRect> ZoomedAt(QPointF pixel, double factor, const DataRect& whole) const;
  // A view's data moved so that the data under pixel `from` comes under pixel `to`.
  std::optional<DataRect> Panned(QPointF from, QPointF to) const;
};

// Where a map draws a point of `run` with objective value `value`: at (x1, x2), or at (x1, U)
// for a run of one coordinate, whose map is the function along x1.
QPointF MapPoint(const Run& run, double x1, double x2, double value);

// The map extent of a run: the search interval (of the coordinates in use) widened to hold
// every stored point, the first rejected trial and the candidate that left the interval.
// A coordinate without width borrows the other's; with neither, a span of 2·max(1, |x1|, |x2|)
// around the point. Not padded: see FitMap.
DataRect MapExtent(const Run& run);

// The data rectangle that `area` shows for `extent`: padded by 5 % on each side and, unless
// the two scales would differ more than five times, widened to one scale for both axes (so
// that level lines keep their true shape), centred on the extent.
DataRect FitMap(const DataRect& extent, const QRectF& area);

// A picture's plot rectangle: `size` less the margins, never narrower or lower than 60 pixels.
QRectF PlotArea(QSize size, double left, double top, double right, double bottom);

// The map's plot rectangle inside a picture of `size` (room for the title, the axes and the
// legend), and the map's frame there: FitMap(MapExtent(run), MapArea(size)), or for a run of
// one coordinate FitMap(CurveExtent(run), MapArea(size)) (curve.h).
QRectF MapArea(QSize size);
Frame MapFrame(const Run& run, QSize size);

}  // namespace plot
