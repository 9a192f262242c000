// SPDX-License-Identifier: MIT
#include "plot/map.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "plot/style.h"
#include "plot/title.h"

namespace plot {

namespace {

constexpr double kCellPixels = 1.5;  // grid step of the sampled function

LevelMap Levels(const Run& run, const Frame& frame, int count) {
  return LevelMap::Compute(run.function, frame.data,
                           LevelMap::Nodes(frame.area.width(), kCellPixels),
                           LevelMap::Nodes(frame.area.height(), kCellPixels), count);
}

// A magnified view of the path's crowded end, in a corner of the plot.
struct Inset {
  QRectF box;   // on the plot: where the inset lies
  Frame frame;  // what it shows
  double magnification;
};

// The crowded end starts before the first point (after the start) that found no room for its
// number; the inset shows it in the corner farthest from it whose room holds no point, mark or
// number, at least three times magnified.
std::optional<Inset> PlanInset(const Run& run, const Frame& frame, const PointNumbers& labels) {
  constexpr double kShare = 0.38;   // of the plot's shorter side
  constexpr double kLeast = 3;      // smaller magnifications are not worth the room
  constexpr double kMargin = 10;    // from the plot's edges
  constexpr double kPadding = 1.3;  // room around the crowded points
  const int last = run.last();
  int crowded = -1;
  for (int j = 1; j < last; ++j) {
    if (!labels.numbered[j]) {
      crowded = j - 1;
      break;
    }
  }
  if (crowded < 0) return std::nullopt;

  std::vector<QPointF> tail;
  for (int j = crowded; j <= last; ++j) {
    tail.push_back(frame.ToPixel(run.points[j].at.x1, run.points[j].at.x2));
  }
  double left = tail.front().x(), right = left, top = tail.front().y(), bottom = top;
  for (const QPointF& p : tail) {
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  const QRectF crowd(QPointF(left, top), QPointF(right, bottom));
  const double side = std::max(crowd.width(), crowd.height()) * kPadding;
  const QRectF& area = frame.area;
  const double insetSide = std::floor(std::min(area.width(), area.height()) * kShare);
  if (!(side > 0) || insetSide / side < kLeast) return std::nullopt;

  std::vector<QPointF> occupied;
  for (const RunPoint& p : run.points) occupied.push_back(frame.ToPixel(p.at.x1, p.at.x2));
  if (run.outside) occupied.push_back(frame.ToPixel(run.outside->x1, run.outside->x2));
  if (const auto rejected = run.FirstRejected()) {
    occupied.push_back(frame.ToPixel(rejected->x1, rejected->x2));
  }
  const QSizeF size(insetSide, insetSide);
  std::vector<QRectF> corners{
      QRectF(QPointF(area.right() - kMargin - insetSide, area.top() + kMargin), size),
      QRectF(QPointF(area.left() + kMargin, area.top() + kMargin), size),
      QRectF(QPointF(area.right() - kMargin - insetSide, area.bottom() - kMargin - insetSide),
             size),
      QRectF(QPointF(area.left() + kMargin, area.bottom() - kMargin - insetSide), size)};
  std::sort(corners.begin(), corners.end(), [&](const QRectF& a, const QRectF& b) {
    return QLineF(a.center(), crowd.center()).length() >
           QLineF(b.center(), crowd.center()).length();
  });
  for (const QRectF& corner : corners) {
    const QRectF keep = corner.adjusted(-8, -8, 8, 8);
    const bool free = !keep.intersects(crowd.adjusted(-8, -8, 8, 8)) &&
                      std::none_of(occupied.begin(), occupied.end(),
                                   [&](QPointF p) { return keep.contains(p); }) &&
                      std::none_of(labels.boxes.begin(), labels.boxes.end(),
                                   [&](const QRectF& r) { return keep.intersects(r); });
    if (!free) continue;
    Inset inset;
    inset.box = corner;
    inset.magnification = insetSide / side;
    inset.frame.area = corner.adjusted(1, 1, -1, -1);
    const DataRect& d = frame.data;
    const double perPixelX = (d.xMax - d.xMin) / area.width() / inset.magnification;
    const double perPixelY = (d.yMax - d.yMin) / area.height() / inset.magnification;
    const QPointF centre = frame.ToData(crowd.center());
    inset.frame.data.xMin = centre.x() - perPixelX * inset.frame.area.width() / 2;
    inset.frame.data.xMax = centre.x() + perPixelX * inset.frame.area.width() / 2;
    inset.frame.data.yMin = centre.y() - perPixelY * inset.frame.area.height() / 2;
    inset.frame.data.yMax = centre.y() + perPixelY * inset.frame.area.height() / 2;
    return inset;
  }
  return std::nullopt;
}

// On the plot, under the path: the rectangle that the inset magnifies and two lines that
// lead from it to the inset.
void PaintInsetOutline(QPainter& painter, const Frame& frame, const Inset& inset) {
  const DataRect& d = inset.frame.data;
  const QRectF seen(frame.ToPixel(d.xMin, d.yMax), frame.ToPixel(d.xMax, d.yMin));
  const QRectF& box = inset.box;
  const QPointF towards = box.center() - seen.center();
  const bool rising = towards.x() * towards.y() < 0;  // the inset lies up-right or down-left
  QPainterPath lines;
  lines.addRect(seen);
  if (rising) {
    lines.moveTo(seen.topLeft());
    lines.lineTo(box.topLeft());
    lines.moveTo(seen.bottomRight());
    lines.lineTo(box.bottomRight());
  } else {
    lines.moveTo(seen.topRight());
    lines.lineTo(box.topRight());
    lines.moveTo(seen.bottomLeft());
    lines.lineTo(box.bottomLeft());
  }
  painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 0.8));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(lines);
}

void PaintInset(QPainter& painter, const Run& run, const Inset& inset) {
  constexpr int kInsetLevels = 10;
  const QColor muted(0x7f, 0xa8, 0xa3);

  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRect(inset.box);
  Levels(run, inset.frame, kInsetLevels).Paint(painter, inset.frame, {muted}, 1);
  PaintInterval(painter, inset.frame, run);

  const QString caption = QStringLiteral("увеличено ×%1").arg(std::llround(inset.magnification));
  const QFont font = PictureFont(12);
  const QFontMetricsF metrics(font);
  const QRectF captionBox(inset.box.left() + 1, inset.box.top() + 1,
                          metrics.horizontalAdvance(caption) + 8, metrics.height() + 2);
  PaintPath(painter, inset.frame, run, false);
  PaintMarkers(painter, inset.frame, run);
  PaintPointNumbers(painter, PlacePointNumbers(run, inset.frame, {captionBox}), run.last());

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 220));
  painter.drawRect(captionBox);
  painter.setFont(font);
  painter.setPen(kSecondary);
  painter.drawText(captionBox, Qt::AlignCenter, caption);
  QPainterPath border;
  border.addRect(inset.box);
  painter.setPen(QPen(QColor(0x66, 0x66, 0x66), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(border);
}

}  // namespace

