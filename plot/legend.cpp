// SPDX-License-Identifier: MIT
#include "plot/legend.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/maplevels.h"
#include "plot/mapticks.h"
#include "plot/markers.h"
#include "plot/style.h"
#include "plot/ticks.h"

namespace plot {

namespace {

constexpr int kLegendDigits = 6;  // significant digits of a point and a value

}  // namespace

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
    painter.setFont(PictureFont(13));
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
      .arg(QString::fromStdString(SignificantText(p.x1, kLegendDigits, decimal)),
           QString::fromStdString(SignificantText(p.x2, kLegendDigits, decimal)));
}

QString MapDescription(const Run& run, char decimal) {
  if (run.points.empty()) return {};
  QString text =
      QStringLiteral("Карта функции %1.").arg(QString::fromStdString(run.FunctionText()));
  const LevelScale scale = run.varCount >= 2 ? RunLevelScale(run) : LevelScale{};
  if (!scale.levels.empty()) {
    const std::vector<std::string> texts = scale.Texts(decimal);
    text += QStringLiteral(" Линии уровня: %1, от %2 до %3")
                .arg(scale.levels.size())
                .arg(QString::fromStdString(texts.front()), QString::fromStdString(texts.back()));
    const std::string heading = scale.Heading(decimal);
    if (!heading.empty()) {
      text += QStringLiteral(" (%1)").arg(QString::fromStdString(heading).replace(u'\n', u' '));
    }
    text += u'.';
  }
  const int last = run.last();
  const auto value = [&](int k) {
    return QString::fromStdString(SignificantText(run.points[k].value, kLegendDigits, decimal));
  };
  text += QStringLiteral(" Путь спуска от точки 0 %1, U = %2, до точки %3 %4, U = %5. %6.")
              .arg(PointText(run.points[0].at, decimal), value(0))
              .arg(last)
              .arg(PointText(run.points[last].at, decimal), value(last), LastPointText(run));
  return text;
}

QString StopText(const Run& run) {
  if (!run.inRange) return QStringLiteral("следующая точка вне диапазона");
  switch (run.stop) {
    case engine::StopReason::Tolerance:
      return QStringLiteral("минимум");
    case engine::StopReason::Range:
      return QStringLiteral("следующая точка вне диапазона");
    case engine::StopReason::Limit:
      return QStringLiteral("предел числа точек");
    case engine::StopReason::StoreFull:
      return QStringLiteral("хранилище заполнено");
    case engine::StopReason::Stalled:
      return QStringLiteral("шаг больше не уменьшает U");
    case engine::StopReason::Hessian:
      return QStringLiteral("гессиан не положительно определён");
    case engine::StopReason::InvalidOp:
    case engine::StopReason::ZeroDivide:
    case engine::StopReason::Overflow:
      return QString::fromStdString(run.faultMessage);
  }
  return {};
}

QString LastPointText(const Run& run) {
  const int last = run.last();
  if (run.inRange && run.stop == engine::StopReason::Tolerance) {
    return QStringLiteral("%1 — минимум").arg(last);
  }
  return QStringLiteral("%1 — последняя точка: %2").arg(last).arg(StopText(run));
}

double PaintMapLegend(QPainter& painter, const Run& run, double left, double top, double width,
                      const std::vector<double>& levels, const std::vector<QColor>& colors,
                      char decimal, double bottom) {
  const int last = run.last();
  if (last < 0) return top;
  if (!(bottom > top)) {
    const QPaintDevice* device = painter.device();
    bottom = device && device->height() > 0 ? device->height() / device->devicePixelRatioF() - 6
                                            : std::numeric_limits<double>::max();
  }
  // The start's and the last point's values with the digits that tell them apart.
  const std::vector<std::string> ends =
      DistinctTexts({run.points[last].value, run.points[0].value}, kLegendDigits, decimal);
  auto valueText = [&](int j) {
    return QStringLiteral("U = ") + QString::fromStdString(ends[j == 0 ? 1 : 0]);
  };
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
      PointText(run.points[0].at, decimal) + "\n" + valueText(0));
  y = LegendEntry(
      painter, left, y, width, [&](QPointF c) { PaintStar(painter, c); }, LastPointText(run),
      PointText(run.points[last].at, decimal) + "\n" + valueText(last));
  if (run.outside) {
    y = LegendEntry(
        painter, left, y, width, [&](QPointF c) { PaintCross(painter, c); },
        QStringLiteral("%1 — точка, вышедшая из диапазона (не сохранена)").arg(last + 1),
        PointText(*run.outside, decimal));
  }
  if (const auto rejected = run.FirstRejected()) {
    y = LegendEntry(
        painter, left, y, width, [&](QPointF c) { PaintRejected(painter, c); },
        QStringLiteral("первая отвергнутая проба из точки %1: шаг уменьшен вдвое")
            .arg(run.RejectedFrom()),
        PointText(*rejected, decimal));
  }
  if (run.varCount == 1) {
    y = LegendEntry(painter, left, y, width,
                    [&](QPointF c) {
                      painter.setPen(QPen(kCurve, 1.5));
                      painter.setBrush(Qt::NoBrush);
                      QPainterPath line;
                      line.moveTo(c + QPointF(-12, -5));
                      line.quadTo(c + QPointF(0, 14), c + QPointF(12, -5));
                      painter.drawPath(line);
                    },
                    QStringLiteral("U(x1) при x2 = 0"), {});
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
  const LevelScale scale = RunLevelScale(run);
  if (const std::string heading = scale.Heading(decimal);
      !heading.empty() && scale.levels == levels) {
    painter.setFont(PictureFont(13));
    for (const QString& line : QString::fromStdString(heading).split(u'\n')) {
      painter.drawText(QRectF(left, y, width, 17), Qt::AlignLeft | Qt::AlignVCenter, line);
      y += 17;
    }
    y += 4;
  }
  // Highest first, in as many columns as it takes to end above `bottom`; where even three
  // do not, every other level (the lines carry their values too).
  const QFont font = PictureFont(13);
  painter.setFont(font);
  const std::vector<std::string> texts = LevelTexts(run, levels, decimal);
  constexpr double kRow = 17;
  const double room = std::max(kRow, bottom - y);
  std::vector<size_t> shown;
  for (size_t k = levels.size(); k-- > 0;) shown.push_back(k);
  int columns = 1;
  auto rows = [&] { return static_cast<int>((shown.size() + columns - 1) / columns); };
  while (rows() * kRow > room && columns < 3) ++columns;
  while (rows() * kRow > room && shown.size() > 2) {
    std::vector<size_t> fewer;
    for (size_t n = 0; n < shown.size(); n += 2) fewer.push_back(shown[n]);
    if (fewer.back() != shown.back()) fewer.push_back(shown.back());
    shown = fewer;
  }
  const double columnWidth = width / columns;
  const int perColumn = rows();
  for (size_t n = 0; n < shown.size(); ++n) {
    const size_t k = shown[n];
    const double x = left + columnWidth * static_cast<double>(static_cast<int>(n) / perColumn);
    const double rowTop = y + kRow * (static_cast<int>(n) % perColumn);
    QPainterPath swatch;
    swatch.moveTo(x + 2, rowTop + 7);
    swatch.lineTo(x + 22, rowTop + 7);
    painter.setPen(QPen(colors[k], 2.5));
    painter.drawPath(swatch);
    painter.setPen(kInk);
    painter.drawText(QRectF(x + 27, rowTop, columnWidth - 29, kRow),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(texts[k]));
  }
  return y + kRow * perColumn;
}

}  // namespace plot
