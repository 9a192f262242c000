// SPDX-License-Identifier: MIT
#include "plot/curve.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/functions.h"
#include "plot/markers.h"
#include "plot/style.h"
#include "runtime/exceptions.h"

namespace plot {

namespace {

std::optional<double> ValueAt(const engine::Function& function, double x1) {
  try {
    const std::optional<double> value = engine::Objective(function, {x1, 0, 0, 0, 0});
    if (value && std::isfinite(*value)) return value;
  } catch (const runtime::Exception&) {  // beyond the double range
  }
  return std::nullopt;
}

}  // namespace

Curve Curve::Compute(const engine::Function& function, double xMin, double xMax, int samples) {
  Curve curve;
  if (!std::isfinite(xMin) || !std::isfinite(xMax) || !(xMin <= xMax) || samples < 2) {
    return curve;
  }
  std::vector<QPointF> piece;
  for (int k = 0; k < samples; ++k) {
    const long double t = static_cast<long double>(k) / (samples - 1);
    const double x = static_cast<double>(xMin + (static_cast<long double>(xMax) - xMin) * t);
    if (const std::optional<double> value = ValueAt(function, x)) {
      piece.emplace_back(x, *value);
    } else if (!piece.empty()) {
      curve.pieces_.push_back(std::move(piece));
      piece.clear();
    }
  }
  if (!piece.empty()) curve.pieces_.push_back(std::move(piece));
  return curve;
}

DataRect CurveExtent(const Run& run, const Curve& curve) {
  const DataRect map = MapExtent(run);
  DataRect r{map.xMin, map.xMax, 0, 0};
  bool any = false;
  auto hold = [&](double y) {
    r.yMin = any ? std::min(r.yMin, y) : y;
    r.yMax = any ? std::max(r.yMax, y) : y;
    any = true;
  };
  for (const RunPoint& p : run.points) hold(p.value);
  for (const auto& piece : curve.pieces()) {
    for (const QPointF& p : piece) hold(p.y());
  }
  if (r.yMin == r.yMax) {
    const double half = std::max(1.0, std::fabs(r.yMin) * 0.1);
    r.yMin -= half;
    r.yMax += half;
  }
  return r;
}

DataRect CurveExtent(const Run& run) {
  const DataRect x = MapExtent(run);
  return CurveExtent(run, Curve::Compute(run.function, x.xMin, x.xMax, kExtentSamples));
}

void PaintCurve(QPainter& painter, const Frame& frame, const Curve& curve) {
  QPainterPath path;
  for (const auto& piece : curve.pieces()) frame.AddPolyline(path, piece.data(), piece.size());
  painter.setPen(QPen(kCurve, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
}

void PaintCurvePoints(QPainter& painter, const Frame& frame, const Run& run) {
  const int last = run.last();
  if (last < 0) return;
  std::vector<QPointF> data;
  for (const RunPoint& p : run.points) data.emplace_back(p.at.x1, p.value);
  QPainterPath line;
  frame.AddPolyline(line, data.data(), data.size());
  painter.setPen(QPen(kPath, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(line);
  auto shown = [&](const QPointF& d) { return frame.data.Contains(d.x(), d.y()); };
  auto pixel = [&](const QPointF& d) { return frame.ToPixel(d.x(), d.y()); };
  for (const QPointF& d : data) {
    if (shown(d)) PaintDot(painter, pixel(d));
  }
  if (shown(data[0])) PaintStart(painter, pixel(data[0]), StartRadius(last));
  if (shown(data[last])) PaintStar(painter, pixel(data[last]), StarRadius(last));
}

}  // namespace plot
