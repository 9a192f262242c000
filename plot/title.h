// SPDX-License-Identifier: MIT
// The title block of a picture: the function's text (bold) with a note on its coefficients,
// then h, g, p and the other settings of the run, then an optional caption.
#pragma once

#include <QSize>
#include <QString>

#include "plot/run.h"

class QPainter;

namespace plot {

// Settings are written in the program's number format with `decimal` ("0,1", "1E-5").
// Returns the block's bottom (at least 80 pixels down).
double PaintTitle(QPainter& painter, const Run& run, QSize size, const QString& caption,
                  char decimal);

}  // namespace plot
