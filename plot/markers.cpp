// SPDX-License-Identifier: MIT
#include "plot/markers.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "plot/style.h"

namespace plot {

namespace {

QPainterPath StarPath(QPointF centre, double outer) {
  QPainterPath star;
  const double inner = outer * 0.45;
  for (int k = 0; k < 10; ++k) {
    const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
    const double r = k % 2 == 0 ? outer : inner;
    const QPointF corner(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
    if (k == 0) {
      star.moveTo(corner);
    } else {
      star.lineTo(corner);
    }
  }
  star.closeSubpath();
  return star;
}

QPainterPath CrossPath(QPointF centre, double half) {
  QPainterPath cross;
  cross.moveTo(centre + QPointF(-half, -half));
  cross.lineTo(centre + QPointF(half, half));
  cross.moveTo(centre + QPointF(-half, half));
  cross.lineTo(centre + QPointF(half, -half));
  return cross;
}

}  // namespace

void PaintDot(QPainter& painter, QPointF at) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kPath);
  painter.drawEllipse(at, kDotRadius, kDotRadius);
}

void PaintStart(QPainter& painter, QPointF at, double radius) {
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(kStart);
  painter.drawEllipse(at, radius, radius);
}

void PaintStar(QPainter& painter, QPointF at, double radius) {
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(kLast);
  painter.drawPath(StarPath(at, radius));
}

void PaintCross(QPainter& painter, QPointF at, double half) {
  painter.setPen(QPen(kOutside, 2.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(CrossPath(at, half));
}

void PaintRejected(QPainter& painter, QPointF at, double radius) {
  painter.setPen(QPen(kRejected, 1.5));
  painter.setBrush(Qt::white);
  painter.drawEllipse(at, radius, radius);
}

}  // namespace plot
