// SPDX-License-Identifier: MIT
#include "cli/picture_draw.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "engine/descent.h"
#include "runtime/conversions.h"

namespace cli::pictures {

namespace {

// Lays out and paints what the map and the values picture have in common. The area functions fix
// the plot's rectangle from the picture's size, and PaintTitle and PaintAxes draw round it with
// the caller's painter, whose pen and font they leave changed. The title and the coordinates come
// from the engine's global run data, so painting has to happen before another run replaces it. For
// labels, Fits only asks; the caller must Take each rectangle it uses.
constexpr double kTitleBottom = 80;

QString Number(double value) { return QString::fromStdString(runtime::FloatToStr(value, '.')); }

// A number without a note gives an empty string, on which PaintTitle leaves out the brackets as
// well.
QString FunctionNote(int function) {
  switch (function) {
    case 0:
      return QStringLiteral("A = 1, B = 2, C = 3, D = 4");
    case 2:
      return QStringLiteral("вычисляется X1^2+X2^2+1");
    default:
      return {};
  }
}

}  // namespace

// The fixed margins hold the title above, the axis texts at the left and below, and a 300 pixel
// strip at the right: a picture of 1000 by 700 gets a plot of 616 by 538. The floor of 60 keeps
// the sides positive for a very small picture, though the plot may then reach past its edge.
QRectF MapArea(QSize size) {
  constexpr double kLeft = 84, kTop = 100, kRight = 300, kBottom = 62;
  return QRectF(kLeft, kTop, std::max(60.0, size.width() - kLeft - kRight),
                std::max(60.0, size.height() - kTop - kBottom));
}

QRectF ValuesArea(QSize size) {
  constexpr double kLeft = 96, kTop = 100, kRight = 30, kBottom = 62;
  return QRectF(kLeft, kTop, std::max(60.0, size.width() - kLeft - kRight),
                std::max(60.0, size.height() - kTop - kBottom));
}

QFont PictureFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  // The size is in pixels, not points, so that the text matches the fixed pixel offsets of the
  // layout whatever the resolution of the paint device.
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// VarCount is compared before the array is read, so an unused k never reaches Trajectory; j is not
// checked and must be a stored point.
double Coordinate(int j, int k) { return k < engine::VarCount ? engine::Trajectory[j][k] : 0.0; }

double Coordinate(const engine::Vector& v, int k) { return k < engine::VarCount ? v[k] : 0.0; }

double PaintTitle(QPainter& painter, const Options& options, QSize size, const QString& caption) {
  const double left = 16, width = size.width() - 32;
  double y = 12;

  const QFont heading = PictureFont(20, true);
  // The number indexes FuncText directly, so the caller must pass that of an existing function.
  const QString text = QString::fromUtf8(engine::FuncText[options.function]);
  painter.setFont(heading);
  painter.setPen(kInk);
  // Measured in the bold heading font, because the note starts 14 pixels after the heading's end
  // but is drawn in a smaller font.
  const double headingWidth = QFontMetricsF(heading).horizontalAdvance(text);
  painter.drawText(QRectF(left, y, width, 26), Qt::AlignLeft | Qt::AlignVCenter, text);
  const QString note = FunctionNote(options.function);
  if (!note.isEmpty()) {
    painter.setFont(PictureFont(14));
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawText(QRectF(left + headingWidth + 14, y, width, 26),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("(") + note + ")");
  }
  y += 28;

  QStringList settings{QStringLiteral("h = ") + Number(engine::StepFactor),
                       QStringLiteral("g = ") + Number(engine::TrialStep),
                       QStringLiteral("p = ") + Number(engine::Tolerance)};
  if (engine::PointLimit != -1.0) settings << QStringLiteral("NT = ") + Number(engine::PointLimit);
  if (engine::VarCount >= 2) {
    settings << QStringLiteral("начальная точка (%1; %2)")
                    .arg(Number(engine::StartPoint[0]), Number(engine::StartPoint[1]));
  } else if (engine::VarCount == 1) {
    settings
        << QStringLiteral("одна переменная, x1 от %1, x2 = 0").arg(Number(engine::StartPoint[0]));
  } else {
    settings << QStringLiteral("переменные не заданы: все точки в (0; 0)");
  }
  if (!engine::CheckRange) settings << QStringLiteral("без проверки диапазона");
  painter.setFont(PictureFont(15));
  painter.setPen(kInk);
  painter.drawText(QRectF(left, y, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   settings.join(QStringLiteral("     ")));
  y += 22;

  if (!caption.isEmpty()) {
    painter.setFont(PictureFont(13));
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawText(QRectF(left, y, width, 18), Qt::AlignLeft | Qt::AlignVCenter, caption);
    y += 18;
  }
  // The lines add up to 12 + 28 + 22 = 62 without a caption and 80 with one; the maximum makes it
  // 80 either way, clear of the plots' top at 100.
  return std::max(y, kTitleBottom);
}

void PaintAxes(QPainter& painter, const PlotFrame& frame, const Ticks& xTicks, const Ticks& yTicks,
               const QString& xTitle, const QString& yTitle) {
  constexpr double kTick = 5, kGap = 3;
  const QRectF& area = frame.area;
  QPainterPath lines;
  lines.addRect(area);
  for (double x : xTicks.values) {
    // Only the x of the pixel is used; yMin just completes the point to convert.
    const double px = frame.ToPixel(x, frame.yMin).x();
    lines.moveTo(px, area.bottom());
    lines.lineTo(px, area.bottom() + kTick);
  }
  for (double y : yTicks.values) {
    const double py = frame.ToPixel(frame.xMin, y).y();
    lines.moveTo(area.left(), py);
    lines.lineTo(area.left() - kTick, py);
  }
  painter.setPen(QPen(kInk, 1));
  // A brush left over from earlier painting would fill the frame's rectangle and hide what is
  // already drawn inside it.
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(lines);

  const QFont font = PictureFont(13);
  const QFontMetricsF metrics(font);
  painter.setFont(font);
  for (double x : xTicks.values) {
    const double px = frame.ToPixel(x, frame.yMin).x();
    painter.drawText(QRectF(px - 50, area.bottom() + kTick + kGap, 100, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromStdString(TickText(x, xTicks.step)));
  }
  for (double y : yTicks.values) {
    const double py = frame.ToPixel(frame.xMin, y).y();
    // The box ends 8 pixels left of the plot, 5 for the tick and 3 for the gap, so the map's left
    // margin of 84 leaves 76 for the text.
    painter.drawText(
        QRectF(0, py - metrics.height() / 2, area.left() - kTick - kGap, metrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(TickText(y, yTicks.step)));
  }

  const QFont titleFont = PictureFont(16, true);
  painter.setFont(titleFont);
  painter.drawText(
      QRectF(area.left(), area.bottom() + kTick + kGap + metrics.height() + 2, area.width(), 22),
      Qt::AlignHCenter | Qt::AlignTop, xTitle);
  painter.drawText(QRectF(8, area.center().y() - 11, 40, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   yTitle);
}

// The rectangle must lie wholly within the bounds. Rectangles that merely share an edge do not
// intersect in Qt, so labels may touch.
bool FreeSpace::Fits(const QRectF& rect) const {
  if (!bounds_.contains(rect)) return false;
  return std::none_of(taken_.begin(), taken_.end(),
                      [&](const QRectF& other) { return other.intersects(rect); });
}

}  // namespace cli::pictures
