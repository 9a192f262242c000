// SPDX-License-Identifier: MIT
#include "plot/values.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "plot/axes.h"
#include "plot/style.h"
#include "plot/title.h"
#include "plot/valueaxis.h"
#include "plot/valuemarks.h"
#include "runtime/markformat.h"

namespace plot {

namespace {

const QColor kSeries{0x00, 0x00, 0xff};     // blue: the line and its points
const QColor kGrid{0xc0, 0xc0, 0xc0};       // silver: the dotted minor grid
const QColor kMajorGrid{0xdd, 0xdd, 0xdd};  // light grey: the major grid
constexpr double kPointerRadius = 3;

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
  frame.data.yMin = Drawable((high == low ? mid - span / 2 : low) - kBelow * perPixel);
  frame.data.yMax = Drawable((high == low ? mid + span / 2 : high) + kAbove * perPixel);
  return frame;
}

void PaintValueChart(QPainter& painter, const Run& run, const Frame& frame, double top,
                     const QLocale& locale) {
  const int count = run.last();
  const QRectF& area = frame.area;
  // An empty chart has no scale to show.
  AxisTicks xTicks, yTicks;
  if (count > 0) {
    xTicks = ValueAxisTicks(frame.data.xMin, frame.data.xMax, kNumberTicks, 1);
    yTicks = ValueAxisTicks(frame.data.yMin, frame.data.yMax, kValueTicks);
  }

  // Grid: the major lines of both axes and the value axis' dotted minor lines between them.
  QPainterPath major, minor;
  for (double y : yTicks.ticks.values) {
    const double py = frame.ToPixel(0, y).y();
    major.moveTo(area.left(), py);
    major.lineTo(area.right(), py);
  }
  if (!yTicks.ticks.values.empty()) {
    // Minor lines k / (kMinorTicks + 1) of a step away from the first tick, over the whole
    // range: at most one step's worth before the first tick and after the last one.
    using L = long double;
    const L first = yTicks.ticks.values.front();
    const L minorStep = L(yTicks.ticks.step) / (kMinorTicks + 1);
    const int most = static_cast<int>(yTicks.ticks.values.size() + 1) * (kMinorTicks + 1);
    for (int k = -(kMinorTicks + 1); k <= most; ++k) {
      if (k % (kMinorTicks + 1) == 0) continue;
      const double y = static_cast<double>(first + k * minorStep);
      if (!(frame.data.yMin < y && y < frame.data.yMax)) continue;
      const double py = frame.ToPixel(0, y).y();
      minor.moveTo(area.left(), py);
      minor.lineTo(area.right(), py);
    }
  }
  for (double x : xTicks.ticks.values) {
    const double px = frame.ToPixel(x, 0).x();
    major.moveTo(px, area.top());
    major.lineTo(px, area.bottom());
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kGrid, 1, Qt::DotLine));
  painter.drawPath(minor);
  painter.setPen(QPen(kMajorGrid, 1));
  painter.drawPath(major);
  auto texts = [&](const AxisTicks& axis) {
    QStringList list;
    for (double v : axis.ticks.values) list << TickLabel(v, axis.format, locale);
    return list;
  };
  PaintAxes(painter, frame, xTicks.ticks, texts(xTicks), yTicks.ticks, texts(yTicks),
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

  QStringList marks;
  std::vector<MarkAt> places;
  for (int j = 0; j < count; ++j) {
    marks << MarkText(run.points[j].value, locale);
    places.push_back({.point = points[j], .box = MarkBoxSize(marks.back())});
  }
  const std::vector<QRectF> boxes = PlaceMarks(places, top);
  painter.setFont(MarkFont());
  for (int j = 0; j < count; ++j) {
    const QRectF& box = boxes[j];
    QPainterPath leader;
    leader.moveTo(points[j].x(), points[j].y() - kLeaderGap);
    leader.lineTo(points[j].x(), box.bottom());
    painter.setPen(QPen(kMarkFrame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(leader);
    painter.setBrush(kMarkFill);
    painter.drawRect(box);
    painter.setPen(kMarkInk);
    painter.drawText(box.adjusted(kMarkPadX, kMarkPadY, -kMarkPadX, -kMarkPadY),
                     Qt::AlignLeft | Qt::AlignTop, marks[j]);
  }
}

void PaintValues(QPainter& painter, const Run& run, QSize size, const QLocale& locale) {
  const int count = run.last();
  const QString caption =
      count == 0
          ? QStringLiteral("значения U: в прогоне только начальная точка 0, на графике нет точек")
      : count == 1
          ? QStringLiteral("значение U в точке 0 (последняя точка 1 на график не наносится)")
          : QStringLiteral("значения U в точках 0 … %1 (последняя точка %2 на график не наносится)")
                .arg(count - 1)
                .arg(count);
  const double titleBottom =
      PaintTitle(painter, run, size, caption,
                 runtime::DecimalSeparatorFor(locale.decimalPoint().toStdString()));
  PaintValueChart(painter, run, ValuesFrame(run, size), titleBottom, locale);
}

}  // namespace plot
