// SPDX-License-Identifier: MIT
// The replay of a run as an animation: one frame per iteration (0 ... the last), each the map
// as the replay draws it with the path as far as the iteration has made it, and the
// iteration's lines under it; the frames stand 1/fps seconds each, the last one two seconds,
// and the animation loops. Written as one GIF (gif.h) or as numbered PNG frames for a video
// tool.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "plot/frame.h"

class QPainter;

namespace plot {

inline constexpr QSize kAnimationSize{720, 600};  // minimizer-cli --animation, --frames
inline constexpr double kAnimationSpeed = 2;      // iterations a second unless chosen
inline constexpr int kLastFrameCs = 200;          // the last frame stands two seconds
inline constexpr double kLeastSpeed = 0.5, kMostSpeed = 50;

// How long a frame stands at `fps` frames a second, in hundredths of a second (at least 2).
int FrameDelay(double fps);

// The iteration's lines under the map: its description, then X and the new point, then the
// exact gradient beside the difference quotients; wrapped to `width`. The box is as high as
// the longest of the run's iterations needs, so that no frame moves the map.
QString ReplayLines(const Run& run, int k, char decimal);
double ReplayLinesHeight(const Run& run, double width, char decimal);

// paint(painter, size, k): the map of iteration k into a picture of `size`.
using FramePainting = std::function<void(QPainter&, QSize, int)>;

// The frames of the run's animation at `size`: the map of each iteration (by `map`, or the
// whole map as ReplayPicture draws it) above the iteration's lines.
std::vector<QImage> AnimationFrames(const Run& run, QSize size, char decimal,
                                    const FramePainting& map = {});

// The frames of a comparison of rules: every run's path as far as iteration k (0 ... the
// longest run's last) on the map of them all, which keeps the frame of the whole runs; a run
// that has ended stands still.
std::vector<QImage> CompareAnimationFrames(std::span<const Run> runs, QSize size, char decimal);

// The GIF of the frames at `fps` frames a second (held to kLeastSpeed ... kMostSpeed).
std::string EncodeAnimation(const std::vector<QImage>& frames, double fps);
// That GIF into the file `path`, whole or not at all (runtime::WriteFiles); throws
// PictureError or runtime::EWriteError, the file unchanged then.
void WriteAnimation(const QString& path, const std::vector<QImage>& frames, double fps);

}  // namespace plot
