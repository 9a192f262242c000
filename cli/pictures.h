// SPDX-License-Identifier: MIT
// minimizer-cli's pictures of a run for handouts: the level-line map with the descent's path
// (--map) and the objective value per point (--values), drawn by the plot library offscreen
// (no display needed) and written all or none by runtime::WriteFiles. The picture module
// (picture_module.cpp) writes them here.
#pragma once

#include <QSize>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cli/companion.h"
#include "cli/motion_options.h"
#include "cli/picture_module.h"
#include "plot/map.h"
#include "plot/run.h"
#include "plot/values.h"

class QGuiApplication;

namespace cli::pictures {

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

// The map, the value chart, the replay as a GIF or as PNG frames in a directory, the surface.
enum class Chart { Map, Values, Animation, Frames, Surface };

// One picture file: which chart, the file's name exactly as given (bytes; the directory of
// Frames), the picture's size.
struct Picture {
  Chart chart = Chart::Map;
  std::string path;
  QSize size{};  // empty: the chart's own size (plot::kMapSize, kValuesSize, kAnimationSize …)
  double fps = kDefaultFps;                   // Animation, Frames
  std::array<double, 2> view = kDefaultView;  // Surface: azimuth, elevation in degrees
};

// The pictures that a request across the module's boundary asks for.
std::vector<Picture> PicturesOf(const MinimizerPictureRequest& request);

// Draws every picture of `run` in memory, then writes them all or none. Throws
// std::runtime_error "--map: ..." when a picture cannot be made (the name is neither .png nor
// .svg, the encoder refused) and WriteError "'NAME': <reason>" when a file cannot be written;
// no file has changed then.
void Write(const plot::Run& run, const std::vector<Picture>& pictures);
// Several runs (a comparison of rules): each picture shows every run, with its legend; the
// animation moves every run's path together; the surface is drawn under the first run's path.
void Write(std::span<const plot::Run> runs, const std::vector<Picture>& pictures);

}  // namespace cli::pictures
