// SPDX-License-Identifier: MIT
// The value chart as the results view draws it: the objective value of points
// 0 ... LastPoint - 1 against their numbers, blue, each point marked with its value in the
// format "#,##0.###". Marks that would cover one another are lifted or left out.
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <optional>

#include "cli/picture_draw.h"
#include "engine/descent.h"

namespace cli::pictures {

namespace {

const QColor kSeries{0x00, 0x00, 0xff};  // clBlue
const QColor kMark{0xff, 0xff, 0xe1};
const QColor kGrid{0xc0, 0xc0, 0xc0};  // clSilver
constexpr double kPointerRadius = 3;
constexpr double kArrowLength = 22;
constexpr int kMinorTicks = 2;

}  // namespace

void PaintValues(QPainter& painter, const Options& options, QSize size) {
  const int count = engine::LastPoint;
  const QString caption =
      count == 0
          ? QStringLiteral("значения U: в прогоне только начальная точка 0, на графике нет точек")
      : count == 1
          ? QStringLiteral("значение U в точке 0 (последняя точка 1 на график не наносится)")
          : QStringLiteral("значения U в точках 0 … %1 (последняя точка %2 на график не наносится)")
                .arg(count - 1)
                .arg(count);
  PaintTitle(painter, options, size, caption);
  const PlotFrame frame = ValuesFrame(size);
  const QRectF& area = frame.area;

  Ticks xTicks = NiceTicks(0, std::max(count - 1, 1), 12);
  if (xTicks.step < 1) {
    xTicks.step = 1;
    xTicks.values.clear();
    for (int j = 0; j < count; ++j) xTicks.values.push_back(j);
  }
  // An empty chart has no scale to show.
  const Ticks yTicks = count == 0 ? Ticks{} : NiceTicks(frame.yMin, frame.yMax, 7);

  // Grid: the value axis's major lines and dotted minor lines between them.
  QPainterPath major, minor;
  for (double y : yTicks.values) {
    const double py = frame.ToPixel(0, y).y();
    major.moveTo(area.left(), py);
    major.lineTo(area.right(), py);
  }
  const double minorStep = yTicks.step / (kMinorTicks + 1);
  if (minorStep > 0) {
    for (double y = std::ceil(frame.yMin / minorStep) * minorStep; y < frame.yMax; y += minorStep) {
      const double py = frame.ToPixel(0, y).y();
      minor.moveTo(area.left(), py);
      minor.lineTo(area.right(), py);
    }
  }
  for (double x : xTicks.values) {
    const double px = frame.ToPixel(x, 0).x();
    major.moveTo(px, area.top());
    major.lineTo(px, area.bottom());
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kGrid, 1, Qt::DotLine));
  painter.drawPath(minor);
  painter.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 1));
  painter.drawPath(major);
  PaintAxes(painter, frame, xTicks, yTicks, QStringLiteral("номер точки"), QStringLiteral("U"));

  if (count == 0) {
    painter.setFont(PictureFont(15));
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawText(area, Qt::AlignCenter, QStringLiteral("нет точек для графика"));
    return;
  }

  std::vector<QPointF> points;
  for (int j = 0; j < count; ++j) points.push_back(frame.ToPixel(j, engine::Trajectory[j][2]));
  if (points.size() >= 2) {
    painter.setPen(QPen(kSeries, 2));
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(kSeries);
  for (const QPointF& p : points) painter.drawEllipse(p, kPointerRadius, kPointerRadius);

  // Marks above their points, the first and the last one first; a mark that finds no room
  // at its arrow's length tries twice higher up.
  const QFont font = PictureFont(12);
  const QFontMetricsF metrics(font);
  painter.setFont(font);
  // Marks may stand out beside the plot (the first point lies near its left edge), but not
  // over the value axis's texts.
  constexpr double kOutside = 28;
  FreeSpace room(QRectF(area.left() - kOutside, area.top() + 1, area.width() + 2 * kOutside,
                        area.height() - 2));
  for (double y : yTicks.values) {
    const double py = frame.ToPixel(0, y).y();
    room.Take(QRectF(0, py - metrics.height(), area.left() - 1, 2 * metrics.height()));
  }
  for (const QPointF& p : points) {
    room.Take(QRectF(p.x() - kPointerRadius, p.y() - kPointerRadius, 2 * kPointerRadius,
                     2 * kPointerRadius));
  }
  std::vector<int> order{0};
  if (count > 1) order.push_back(count - 1);
  for (int j = 1; j + 1 < count; ++j) order.push_back(j);
  for (int j : order) {
    const QString text = QString::fromStdString(FormatMark(engine::Trajectory[j][2]));
    const QSizeF box(metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
    std::optional<QRectF> place;
    for (int lift = 0; lift < 3 && !place; ++lift) {
      const double bottom = points[j].y() - kArrowLength - lift * (box.height() + 3);
      const QRectF rect(points[j].x() - box.width() / 2, bottom - box.height(), box.width(),
                        box.height());
      if (room.Fits(rect)) place = rect;
    }
    if (!place) continue;
    room.Take(*place);
    room.Take(QRectF(points[j].x() - 1, place->bottom(), 2, points[j].y() - place->bottom()));
    QPainterPath arrow;
    arrow.moveTo(points[j].x(), points[j].y() - kPointerRadius);
    arrow.lineTo(points[j].x(), place->bottom());
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arrow);
    painter.setBrush(kMark);
    painter.drawRect(*place);
    painter.setPen(Qt::black);
    painter.drawText(*place, Qt::AlignCenter, text);
  }
}

}  // namespace cli::pictures
