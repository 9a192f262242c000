// SPDX-License-Identifier: MIT
// Draws the welcome pictures and the application icon from real runs of the engine
// (engine::Descend, halving against the point before X) with the plot library's level
// lines and path. Writes into the directory given as the first argument:
//   welcome_picture.jpg (254 x 273), welcome_background.jpg (1152 x 864), minimizer.png (32 x 32)
// and, with a second directory, the desktop icons there: minimizer.svg and minimizer-N.png for
// N = 16, 22, 24, 32, 48, 64, 128, 256, each drawn at its own size.
// Run by hand (the pictures are kept in the repository):
//   ui/form/make_pictures.sh            # ui/form and packaging/icons
// which builds the target make_pictures (not part of the normal build) in build/ and runs
//   QT_QPA_PLATFORM=offscreen build/ui/make_pictures ui/form packaging/icons
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/rules.h"
#include "plot/frame.h"
#include "plot/levelmap.h"
#include "plot/map.h"
#include "plot/markers.h"
#include "plot/path.h"
#include "plot/run.h"

namespace {

constexpr int kCubic = 0;
constexpr int kMixed = 1;

// The engine's halving run of a problem with g = p = 0.01, as the window would make it.
plot::Run Descend(int function, engine::XY start, engine::XY low, engine::XY high, double h,
                  double limit = -1.0) {
  return engine::Descend({.function = function,
                          .varCount = 2,
                          .start = start,
                          .low = low,
                          .high = high,
                          .stepFactor = h,
                          .trialStep = 0.01,
                          .tolerance = 0.01,
                          .pointLimit = limit,
                          .checkRange = true});
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(
      a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
      a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

std::vector<double> Evenly(double first, double step, int count) {
  std::vector<double> levels;
  for (int k = 0; k < count; ++k) levels.push_back(first + k * step);
  return levels;
}

// The closed level lines filled from the highest level down, each in its colour: bands. The
// map is computed on a rectangle wider than the picture, so that the rings to be filled close
// inside it; the painter cuts them at the picture's edge, and a non-empty `within` cuts them
// to itself.
void FillBands(QPainter& p, const plot::Frame& frame, const plot::LevelMap& map,
               const std::vector<QColor>& fills, const QPainterPath& within = {}) {
  constexpr double kNoClip = 1e3;  // margin: keep the whole ring
  p.setPen(Qt::NoPen);
  for (size_t k = std::min(map.levels().size(), fills.size()); k-- > 0;) {
    QPainterPath band;
    for (const auto& line : map.lines(k)) {
      if (line.size() < 3 || line.front() != line.back()) continue;
      frame.AddPolyline(band, line.data(), line.size(), kNoClip);
      band.closeSubpath();
    }
    p.setBrush(fills[k]);
    p.drawPath(within.isEmpty() ? band : band.intersected(within));
  }
}

// The data rectangle `rect` widened by `by` on each side.
plot::DataRect Widened(const plot::DataRect& rect, double by) {
  return {rect.xMin - by, rect.xMax + by, rect.yMin - by, rect.yMax + by};
}

// The run's path with plain round dots, in one colour (the welcome pictures' quieter style).
void PaintQuietPath(QPainter& p, const plot::Frame& frame, const plot::Run& run,
                    const QColor& colour, double width, double dot) {
  std::vector<QPointF> points;
  for (const plot::RunPoint& point : run.points) points.emplace_back(point.at.x1, point.at.x2);
  QPainterPath line;
  frame.AddPolyline(line, points.data(), points.size());
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(line);
  if (dot <= 0) return;
  p.setPen(QPen(colour, width * 0.8));
  p.setBrush(Qt::white);
  for (const QPointF& x : points) p.drawEllipse(frame.ToPixel(x.x(), x.y()), dot, dot);
}

// The first picture: the cubic's level lines around its minimum (1, 1) and its saddle
// (-1, 1) with the run of the default data from (-0.5, -0.5), as the window's first run.
QImage WelcomePicture() {
  const QSize size(254, 273);
  const plot::Frame frame{QRectF(0, 0, size.width(), size.height()), {-1.55, 1.85, -0.95, 2.35}};
  const plot::Run run = Descend(kCubic, {-0.5, -0.5}, {-1, -1}, {1, 1}, 0.1);

  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(0x6C, 0xAF, 0xD4));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Levels every 0.5 from the minimum's value -4 up; those below the saddle's value 0 close
  // around the minimum and are filled, pale yellow inside to blue outside.
  const plot::LevelMap lines = plot::LevelMap::Compute(
      kCubic, Widened(frame.data, 1), 3 * size.width(), 3 * size.height(), Evenly(-3.5, 0.5, 24));
  const QColor stops[] = {QColor(0xFF, 0xF6, 0xD0), QColor(0xCF, 0xEC, 0xC8),
                          QColor(0x93, 0xD2, 0xC8), QColor(0x6C, 0xAF, 0xD4)};
  std::vector<QColor> fills;
  for (int k = 0; k < 8; ++k) {
    const double t = k / 7.0 * 3;
    const int i = std::min(2, static_cast<int>(t));
    fills.push_back(Mix(stops[i], stops[i + 1], t - i));
  }
  FillBands(p, frame, lines, fills);
  lines.Paint(p, frame, {QColor(0x2E, 0x4A, 0x78, 150)}, 0.9);

  plot::PaintInterval(p, frame, run);
  PaintQuietPath(p, frame, run, QColor(0xC8, 0x1E, 0x1E), 1.6, 2.2);
  plot::PaintStart(p, frame.ToPixel(run.points[0].at.x1, run.points[0].at.x2), 4);
  const plot::RunPoint& last = run.points[run.last()];
  plot::PaintStar(p, frame.ToPixel(last.at.x1, last.at.x2), 7);
  // A thin frame, so the picture stands apart from the panel.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x2E, 0x4A, 0x78), 1));
  p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
  return image;
}

// The background: pale graph paper with faint level lines of the mixed function, whose tilted
// ellipses are centred under the first picture, and a faint zigzag run towards their centre.
// Only its top-left 393 x 417 pixels are seen, as a frame around the first picture with the
// labels and the button over it, so that part stays light.
QImage WelcomeBackground() {
  const QSize size(1152, 864);
  const double scale = 90;         // pixels per unit
  const QPointF centre(190, 170);  // pixel of the minimum (0, 0)
  const plot::Frame frame{QRectF(0, 0, size.width(), size.height()),
                          {-centre.x() / scale, (size.width() - centre.x()) / scale,
                           (centre.y() - size.height()) / scale, centre.y() / scale}};
  const plot::Run run = Descend(kMixed, {2.05, 0.75}, {-3, -3}, {3, 3}, 0.5);

  QImage image(size, QImage::Format_RGB32);
  const QColor paper(0xF5, 0xF8, 0xFB), deep(0xE2, 0xEA, 0xF3);
  image.fill(paper);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Rings of evenly growing radius (levels r^2), the inner ones a shade deeper.
  std::vector<double> levels;
  for (int k = 1; k <= 60; ++k) levels.push_back(std::pow(0.25 * k, 2));
  const plot::LevelMap rings = plot::LevelMap::Compute(kMixed, {-8, 12, -10, 8}, 800, 720, levels);
  std::vector<QColor> fills;
  for (size_t k = 0; k < levels.size(); ++k) fills.push_back(Mix(deep, paper, k / 16.0));
  FillBands(p, frame, rings, fills);
  rings.Paint(p, frame, {QColor(0xC0, 0xCF, 0xDF)}, 1);

  // Graph paper: fine lines every 12 pixels, stronger ones every 60.
  for (int x = 0; x <= size.width(); x += 12) {
    p.setPen(QPen(QColor(0x9C, 0xB4, 0xCC, x % 60 == 0 ? 60 : 24), 1));
    p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, size.height()));
  }
  for (int y = 0; y <= size.height(); y += 12) {
    p.setPen(QPen(QColor(0x9C, 0xB4, 0xCC, y % 60 == 0 ? 60 : 24), 1));
    p.drawLine(QPointF(0, y + 0.5), QPointF(size.width(), y + 0.5));
  }
  PaintQuietPath(p, frame, run, QColor(0xD0, 0x80, 0x80, 140), 1.6, 2.6);
  return image;
}

