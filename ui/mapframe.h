// SPDX-License-Identifier: MIT
// Interim data rectangle and frame of the map view.
#pragma once

#include <QPointF>
#include <QRectF>

// Maps between data and picture pixels: a fraction of the data span becomes the same fraction of
// the area, and ToData undoes ToPixel.
struct MapDataRect {
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  bool operator==(const MapDataRect&) const = default;
};

struct MapFrame {
  QRectF area;
  MapDataRect data;
  QPointF ToPixel(double x, double y) const {
    // The span must not be zero; taken in long double, it loses less to rounding.
    const long double fx = (static_cast<long double>(x) - data.xMin) /
                           (static_cast<long double>(data.xMax) - data.xMin);
    const long double fy = (static_cast<long double>(y) - data.yMin) /
                           (static_cast<long double>(data.yMax) - data.yMin);
    // Pixels count downwards, so y is measured up from the bottom: yMin lands there, yMax on the
    // top.
    return QPointF(static_cast<double>(area.left() + fx * area.width()),
                   static_cast<double>(area.bottom() - fy * area.height()));
  }
  QPointF ToData(QPointF p) const {
    const long double fx = (p.x() - area.left()) / area.width();
    const long double fy = (area.bottom() - p.y()) / area.height();
    return QPointF(
        static_cast<double>(data.xMin + fx * (static_cast<long double>(data.xMax) - data.xMin)),
        static_cast<double>(data.yMin + fy * (static_cast<long double>(data.yMax) - data.yMin)));
  }
};
