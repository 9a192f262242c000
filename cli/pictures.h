// SPDX-License-Identifier: MIT
// minimizer-cli's pictures of the last run for handouts: the level-line map with the
// descent's path (--map) and the objective value per point (--values), drawn by the plot
// library offscreen (no display needed), each file whole or not at all.
#pragma once

#include <QSize>
#include <memory>
#include <string>

#include "cli/companion.h"
#include "plot/map.h"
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

// Draw the picture of `run` into `path` (.png or .svg, any case). Throw
// std::runtime_error with a message for the user when the extension is neither or the file
// cannot be written; nothing is left at `path` or beside it then.
void WriteMap(const plot::Run& run, const std::string& path, QSize size = plot::kMapSize);
void WriteValues(const plot::Run& run, const std::string& path, QSize size = plot::kValuesSize);

// The program's PictureWriter: both pictures that the options ask for, each at its default
// size. Both extensions are checked and both files opened before either is drawn; the files
// are renamed into place only when both are complete.
void WritePictures(const Options& options, const plot::Run& run);

}  // namespace cli::pictures