// The icon at `side` pixels: a white tile, filled level rings of the mixed function and the
// run that zigzags into their centre (h = 0.6 overshoots across the valley). Small sizes get
// fewer rings, fewer points and no dots; large ones dots and the minimum's star.
void PaintIcon(QPainter& p, int side) {
  const double s = side;
  const double border = std::max(1.0, s / 48);
  const QRectF tile(border / 2, border / 2, s - border, s - border);
  const double corner = s / 6.4;
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x2E, 0x4A, 0x78);
  p.setPen(QPen(ink, border));
  p.setBrush(Qt::white);
  p.drawRoundedRect(tile, corner, corner);

  const plot::Frame frame{tile, {-1.1, 1.1, -1.1, 1.1}};
  const double limit = s <= 32 ? 3 : s <= 48 ? 4 : 6;
  const plot::Run run = Descend(kMixed, {-0.95, 0.1}, {-1, -1}, {1, 1}, 0.6, limit);
  const int rings = s <= 24 ? 3 : s <= 48 ? 4 : 5;
  std::vector<double> levels;
  for (int k = 1; k <= rings; ++k) levels.push_back(std::pow(1.1 * k / rings, 2));
  const int nodes = std::max(96, side * 2);
  const plot::LevelMap map =
      plot::LevelMap::Compute(kMixed, Widened(frame.data, 1), nodes, nodes, levels);
  const QColor outer(0x6C, 0xAF, 0xD4), middle(0x93, 0xD2, 0xC8), inner(0xF4, 0xE0, 0x90);
  std::vector<QColor> fills;
  for (int k = 0; k < rings; ++k) {
    const double t = double(k) / (rings - 1);
    fills.push_back(t < 0.5 ? Mix(inner, middle, t * 2) : Mix(middle, outer, t * 2 - 1));
  }
  // The rings and their lines are cut to the inside of the frame as geometry, not by a clip:
  // an SVG made by QSvgGenerator keeps no clip, and its square corners would cover the frame.
  QPainterPath inside;
  inside.addRoundedRect(tile.adjusted(border / 2, border / 2, -border / 2, -border / 2), corner,
                        corner);
  FillBands(p, frame, map, fills, inside);
  QPainterPath lines;
  for (size_t k = 0; k < map.levels().size(); ++k) {
    for (const auto& line : map.lines(k)) frame.AddPolyline(lines, line.data(), line.size());
  }
  QPainterPathStroker stroker;
  stroker.setWidth(std::max(0.7, s / 96));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(stroker.createStroke(lines).intersected(inside));

  const QColor red(0xC8, 0x1E, 0x1E);
  const double width = s <= 32 ? std::max(1.3, s / 16) : 1.2 + s / 32;
  PaintQuietPath(p, frame, run, red, width, s >= 48 ? width * 0.9 : 0);
  const plot::RunPoint& last = run.points[run.last()];
  const QPointF end = frame.ToPixel(last.at.x1, last.at.x2);
  if (s >= 64) {
    plot::PaintStar(p, end, s / 12);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawEllipse(end, width, width);
  }
}

