// SPDX-License-Identifier: MIT
#include "plot/animation.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/run.h"
#include "plot/compare.h"
#include "plot/gif.h"
#include "plot/picturefile.h"
#include "plot/replay.h"
#include "plot/replaymap.h"
#include "plot/style.h"
#include "plot/view.h"
#include "runtime/filewrite.h"

namespace plot {

namespace {

// Turns one run, or several compared ones, into a list of equally sized pictures and encodes them
// as a GIF. Both frame builders first settle the height of the text strip, then hand Frames a text
// callback and a map callback, which it calls for each k from 0 to last. As the strip height is
// fixed before that loop, the map area is the same in every frame. Encoding and writing work on
// the finished images and need no run.
constexpr int kLinesFont = 13;
constexpr double kLinesMargin = 12;

}  // namespace

int FrameDelay(double fps) {
  // A NaN would pass through std::clamp unchanged, so a non-finite rate is replaced first. At 2
  // fps the delay is 100 / 2 = 50, at 3 it rounds to 33, and the clamp keeps it within 2 ... 200.
  const double speed =
      std::clamp(std::isfinite(fps) ? fps : kAnimationSpeed, kLeastSpeed, kMostSpeed);
  return std::max(2, static_cast<int>(std::lround(100 / speed)));
}

QString ReplayLines(const Run& run, int k, char decimal) {
  const ReplayStep step = ReplayStep::Of(run, k, decimal);
  return step.text + '\n' + step.detail + '\n' + step.gradients;
}

double ReplayLinesHeight(const Run& run, double width, char decimal) {
  const QFontMetricsF metrics(PictureFont(kLinesFont));
  const QRectF room(0, 0, std::max(1.0, width - 2 * kLinesMargin), 1e6);
  double height = 3 * metrics.lineSpacing();
  for (int k = 0; k <= run.IterationCount(); ++k) {
    height = std::max(
        height,
        metrics.boundingRect(room, Qt::TextWordWrap, ReplayLines(run, k, decimal)).height());
  }
  // Frames puts half of this margin above the text. The result is a whole number, so its later
  // cast to int loses nothing.
  return std::ceil(height + kLinesMargin);
}

namespace {

// Frames 0 ... last: map(painter, size, k) above lines(k), the lines in a box `lines` high.
std::vector<QImage> Frames(int last, QSize size, double lines,
                           const std::function<QString(int)>& text, const FramePainting& map) {
  const QSize mapSize(size.width(), std::max(1, size.height() - static_cast<int>(lines)));
  std::vector<QImage> frames;
  for (int k = 0; k <= last; ++k) {
    frames.push_back(RenderPicture(size, [&](QPainter& painter, QSize) {
      painter.save();
      painter.setClipRect(QRect(QPoint(0, 0), mapSize));
      map(painter, mapSize, k);
      // Lifts the clip, which would otherwise cut off the lines drawn below the map.
      painter.restore();
      painter.setFont(PictureFont(kLinesFont));
      painter.setPen(kInk);
      painter.drawText(QRectF(kLinesMargin, mapSize.height() + kLinesMargin / 2,
                              size.width() - 2 * kLinesMargin, lines),
                       Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text(k));
    }));
  }
  return frames;
}

}  // namespace

std::vector<QImage> AnimationFrames(const Run& run, QSize size, char decimal,
                                    const FramePainting& map) {
  const double lines = ReplayLinesHeight(run, size.width(), decimal);
  const QSize mapSize(size.width(), std::max(1, size.height() - static_cast<int>(lines)));
  std::optional<ReplayPicture> whole;
  // Built once for all frames, and only without a caller's map. Its size must equal the one Frames
  // computes, because the fallback below ignores the size it is handed.
  if (!map) whole.emplace(run, mapSize, decimal);
  return Frames(
      run.IterationCount(), size, lines, [&](int k) { return ReplayLines(run, k, decimal); },
      map ? map
          : FramePainting([&](QPainter& painter, QSize, int k) { whole->Paint(painter, k); }));
}

std::vector<QImage> CompareAnimationFrames(std::span<const Run> runs, QSize size, char decimal) {
  int last = 0;
  for (const Run& run : runs) last = std::max(last, run.IterationCount());
  const double lines = 2 * QFontMetricsF(PictureFont(kLinesFont)).lineSpacing() + kLinesMargin;
  return Frames(
      last, size, lines,
      [&](int k) { return QStringLiteral("итерация %1 из %2").arg(k).arg(last); },
      [&](QPainter& painter, QSize mapSize, int k) {
        std::vector<engine::Run> shown;
        for (const Run& run : runs) shown.push_back(PathUpTo(run, k));
        painter.fillRect(QRect(QPoint(0, 0), mapSize), Qt::white);
        // The whole runs go in as framing, so the extent does not grow with the partial paths in
        // shown.
        PaintCompareMap(painter, shown, mapSize, decimal, runs);
      });
}

std::string EncodeAnimation(const std::vector<QImage>& frames, double fps) {
  std::vector<GifFrame> gif;
  for (const QImage& image : frames) gif.push_back({image, FrameDelay(fps)});
  // back() needs at least one frame. Six frames at 2 fps play for 5 * 50 + 200 = 450 hundredths of
  // a second.
  if (!gif.empty()) gif.back().delayCs = kLastFrameCs;
  return EncodeGif(gif);
}

void WriteAnimation(const QString& path, const std::vector<QImage>& frames, double fps) {
  runtime::WriteFiles({{QFile::encodeName(path).toStdString(), EncodeAnimation(frames, fps)}});
}

}  // namespace plot
