// SPDX-License-Identifier: MIT
// The value chart as the results view draws it: the objective value of points
// 0 ... last - 1 against their numbers, blue, each point marked with its value in the mark
// format "#,##0.###" ('.' and ','). Marks that would cover one another are lifted or left out.
#pragma once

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

// The whole picture of `size` on a white background already painted: what --values writes.
void PaintValues(QPainter& painter, const Run& run, QSize size);

}  // namespace plot
