// SPDX-License-Identifier: MIT
#include "plot/valuemarks.h"

#include <QFontMetricsF>
#include <cmath>

#include "plot/style.h"
#include "runtime/markformat.h"

namespace plot {

namespace {

constexpr int kMarkFontPixels = 11;

// The area of `box` that the earlier boxes cover (overlaps counted once per box).
double Covered(const QRectF& box, const std::vector<QRectF>& earlier) {
  double area = 0;
  for (const QRectF& other : earlier) {
    const QRectF overlap = box.intersected(other);
    area += overlap.width() * overlap.height();
  }
  return area;
}

}  // namespace

QFont MarkFont() { return PictureFont(kMarkFontPixels); }

QString MarkText(double value, const QLocale& locale) {
  // "#,##0.###": the grouping comes from the format, not from the locale's default options
  // (the C locale omits group separators unless asked).
  const char point = runtime::DecimalSeparatorFor(locale.decimalPoint().toStdString());
  return QString::fromStdString(
      runtime::FormatMark(value, point, locale.groupSeparator().toStdString()));
}

QSizeF MarkBoxSize(const QString& text) {
  const QFontMetricsF metrics(MarkFont());
  return {std::ceil(metrics.horizontalAdvance(text)) + 2 * kMarkPadX, MarkBoxHeight()};
}

double MarkBoxHeight() { return std::ceil(QFontMetricsF(MarkFont()).height()) + 2 * kMarkPadY; }

QRectF MarkBox(const MarkAt& mark, int level) {
  const double w = mark.box.width(), h = mark.box.height();
  const double bottom = mark.point.y() - kLeaderLength - level * (h + kLevelGap);
  return QRectF(mark.point.x() - w / 2, bottom - h, w, h);
}

std::vector<QRectF> PlaceMarks(const std::vector<MarkAt>& marks, double top) {
  std::vector<QRectF> boxes;
  boxes.reserve(marks.size());
  for (const MarkAt& mark : marks) {
    QRectF best = MarkBox(mark, 0);
    double bestArea = Covered(best, boxes);
    for (int level = 1; level < kMarkLevels && bestArea > 0; ++level) {
      const QRectF box = MarkBox(mark, level);
      if (box.top() < top) break;
      const double area = Covered(box, boxes);
      if (area < bestArea) {
        best = box;
        bestArea = area;
      }
    }
    boxes.push_back(best);
  }
  return boxes;
}

}  // namespace plot
