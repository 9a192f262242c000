// SPDX-License-Identifier: MIT
#include "plot/labels.h"

#include <algorithm>

namespace plot {

// Decides whether a label's rectangle is free and finds a free one beside a mark. PlaceLabel
// proposes eight rectangles and puts each to LabelRoom::Fits, which asks FreeSpace::Fits about the
// bounds and the taken rectangles before it looks at the segments. PlaceLabel does not take what
// it returns: unless the caller does, the next label may land on the same place.
bool FreeSpace::Fits(const QRectF& rect) const {
  if (!bounds_.contains(rect)) return false;
  return std::none_of(taken_.begin(), taken_.end(),
                      [&](const QRectF& other) { return other.intersects(rect); });
}

bool LabelRoom::Fits(const QRectF& rect) const {
  if (!space_.Fits(rect)) return false;
  for (const QLineF& s : segments_) {
    // An end inside is tested apart from the edges, since a segment lying wholly within the
    // rectangle crosses none of them.
    if (rect.contains(s.p1()) || rect.contains(s.p2())) return false;
    const QLineF edges[] = {{rect.topLeft(), rect.topRight()},
                            {rect.topRight(), rect.bottomRight()},
                            {rect.bottomRight(), rect.bottomLeft()},
                            {rect.bottomLeft(), rect.topLeft()}};
    for (const QLineF& e : edges) {
      if (s.intersects(e) == QLineF::BoundedIntersection) return false;
    }
  }
  return true;
}

QRectF Around(QPointF at, double radius) {
  return QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius);
}

std::optional<QRectF> PlaceLabel(const LabelRoom& room, QPointF at, double radius, QSizeF size,
                                 const std::function<bool(const QRectF&)>& accept) {
  // With radius 5, d is 8 and e is 6: a label straight beside the mark starts 8 from its centre, a
  // diagonal one 6 across and 6 up or down.
  const double d = radius + 3;
  const double e = d * 0.75;
  const double w = size.width(), h = size.height();
  const QPointF corners[] = {{at.x() + e, at.y() - e - h},     {at.x() - e - w, at.y() - e - h},
                             {at.x() + e, at.y() + e},         {at.x() - e - w, at.y() + e},
                             {at.x() + d, at.y() - h / 2},     {at.x() - d - w, at.y() - h / 2},
                             {at.x() - w / 2, at.y() - d - h}, {at.x() - w / 2, at.y() + d}};
  for (const QPointF& corner : corners) {
    const QRectF rect(corner, size);
    if (room.Fits(rect) && (!accept || accept(rect))) return rect;
  }
  return std::nullopt;
}

}  // namespace plot
