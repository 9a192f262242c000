// SPDX-License-Identifier: MIT
#include "plot/axes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "plot/style.h"

namespace plot {

void PaintAxes(QPainter& painter, const Frame& frame, const Ticks& xTicks, const Ticks& yTicks,
               TickStyle xStyle, TickStyle yStyle, const QString& xTitle, const QString& yTitle,
               char decimal) {
  auto texts = [decimal](const Ticks& ticks, TickStyle style) {
    QStringList list;
    for (double v : ticks.values)
      list << QString::fromStdString(WithDecimal(TickText(v, ticks.step, style), decimal));
    return list;
  };
  PaintAxes(painter, frame, xTicks, texts(xTicks, xStyle), yTicks, texts(yTicks, yStyle), xTitle,
            yTitle);
}

void PaintAxes(QPainter& painter, const Frame& frame, const Ticks& xTicks,
               const QStringList& xTexts, const Ticks& yTicks, const QStringList& yTexts,
               const QString& xTitle, const QString& yTitle) {
  constexpr double kTick = 5, kGap = 3;
  const QRectF& area = frame.area;
  QPainterPath lines;
  lines.addRect(area);
  for (double x : xTicks.values) {
    const double px = frame.ToPixel(x, frame.data.yMin).x();
    lines.moveTo(px, area.bottom());
    lines.lineTo(px, area.bottom() + kTick);
  }
  for (double y : yTicks.values) {
    const double py = frame.ToPixel(frame.data.xMin, y).y();
    lines.moveTo(area.left(), py);
    lines.lineTo(area.left() - kTick, py);
  }
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(lines);

  const QFont font = PictureFont(13);
  const QFontMetricsF metrics(font);
  painter.setFont(font);
  for (size_t i = 0; i < xTicks.values.size() && i < size_t(xTexts.size()); ++i) {
    const double px = frame.ToPixel(xTicks.values[i], frame.data.yMin).x();
    painter.drawText(QRectF(px - 50, area.bottom() + kTick + kGap, 100, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, xTexts[qsizetype(i)]);
  }
  for (size_t i = 0; i < yTicks.values.size() && i < size_t(yTexts.size()); ++i) {
    const double py = frame.ToPixel(frame.data.xMin, yTicks.values[i]).y();
    painter.drawText(
        QRectF(0, py - metrics.height() / 2, area.left() - kTick - kGap, metrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, yTexts[qsizetype(i)]);
  }

  const QFont titleFont = PictureFont(16, true);
  painter.setFont(titleFont);
  painter.drawText(
      QRectF(area.left(), area.bottom() + kTick + kGap + metrics.height() + 2, area.width(), 22),
      Qt::AlignHCenter | Qt::AlignTop, xTitle);
  painter.drawText(QRectF(8, area.center().y() - 11, 40, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   yTitle);
}

void PaintMapAxes(QPainter& painter, const Frame& frame, char decimal) {
  const Ticks x = NiceTicks(frame.data.xMin, frame.data.xMax, 8);
  const Ticks y = NiceTicks(frame.data.yMin, frame.data.yMax, 8);
  const TickStyle style = ChooseTickStyle({&x, &y});
  PaintAxes(painter, frame, x, y, style, style, QStringLiteral("x1"), QStringLiteral("x2"),
            decimal);
}

}  // namespace plot
