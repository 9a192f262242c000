// SPDX-License-Identifier: MIT
// Level values written on their lines, along them, as contour labels are: on every level that
// has room, each where its line runs nearly straight for the label's length, inside the plot and
// clear of the path (its points, segments and marks), of the points' numbers and whatever else the
// caller keeps clear, of the other labels and of the neighbouring levels' lines; the further
// from the path, the better.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "plot/frame.h"
#include "plot/levelmap.h"
#include "plot/run.h"

class QPainter;

namespace plot {

struct LevelLabel {
  size_t level = 0;  // index into the map's levels
  QPointF centre;    // pixels
  double angle = 0;  // degrees clockwise, the text upright (-90 ... 90)
  QSizeF size;       // of the label's box
  QString text;
};

// At most `most` labels: one for each level that has room, every other level first, then one
// more on each long line of a level that has none; texts[k] is the text of level k. The run's
// path and the search interval's outline are kept clear through `frame`.
std::vector<LevelLabel> PlaceLevelLabels(const LevelMap& map, const Frame& frame, const Run& run,
                                         const std::vector<QString>& texts,
                                         const std::vector<QRectF>& keepClear, int most = 64);

// Each label on a white box over its line, in a darker shade of the level's colour.
void PaintLevelLabels(QPainter& painter, const std::vector<LevelLabel>& labels,
                      const std::vector<QColor>& colors);

// The upright rectangle round a label's turned box: what other labels keep clear of.
QRectF LabelBounds(const LevelLabel& label);
std::vector<QRectF> LabelBounds(const std::vector<LevelLabel>& labels);

// The labels' font.
QFont LevelLabelFont();

}  // namespace plot
