// SPDX-License-Identifier: MIT
#include "plot/legend.h"

#include <QPainter>
#include <QPainterPath>

#include "plot/markers.h"
#include "plot/style.h"
#include "plot/ticks.h"

namespace plot {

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

QString PointText(const XY& p, char decimal) {
  return QStringLiteral("(%1; %2)")
      .arg(QString::fromStdString(WithDecimal(FormatShort(p.x1), decimal)),
           QString::fromStdString(WithDecimal(FormatShort(p.x2), decimal)));
}

QString ValueText(double value, char decimal) {
  return QStringLiteral("U = ") + QString::fromStdString(WithDecimal(FormatShort(value), decimal));
}

double PaintMapLegend(QPainter& painter, const Run& run, double left, double top, double width,
                      const std::vector<double>& levels, const std::vector<QColor>& colors,
                      char decimal) {
  const int last = run.last();
  if (last < 0) return top;
  double y = top;
  y = LegendEntry(
      painter, left, y, width,
      [&](QPointF c) {
        painter.setPen(QPen(kPath, 2));
        painter.setBrush(Qt::NoBrush);
        QPainterPath line;
        line.moveTo(c + QPointF(-12, 4));
        line.lineTo(c + QPointF(12, -4));
        painter.drawPath(line);
        PaintDot(painter, c + QPointF(-12, 4));
        PaintDot(painter, c + QPointF(12, -4));
      },
      last == 0 ? QStringLiteral("путь спуска: только точка 0")
                : QStringLiteral("путь спуска: точки 0 … %1").arg(last),
      QStringLiteral("у точек их номера, где есть место"));
  y = LegendEntry(
      painter, left, y, width, [&](QPointF c) { PaintStart(painter, c); },
      QStringLiteral("0 — начальная точка"),
      PointText(run.points[0].at, decimal) + "\n" + ValueText(run.points[0].value, decimal));
  y = LegendEntry(
      painter, left, y, width, [&](QPointF c) { PaintStar(painter, c); },
      run.inRange ? QStringLiteral("%1 — минимум").arg(last)
                  : QStringLiteral("%1 — последняя точка: следующая точка вне диапазона").arg(last),
      PointText(run.points[last].at, decimal) + "\n" + ValueText(run.points[last].value, decimal));
  if (run.outside) {
    y = LegendEntry(
        painter, left, y, width, [&](QPointF c) { PaintCross(painter, c); },
        QStringLiteral("%1 — следующая точка, не сохранена").arg(last + 1),
        PointText(*run.outside, decimal));
  }
  if (const auto rejected = run.FirstRejected()) {
    y = LegendEntry(
        painter, left, y, width, [&](QPointF c) { PaintRejected(painter, c); },
        QStringLiteral("первая отвергнутая проба из точки %1: шаг уменьшен вдвое")
            .arg(run.RejectedFrom()),
        PointText(*rejected, decimal));
  }
  if (run.varCount > 0) {
    QString text =
        run.varCount >= 2 ? QStringLiteral("область поиска") : QStringLiteral("концы интервала x1");
    if (!run.checkRange) text += QStringLiteral(" (не проверяется)");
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

  if (levels.empty() || colors.size() < levels.size()) return y;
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
    painter.setPen(QPen(colors[k], 2));
    painter.drawPath(swatch);
    painter.setPen(kInk);
    painter.drawText(QRectF(left + 34, y, width - 34, 15), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(WithDecimal(FormatShort(levels[k]), decimal)));
    y += 15;
  }
  return y;
}

}  // namespace plot
