// SPDX-License-Identifier: MIT
// The header of a map saved from the map window, above the view's picture: the run's title
// block, then the iteration shown in its lines (its text, its detail and the gradients at X)
// wrapped to the picture's width.
#pragma once

#include <QString>

#include "plot/replay.h"
#include "plot/run.h"

class QPainter;

namespace plot {

// The iteration's two lines as the window and the header write them.
QString StepDescription(const ReplayStep& step);

// The header's lines: StepDescription and the step's gradients where it has them.
QString HeaderText(const ReplayStep& step);

// The header's height in a picture `width` pixels wide: the title's 80 pixels at least.
double MapHeaderHeight(const ReplayStep& step, int width);

// The header from the picture's top, `width` wide and MapHeaderHeight high.
void PaintMapHeader(QPainter& painter, const Run& run, const ReplayStep& step, int width,
                    char decimal);

}  // namespace plot
