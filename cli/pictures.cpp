// SPDX-License-Identifier: MIT
#include "cli/pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <stdexcept>
#include <vector>

#include "plot/compare.h"
#include "plot/picturefile.h"
#include "runtime/filewrite.h"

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

const char* OptionOf(Chart chart) { return chart == Chart::Map ? "--map" : "--values"; }

std::string Drawn(std::span<const plot::Run> runs, const Picture& picture) {
  const std::string option = OptionOf(picture.chart);
  try {
    const bool svg = plot::IsSvgName(QFile::decodeName(picture.path.c_str()));
    const bool map = picture.chart == Chart::Map;
    const QSize size =
        picture.size.isEmpty() ? (map ? plot::kMapSize : plot::kValuesSize) : picture.size;
    return plot::EncodePicture(
        svg, size,
        [&](QPainter& painter, QSize s) {
          if (runs.size() == 1) {
            map ? plot::PaintMap(painter, runs[0], s, '.')
                : plot::PaintValues(painter, runs[0], s, QLocale::c());
          } else {
            map ? plot::PaintCompareMap(painter, runs, s, '.')
                : plot::PaintCompareValues(painter, runs, s, '.');
          }
        },
        QStringLiteral("minimizer-cli ") + QString::fromLatin1(option));
  } catch (const plot::PictureError& e) {
    throw std::runtime_error(option + ": " + e.what());
  }
}

}  // namespace

void Write(const plot::Run& run, const std::vector<Picture>& pictures) {
  Write(std::span<const plot::Run>(&run, 1), pictures);
}

void Write(std::span<const plot::Run> runs, const std::vector<Picture>& pictures) {
  if (pictures.empty() || runs.empty()) return;
  std::vector<runtime::FileBytes> files;
  {
    OffscreenGui gui;
    for (const Picture& picture : pictures) files.push_back({picture.path, Drawn(runs, picture)});
  }
  try {
    runtime::WriteFiles(files);
  } catch (const runtime::EWriteError& e) {
    throw WriteError("'" + e.name() + "': " + e.reason());
  }
}

}  // namespace cli::pictures
