// SPDX-License-Identifier: MIT
// What the two pictures share: their plot rectangles, fonts, colours, the title block, the
// axes, and the search for free room for a label. Painting reads the engine's last run.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

#include "cli/companion.h"
#include "cli/picture_math.h"
#include "cli/pictures.h"
#include "engine/functions.h"

class QPainter;

namespace cli::pictures {

QRectF MapArea(QSize size);
QRectF ValuesArea(QSize size);

QFont PictureFont(int pixelSize, bool bold = false);

inline const QColor kInk{0x22, 0x22, 0x22};
inline const QColor kPath{0xd6, 0x27, 0x28};

// Coordinate k of stored point j as the pictures use it: coordinates the run does not use
// (k >= VarCount) are 0, as the test functions see them.
double Coordinate(int j, int k);
// The same for an engine vector (the rejected trial, the candidate outside the interval).
double Coordinate(const engine::Vector& v, int k);

// Title block: the function's text (bold) with a note on its coefficients, then h, g, p and
// the other settings of the run, then an optional caption. Returns the block's bottom.
double PaintTitle(QPainter& painter, const Options& options, QSize size, const QString& caption);

// Frame of the plot, ticks outside it with their texts, and the two axis titles.
void PaintAxes(QPainter& painter, const PlotFrame& frame, const Ticks& xTicks, const Ticks& yTicks,
               const QString& xTitle, const QString& yTitle);

// Room for labels inside a rectangle: a label fits where it overlaps nothing placed so far.
class FreeSpace {
 public:
  explicit FreeSpace(QRectF bounds) : bounds_(bounds) {}
  bool Fits(const QRectF& rect) const;
  void Take(const QRectF& rect) { taken_.push_back(rect); }

 private:
  QRectF bounds_;
  std::vector<QRectF> taken_;
};

void PaintMap(QPainter& painter, const Options& options, QSize size);
void PaintValues(QPainter& painter, const Options& options, QSize size);

}  // namespace cli::pictures
