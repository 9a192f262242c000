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

#include "engine/functions.h"
#include "plot/curve.h"
#include "plot/levellabels.h"
#include "plot/maplevels.h"
#include "plot/mapticks.h"
#include "plot/markers.h"
#include "plot/style.h"
#include "plot/title.h"
#include "runtime/exceptions.h"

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

constexpr double kInsetMargin = 10;  // from the plot's edges

// The crowded end in pixels and the side of the data square the inset shows of it: the end
// from its first point, shortened until an inset of `insetSide` magnifies it at least
// kInsetLeast times (a path crowded all along shows its last part); none when no part is
// magnified enough or its points stay in one spot however magnified (steps far below a pixel,
// which an inset does not tell apart either).
struct Crowd {
  QRectF box;
  double side = 0;
};

std::optional<Crowd> CrowdedEnd(const Run& run, const Frame& frame, int from, double insetSide) {
  constexpr double kLeastOutline = 8;  // the outline on the plot at least this wide
  constexpr double kLeastShown = 24;
  const int last = run.last();
  Crowd crowd;
  for (int crowded = from; crowded <= last - 2; ++crowded) {
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (int j = crowded; j <= last; ++j) {
      const QPointF p = frame.ToPixel(run.points[j].at.x1, run.points[j].at.x2);
      left = std::min(left, p.x());
      right = std::max(right, p.x());
      top = std::min(top, p.y());
      bottom = std::max(bottom, p.y());
    }
    crowd.box = QRectF(QPointF(left, top), QPointF(right, bottom));
    crowd.side =
        std::max(std::max(crowd.box.width(), crowd.box.height()) * kInsetPadding, kLeastOutline);
    if (std::isfinite(crowd.side) && insetSide / crowd.side >= kInsetLeast) break;
  }
  const double side = crowd.side;
  if (!(side > 0) || !std::isfinite(side) || insetSide / side < kInsetLeast) return std::nullopt;
  if (std::max(crowd.box.width(), crowd.box.height()) * insetSide / side < kLeastShown) {
    return std::nullopt;
  }
  return crowd;
}

// The plot's four corners for an inset of `insetSide`, the farthest from `crowd` first.
std::vector<QRectF> CornersAwayFrom(const QRectF& area, double insetSide, const QRectF& crowd) {
  const QSizeF size(insetSide, insetSide);
  const double left = area.left() + kInsetMargin, right = area.right() - kInsetMargin - insetSide;
  const double top = area.top() + kInsetMargin, bottom = area.bottom() - kInsetMargin - insetSide;
  std::vector<QRectF> corners{QRectF(QPointF(right, top), size), QRectF(QPointF(left, top), size),
                              QRectF(QPointF(right, bottom), size),
                              QRectF(QPointF(left, bottom), size)};
  std::sort(corners.begin(), corners.end(), [&](const QRectF& a, const QRectF& b) {
    return QLineF(a.center(), crowd.center()).length() >
           QLineF(b.center(), crowd.center()).length();
  });
  return corners;
}

// Whether a corner's room holds none of the crowd, the run's marks and the point numbers.
bool CornerIsFree(const QRectF& corner, const QRectF& crowd, const Obstacles& occupied,
                  const PointNumbers& labels) {
  const QRectF keep = corner.adjusted(-8, -8, 8, 8);
  return !keep.intersects(crowd.adjusted(-8, -8, 8, 8)) &&
         std::none_of(occupied.marks.begin(), occupied.marks.end(),
                      [&](const Obstacle& m) { return keep.contains(m.at); }) &&
         std::none_of(labels.boxes.begin(), labels.boxes.end(),
                      [&](const QRectF& r) { return keep.intersects(r); });
}

// The inset in `corner` showing the crowd's square at the plot's scale times magnification.
Inset InsetIn(const QRectF& corner, const Frame& frame, const QRectF& crowd, double magnification) {
  Inset inset;
  inset.box = corner;
  inset.magnification = magnification;
  inset.frame.area = corner.adjusted(1, 1, -1, -1);
  const DataRect& d = frame.data;
  const double perPixelX = (d.xMax - d.xMin) / frame.area.width() / magnification;
  const double perPixelY = (d.yMax - d.yMin) / frame.area.height() / magnification;
  const QPointF centre = frame.ToData(crowd.center());
  inset.frame.data.xMin = centre.x() - perPixelX * inset.frame.area.width() / 2;
  inset.frame.data.xMax = centre.x() + perPixelX * inset.frame.area.width() / 2;
  inset.frame.data.yMin = centre.y() - perPixelY * inset.frame.area.height() / 2;
  inset.frame.data.yMax = centre.y() + perPixelY * inset.frame.area.height() / 2;
  return inset;
}