void PaintInterval(QPainter& painter, const Frame& frame, const Run& run) {
  if (run.varCount == 0) return;
  QPainterPath interval;
  if (run.varCount >= 2) {
    const QPointF corners[] = {{run.low.x1, run.low.x2},
                               {run.high.x1, run.low.x2},
                               {run.high.x1, run.high.x2},
                               {run.low.x1, run.high.x2},
                               {run.low.x1, run.low.x2}};
    for (int k = 0; k < 4; ++k) frame.AddSegment(interval, corners[k], corners[k + 1]);
  } else {
    for (double x : {run.low.x1, run.high.x1}) {
      frame.AddSegment(interval, {x, frame.data.yMin}, {x, frame.data.yMax});
    }
  }
  painter.setPen(QPen(kInterval, 1.6, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(interval);
}

void PaintMap(QPainter& painter, const Run& run, QSize size) {
  if (run.points.empty()) return;
  const Frame frame = MapFrame(run, size);
  const QRectF& area = frame.area;
  PaintTitle(painter, run, size, {});

  const LevelMap levels = Levels(run, frame, kMapLevels);
  const std::vector<QColor> colors = LevelColors(levels.levels().size());
  levels.Paint(painter, frame, colors, 1.2);
  PaintInterval(painter, frame, run);

  const PointNumbers numbers = PlacePointNumbers(run, frame);
  const std::optional<Inset> inset = PlanInset(run, frame, numbers);
  if (inset) PaintInsetOutline(painter, frame, *inset);
  PaintPath(painter, frame, run);
  PaintMarkers(painter, frame, run);
  PaintPointNumbers(painter, numbers, run.last());
  if (inset) PaintInset(painter, run, *inset);

  PaintMapAxes(painter, frame);
  const double left = area.right() + 24;
  PaintMapLegend(painter, run, left, area.top(), size.width() - 14 - left, levels.levels(), colors);
}

}  // namespace plot
