// SPDX-License-Identifier: MIT
// The map: level lines of the chosen function over the shown area, the search interval, the
// path of the descent with its numbered points, and a legend beside the plot.
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <limits>
#include <optional>

#include "cli/picture_draw.h"
#include "engine/descent.h"
#include "runtime/exceptions.h"

namespace cli::pictures {

namespace {

constexpr int kLevelCount = 16;
constexpr double kCellPixels = 1.5;  // grid step of the sampled function
constexpr double kDotRadius = 3;
constexpr double kStartRadius = 6;
constexpr double kStarRadius = 9;

const QColor kStart{0x2e, 0x9d, 0x4f};
const QColor kLast{0x1f, 0x3f, 0x9a};
const QColor kOutside{0xe0, 0x6c, 0x00};
const QColor kRejected{0x80, 0x80, 0x80};
const QColor kInterval{0x44, 0x44, 0x44};
const QColor kSecondary{0x55, 0x55, 0x55};

// Low levels are indigo, middle ones teal, high ones olive: none of them near the path's red.
QColor LevelColor(double t) {
  const QColor stops[] = {{0x1a, 0x23, 0x7e}, {0x00, 0x89, 0x7b}, {0x9e, 0x9d, 0x24}};
  const double scaled = std::clamp(t, 0.0, 1.0) * 2;
  const int k = std::min(1, static_cast<int>(scaled));
  const double f = scaled - k;
  auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
  return QColor(mix(stops[k].red(), stops[k + 1].red()),
                mix(stops[k].green(), stops[k + 1].green()),
                mix(stops[k].blue(), stops[k + 1].blue()));
}

double ValueAt(int function, double x1, double x2) {
  try {
    const std::optional<double> value = engine::Objective(function, {x1, x2, 0, 0, 0});
    return value ? *value : std::numeric_limits<double>::quiet_NaN();
  } catch (const runtime::Exception&) {  // beyond the double range
    return std::numeric_limits<double>::quiet_NaN();
  }
}

Grid Sample(int function, const PlotFrame& frame) {
  Grid grid;
  grid.columns = std::max(2, static_cast<int>(frame.area.width() / kCellPixels) + 1);
  grid.rows = std::max(2, static_cast<int>(frame.area.height() / kCellPixels) + 1);
  grid.values.reserve(static_cast<size_t>(grid.columns) * grid.rows);
  for (int j = 0; j < grid.rows; ++j) {
    const double x2 = frame.yMin + (frame.yMax - frame.yMin) * j / (grid.rows - 1);
    for (int i = 0; i < grid.columns; ++i) {
      const double x1 = frame.xMin + (frame.xMax - frame.xMin) * i / (grid.columns - 1);
      grid.values.push_back(ValueAt(function, x1, x2));
    }
  }
  return grid;
}

QPainterPath StarPath(QPointF centre, double outer) {
  QPainterPath star;
  const double inner = outer * 0.45;
  for (int k = 0; k < 10; ++k) {
    const double angle = -M_PI / 2 + k * M_PI / 5;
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

QRectF Around(QPointF at, double radius) {
  return QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius);
}

// Free room that also keeps clear of the path's segments.
class LabelRoom {
 public:
  explicit LabelRoom(QRectF bounds) : space_(bounds) {}
  void Take(const QRectF& rect) { space_.Take(rect); }
  void TakeSegment(QLineF segment) { segments_.push_back(segment); }
  bool Fits(const QRectF& rect) const {
    if (!space_.Fits(rect)) return false;
    for (const QLineF& s : segments_) {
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

 private:
  FreeSpace space_;
  std::vector<QLineF> segments_;
};

// Tries the places around a marker in turn; returns the first that is free.
std::optional<QRectF> PlaceLabel(const LabelRoom& room, QPointF at, double radius, QSizeF size) {
  const double d = radius + 3;
  const double e = d * 0.75;
  const double w = size.width(), h = size.height();
  const QPointF corners[] = {{at.x() + e, at.y() - e - h},     {at.x() - e - w, at.y() - e - h},
                             {at.x() + e, at.y() + e},         {at.x() - e - w, at.y() + e},
                             {at.x() + d, at.y() - h / 2},     {at.x() - d - w, at.y() - h / 2},
                             {at.x() - w / 2, at.y() - d - h}, {at.x() - w / 2, at.y() + d}};
  for (const QPointF& corner : corners) {
    const QRectF rect(corner, size);
    if (room.Fits(rect)) return rect;
  }
  return std::nullopt;
}

// One entry of the legend: an icon in a square on the left, a line of text, and under it
// an optional line of detail. Returns the top of the next entry.
double LegendEntry(QPainter& painter, double left, double top, double width,
                   const std::function<void(QPointF)>& icon, const QString& text,
                   const QString& detail) {
  constexpr double kIcon = 28;
  icon(QPointF(left + kIcon / 2, top + 9));
  const QFont font = PictureFont(13, true);
  painter.setFont(font);
  painter.setPen(kInk);
  const QRectF textArea(left + kIcon + 6, top, width - kIcon - 6, 200);
  const QRectF used = painter.boundingRect(textArea, Qt::TextWordWrap, text);
  painter.drawText(textArea, Qt::TextWordWrap, text);
  double y = used.bottom() + 1;
  if (!detail.isEmpty()) {
    painter.setFont(PictureFont(12));
    painter.setPen(kSecondary);
    const QRectF detailArea(textArea.left(), y, textArea.width(), 200);
    const QRectF detailUsed = painter.boundingRect(detailArea, Qt::TextWordWrap, detail);
    painter.drawText(detailArea, Qt::TextWordWrap, detail);
    y = detailUsed.bottom() + 1;
  }
  return y + 10;
}

QString PointText(double x1, double x2) {
  return QStringLiteral("(%1; %2)")
      .arg(QString::fromStdString(FormatShort(x1)), QString::fromStdString(FormatShort(x2)));
}

QString ValueText(double value) {
  return QStringLiteral("U = ") + QString::fromStdString(FormatShort(value));
}

}  // namespace

void PaintMap(QPainter& painter, const Options& options, QSize size) {
  const PlotFrame frame = MapFrame(size);
  const QRectF& area = frame.area;
  const int last = engine::LastPoint;
  PaintTitle(painter, options, size, {});

  // Level lines.
  const Grid grid = Sample(options.function, frame);
  const std::vector<double> levels = ChooseLevels(grid.values, kLevelCount);
  auto gridPixel = [&](const GridPoint& g) {
    return QPointF(area.left() + g.i / (grid.columns - 1) * area.width(),
                   area.bottom() - g.j / (grid.rows - 1) * area.height());
  };
  std::vector<QColor> levelColors;
  painter.setBrush(Qt::NoBrush);
  for (size_t k = 0; k < levels.size(); ++k) {
    levelColors.push_back(LevelColor(levels.size() == 1 ? 0.0 : double(k) / (levels.size() - 1)));
    QPainterPath path;
    for (const LevelLine& line : LevelLines(grid, levels[k])) {
      path.moveTo(gridPixel(line.front()));
      for (size_t n = 1; n < line.size(); ++n) path.lineTo(gridPixel(line[n]));
    }
    painter.setPen(QPen(levelColors.back(), 1.2));
    painter.drawPath(path);
  }

  // The search interval: a rectangle, or the two ends of x1 when only x1 is in use.
  if (engine::VarCount > 0) {
    QPen pen(kInterval, 1.6, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath interval;
    if (engine::VarCount >= 2) {
      interval.addRect(QRectF(frame.ToPixel(engine::RangeLow[0], engine::RangeLow[1]),
                              frame.ToPixel(engine::RangeHigh[0], engine::RangeHigh[1]))
                           .normalized());
    } else {
      for (double x : {engine::RangeLow[0], engine::RangeHigh[0]}) {
        interval.moveTo(frame.ToPixel(x, frame.yMin));
        interval.lineTo(frame.ToPixel(x, frame.yMax));
      }
    }
    painter.drawPath(interval);
  }

  // The path: points 0 ... LastPoint, the candidate that left the interval, the first
  // rejected trial and the point it was tried from.
  std::vector<QPointF> points;
  for (int j = 0; j <= last; ++j)
    points.push_back(frame.ToPixel(Coordinate(j, 0), Coordinate(j, 1)));
  const std::optional<QPointF> outside =
      engine::InRange
          ? std::nullopt
          : std::optional(frame.ToPixel(Coordinate(engine::X, 0), Coordinate(engine::X, 1)));
  std::optional<QPointF> rejected;
  int rejectedFrom = last;
  if (engine::Iterations.hasRejected) {
    const engine::Vector& r = engine::Iterations.firstRejected;
    rejected = frame.ToPixel(Coordinate(r, 0), Coordinate(r, 1));
    for (int k = 0; k < engine::Iterations.count; ++k) {
      if (engine::Iterations.records[k].halvings > 0) {
        rejectedFrom = engine::Iterations.records[k].move - 1;
        break;
      }
    }
    rejectedFrom = std::clamp(rejectedFrom, 0, last);
  }

  QPainterPath dashes;
  if (rejected) {
    dashes.moveTo(points[rejectedFrom]);
    dashes.lineTo(*rejected);
  }
  painter.setPen(QPen(kRejected, 1.2, Qt::DashLine));
  painter.drawPath(dashes);
  if (outside) {
    QPainterPath leap;
    leap.moveTo(points[last]);
    leap.lineTo(*outside);
    painter.setPen(QPen(kOutside, 1.6, Qt::DashLine));
    painter.drawPath(leap);
  }
  if (points.size() >= 2) {
    painter.setPen(QPen(kPath, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(kPath);
  for (const QPointF& p : points) painter.drawEllipse(p, kDotRadius, kDotRadius);
  if (rejected) PaintRejected(painter, *rejected, 4.5);
  if (outside) PaintCross(painter, *outside, 6);
  // When the start is also the last point, the star sits inside the start's circle.
  PaintStart(painter, points[0], last == 0 ? kStarRadius : kStartRadius);
  PaintStar(painter, points[last], last == 0 ? kStartRadius : kStarRadius);

  // Point numbers where they find room: the start, the last point and the candidate first,
  // then the others in their order.
  LabelRoom room(area.adjusted(2, 2, -2, -2));
  for (const QPointF& p : points) room.Take(Around(p, kDotRadius + 1));
  for (size_t j = 1; j < points.size(); ++j) room.TakeSegment(QLineF(points[j - 1], points[j]));
  room.Take(Around(points[0], kStartRadius + 1));
  room.Take(Around(points[last], kStarRadius));
  if (outside) {
    room.Take(Around(*outside, 7));
    room.TakeSegment(QLineF(points[last], *outside));
  }
  if (rejected) {
    room.Take(Around(*rejected, 5.5));
    room.TakeSegment(QLineF(points[rejectedFrom], *rejected));
  }
  std::vector<int> order{0};
  if (last > 0) order.push_back(last);
  if (outside) order.push_back(last + 1);
  for (int j = 1; j < last; ++j) order.push_back(j);
  const QFont labelFont = PictureFont(12, true);
  const QFontMetricsF labelMetrics(labelFont);
  painter.setFont(labelFont);
  for (int j : order) {
    const QString text = QString::number(j);
    const QPointF at = j <= last ? points[j] : *outside;
    const double radius = j > last    ? 7
                          : j == last ? kStarRadius
                          : j == 0    ? kStartRadius
                                      : kDotRadius;
    const QSizeF box(labelMetrics.horizontalAdvance(text) + 4, labelMetrics.height());
    const std::optional<QRectF> place = PlaceLabel(room, at, radius, box);
    if (!place) continue;
    room.Take(*place);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRect(*place);
    painter.setPen(j > last ? kOutside : kInk);
    painter.drawText(*place, Qt::AlignCenter, text);
  }

  PaintAxes(painter, frame, NiceTicks(frame.xMin, frame.xMax, 8),
            NiceTicks(frame.yMin, frame.yMax, 8), QStringLiteral("x1"), QStringLiteral("x2"));

  // Legend.
  const double left = area.right() + 24;
  const double width = size.width() - 14 - left;
  double y = area.top();
  const engine::TrajectoryPoint& first = engine::Trajectory[0];
  const engine::TrajectoryPoint& final = engine::Trajectory[last];
  y = LegendEntry(
      painter, left, y, width,
      [&](QPointF c) {
        painter.setPen(QPen(kPath, 2));
        QPainterPath line;
        line.moveTo(c + QPointF(-12, 4));
        line.lineTo(c + QPointF(12, -4));
        painter.drawPath(line);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kPath);
        painter.drawEllipse(c + QPointF(-12, 4), kDotRadius, kDotRadius);
        painter.drawEllipse(c + QPointF(12, -4), kDotRadius, kDotRadius);
      },
      last == 0 ? QStringLiteral("путь спуска: только точка 0")
                : QStringLiteral("путь спуска: точки 0 … %1").arg(last),
      QStringLiteral("у точек их номера, где есть место"));
  y = LegendEntry(
      painter, left, y, width, [&](QPointF c) { PaintStart(painter, c, kStartRadius); },
      QStringLiteral("0 — начальная точка"),
      PointText(Coordinate(0, 0), Coordinate(0, 1)) + "\n" + ValueText(first[2]));
  y = LegendEntry(
      painter, left, y, width, [&](QPointF c) { PaintStar(painter, c, kStarRadius); },
      engine::InRange
          ? QStringLiteral("%1 — минимум").arg(last)
          : QStringLiteral("%1 — последняя точка: следующая точка вне диапазона").arg(last),
      PointText(Coordinate(last, 0), Coordinate(last, 1)) + "\n" + ValueText(final[2]));
  if (outside) {
    y = LegendEntry(
        painter, left, y, width, [&](QPointF c) { PaintCross(painter, c, 6); },
        QStringLiteral("%1 — следующая точка, не сохранена").arg(last + 1),
        PointText(Coordinate(engine::X, 0), Coordinate(engine::X, 1)));
  }
  if (rejected) {
    const engine::Vector& r = engine::Iterations.firstRejected;
    y = LegendEntry(
        painter, left, y, width, [&](QPointF c) { PaintRejected(painter, c, 4.5); },
        QStringLiteral("первая отвергнутая проба из точки %1: шаг уменьшен вдвое")
            .arg(rejectedFrom),
        PointText(Coordinate(r, 0), Coordinate(r, 1)));
  }
  if (engine::VarCount > 0) {
    QString text = engine::VarCount >= 2 ? QStringLiteral("область поиска")
                                         : QStringLiteral("концы интервала x1");
    if (!engine::CheckRange) text += QStringLiteral(" (не проверяется)");
    y = LegendEntry(painter, left, y, width,
                    [&](QPointF c) {
                      painter.setPen(QPen(kInterval, 1.6, Qt::DashLine));
                      painter.setBrush(Qt::NoBrush);
                      QPainterPath box;
                      box.addRect(QRectF(c.x() - 12, c.y() - 7, 24, 14));
                      painter.drawPath(box);
                    },
                    text, {});
  }

  if (levels.empty()) return;
  painter.setFont(PictureFont(13, true));
  painter.setPen(kInk);
  painter.drawText(QRectF(left, y, width, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("линии уровня U"));
  y += 22;
  painter.setFont(PictureFont(12));
  for (size_t k = levels.size(); k-- > 0;) {
    QPainterPath swatch;
    swatch.moveTo(left + 2, y + 7);
    swatch.lineTo(left + 26, y + 7);
    painter.setPen(QPen(levelColors[k], 2));
    painter.drawPath(swatch);
    painter.setPen(kInk);
    painter.drawText(QRectF(left + 34, y, width - 34, 15), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(FormatShort(levels[k])));
    y += 15;
  }
}

}  // namespace cli::pictures