// The crowded end (PointNumbers::crowdedFrom) in the corner farthest from it whose room holds
// no point, mark or number, at least kInsetLeast times magnified.
std::optional<Inset> PlanInset(const Run& run, const Frame& frame, const PointNumbers& labels) {
  if (labels.crowdedFrom < 0 || labels.crowdedFrom >= run.last()) return std::nullopt;
  const QRectF& area = frame.area;
  const double insetSide = std::floor(std::min(area.width(), area.height()) * kInsetShare);
  const std::optional<Crowd> crowd = CrowdedEnd(run, frame, labels.crowdedFrom, insetSide);
  if (!crowd) return std::nullopt;
  const Obstacles occupied = RunObstacles(run, frame);
  for (const QRectF& corner : CornersAwayFrom(area, insetSide, crowd->box)) {
    if (CornerIsFree(corner, crowd->box, occupied, labels)) {
      return InsetIn(corner, frame, crowd->box, insetSide / crowd->side);
    }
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

void PaintInset(QPainter& painter, const Run& run, const Inset& inset, char decimal) {
  constexpr int kInsetLevels = 10;
  const QColor muted(0x7f, 0xa8, 0xa3);

  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRect(inset.box);
  Levels(run, inset.frame, kInsetLevels).Paint(painter, inset.frame, {muted}, 1);
  PaintInterval(painter, inset.frame, run);

  const double m = inset.magnification;
  const QString caption = QStringLiteral("увеличено ×%1")
                              .arg(m < 1000 ? QString::number(std::llround(m))
                                            : QString::fromStdString(SignificantText(m, 2, decimal))
                                                  .replace('E', QStringLiteral("·10^")));
  const QFont font = PictureFont(13);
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

QString NoLinesText(const LevelMap& levels, const Frame& frame, const Run& run) {
  if (levels.levels().empty()) {
    // A view zoomed to where U has values (the path's neighbourhood of a map whose corners
    // overflow) keeps its picture clear of a note that no longer holds there.
    const DataRect& d = frame.data;
    const DataRect whole = MapExtent(run);
    const bool zoomed = !d.Contains(whole.xMin, whole.yMin) || !d.Contains(whole.xMax, whole.yMax);
    try {
      const std::optional<double> centre = engine::Objective(
          run.function, {d.xMin / 2 + d.xMax / 2, d.yMin / 2 + d.yMax / 2, 0, 0, 0});
      if (zoomed && centre && std::isfinite(*centre)) return {};
    } catch (const runtime::Exception&) {  // beyond the double range: the note holds
    }
    return QStringLiteral(
        "линии уровня не построены: U не вычисляется на этой карте "
        "(значения вне диапазона чисел)");
  }
  for (size_t k = 0; k < levels.levels().size(); ++k) {
    for (const std::vector<QPointF>& line : levels.lines(k)) {
      for (const QPointF& p : line) {
        if (frame.data.Contains(p.x(), p.y())) return {};
      }
    }
  }
  return QStringLiteral("линии уровня не построены: ни одна не проходит через видимую часть карты");
}

namespace {

void PaintNoLinesNote(QPainter& painter, const Frame& frame, const QString& text) {
  if (text.isEmpty()) return;
  painter.setFont(PictureFont(14));
  const QRectF box = frame.area.adjusted(20, 20, -20, -20);
  const QRectF used =
      painter.boundingRect(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 230));
  painter.drawRect(used.adjusted(-6, -4, 6, 4));
  painter.setPen(kSecondary);
  painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

std::vector<QString> LevelLabelTexts(const Run& run, const std::vector<double>& levels,
                                     char decimal) {
  std::vector<QString> texts;
  for (const std::string& t : LevelTexts(run, levels, decimal)) {
    texts.push_back(QString::fromStdString(t));
  }
  return texts;
}

}  // namespace

LevelMap MapLevels(const Run& run, const DataRect& rect, int columns, int rows) {
  return LevelMap::Compute(run.function, rect, columns, rows, RunLevels(run, kMapLevels));
}

void PaintMapLayers(QPainter& painter, const Frame& frame, const Run& run, const LevelMap* levels,
                    const std::vector<QColor>& colors, char decimal, bool onePolyline,
                    const MapLayerExtras& extras) {
  const Run& path = extras.path ? *extras.path : run;
  const PointNumbers numbers = PlacePointNumbers(path, frame);
  if (levels) {
    levels->Paint(painter, frame, colors, kLevelWidth);
    PaintLevelLabels(
        painter,
        PlaceLevelLabels(*levels, frame, run, LevelLabelTexts(run, levels->levels(), decimal),
                         numbers.boxes),
        colors);
  }
  PaintInterval(painter, frame, run);
  if (extras.underPath) extras.underPath(painter);
  PaintPath(painter, frame, path, onePolyline);
  PaintMarkers(painter, frame, run);
  PaintPointNumbers(painter, numbers, path.last());
  if (levels) PaintNoLinesNote(painter, frame, NoLinesText(*levels, frame, run));
}

Run CurveRun(const Run& run) {
  Run curve = run;
  for (RunPoint& p : curve.points) p.at.x2 = p.value;
  curve.iterations = {};  // the rejected trial's value is not recorded
  if (run.outside) {
    curve.outside.reset();
    try {
      const std::optional<double> value =
          engine::Objective(run.function, {run.outside->x1, 0, 0, 0, 0});
      if (value && std::isfinite(*value)) curve.outside = XY{run.outside->x1, *value};
    } catch (const runtime::Exception&) {  // beyond the double range: no cross
    }
  }
  return curve;
}

namespace {

// A run of one coordinate: the function along x1 with the path on it.
void PaintCurveMap(QPainter& painter, const Run& run, QSize size, char decimal) {
  const Frame frame = MapFrame(run, size);
  const QRectF& area = frame.area;
  PaintTitle(painter, run, size, {}, decimal);
  const Curve curve = Curve::Compute(run.function, frame.data.xMin, frame.data.xMax,
                                     std::max(2, static_cast<int>(area.width() * 2)));
  const Run onCurve = CurveRun(run);
  painter.save();
  painter.setClipRect(area);
  PaintCurve(painter, frame, curve);
  PaintInterval(painter, frame, run);
  painter.restore();
  PaintPath(painter, frame, onCurve);
  PaintMarkers(painter, frame, onCurve);
  PaintPointNumbers(painter, PlacePointNumbers(onCurve, frame), run.last());
  if (curve.pieces().empty()) {
    PaintNoLinesNote(painter, frame,
                     QStringLiteral("кривая не построена: U не вычисляется на этой карте "
                                    "(значения вне диапазона чисел)"));
  }
  PaintFittedAxes(painter, frame, QStringLiteral("x1"), QStringLiteral("U"), decimal);
  const double left = area.right() + 24;
  PaintMapLegend(painter, run, left, area.top(), size.width() - 14 - left, {}, {}, decimal);
}

}  // namespace

void PaintMap(QPainter& painter, const Run& run, QSize size, char decimal) {
  if (run.points.empty()) return;
  if (run.varCount == 1) {
    PaintCurveMap(painter, run, size, decimal);
    return;
  }
  const Frame frame = MapFrame(run, size);
  const QRectF& area = frame.area;
  PaintTitle(painter, run, size, {}, decimal);

  const LevelMap levels = MapLevels(run, frame.data, LevelMap::Nodes(area.width(), kCellPixels),
                                    LevelMap::Nodes(area.height(), kCellPixels));
  const std::vector<QColor> colors = ViridisColors(levels.levels().size());
  levels.Paint(painter, frame, colors, kLevelWidth);

  const PointNumbers numbers = PlacePointNumbers(run, frame);
  const std::optional<Inset> inset = PlanInset(run, frame, numbers);
  std::vector<QRectF> keepClear = numbers.boxes;
  if (inset) {
    keepClear.push_back(inset->box.adjusted(-4, -4, 4, 4));
    const DataRect& d = inset->frame.data;
    keepClear.push_back(QRectF(frame.ToPixel(d.xMin, d.yMax), frame.ToPixel(d.xMax, d.yMin)));
  }
  PaintLevelLabels(painter,
                   PlaceLevelLabels(levels, frame, run,
                                    LevelLabelTexts(run, levels.levels(), decimal), keepClear),
                   colors);
  PaintInterval(painter, frame, run);

  if (inset) PaintInsetOutline(painter, frame, *inset);
  PaintPath(painter, frame, run);
  PaintMarkers(painter, frame, run);
  PaintPointNumbers(painter, numbers, run.last());
  if (inset) PaintInset(painter, run, *inset, decimal);
  PaintNoLinesNote(painter, frame, NoLinesText(levels, frame, run));

  PaintMapAxes(painter, frame, decimal);
  const double left = area.right() + 24;
  PaintMapLegend(painter, run, left, area.top(), size.width() - 14 - left, levels.levels(), colors,
                 decimal);
}

}  // namespace plot
