// SPDX-License-Identifier: MIT
// Room for labels: a label goes where it covers nothing placed so far (rectangles, and for a
// map the path's segments), trying the places around its mark in a fixed order.
#pragma once

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>
#include <vector>

namespace plot {

// Rectangles taken inside bounds; a rectangle fits when inside and overlapping none of them.
class FreeSpace {
 public:
  explicit FreeSpace(QRectF bounds) : bounds_(bounds) {}
  bool Fits(const QRectF& rect) const;
  void Take(const QRectF& rect) { taken_.push_back(rect); }

 private:
  QRectF bounds_;
  std::vector<QRectF> taken_;
};

// FreeSpace that also keeps clear of line segments.
class LabelRoom {
 public:
  explicit LabelRoom(QRectF bounds) : space_(bounds) {}
  void Take(const QRectF& rect) { space_.Take(rect); }
  void TakeSegment(QLineF segment) { segments_.push_back(segment); }
  bool Fits(const QRectF& rect) const;

 private:
  FreeSpace space_;
  std::vector<QLineF> segments_;
};

// The square of side 2·radius around a point.
QRectF Around(QPointF at, double radius);

// A label of `size` beside a mark of `radius` at `at`: up-right, up-left, down-right,
// down-left, right, left, above, below; the first place that fits (and that `accept`, when
// given, accepts), else none.
std::optional<QRectF> PlaceLabel(const LabelRoom& room, QPointF at, double radius, QSizeF size,
                                 const std::function<bool(const QRectF&)>& accept = {});

}  // namespace plot
