// SPDX-License-Identifier: MIT
// What the map window computes about its view of a run, without a widget: the rectangle its
// level lines cover, the run as far as an iteration has made it, the view that holds the
// path, and which point lies under the cursor with what its tooltip says.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include "plot/frame.h"
#include "plot/run.h"

namespace plot {

// `r` widened by `share` of its span on each side (each end still a drawable double).
DataRect Widened(const DataRect& r, long double share);

// The run as far as iteration k has made it: points 0 ... k, the leap out of the interval
// only once the iteration that made it is shown, the first rejected trial once its iteration
// has been.
Run PathUpTo(const Run& run, int k);

// The view that holds the path's points (and the candidate that left the interval), fitted
// to a plot of `area` as the whole map is: a path far smaller than its interval comes into
// sight. A side without width borrows the other's; a single point gets a small square.
DataRect PathRect(const Run& run, const QRectF& area);

// The point of the path drawn within `reach` pixels of `pixel` in `frame` (the nearest; of
// two at one pixel the later, drawn on top), or -1 when none is or the pixel is outside the
// plot.
int PointAt(const Run& run, const Frame& frame, QPointF pixel, double reach);

// What hovering over point k tells: "точка k: x1 = …, x2 = …, U = …" (no x2 for a run of one
// coordinate), numbers in the program's format with `decimal`; empty for no such point.
QString PointTip(const Run& run, int k, char decimal);

}  // namespace plot
