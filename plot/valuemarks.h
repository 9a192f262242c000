// SPDX-License-Identifier: MIT
// The value marks of the chart of objective values, one look and one placement rule for the
// results view's chart and the picture of minimizer-cli --values. Every point shown gets its
// mark: its value in "#,##0.###" in a box centred on a leader kLeaderLength above the point.
// Marks are placed in the points' order; a box that would cover an earlier one rises by a box
// height at a time (up to kMarkLevels - 1 times, while it stays below `top`), and where every
// height is covered it takes the least covered one. No mark is ever left out.
#pragma once

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace plot {

inline constexpr double kLeaderLength = 22;        // from the point up to its mark's box
inline constexpr double kLeaderGap = 3;            // the leader starts this far above the point
inline constexpr double kMarkPadX = 3;             // text to frame, left and right
inline constexpr double kMarkPadY = 1;             // text to frame, top and bottom
inline constexpr double kLevelGap = 1;             // between a raised box and the height below it
inline constexpr int kMarkLevels = 3;              // heights a box may take
inline const QColor kMarkFill{0xff, 0xff, 0xe1};   // pale yellow inside the box
inline const QColor kMarkFrame{0x40, 0x40, 0x40};  // dark grey frame and leader
inline const QColor kMarkInk{0x00, 0x00, 0x00};    // black text

QFont MarkFont();  // Liberation Sans, 11 pixels

// The mark's text: runtime::FormatMark with the locale's group separator and its decimal
// point when that is one ASCII character ('.' otherwise).
QString MarkText(double value, const QLocale& locale);

// The box of a text in MarkFont, frame included; every box of one font has the same height.
QSizeF MarkBoxSize(const QString& text);
double MarkBoxHeight();

// One mark to place: its point and its box's size, in pixels (y downwards).
struct MarkAt {
  QPointF point;
  QSizeF box;
};

// The box of a mark raised `level` heights, centred above its point.
QRectF MarkBox(const MarkAt& mark, int level);

// The boxes of `marks` by the rule above, in their order.
std::vector<QRectF> PlaceMarks(const std::vector<MarkAt>& marks, double top);

}  // namespace plot
