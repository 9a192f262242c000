// SPDX-License-Identifier: MIT
// The value chart as the results view draws it: the objective value of points
// 0 ... last - 1 against their numbers, blue, with the results chart's ticks (plot/valueaxis.h)
// and every point marked with its value as its marks are (plot/valuemarks.h).
#pragma once

#include <QLocale>
#include <QRectF>
#include <QSize>

#include "plot/frame.h"
#include "plot/run.h"

class QPainter;

namespace plot {

inline constexpr QSize kValuesSize{1000, 560};  // minimizer-cli --values

// The chart's plot rectangle in a picture of `size`, and its frame: x is the point number
// with half a point's room beside the first and the last one, y the value with room below the
// lowest point and above the highest one for its mark.
QRectF ValuesArea(QSize size);
Frame ValuesFrame(const Run& run, QSize size);

// The chart itself in `frame`: grid, axes, line, points and marks, numbers in `locale`'s
// separators ('.' and ',' in the C locale); a mark rises no higher than `top`.
void PaintValueChart(QPainter& painter, const Run& run, const Frame& frame, double top,
                     const QLocale& locale = QLocale::c());

// The whole picture of `size` on a white background already painted: what --values writes
// (in the C locale), numbers in `locale`'s separators.
void PaintValues(QPainter& painter, const Run& run, QSize size, const QLocale& locale);

}  // namespace plot
