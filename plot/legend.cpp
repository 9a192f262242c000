// SPDX-License-Identifier: MIT
#include "plot/legend.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/curve.h"
#include "plot/maplevels.h"
#include "plot/mapticks.h"
#include "plot/markers.h"
#include "plot/style.h"
#include "plot/ticks.h"

namespace plot {

namespace {

// Paints a map's key from top to bottom and words a run as text. The painting functions return the
// y below what they drew, so PaintMapLegend passes one y from entry to entry and gives the height
// left over to PaintLevelKey. PointText and LastPointText serve both the key and MapDescription,
// which therefore name the same point and the same stop alike.
constexpr int kLegendDigits = 6;  // significant digits of a point and a value

}  // namespace

// The icon gets its centre, 14 right of `left` and 9 below `top`, and is painted first because it
// may set its own pen and brush; the text's font and pen are set after it. The heights come from
// boundingRect, so wrapped text pushes the detail and the next entry down. The result includes a
// gap of 10 below the entry.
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

// The semicolon keeps the coordinates apart when `decimal` is a comma.
QString PointText(const XY& p, char decimal) {
  return QStringLiteral("(%1; %2)")
      .arg(QString::fromStdString(SignificantText(p.x1, kLegendDigits, decimal)),
           QString::fromStdString(SignificantText(p.x2, kLegendDigits, decimal)));
}

// A run without points gives an empty string, which also guards the reads of points[0] and
// points[last] below. The sentence on the levels appears only for a run of two or more variables
// whose scale has levels.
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
    // The heading may have several lines; inside a running sentence its line breaks become spaces.
    if (!heading.empty()) {
      text += QStringLiteral(" (%1)").arg(QString::fromStdString(heading).replace(u'\n', u' '));
    }
    text += u'.';
  }
  const int last = run.last();
  const auto value = [&](int k) {
    return QString::fromStdString(SignificantText(run.points[k].value, kLegendDigits, decimal));
  };
  // Each arg call fills the lowest markers still open, so the calls must keep this order: the
  // first fills %1 and %2, `last` fills %3, and the final call fills %4 to %6.
  text += QStringLiteral(" Путь спуска от точки 0 %1, U = %2, до точки %3 %4, U = %5. %6.")
              .arg(PointText(run.points[0].at, decimal), value(0))
              .arg(last)
              .arg(PointText(run.points[last].at, decimal), value(last), LastPointText(run));
  return text;
}

namespace {

// A curve map fits its view to the points, not to a rejected trial far out: the key says where.
QString OutsideViewText(const Run& run, char decimal) {
  if (run.varCount != 1) return {};
  const std::optional<double> x1 = TrialOutsideView(run);
  if (!x1) return {};
  // The leading line break lets PaintMapLegend append this straight to the trial's coordinates; an
  // empty result adds no blank line there.
  return QStringLiteral("\nпроба вне вида: x1 = ") +
         QString::fromStdString(SignificantText(*x1, kLegendDigits, decimal));
}

}  // namespace

// `inRange` is asked before `stop`, so a run that left the range reads as such whatever its stop
// reason. The switch has no default; a value without a case falls through to the empty string.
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
    // A fault that ended the run partway, in the key's words (the error box keeps the
    // exception's own text).
    case engine::StopReason::InvalidOp:
      return QStringLiteral("недопустимая операция");
    case engine::StopReason::ZeroDivide:
      return QStringLiteral("деление на ноль");
    case engine::StopReason::Overflow:
      return QStringLiteral("переполнение");
  }
  return {};
}

// The last point is called a minimum only when the run stayed in range and stopped by tolerance.
// With last = 7 that gives "7 — минимум", while a stop by Limit gives "7 — последняя точка: предел
// числа точек".
QString LastPointText(const Run& run) {
  const int last = run.last();
  if (run.inRange && run.stop == engine::StopReason::Tolerance) {
    return QStringLiteral("%1 — минимум").arg(last);
  }
  return QStringLiteral("%1 — последняя точка: %2").arg(last).arg(StopText(run));
}

