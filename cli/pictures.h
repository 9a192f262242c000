// SPDX-License-Identifier: MIT
// Pictures of the last run for handouts: the level-line map with the descent's path (--map)
// and the objective value per point as the results chart shows it (--values). PNG or SVG by
// the file's extension; drawn with QPainter, no display needed. A picture file appears whole
// or not at all: it is written to a temporary file beside it and renamed when complete.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <memory>
#include <string>

#include "cli/companion.h"

class QGuiApplication;

namespace cli::pictures {

inline constexpr QSize kMapSize{1000, 760};
inline constexpr QSize kValuesSize{1000, 560};

// Text rendering needs a QGuiApplication; this one runs on the offscreen platform and is
// made only when the process has none yet.
class OffscreenGui {
 public:
  OffscreenGui();
  ~OffscreenGui();
  OffscreenGui(const OffscreenGui&) = delete;
  OffscreenGui& operator=(const OffscreenGui&) = delete;

 private:
  int argc_ = 0;
  char* argv_[4] = {};
  std::unique_ptr<QGuiApplication> app_;
};

// A plot's rectangle in pixels and the data range that it shows; y grows upwards.
struct PlotFrame {
  QRectF area;
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  QPointF ToPixel(double x, double y) const;
  QPointF ToData(QPointF pixel) const;
};

// The frames of the two pictures of the last run (the engine's results) at a given size.
// The map shows the search interval widened to hold every stored point, the first rejected
// trial and the candidate that left the interval; x is x1, y is x2.
// The value chart shows x = point number, y = objective value.
PlotFrame MapFrame(QSize size);
PlotFrame ValuesFrame(QSize size);

// Draw the picture of the last run into `path` (.png or .svg, any case). Throw
// std::runtime_error with a message for the user when the extension is neither or the file
// cannot be written; nothing is left at `path` or beside it then.
void WriteMap(const Options& options, const std::string& path, QSize size = kMapSize);
void WriteValues(const Options& options, const std::string& path, QSize size = kValuesSize);

// The program's PictureWriter: both pictures that the options ask for, each at its default
// size. Both extensions are checked and both files opened before either is drawn; the files
// are renamed into place only when both are complete.
void WritePictures(const Options& options);

}  // namespace cli::pictures
