// SPDX-License-Identifier: MIT
#include "plot/replaymap.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "plot/axes.h"
#include "plot/legend.h"
#include "plot/map.h"
#include "plot/maplevels.h"
#include "plot/path.h"
#include "plot/view.h"

namespace plot {

namespace {

// Cap on the legend's width. It meets the 0.3 share at 700 pixels (700 * 0.3 = 210), so the width
// grows up to there without a jump.
constexpr double kLegendWidth = 210;
constexpr double kLeft = 76, kTop = 14, kRight = 18, kBottom = 48;
constexpr double kKeyTop = 6, kKeyLeft = 12;  // the replay's key above the plot
constexpr double kLegendFrom = 400;           // a picture at least this wide shows the legend
constexpr double kNarrowLegend = 0.3;         // of a picture narrower than 700 pixels, the legend's

// ReplayKeyRect and ReplayPlotArea both wrap the key at this width. If they differed, the key
// could need more rows than the plot leaves room for.
double KeyWidth(QSize size) { return size.width() - kKeyLeft - 8; }

}  // namespace

// A picture 500 wide gives 150, one of 1000 gives 210, one of 399 gives 0. PaintReplayBase takes 0
// as the sign to draw no legend.
double ReplayLegendWidth(const Run& run, QSize size) {
  if (run.varCount < 1 || size.width() < kLegendFrom) return 0;
  return std::min(kLegendWidth, std::floor(size.width() * kNarrowLegend));
}

QRectF ReplayKeyRect(const Run& run, QSize size) {
  return QRectF(kKeyLeft, kKeyTop, KeyWidth(size), ReplayKeyHeight(run, KeyWidth(size)));
}

// The key's height and the legend's width are added to the fixed margins, so a key that wraps into
// another row lowers the plot's top.
QRectF ReplayPlotArea(const Run& run, QSize size) {
  const double key = ReplayKeyHeight(run, KeyWidth(size));
  return PlotArea(size, kLeft, kTop + key, kRight + ReplayLegendWidth(run, size), kBottom);
}

void PaintReplayBase(QPainter& painter, const Frame& frame, QSize size, const Run& run,
                     const ReplayLayers& layers) {
  // The image replaces the white fill as well as the lines, so it has to be opaque and cover the
  // whole picture.
  if (layers.lines)
    painter.drawImage(QPoint(0, 0), *layers.lines);
  else
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  // The clip holds for the map's layers only. It is lifted before the axes, legend and key, which
  // reach outside the plot area.
  painter.save();
  painter.setClipRect(frame.area);
  const Run& path = layers.path ? *layers.path : run;
  // Static, so that the reference below has an empty list to bind to without copying the caller's
  // colours.
  static const std::vector<QColor> none;
  const std::vector<QColor>& colors = layers.colors ? *layers.colors : none;
  if (layers.curve) {
    // The highlight goes in as a callback because it must be drawn between the layers, beneath the
    // path. It takes its points from the whole run, not from the shortened path.
    PaintCurveLayers(painter, frame, run, *layers.curve, &path,
                     [&](QPainter& p) { PaintHighlight(p, frame, run, layers.highlight); });
  } else {
    PaintMapLayers(
        painter, frame, run, layers.levels, colors, layers.decimal, layers.onePolyline,
        {.path = &path,
         .underPath = [&](QPainter& p) { PaintHighlight(p, frame, run, layers.highlight); },
         .linesPainted = layers.lines != nullptr,
         .labels = layers.labels,
         // An animation's labels stand still for the whole path; an inset would move them.
         .inset = layers.labels == nullptr,
         .painted = layers.painted});
  }
  painter.restore();
  // Below the key: an axis's note ("×10³⁰⁰") keeps off its last row.
  const QRectF below(QPointF(0, ReplayKeyRect(run, size).bottom() + 1),
                     QPointF(size.width(), size.height()));
  if (layers.curve) {
    PaintFittedAxes(painter, frame, QStringLiteral("x1"), QStringLiteral("U"), layers.decimal,
                    below);
  } else {
    PaintMapAxes(painter, frame, layers.decimal, below);
  }
  if (ReplayLegendWidth(run, size) > 0) {
    const double left = frame.area.right() + 14;
    // Its columns end above the picture's bottom, whatever the device below it holds.
    PaintMapLegend(painter, run, left, frame.area.top(), size.width() - left - 8,
                   layers.levels ? layers.levels->levels() : std::vector<double>{}, colors,
                   layers.decimal, size.height() - 6);
  }
  PaintReplayKey(painter, run, ReplayKeyRect(run, size), layers.highlight);
}

ReplaySamples SampleReplay(const Run& run, const QRectF& area, long double slack) {
  ReplaySamples samples;
  if (run.varCount == 1) {
    // The sample count grows with the widened span, keeping the density per pixel. An area 600
    // wide gets 900 samples at slack 0, and 1350 at slack 0.25, where the share is 1.5.
    const double share = 1 + 2 * static_cast<double>(slack);
    samples.curve = RunCurve(run, Widened(FitMap(CurveExtent(run), area), slack),
                             static_cast<int>(area.width() * 1.5 * share));
  } else {
    const double share = 1 + 2 * static_cast<double>(slack);
    samples.levels =
        MapLevels(run, Widened(FitMap(MapExtent(run), area), slack),
                  LevelMap::Nodes(area.width() * share), LevelMap::Nodes(area.height() * share));
    samples.colors = ViridisColors(samples.levels->levels().size());
  }
  return samples;
}

// The run is kept by reference and read again by each Paint, so it must outlive the picture. The
// area is set first, since both the fitted data rectangle and the samples depend on it.
ReplayPicture::ReplayPicture(const Run& run, QSize size, char decimal)
    : run_(run), size_(size), decimal_(decimal) {
  frame_.area = ReplayPlotArea(run, size);
  frame_.data = FitMap(run.varCount == 1 ? CurveExtent(run) : MapExtent(run), frame_.area);
  samples_ = SampleReplay(run, frame_.area);
  // For a run of one coordinate the image stays null and the labels empty; Paint then passes null
  // for both, and the base fills the background itself.
  if (samples_.levels) {
    lines_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    lines_.fill(Qt::white);
    QPainter painter(&lines_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(frame_.area);
    samples_.levels->Paint(painter, frame_, samples_.colors, kLevelWidth);
    labels_ = MapLayerLabels(frame_, run, run, *samples_.levels, decimal);
  }
}

// The default highlight (point -1, range 0 to -1) marks nothing and drops both chosen entries from
// the key.
void ReplayPicture::Paint(QPainter& painter, int k) const {
  const engine::Run path = PathUpTo(run_, k);
  PaintReplayBase(painter, frame_, size_, run_,
                  {.levels = samples_.levels ? &*samples_.levels : nullptr,
                   .colors = &samples_.colors,
                   .curve = samples_.curve ? &*samples_.curve : nullptr,
                   .path = &path,
                   .highlight = {},
                   .onePolyline = true,
                   .decimal = decimal_,
                   .lines = lines_.isNull() ? nullptr : &lines_,
                   .labels = samples_.levels ? &labels_ : nullptr});
  // Gets the whole run rather than the cut path, because the step is built from iteration k's own
  // record and trials.
  PaintIteration(painter, frame_, run_, k, decimal_, LabelBounds(labels_));
}

}  // namespace plot
