// SPDX-License-Identifier: MIT
#include "plot/values.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "plot/axes.h"
#include "plot/labels.h"
#include "plot/style.h"
#include "plot/title.h"
#include "runtime/markformat.h"

namespace plot {

namespace {

const QColor kSeries{0x00, 0x00, 0xff};  // clBlue
const QColor kMark{0xff, 0xff, 0xe1};
const QColor kGrid{0xc0, 0xc0, 0xc0};  // clSilver
constexpr double kPointerRadius = 3;
constexpr double kArrowLength = 22;
constexpr int kMinorTicks = 2;

}  // namespace

QRectF ValuesArea(QSize size) { return PlotArea(size, 96, 100, 30, 62); }

Frame ValuesFrame(const Run& run, QSize size) {
  Frame frame;
  frame.area = ValuesArea(size);
  const int count = run.last();  // the chart leaves the last point out
  if (count <= 0) return frame;

  // Half a point's room beside the first and the last one.
  frame.data.xMin = -0.6;
  frame.data.xMax = count - 1 + 0.6;
  double low = run.points[0].value, high = low;
  for (int j = 1; j < count; ++j) {
    low = std::min(low, run.points[j].value);
    high = std::max(high, run.points[j].value);
  }
  // In extended precision: values near both ends of the double range have a span beyond it.
  using L = long double;
  L span = L(high) - low;
  if (span == 0) span = std::max(1.0L, std::fabs(L(low)) * 0.1L);
  // Pixels kept free below the lowest point and above the highest one (for its mark).
  constexpr L kBelow = 14, kAbove = 48;
  const L perPixel = span / (frame.area.height() - kBelow - kAbove);
  const L mid = (L(low) + high) / 2;
  auto fit = [](L v) {
    constexpr L kMost = 1.7976931348623157e308L;
    return static_cast<double>(std::clamp(v, -kMost, kMost));
  };
  frame.data.yMin = fit((high == low ? mid - span / 2 : low) - kBelow * perPixel);
  frame.data.yMax = fit((high == low ? mid + span / 2 : high) + kAbove * perPixel);
  return frame;
}

void PaintValues(QPainter& painter, const Run& run, QSize size) {
  const int count = run.last();
  const QString caption =
      count == 0
          ? QStringLiteral("значения U: в прогоне только начальная точка 0, на графике нет точек")
      : count == 1
          ? QStringLiteral("значение U в точке 0 (последняя точка 1 на график не наносится)")
          : QStringLiteral("значения U в точках 0 … %1 (последняя точка %2 на график не наносится)")
                .arg(count - 1)
                .arg(count);
  PaintTitle(painter, run, size, caption);
  const Frame frame = ValuesFrame(run, size);
  const QRectF& area = frame.area;

  Ticks xTicks = NiceTicks(0, std::max(count - 1, 1), 12);
  if (xTicks.step < 1) {
    xTicks.step = 1;
    xTicks.values.clear();
    for (int j = 0; j < count; ++j) xTicks.values.push_back(j);
  }
  // An empty chart has no scale to show.
  const Ticks yTicks = count == 0 ? Ticks{} : NiceTicks(frame.data.yMin, frame.data.yMax, 7);

  // Grid: the value axis's major lines and dotted minor lines between them.
  QPainterPath major, minor;
  for (double y : yTicks.values) {
    const double py = frame.ToPixel(0, y).y();
    major.moveTo(area.left(), py);
    major.lineTo(area.right(), py);
  }
  const double minorStep = yTicks.step / (kMinorTicks + 1);
  if (minorStep > 0) {
    const double from = std::ceil(frame.data.yMin / minorStep);
    for (int k = 0; k < (4 * 7 + 4) * (kMinorTicks + 1); ++k) {
      const double y = (from + k) * minorStep;
      if (!(y < frame.data.yMax)) break;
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
  // Point numbers are counts, written as integers; the values take the picture's style.
  PaintAxes(painter, frame, xTicks, yTicks, TickStyle::Fixed, ChooseTickStyle({&yTicks}),
            QStringLiteral("номер точки"), QStringLiteral("U"));

  if (count == 0) {
    painter.setFont(PictureFont(15));
    painter.setPen(kSecondary);
    painter.drawText(area, Qt::AlignCenter, QStringLiteral("нет точек для графика"));
    return;
  }

  std::vector<QPointF> points;
  for (int j = 0; j < count; ++j) points.push_back(frame.ToPixel(j, run.points[j].value));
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
    const QString text = QString::fromStdString(runtime::FormatMark(run.points[j].value, '.', ","));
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

}  // namespace plot
