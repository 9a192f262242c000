// SPDX-License-Identifier: MIT
#include "cli/pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <span>
#include <stdexcept>
#include <vector>

#include "plot/animation.h"
#include "plot/compare.h"
#include "plot/picturefile.h"
#include "plot/surface.h"
#include "runtime/filewrite.h"
#include "runtime/framenames.h"

namespace cli::pictures {

// ---- The offscreen application --------------------------------------------------------------

namespace {

// Turns a request into a list of pictures, draws each into bytes in memory and writes all the
// files in one call at the end. PicturesOf makes the list, Draw encodes one entry, and Write runs
// Draw over the list before it calls runtime::WriteFiles, so a picture that fails to draw stops
// the run before any file is written. Drawing needs a Qt application, which OffscreenGui supplies
// for that stretch only. This handler is shared state: set while that application lives and used
// by QuietHandler to pass messages on.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns that it has no runtime directory; nothing of ours needs one.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:"))) return;
  if (previousHandler) previousHandler(type, context, message);
}

// Writable arrays with static storage, because QGuiApplication takes char** and needs the
// arguments for as long as it exists.
char kProgram[] = "minimizer-cli";
char kPlatformOption[] = "-platform";
char kPlatform[] = "offscreen";

}  // namespace

OffscreenGui::OffscreenGui() {
  // An application that already exists is used as it is; app_ then stays null, and the destructor
  // leaves it and the message handler alone.
  if (QCoreApplication::instance()) return;
  argc_ = 3;
  argv_[0] = kProgram;
  argv_[1] = kPlatformOption;
  argv_[2] = kPlatform;
  // Installed before the application is made, so that warnings from its start already pass through
  // the filter.
  previousHandler = qInstallMessageHandler(QuietHandler);
  app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenGui::~OffscreenGui() {
  if (!app_) return;
  // The application goes first, while the filter is still in place for messages from its shutdown.
  app_.reset();
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
}

// ---- Files ----------------------------------------------------------------------------------

namespace {

const char* OptionOf(Chart chart) {
  switch (chart) {
    case Chart::Map:
      return "--map";
    case Chart::Values:
      return "--values";
    case Chart::Animation:
      return "--animation";
    case Chart::Frames:
      return "--frames";
    case Chart::Surface:
      break;
  }
  return "--surface";
}

QSize SizeOf(const Picture& picture) {
  // QSize::isEmpty holds when either side is zero or less, so 800 by 0 also falls back to the
  // chart's default size.
  if (!picture.size.isEmpty()) return picture.size;
  switch (picture.chart) {
    case Chart::Map:
      return plot::kMapSize;
    case Chart::Values:
      return plot::kValuesSize;
    case Chart::Surface:
      return plot::kSurfaceSize;
    case Chart::Animation:
    case Chart::Frames:
      break;
  }
  return plot::kAnimationSize;
}

// The frames of the replay, made once for the GIF and the PNG frames of one size: of one run
// its replay; of several (a comparison) every run's path growing together.
class Frames {
 public:
  explicit Frames(std::span<const plot::Run> runs) : runs_(runs) {}
  const std::vector<QImage>& At(QSize size) {
    // Only the last size is kept. Another size replaces the frames and invalidates the reference
    // returned before, so a caller must finish with one result before asking for the next.
    if (size_ != size || frames_.empty()) {
      frames_ = runs_.size() == 1 ? plot::AnimationFrames(runs_[0], size, '.')
                                  : plot::CompareAnimationFrames(runs_, size, '.');
      size_ = size;
    }
    return frames_;
  }

 private:
  std::span<const plot::Run> runs_;
  QSize size_;
  std::vector<QImage> frames_;
};

std::string Joined(const std::string& dir, const std::string& name) {
  // "out" and "a.png" give "out/a.png"; "out/" gets no second slash, and an empty directory leaves
  // the bare name.
  return dir.empty() || dir.back() == '/' ? dir + name : dir + '/' + name;
}

void Draw(std::span<const plot::Run> runs, const Picture& picture, Frames& frames,
          std::vector<runtime::FileBytes>& files) {
  // Needs at least one run, which Write checks before it gets here.
  const plot::Run& run = runs[0];
  const bool several = runs.size() > 1;
  const std::string option = OptionOf(picture.chart);
  const QString title = QStringLiteral("minimizer-cli ") + QString::fromLatin1(option);
  const QSize size = SizeOf(picture);
  try {
    switch (picture.chart) {
      case Chart::Animation:
        files.push_back({picture.path, plot::EncodeAnimation(frames.At(size), picture.fps)});
        return;
      case Chart::Frames: {
        const std::vector<QImage>& images = frames.At(size);
        const std::vector<std::string> names = runtime::FrameNames(images.size());
        for (size_t k = 0; k < images.size(); ++k) {
          files.push_back({Joined(picture.path, names[k]), plot::EncodePng(images[k])});
        }
        return;
      }
      case Chart::Map:
      case Chart::Values:
      case Chart::Surface:
        break;
    }
    // The decoded name serves only to tell SVG from the other format; the file keeps the bytes of
    // picture.path.
    const bool svg = plot::IsSvgName(QFile::decodeName(picture.path.c_str()));
    files.push_back(
        {picture.path, plot::EncodePicture(
                           svg, size,
                           [&](QPainter& painter, QSize s) {
                             switch (picture.chart) {
                               case Chart::Values:
                                 several ? plot::PaintCompareValues(painter, runs, s, '.')
                                         : plot::PaintValues(painter, run, s, QLocale::c());
                                 break;
                               case Chart::Surface:
                                 // The surface shows the first run only, even when several are
                                 // given.
                                 plot::PaintSurfacePicture(
                                     painter, run, s,
                                     {.azimuth = picture.view[0], .elevation = picture.view[1]},
                                     '.', svg ? plot::kLeastCells : plot::kSurfaceCells);
                                 break;
                               default:
                                 several ? plot::PaintCompareMap(painter, runs, s, '.')
                                         : plot::PaintMap(painter, run, s, '.');
                             }
                           },
                           title)});
  } catch (const plot::PictureError& e) {
    // Puts the option in front, as in "--map: ...", so that the message tells which picture
    // failed. Other exceptions pass unchanged.
    throw std::runtime_error(option + ": " + e.what());
  }
}

}  // namespace

std::vector<Picture> PicturesOf(const MinimizerPictureRequest& request) {
  std::vector<Picture> pictures;
  const auto add = [&](Chart chart, const char* path) {
    // A null path means the picture was not asked for. The order of the calls below is the order
    // of drawing and of the files handed to the writer.
    if (path)
      pictures.push_back({.chart = chart,
                          .path = path,
                          .fps = request.fps,
                          .view = {request.view[0], request.view[1]}});
  };
  add(Chart::Map, request.map_path);
  add(Chart::Values, request.values_path);
  add(Chart::Animation, request.animation_path);
  add(Chart::Frames, request.frames_dir);
  add(Chart::Surface, request.surface_path);
  return pictures;
}

void Write(const plot::Run& run, const std::vector<Picture>& pictures) {
  Write(std::span<const plot::Run>(&run, 1), pictures);
}

void Write(std::span<const plot::Run> runs, const std::vector<Picture>& pictures) {
  if (pictures.empty() || runs.empty()) return;
  std::vector<runtime::FileBytes> files;
  {
    // Declared before the frames, so it is destroyed after them: the images must not outlive the
    // application. Both are gone before the writing starts.
    OffscreenGui gui;
    Frames frames(runs);
    for (const Picture& picture : pictures) Draw(runs, picture, frames, files);
  }
  try {
    runtime::WriteFiles(files);
  } catch (const runtime::EWriteError& e) {
    // WriteError is the type that minimizer_pictures_write catches apart to return
    // kExitWriteError; as a plain exception this failure would return 2.
    throw WriteError("'" + e.name() + "': " + e.reason());
  }
}

}  // namespace cli::pictures
