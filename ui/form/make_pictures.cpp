// SPDX-License-Identifier: MIT
// Draws the welcome pictures and the application icon into the directory given as the first
// argument: level lines of the cubic test function with the descent path from the default start
// point (-0.5, -0.5). Built and run by make_pictures.sh; the pictures are kept in the repository,
// so the program is needed only to change them.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Field = std::function<double(double, double)>;

// The cubic test function and its gradient.
double cubic(double x1, double x2) { return 2 * x2 * x2 + x1 * x1 * x1 - 3 * x1 - 4 * x2; }
QPointF cubicGradient(QPointF x) { return {3 * x.x() * x.x() - 3, 4 * x.y() - 4}; }

// A smooth bowl with tilted elliptic level lines, for the calm background.
double bowl(double x1, double x2) { return x1 * x1 + 0.9 * x1 * x2 + 1.6 * x2 * x2; }
QPointF bowlGradient(QPointF x) { return {2 * x.x() + 0.9 * x.y(), 0.9 * x.x() + 3.2 * x.y()}; }

// Gradient steps with step halving while the candidate is worse than the current point.
std::vector<QPointF> descend(const Field& f, QPointF (*gradient)(QPointF), QPointF x, double h,
                             int moves) {
  std::vector<QPointF> path{x};
  for (int k = 0; k < moves; ++k) {
    const QPointF d = gradient(x);
    if (std::hypot(d.x(), d.y()) < 0.01) break;
    QPointF next = x - h * d;
    while (f(next.x(), next.y()) > f(x.x(), x.y()) && h > 1e-6) {
      h /= 2;
      next = x - h * d;
    }
    x = next;
    path.push_back(x);
  }
  return path;
}

QColor mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                          a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Colour along a list of stops, t in 0 ... 1.
QColor ramp(const std::vector<QColor>& stops, double t) {
  t = std::clamp(t, 0.0, 1.0) * (stops.size() - 1);
  const size_t i = std::min(static_cast<size_t>(t), stops.size() - 2);
  return mix(stops[i], stops[i + 1], t - i);
}

struct Map {
  QRectF domain;  // x1 left to right, x2 bottom to top
  QSize size;
  QPointF toPixel(QPointF x) const {
    return {(x.x() - domain.left()) / domain.width() * size.width(),
            (domain.bottom() - x.y()) / domain.height() * size.height()};
  }
};

// Filled level bands of width `band` and their boundary lines, drawn at `supersample` times the
// size and scaled down smoothly, so that the lines come out antialiased.
QImage levels(const Field& f, const Map& map, double low, double band, int bands,
              const std::function<QColor(int)>& fill, const QColor& line, int supersample) {
  const int w = map.size.width() * supersample, h = map.size.height() * supersample;
  std::vector<int> index(static_cast<size_t>(w) * h);
  for (int py = 0; py < h; ++py) {
    const double x2 = map.domain.bottom() - (py + 0.5) / h * map.domain.height();
    for (int px = 0; px < w; ++px) {
      const double x1 = map.domain.left() + (px + 0.5) / w * map.domain.width();
      const int k = static_cast<int>(std::floor((f(x1, x2) - low) / band));
      index[static_cast<size_t>(py) * w + px] = std::clamp(k, 0, bands - 1);
    }
  }
  QImage big(w, h, QImage::Format_RGB32);
  const int reach = std::max(1, supersample / 2);  // line width in big pixels
  for (int py = 0; py < h; ++py) {
    auto* row = reinterpret_cast<QRgb*>(big.scanLine(py));
    for (int px = 0; px < w; ++px) {
      const int k = index[static_cast<size_t>(py) * w + px];
      bool edge = false;
      for (int d = 1; d <= reach && !edge; ++d) {
        if (px + d < w && index[static_cast<size_t>(py) * w + px + d] != k) edge = true;
        if (py + d < h && index[static_cast<size_t>(py + d) * w + px] != k) edge = true;
      }
      row[px] = (edge ? line : fill(k)).rgb();
    }
  }
  return big.scaled(map.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void drawPath(QPainter& p, const Map& map, const std::vector<QPointF>& path, const QColor& colour,
              qreal width, qreal dot) {
  QPainterPath line;
  line.moveTo(map.toPixel(path.front()));
  for (size_t i = 1; i < path.size(); ++i) line.lineTo(map.toPixel(path[i]));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(line);
  p.setPen(QPen(colour, width * 0.8));
  p.setBrush(Qt::white);
  for (const QPointF& x : path) p.drawEllipse(map.toPixel(x), dot, dot);
}

// The first picture: the cubic's level bands around its minimum (1, 1) and the saddle
// (-1, 1), with the descent path of the default data.
QImage welcomePicture() {
  const Map map{QRectF(QPointF(-1.55, -0.95), QPointF(1.85, 2.35)), QSize(254, 273)};
  const std::vector<QColor> stops{QColor(0xFF, 0xF6, 0xD0), QColor(0xCF, 0xEC, 0xC8),
                                  QColor(0x93, 0xD2, 0xC8), QColor(0x6C, 0xAF, 0xD4),
                                  QColor(0x4A, 0x7C, 0xBE), QColor(0x3A, 0x55, 0x9A)};
  const int bands = 22;
  QImage image = levels(
      cubic, map, -4.0, 0.5, bands, [&](int k) { return ramp(stops, k / double(bands - 1)); },
      QColor(0x2E, 0x4A, 0x78), 4);

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const auto path = descend(cubic, cubicGradient, QPointF(-0.5, -0.5), 0.1, 13);
  drawPath(p, map, path, QColor(0xC8, 0x1E, 0x1E), 1.6, 2.2);
  // The start point and the minimum the run reaches.
  const QPointF start = map.toPixel(path.front());
  p.setPen(QPen(QColor(0xC8, 0x1E, 0x1E), 1.6));
  p.setBrush(QColor(0xC8, 0x1E, 0x1E));
  p.drawEllipse(start, 3.5, 3.5);
  const QPointF minimum = map.toPixel(QPointF(1, 1));
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.6));
  p.drawLine(minimum + QPointF(-6, 0), minimum + QPointF(6, 0));
  p.drawLine(minimum + QPointF(0, -6), minimum + QPointF(0, 6));
  // A thin frame, so the picture stands apart from the panel.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x2E, 0x4A, 0x78), 1));
  p.drawRect(QRectF(0.5, 0.5, image.width() - 1, image.height() - 1));
  return image;
}

