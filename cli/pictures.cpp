// SPDX-License-Identifier: MIT
#include "cli/pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <stdexcept>
#include <vector>

#include "plot/picturefile.h"
#include "plot/run.h"

namespace cli::pictures {

// ---- The offscreen application --------------------------------------------------------------

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns that it has no runtime directory; nothing of ours needs one.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:"))) return;
  if (previousHandler) previousHandler(type, context, message);
}

char kProgram[] = "minimizer-cli";
char kPlatformOption[] = "-platform";
char kPlatform[] = "offscreen";

}  // namespace

OffscreenGui::OffscreenGui() {
  if (QCoreApplication::instance()) return;
  argc_ = 3;
  argv_[0] = kProgram;
  argv_[1] = kPlatformOption;
  argv_[2] = kPlatform;
  previousHandler = qInstallMessageHandler(QuietHandler);
  app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenGui::~OffscreenGui() {
  if (!app_) return;
  app_.reset();
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
}

// ---- Files ----------------------------------------------------------------------------------

namespace {

// A picture on its way to `path`, with the option's name before any message.
class Pending {
 public:
  Pending(const std::string& option, const std::string& path, QSize size, plot::Painting paint)
      : option_(option), size_(size), paint_(std::move(paint)) {
    Try([&] {
      file_ = std::make_unique<plot::PictureFile>(
          QFile::decodeName(path.c_str()),
          QStringLiteral("minimizer-cli ") + QString::fromStdString(option));
    });
  }
  void Open() {
    Try([&] { file_->Open(); });
  }
  void Draw() {
    Try([&] { file_->Draw(size_, paint_); });
  }
  void Commit() {
    Try([&] { file_->Commit(); });
  }

 private:
  template <typename Step>
  void Try(Step step) {
    try {
      step();
    } catch (const plot::PictureError& e) {
      throw std::runtime_error(option_ + ": " + e.what());
    }
  }

  std::string option_;
  QSize size_;
  plot::Painting paint_;
  std::unique_ptr<plot::PictureFile> file_;
};

plot::Painting MapPainting(const plot::Run& run) {
  return [run](QPainter& p, QSize s) { plot::PaintMap(p, run, s); };
}

plot::Painting ValuesPainting(const plot::Run& run) {
  return [run](QPainter& p, QSize s) { plot::PaintValues(p, run, s); };
}

void WriteAll(std::vector<Pending>& pictures) {
  if (pictures.empty()) return;
  OffscreenGui gui;
  for (Pending& picture : pictures) picture.Open();
  for (Pending& picture : pictures) picture.Draw();
  for (Pending& picture : pictures) picture.Commit();
}

}  // namespace

void WriteMap(const plot::Run& run, const std::string& path, QSize size) {
  std::vector<Pending> pictures;
  pictures.emplace_back("--map", path, size, MapPainting(run));
  WriteAll(pictures);
}

void WriteValues(const plot::Run& run, const std::string& path, QSize size) {
  std::vector<Pending> pictures;
  pictures.emplace_back("--values", path, size, ValuesPainting(run));
  WriteAll(pictures);
}

void WritePictures(const Options& options, const plot::Run& run) {
  std::vector<Pending> pictures;
  if (!options.mapPath.empty()) {
    pictures.emplace_back("--map", options.mapPath, plot::kMapSize, MapPainting(run));
  }
  if (!options.valuesPath.empty()) {
    pictures.emplace_back("--values", options.valuesPath, plot::kValuesSize, ValuesPainting(run));
  }
  WriteAll(pictures);
}

}  // namespace cli::pictures
