// SPDX-License-Identifier: MIT
// The map as the map window draws it under its replay: the replay's key above the plot, the
// map's layers (or, for a run of one coordinate, its curve) with what the main window chose
// under the path, the axes, and the legend beside the plot when the picture is wide enough.
// The window draws it through its own view; ReplayPicture draws it at the whole map for the
// animation of a run, with the path as far as each iteration has made it.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <optional>
#include <vector>

#include "plot/curve.h"
#include "plot/frame.h"
#include "plot/levellabels.h"
#include "plot/levelmap.h"
#include "plot/replay.h"

class QPainter;

namespace plot {

// The width of the legend beside the plot of a picture of `size` (its full width on a wide
// picture, less on a narrow one, where the entries wrap and the levels go into columns; none
// on the narrowest), and the picture's plot rectangle.
double ReplayLegendWidth(const Run& run, QSize size);
// The replay's key above the plot.
QRectF ReplayKeyRect(const Run& run, QSize size);
QRectF ReplayPlotArea(const Run& run, QSize size);

// What the picture under the replay is made of.
struct ReplayLayers {
  const LevelMap* levels = nullptr;  // the run's level lines (two coordinates)
  const std::vector<QColor>* colors = nullptr;
  const Curve* curve = nullptr;  // the run's curve (one coordinate)
  const Run* path = nullptr;     // the part of the run whose path is drawn; the whole when none
  Highlight highlight;
  bool onePolyline = true;
  char decimal = '.';
  const QImage* lines = nullptr;  // the level lines already painted on white, the picture's size
  const std::vector<LevelLabel>* labels = nullptr;  // placed already
  std::vector<LevelLabel>* painted = nullptr;       // receives the level labels painted
};

// The picture under the replay through `frame` (whose area is ReplayPlotArea(run, size)), on
// white.
void PaintReplayBase(QPainter& painter, const Frame& frame, QSize size, const Run& run,
                     const ReplayLayers& layers);

// The level lines or the curve of `run` for a picture whose plot is `area` showing `view`,
// sampled as the window samples them; `slack` widens the sampled rectangle by that share of
// its span on each side (Widened, view.h).
struct ReplaySamples {
  std::optional<LevelMap> levels;
  std::vector<QColor> colors;
  std::optional<Curve> curve;
};
ReplaySamples SampleReplay(const Run& run, const QRectF& area, long double slack = 0);

// The whole map of a run with its replay at any iteration, the path growing with it: the
// frames of the run's animation. The level lines are sampled and painted once, and their
// labels placed once clear of the whole path, so that they keep still while the path grows.
class ReplayPicture {
 public:
  ReplayPicture(const Run& run, QSize size, char decimal = '.');
  void Paint(QPainter& painter, int k) const;
  const Frame& frame() const { return frame_; }

 private:
  const Run& run_;
  QSize size_;
  char decimal_;
  Frame frame_;
  ReplaySamples samples_;
  QImage lines_;                    // white, the level lines clipped at the plot
  std::vector<LevelLabel> labels_;  // placed for the whole path: they keep still
};

}  // namespace plot
