// SPDX-License-Identifier: MIT
#include "plot/picturefile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "runtime/filewrite.h"
#include "runtime/picturename.h"

namespace plot {

namespace {

void Prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
}

bool Encode(QIODevice& device, bool svg, QSize size, const Painting& paint, const QString& title) {
  if (!svg) return RenderPicture(size, paint).save(&device, "PNG");
  QSvgGenerator generator;
  generator.setOutputDevice(&device);
  generator.setSize(size);
  // A view box equal to the size makes one painter unit one pixel of the picture, as in the PNG.
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(96);
  if (!title.isEmpty()) generator.setTitle(title);
  QPainter painter;
  if (!painter.begin(&generator)) return false;
  Prepare(painter);
  // A new SVG has no background of its own; for a PNG, RenderPicture fills the image instead.
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  paint(painter, size);
  // The document is completed by end(), so it must come before the bytes are read.
  return painter.end();
}

}  // namespace

QImage RenderPicture(QSize size, const Painting& paint) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, and a painting may leave some untouched.
  image.fill(Qt::white);
  {
    // The inner scope ends the painter before the image is handed back, as a QImage must not go
    // away while a painter is active on it.
    QPainter painter(&image);
    Prepare(painter);
    paint(painter, size);
  }
  return image;
}

std::string EncodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw PictureError("the PNG could not be encoded");
  return bytes.toStdString();
}

bool IsSvgName(const QString& path) {
  const std::string name = path.toStdString();
  switch (runtime::PictureKindOf(name)) {
    case runtime::PictureKind::Svg:
      return true;
    case runtime::PictureKind::Png:
      return false;
    default:
      throw PictureError(runtime::NotAPictureText(name));
  }
}

std::string EncodePicture(bool svg, QSize size, const Painting& paint, const QString& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!Encode(buffer, svg, size, paint, title)) {
    throw PictureError(svg ? "the SVG could not be made" : "the PNG could not be encoded");
  }
  return bytes.toStdString();
}

void WritePicture(const QString& path, QSize size, const Painting& paint, const QString& title) {
  // Checked first, so a name of another kind throws before anything is painted.
  const bool svg = IsSvgName(path);
  // The picture is encoded while the argument is built, so a painting or encoding error throws
  // before WriteFiles is called and the file is left alone.
  runtime::WriteFiles(
      {{QFile::encodeName(path).toStdString(), EncodePicture(svg, size, paint, title)}});
}

}  // namespace plot