// `levels` and `colors` run in parallel, lowest level first. The entries for the path, the start
// and the last point are painted for every run that has points; the others depend on the run. A
// run without points paints nothing and returns `top` unchanged.
double PaintMapLegend(QPainter& painter, const Run& run, double left, double top, double width,
                      const std::vector<double>& levels, const std::vector<QColor>& colors,
                      char decimal, double bottom) {
  const int last = run.last();
  if (last < 0) return top;
  // A `bottom` not below `top` counts as not given. The device's height then sets it: 1200 pixels
  // at a ratio of 2 give 600 - 6 = 594. Without a usable height the room is unlimited and the
  // levels are listed in one column.
  if (!(bottom > top)) {
    const QPaintDevice* device = painter.device();
    bottom = device && device->height() > 0 ? device->height() / device->devicePixelRatioF() - 6
                                            : std::numeric_limits<double>::max();
  }
  // The start's and the last point's values with the digits that tell them apart.
  const std::vector<std::string> ends =
      DistinctTexts({run.points[last].value, run.points[0].value}, kLegendDigits, decimal);
  // `ends` holds the last point's value first and the start's second, hence the swapped index. In
  // a run of one point both entries ask for j = 0 and get the same point's value.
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
  // A run of one point gets this entry too, besides the start's, because it is the one that tells
  // why the run stopped.
  y = LegendEntry(
      painter, left, y, width, [&](QPointF c) { PaintStar(painter, c); }, LastPointText(run),
      PointText(run.points[last].at, decimal) + "\n" + valueText(last));
  // The point outside is not among the stored ones, so it takes the number after the last: with
  // last = 4 it is called 5.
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
        PointText(*rejected, decimal) + OutsideViewText(run, decimal));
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
  // The dashed box stands for the search region with two or more variables and for the ends of the
  // x1 interval with one. It is listed even when the range is not checked, and the text then says
  // so.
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

  // Fewer colours than levels would leave a level without its swatch, so the key then ends with
  // the entries above.
  if (levels.empty() || colors.size() < levels.size()) return y;
  // The values want at least three rows under their title and the scale's lines; where the
  // entries above leave less, the key ends with them (the lines carry their values).
  const LevelScale scale = RunLevelScale(run);
  // The heading describes the run's own scale. If the caller passed other levels, it would not
  // belong to them and is left out.
  const std::string heading = scale.levels == levels ? scale.Heading(decimal) : std::string();
  const auto headingLines =
      heading.empty() ? 0 : std::count(heading.begin(), heading.end(), '\n') + 1;
  // The title takes 22, each heading line is reckoned at 21 and three rows take 51. A heading of
  // two lines thus needs 22 + 42 + 51 = 115 below y.
  if (bottom - y < 22 + 21.0 * static_cast<double>(headingLines) + 3 * 17) return y;
  painter.setFont(PictureFont(13, true));
  painter.setPen(kInk);
  painter.drawText(QRectF(left, y, width, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("линии уровня U"));
  y += 22;
  if (!heading.empty()) {
    painter.setFont(PictureFont(13));
    for (const QString& line : QString::fromStdString(heading).split(u'\n')) {
      const QRectF area(left, y, width, 200);
      const QRectF used = painter.boundingRect(area, Qt::TextWordWrap, line);
      painter.drawText(area, Qt::TextWordWrap, line);
      // A line advances by at least 17, and by its measured height when it wraps. Wrapping can use
      // more than was reckoned above, which is why the height passed to PaintLevelKey is held at
      // zero or more.
      y = std::max(y + 17, used.bottom() + 1);
    }
    y += 4;
  }
  const std::vector<std::string> texts = LevelTexts(run, levels, decimal);
  return PaintLevelKey(painter, texts, colors, QRectF(left, y, width, std::max(0.0, bottom - y)));
}

