// SPDX-License-Identifier: MIT
// The projection of a surface's box onto a picture: orthographic, seen from `azimuth` degrees
// round the vertical (0: from the low x2 side, x1 to the right; growing anticlockwise seen from
// above) and `elevation` degrees above the floor (90: from straight above, x2 up), magnified
// by `zoom`. The box is the data rectangle across and the values from `low` to `high` up,
// both scaled to one box of side 2 and height kBoxHeight above a floor that lies kFloorGap
// below the lowest value; its projection is centred in the picture's area and fills it at
// zoom 1 whatever the view.
#pragma once

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "plot/frame.h"

namespace plot {

struct Orientation {
  double azimuth = -35;   // degrees
  double elevation = 40;  // degrees, -90 ... 90
  double zoom = 1;        // 0.25 ... 8
  bool operator==(const Orientation&) const = default;

  // The same view with the elevation and the zoom held to their ranges and the azimuth to
  // -180 ... 180.
  Orientation Held() const {
    Orientation o = *this;
    o.azimuth = std::isfinite(o.azimuth) ? std::remainder(o.azimuth, 360.0) : 0;
    o.elevation = std::isfinite(o.elevation) ? std::clamp(o.elevation, -90.0, 90.0) : 40;
    o.zoom = std::isfinite(o.zoom) ? std::clamp(o.zoom, 0.25, 8.0) : 1;
    return o;
  }
};

// A point of the box: across (-1 ... 1 each) and up (0 ... kBoxHeight).
struct BoxPoint {
  double u = 0, v = 0, w = 0;
};

class Projection {
 public:
  static constexpr double kFloorGap = 0.2;
  static constexpr double kBoxHeight = 1.2;

  Projection(const Orientation& orientation, const DataRect& data, double low, double high,
             const QRectF& area)
      : orientation_(orientation.Held()), data_(data), low_(low), high_(high) {
    constexpr double kDegree = std::numbers::pi / 180;
    const double a = orientation_.azimuth * kDegree, e = orientation_.elevation * kDegree;
    right_ = {std::cos(a), std::sin(a), 0};
    const std::array<double, 3> level{std::sin(a), -std::cos(a), 0};  // towards the eye, flat
    toEye_ = {std::cos(e) * level[0], std::cos(e) * level[1], std::sin(e)};
    up_ = {-std::sin(e) * level[0], -std::sin(e) * level[1], std::cos(e)};
    // Fit the box's eight corners into the area, centred.
    double left = 1e300, rightMost = -1e300, top = 1e300, bottom = -1e300;
    for (double u : {-1.0, 1.0})
      for (double v : {-1.0, 1.0})
        for (double w : {0.0, kBoxHeight}) {
          const QPointF p = Flat({u, v, w});
          left = std::min(left, p.x());
          rightMost = std::max(rightMost, p.x());
          top = std::min(top, p.y());
          bottom = std::max(bottom, p.y());
        }
    scale_ = std::min(area.width() / std::max(1e-9, rightMost - left),
                      area.height() / std::max(1e-9, bottom - top)) *
             orientation_.zoom;
    centre_ = area.center();
    middle_ = {(left + rightMost) / 2, (top + bottom) / 2};
  }

  const Orientation& orientation() const { return orientation_; }
  const DataRect& data() const { return data_; }
  double low() const { return low_; }
  double high() const { return high_; }

  // A data point (x1, x2, U) in the box; U below `low` or above `high` beyond its ends.
  BoxPoint Box(double x1, double x2, double value) const {
    const auto across = [](double x, double from, double to) {
      return to > from ? 2 * (x - from) / (to - from) - 1 : 0;
    };
    const double up = high_ > low_ ? (value - low_) / (high_ - low_) : 0.5;
    return {across(x1, data_.xMin, data_.xMax), across(x2, data_.yMin, data_.yMax),
            kFloorGap + up * (kBoxHeight - kFloorGap)};
  }
  double FloorW() const { return 0; }

  QPointF ToPixel(const BoxPoint& p) const {
    const QPointF flat = Flat(p);
    return {centre_.x() + (flat.x() - middle_.x()) * scale_,
            centre_.y() + (flat.y() - middle_.y()) * scale_};
  }
  QPointF ToPixel(double x1, double x2, double value) const { return ToPixel(Box(x1, x2, value)); }
  // Larger is nearer the eye.
  double Depth(const BoxPoint& p) const {
    return p.u * toEye_[0] + p.v * toEye_[1] + p.w * toEye_[2];
  }
  double Depth(double x1, double x2, double value) const { return Depth(Box(x1, x2, value)); }
  // The direction towards the eye, in box coordinates.
  const std::array<double, 3>& toEye() const { return toEye_; }
  // Pixels per unit of the box.
  double scale() const { return scale_; }

 private:
  // Across the picture to the right, and downwards (y grows down), before fitting.
  QPointF Flat(const BoxPoint& p) const {
    return {p.u * right_[0] + p.v * right_[1] + p.w * right_[2],
            -(p.u * up_[0] + p.v * up_[1] + p.w * up_[2])};
  }

  Orientation orientation_;
  DataRect data_;
  double low_, high_;
  std::array<double, 3> right_{}, up_{}, toEye_{};
  double scale_ = 1;
  QPointF centre_, middle_;
};

}  // namespace plot
