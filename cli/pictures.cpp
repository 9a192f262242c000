// SPDX-License-Identifier: MIT
#include "cli/pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "cli/picture_draw.h"
#include "engine/descent.h"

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

// ---- Frames ---------------------------------------------------------------------------------

QPointF PlotFrame::ToPixel(double x, double y) const {
  return {area.left() + (x - xMin) / (xMax - xMin) * area.width(),
          area.bottom() - (y - yMin) / (yMax - yMin) * area.height()};
}

QPointF PlotFrame::ToData(QPointF pixel) const {
  return {xMin + (pixel.x() - area.left()) / area.width() * (xMax - xMin),
          yMin + (area.bottom() - pixel.y()) / area.height() * (yMax - yMin)};
}

PlotFrame MapFrame(QSize size) {
  PlotFrame frame;
  frame.area = MapArea(size);

  std::vector<double> xs, ys;
  auto hold = [&](double x1, double x2) {
    xs.push_back(x1);
    ys.push_back(x2);
  };
  if (engine::VarCount > 0) {
    xs.push_back(engine::RangeLow[0]);
    xs.push_back(engine::RangeHigh[0]);
  }
  if (engine::VarCount > 1) {
    ys.push_back(engine::RangeLow[1]);
    ys.push_back(engine::RangeHigh[1]);
  }
  for (int j = 0; j <= engine::LastPoint; ++j) hold(Coordinate(j, 0), Coordinate(j, 1));
  if (!engine::InRange) hold(Coordinate(engine::X, 0), Coordinate(engine::X, 1));
  if (engine::Iterations.hasRejected) {
    hold(Coordinate(engine::Iterations.firstRejected, 0),
         Coordinate(engine::Iterations.firstRejected, 1));
  }
  const auto [x0, x1] = std::minmax_element(xs.begin(), xs.end());
  const auto [y0, y1] = std::minmax_element(ys.begin(), ys.end());
  double xLow = *x0, xHigh = *x1, yLow = *y0, yHigh = *y1;

  // A range of one value (one coordinate in use, or none) borrows the other's width;
  // with both empty the picture shows a unit around the point.
  double xSpan = xHigh - xLow, ySpan = yHigh - yLow;
  if (xSpan == 0 && ySpan == 0) xSpan = ySpan = 2 * std::max(1.0, std::fabs(xLow));
  if (xSpan == 0) xSpan = ySpan;
  if (ySpan == 0) ySpan = xSpan;
  constexpr double kPadding = 0.05;
  xSpan *= 1 + 2 * kPadding;
  ySpan *= 1 + 2 * kPadding;

  // Both axes at one scale, so that level lines keep their true shape; the shorter range
  // grows to fill the plot. Only very unequal ranges get a scale each.
  const double xScale = frame.area.width() / xSpan;
  const double yScale = frame.area.height() / ySpan;
  constexpr double kMostUnequal = 5;
  if (std::max(xScale, yScale) / std::min(xScale, yScale) <= kMostUnequal) {
    const double scale = std::min(xScale, yScale);
    xSpan = frame.area.width() / scale;
    ySpan = frame.area.height() / scale;
  }
  const double xMid = xLow / 2 + xHigh / 2;
  const double yMid = yLow / 2 + yHigh / 2;
  frame.xMin = xMid - xSpan / 2;
  frame.xMax = xMid + xSpan / 2;
  frame.yMin = yMid - ySpan / 2;
  frame.yMax = yMid + ySpan / 2;
  return frame;
}

PlotFrame ValuesFrame(QSize size) {
  PlotFrame frame;
  frame.area = ValuesArea(size);
  const int count = engine::LastPoint;  // the chart leaves the last point out
  if (count == 0) return frame;

  // Half a point's room beside the first and the last one.
  frame.xMin = -0.6;
  frame.xMax = count - 1 + 0.6;
  double low = engine::Trajectory[0][2], high = low;
  for (int j = 1; j < count; ++j) {
    low = std::min(low, engine::Trajectory[j][2]);
    high = std::max(high, engine::Trajectory[j][2]);
  }
  double span = high - low;
  if (span == 0) span = std::max(1.0, std::fabs(low) * 0.1);
  // Pixels kept free below the lowest point and above the highest one (for its mark).
  constexpr double kBelow = 14, kAbove = 48;
  const double height = frame.area.height();
  const double perPixel = span / (height - kBelow - kAbove);
  const double mid = (low + high) / 2;
  frame.yMin = (high == low ? mid - span / 2 : low) - kBelow * perPixel;
  frame.yMax = (high == low ? mid + span / 2 : high) + kAbove * perPixel;
  return frame;
}