// The background: pale graph paper with faint elliptic level lines and a faint zigzag of
// descent steps. Only its top-left 393 x 417 pixels are seen, as a frame around the first
// picture with the labels and the button over it, so that part stays light; the rings are
// centred under the picture.
QImage welcomeBackground() {
  const QSize size(1152, 864);
  const double scale = 90;         // pixels per unit
  const QPointF centre(190, 170);  // pixel of the bowl's minimum
  const Map map{QRectF(QPointF(-centre.x() / scale, (centre.y() - size.height()) / scale),
                       QPointF((size.width() - centre.x()) / scale, centre.y() / scale)),
                size};
  const QColor paper(0xF5, 0xF8, 0xFB), deep(0xE2, 0xEA, 0xF3);
  const int bands = 80;
  // Banding the square root spaces the rings evenly.
  const Field radius = [](double x1, double x2) { return std::sqrt(bowl(x1, x2)); };
  QImage image = levels(
      radius, map, 0.0, 0.25, bands, [&](int k) { return mix(deep, paper, k / 16.0); },
      QColor(0xC0, 0xCF, 0xDF), 3);

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Graph paper: fine lines every 12 pixels, stronger ones every 60.
  for (int x = 0; x <= size.width(); x += 12) {
    p.setPen(QPen(QColor(0x9C, 0xB4, 0xCC, x % 60 == 0 ? 60 : 24), 1));
    p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, size.height()));
  }
  for (int y = 0; y <= size.height(); y += 12) {
    p.setPen(QPen(QColor(0x9C, 0xB4, 0xCC, y % 60 == 0 ? 60 : 24), 1));
    p.drawLine(QPointF(0, y + 0.5), QPointF(size.width(), y + 0.5));
  }
  // From the top-right corner of the seen part: the stiff direction makes the steps zigzag.
  const auto path = descend(bowl, bowlGradient, QPointF(2.1, 1.7), 0.3, 40);
  drawPath(p, map, path, QColor(0xD0, 0x80, 0x80, 140), 1.6, 2.6);
  return image;
}

// The icon: three level rings and a descent path ending in their centre.
QImage icon() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x2E, 0x4A, 0x78), 1));
  p.setBrush(QColor(0xFF, 0xFF, 0xFF));
  p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);
  const QPointF centre(18, 17);
  const QColor rings[] = {QColor(0x6C, 0xAF, 0xD4), QColor(0x93, 0xD2, 0xC8),
                          QColor(0xF4, 0xE0, 0x90)};
  const qreal radii[] = {13, 9, 5};
  p.setPen(QPen(QColor(0x2E, 0x4A, 0x78), 1));
  for (int i = 0; i < 3; ++i) {
    p.setBrush(rings[i]);
    p.drawEllipse(centre, radii[i] * 1.0, radii[i] * 0.8);
  }
  QPainterPath path;
  path.moveTo(4, 4);
  path.lineTo(9, 12);
  path.lineTo(11, 9);
  path.lineTo(15, 15);
  path.lineTo(centre);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xC8, 0x1E, 0x1E), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.setBrush(QColor(0xC8, 0x1E, 0x1E));
  p.setPen(Qt::NoPen);
  p.drawEllipse(centre, 2, 2);
  return image;
}

bool save(const QImage& image, const QString& path, const char* format, int quality) {
  if (image.save(path, format, quality)) return true;
  std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // loads the JPEG writer plugin
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures <output directory>\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  const bool ok = save(welcomeBackground(), dir + "/welcome_background.jpg", "JPG", 90) &&
                  save(welcomePicture(), dir + "/welcome_picture.jpg", "JPG", 92) &&
                  save(icon(), dir + "/minimizer.png", "PNG", -1);
  return ok ? 0 : 1;
}