// Lists the levels as rows of swatch and text where they fit in `room`, otherwise as a colour bar
// with ticks. Entries without a partner in the other vector are ignored, and with none at all the
// top of the room is returned.
double PaintLevelKey(QPainter& painter, const std::vector<std::string>& texts,
                     const std::vector<QColor>& colors, const QRectF& room) {
  const size_t count = std::min(texts.size(), colors.size());
  if (count == 0) return room.top();
  const QFont font = PictureFont(13);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  double widest = 0;
  for (size_t k = 0; k < count; ++k)
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(texts[k])));
  // A row: the swatch, a gap, the text and a gap to the next column.
  constexpr double kRow = 17, kSwatch = 27, kGap = 8;
  const double columnWidth = kSwatch + std::ceil(widest) + kGap;
  // With a widest text of 40.2 a column is 27 + 41 + 8 = 76 wide, so a room of 200 holds two. At
  // least one column is used even where the room is narrower than that.
  const int fitting = std::clamp(static_cast<int>(room.width() / columnWidth), 1, 3);
  const auto rowsOf = [&](int columns) {
    return static_cast<int>((count + columns - 1) / columns);
  };
  // Takes the fewest columns whose rows fit the height. For 20 levels in a height of 200, one
  // column needs 340, while two need 10 rows, or 170.
  int columns = 1;
  while (columns < fitting && rowsOf(columns) * kRow > room.height()) ++columns;
  const double x0 = room.left(), y0 = room.top();
  if (rowsOf(columns) * kRow <= room.height()) {
    // Highest first, down the columns.
    const int perColumn = rowsOf(columns);
    for (size_t n = 0; n < count; ++n) {
      // The levels rise with k, so n counts down from the highest. With 20 levels and 10 rows a
      // column, n = 12 is level 7, in the second column's third row.
      const size_t k = count - 1 - n;
      const double x = x0 + columnWidth * static_cast<double>(static_cast<int>(n) / perColumn);
      const double rowTop = y0 + kRow * (static_cast<int>(n) % perColumn);
      QPainterPath swatch;
      swatch.moveTo(x + 2, rowTop + 7);
      swatch.lineTo(x + 22, rowTop + 7);
      painter.setPen(QPen(colors[k], 2.5));
      painter.drawPath(swatch);
      painter.setPen(kInk);
      painter.drawText(QRectF(x + kSwatch, rowTop, std::ceil(widest) + 1, kRow),
                       Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(texts[k]));
    }
    // The first column is the fullest, so its end is the end of the list.
    return y0 + kRow * perColumn;
  }
  // No room for a row a level: a colour bar, the highest level at its top, a tick at every
  // level and the values at as many ticks as keep a row apart (the top and the bottom always).
  constexpr double kBar = 14;
  // Half a row stays free above and below the bar for the end values, which are centred on their
  // ticks. A room of 100 gives a bar of 83. The bar is never shorter than two rows, so in a very
  // low room it reaches past the bottom.
  const double height = std::max(2 * kRow, room.height() - kRow);
  const double top = y0 + kRow / 2;
  // A single level has no interval to divide by; its pitch is 0 and its tick sits at the top.
  const double pitch = count > 1 ? height / static_cast<double>(count - 1) : 0;
  const auto tickY = [&](size_t n) { return top + pitch * static_cast<double>(n); };
  // The colour stops lie at the same fractions of the height as the ticks, so the bar has a
  // level's own colour at that level's tick.
  QLinearGradient ramp(QPointF(0, top), QPointF(0, top + height));
  for (size_t n = 0; n < count; ++n)
    ramp.setColorAt(count > 1 ? static_cast<double>(n) / (count - 1) : 0, colors[count - 1 - n]);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ramp);
  painter.drawRect(QRectF(x0 + 2, top, kBar, height));
  painter.setBrush(Qt::NoBrush);
  // For 42 levels on a height of 200 the pitch is about 4.9 and every fourth tick gets a value.
  // Tick 40 would, but it lies only one pitch above the bottom tick 41 and gives way to it; tick
  // 36, about 24 above, keeps its value.
  const size_t every = count > 1 ? static_cast<size_t>(std::ceil(kRow / std::max(pitch, 1e-9))) : 1;
  for (size_t n = 0; n < count; ++n) {
    const double y = tickY(n);
    painter.setPen(QPen(kInk, 1));
    painter.drawLine(QPointF(x0 + 2 + kBar, y), QPointF(x0 + 2 + kBar + 4, y));
    const bool last = n + 1 == count;
    // The bottom's value takes the place of a middle one too close above it.
    const bool shown = last || (n % every == 0 && (count - 1 - n) * pitch >= kRow);
    if (!shown) continue;
    painter.drawText(QRectF(x0 + kSwatch, y - kRow / 2, std::ceil(widest) + 1, kRow),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(texts[count - 1 - n]));
  }
  return top + height + kRow / 2;
}

}  // namespace plot