// ---- Files ----------------------------------------------------------------------------------

namespace {

enum class Kind { Png, Svg };

using Painting = std::function<void(QPainter&, QSize)>;

// A picture on its way to `path`: a temporary file beside it, renamed by Commit().
class PendingPicture {
 public:
  PendingPicture(const std::string& option, const std::string& path)
      : option_(option), path_(path), file_(QFile::decodeName(path.c_str())) {
    const QString name = QFile::decodeName(path.c_str());
    if (name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
      kind_ = Kind::Png;
    } else if (name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
      kind_ = Kind::Svg;
    } else {
      throw std::runtime_error(option + ": '" + path + "' is neither a .png nor an .svg file");
    }
  }

  void Open() {
    if (!file_.open(QIODevice::WriteOnly)) Fail();
  }

  void Draw(QSize size, const Painting& paint) {
    if (kind_ == Kind::Png) {
      QImage image(size, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::white);
      {
        QPainter painter(&image);
        Prepare(painter);
        paint(painter, size);
      }
      if (!image.save(&file_, "PNG")) Fail();
    } else {
      QSvgGenerator svg;
      svg.setOutputDevice(&file_);
      svg.setSize(size);
      svg.setViewBox(QRect(QPoint(0, 0), size));
      svg.setResolution(96);
      svg.setTitle(QStringLiteral("minimizer-cli ") + QString::fromStdString(option_));
      QPainter painter;
      if (!painter.begin(&svg)) Fail();
      Prepare(painter);
      painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
      paint(painter, size);
      painter.end();
    }
    if (file_.error() != QFileDevice::NoError) Fail();
  }

  void Commit() {
    if (!file_.commit()) Fail();
  }

 private:
  static void Prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
  }

  [[noreturn]] void Fail() {
    throw std::runtime_error(option_ + ": cannot write '" + path_ +
                             "': " + file_.errorString().toStdString());
  }

  std::string option_;
  std::string path_;
  Kind kind_ = Kind::Png;
  QSaveFile file_;
};

}  // namespace

void WriteMap(const Options& options, const std::string& path, QSize size) {
  PendingPicture picture("--map", path);
  OffscreenGui gui;
  picture.Open();
  picture.Draw(size, [&](QPainter& p, QSize s) { PaintMap(p, options, s); });
  picture.Commit();
}

void WriteValues(const Options& options, const std::string& path, QSize size) {
  PendingPicture picture("--values", path);
  OffscreenGui gui;
  picture.Open();
  picture.Draw(size, [&](QPainter& p, QSize s) { PaintValues(p, options, s); });
  picture.Commit();
}

void WritePictures(const Options& options) {
  std::vector<std::unique_ptr<PendingPicture>> pictures;
  std::vector<Painting> paintings;
  std::vector<QSize> sizes;
  if (!options.mapPath.empty()) {
    pictures.push_back(std::make_unique<PendingPicture>("--map", options.mapPath));
    paintings.push_back([&](QPainter& p, QSize s) { PaintMap(p, options, s); });
    sizes.push_back(kMapSize);
  }
  if (!options.valuesPath.empty()) {
    pictures.push_back(std::make_unique<PendingPicture>("--values", options.valuesPath));
    paintings.push_back([&](QPainter& p, QSize s) { PaintValues(p, options, s); });
    sizes.push_back(kValuesSize);
  }
  if (pictures.empty()) return;
  OffscreenGui gui;
  for (auto& picture : pictures) picture->Open();
  for (size_t k = 0; k < pictures.size(); ++k) pictures[k]->Draw(sizes[k], paintings[k]);
  for (auto& picture : pictures) picture->Commit();
}

}  // namespace cli::pictures