QImage Icon(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  PaintIcon(p, side);
  return image;
}

bool Save(const QImage& image, const QString& path, const char* format, int quality) {
  if (image.save(path, format, quality)) return true;
  std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
  return false;
}

bool SaveSvgIcon(const QString& path) {
  constexpr int kSide = 256;
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(QSize(kSide, kSide));
  svg.setViewBox(QRect(0, 0, kSide, kSide));
  svg.setTitle(QStringLiteral("Минимизация"));
  QPainter p;
  if (!p.begin(&svg)) {
    std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
    return false;
  }
  PaintIcon(p, kSide);
  return p.end();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // loads the JPEG writer plugin
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_pictures <ui/form directory> [<icons directory>]\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  bool ok = Save(WelcomeBackground(), dir + "/welcome_background.jpg", "JPG", 90) &&
            Save(WelcomePicture(), dir + "/welcome_picture.jpg", "JPG", 92) &&
            Save(Icon(32), dir + "/minimizer.png", "PNG", -1);
  if (ok && argc == 3) {
    const QString icons = QString::fromLocal8Bit(argv[2]);
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
      ok = ok && Save(Icon(side), icons + QStringLiteral("/minimizer-%1.png").arg(side), "PNG", -1);
    }
    ok = ok && SaveSvgIcon(icons + "/minimizer.svg");
  }
  return ok ? 0 : 1;
}
