// SPDX-License-Identifier: MIT
#include "plot/axes.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "plot/mapticks.h"
#include "plot/style.h"

namespace plot {

namespace {

// Draws what surrounds a plot: its outline, outward ticks, tick labels and titles, all placed by
// offsets from frame.area. PaintAxes takes ticks and texts from its caller, while PaintFittedAxes
// gets them from FitAxisLabels and adds notes for an offset or a power of ten; PaintMapAxes builds
// on the latter and adds the scale ratio. Both painters call PaintFrameAndTicks first, and the
// tick labels rely on the pen it sets. The painter's pen, brush and font stay changed afterwards,
// so a caller that needs its own must save them.
constexpr double kTick = 5;  // the length of a tick mark outside the plot
constexpr double kGap = 3;   // between a tick mark and its label

// The plot's frame with the tick marks of both axes outside it.
void PaintFrameAndTicks(QPainter& painter, const Frame& frame, const Ticks& x, const Ticks& y) {
  const QRectF& area = frame.area;
  QPainterPath lines;
  lines.addRect(area);
  for (double v : x.values) {
    // Only the x of the result is used; the second argument just has to be some value of the
    // frame. The y ticks below do the reverse.
    const double px = frame.ToPixel(v, frame.data.yMin).x();
    lines.moveTo(px, area.bottom());
    lines.lineTo(px, area.bottom() + kTick);
  }
  for (double v : y.values) {
    const double py = frame.ToPixel(frame.data.xMin, v).y();
    lines.moveTo(area.left(), py);
    lines.lineTo(area.left() - kTick, py);
  }
  painter.setPen(QPen(kInk, 1));
  // The path holds the whole rectangle of the area, so a brush left in the painter would fill it
  // and cover the plot already drawn.
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(lines);
}

}  // namespace

void PaintAxes(QPainter& painter, const Frame& frame, const Ticks& xTicks,
               const QStringList& xTexts, const Ticks& yTicks, const QStringList& yTexts,
               const QString& xTitle, const QString& yTitle) {
  const QRectF& area = frame.area;
  PaintFrameAndTicks(painter, frame, xTicks, yTicks);

  const QFont font = PictureFont(13);
  const QFontMetricsF metrics(font);
  painter.setFont(font);
  // Stops at the shorter of the two lists, so a tick without a text stays unlabelled instead of
  // reading past the end.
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
  // The title starts below the tick labels: with labels 16 high that is 5 + 3 + 16 + 2 = 26 under
  // the area.
  painter.drawText(
      QRectF(area.left(), area.bottom() + kTick + kGap + metrics.height() + 2, area.width(), 22),
      Qt::AlignHCenter | Qt::AlignTop, xTitle);
  painter.drawText(QRectF(8, area.center().y() - 11, 40, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   yTitle);
}

namespace {

// The note of an axis written with an offset or a power of ten: "1 + …", "×10" with the
// exponent raised, or both; drawn in `box` with `alignment` (left or right).
void PaintAxisNote(QPainter& painter, const QRectF& box, Qt::Alignment alignment,
                   const AxisLabels& labels) {
  if (labels.offset.empty() && labels.exponent == 0) return;
  QString main;
  if (!labels.offset.empty()) {
    main = QString::fromStdString(labels.offset) + QStringLiteral(" + …");
  }
  QString raised;
  // An offset "1" with the exponent -3 gives the main text "1 + …×10" and a raised "-3".
  if (labels.exponent != 0) {
    main += QStringLiteral("×10");
    raised = QString::number(labels.exponent);
  }
  const QFont font = PictureFont(13), small = PictureFont(10);
  const QFontMetricsF metrics(font), smallMetrics(small);
  const double width = metrics.horizontalAdvance(main) + smallMetrics.horizontalAdvance(raised);
  // The note is drawn in two fonts by separate calls, so Qt cannot align it as a whole: the total
  // width is measured and the left end worked out here. Without AlignRight the note starts at the
  // left of the box.
  const double left = alignment & Qt::AlignRight ? box.right() - width : box.left();
  const double baseline = box.top() + metrics.ascent() + 3;
  painter.setPen(kInk);
  painter.setFont(font);
  painter.drawText(QPointF(left, baseline), main);
  if (!raised.isEmpty()) {
    painter.setFont(small);
    painter.drawText(QPointF(left + metrics.horizontalAdvance(main), baseline - 6), raised);
  }
}

QRectF DeviceBounds(const QPainter& painter, const QRectF& area) {
  const QPaintDevice* device = painter.device();
  // With no usable device size, the bounds run from the origin to 40 beyond the right and bottom
  // edges: an area from (90, 40) to (500, 400) gives (0, 0) to (540, 440).
  if (!device || device->width() <= 0) return area.adjusted(-area.left(), -area.top(), 40, 40);
  // Painter coordinates are logical, so an image 1440 pixels wide with a ratio of 2 counts as 720
  // wide.
  const double ratio = device->devicePixelRatioF();
  return QRectF(0, 0, device->width() / ratio, device->height() / ratio);
}

}  // namespace

void PaintFittedAxes(QPainter& painter, const Frame& frame, const QString& xTitle,
                     const QString& yTitle, char decimal, QRectF bounds) {
  const QRectF& area = frame.area;
  if (bounds.isEmpty()) bounds = DeviceBounds(painter, area);
  const QFont font = PictureFont(13);
  const QFontMetricsF metrics(font);

  const AxisLabels x = FitAxisLabels({.low = frame.data.xMin,
                                      .high = frame.data.xMax,
                                      .from = area.left(),
                                      .to = area.right(),
                                      .least = bounds.left() + 1,
                                      .most = bounds.right() - 1},
                                     metrics, 8, decimal);
  // The y axis runs from the bottom edge to the top one, as pixel y grows downwards while values
  // grow upwards; least and most stay in pixel order. The room is the width left for labels beside
  // the ticks: with the area starting at 90 and the bounds at 0 it is 90 - 5 - 3 - 0 - 2 = 80.
  const AxisLabels y = FitAxisLabels({.low = frame.data.yMin,
                                      .high = frame.data.yMax,
                                      .from = area.bottom(),
                                      .to = area.top(),
                                      .least = bounds.top() + 1,
                                      .most = bounds.bottom() - 1,
                                      .horizontal = false,
                                      .room = area.left() - kTick - kGap - bounds.left() - 2},
                                     metrics, 8, decimal);

  PaintFrameAndTicks(painter, frame, x.ticks, y.ticks);

  painter.setFont(font);
  // Each text is placed by the tick value of the same index, so FitAxisLabels must return at least
  // as many values as texts.
  for (size_t k = 0; k < x.texts.size(); ++k) {
    const double px = frame.ToPixel(x.ticks.values[k], frame.data.yMin).x();
    painter.drawText(QRectF(px - 100, area.bottom() + kTick + kGap, 200, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(x.texts[k]));
  }
  for (size_t k = 0; k < y.texts.size(); ++k) {
    const double py = frame.ToPixel(frame.data.xMin, y.ticks.values[k]).y();
    const double right = area.left() - kTick - kGap;
    painter.drawText(QRectF(right - 200, py - metrics.height() / 2, 200, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(y.texts[k]));
  }

  const double titleTop = area.bottom() + kTick + kGap + metrics.height() + 2;
  PaintAxisNote(painter, QRectF(area.left(), titleTop, area.width(), 20), Qt::AlignRight, x);
  // The y note goes above the area at the left, but not above the top of the bounds; the x note
  // shares the title's line, at its right end.
  PaintAxisNote(painter,
                QRectF(bounds.left() + 4, std::max(bounds.top(), area.top() - 19), area.left(), 18),
                Qt::AlignLeft, y);
  painter.setPen(kInk);
  painter.setFont(PictureFont(16, true));
  painter.drawText(QRectF(area.left(), titleTop, area.width(), 22), Qt::AlignHCenter | Qt::AlignTop,
                   xTitle);
  painter.drawText(QRectF(bounds.left() + 8, area.center().y() - 11, 40, 22),
                   Qt::AlignLeft | Qt::AlignVCenter, yTitle);
}

QString ScaleText(const Frame& frame, char decimal) {
  using L = long double;
  // Pixels per unit on each axis. Subtracting in long double keeps a range such as -1e308 ...
  // 1e308 from overflowing where that type is wider than double.
  const L x = frame.area.width() / (L(frame.data.xMax) - frame.data.xMin);
  const L y = frame.area.height() / (L(frame.data.yMax) - frame.data.yMin);
  // Written as !(x > 0) so that a NaN is refused too; an empty range gives an infinite scale and a
  // reversed one a negative scale, and both end here without a text.
  if (!(x > 0) || !(y > 0) || !std::isfinite(x) || !std::isfinite(y)) return {};
  const double ratio = static_cast<double>(x / y);
  if (std::fabs(ratio - 1) <= 0.01) return {};
  // The larger scale is put over the smaller, so the number shown is not below 1. For 500 pixels
  // over 2 units against 400 over 16, 250 / 25 gives 10 to 1; a ratio of 0.25 becomes 1 to 4.
  const QString r =
      QString::fromStdString(SignificantText(ratio >= 1 ? ratio : 1 / ratio, 3, decimal));
  return ratio >= 1 ? QStringLiteral("масштаб x1 : x2 = %1 : 1").arg(r)
                    : QStringLiteral("масштаб x1 : x2 = 1 : %1").arg(r);
}

void PaintMapAxes(QPainter& painter, const Frame& frame, char decimal, QRectF bounds) {
  PaintFittedAxes(painter, frame, QStringLiteral("x1"), QStringLiteral("x2"), decimal, bounds);
  const QString scale = ScaleText(frame, decimal);
  if (scale.isEmpty()) return;
  const QRectF& area = frame.area;
  painter.setFont(PictureFont(13));
  painter.setPen(kSecondary);
  // Right-aligned in the strip above the plot, because the note of the y axis takes the left end
  // of that strip.
  painter.drawText(QRectF(area.left(), std::max(0.0, area.top() - 19), area.width(), 17),
                   Qt::AlignRight | Qt::AlignBottom, scale);
}

}  // namespace plot
