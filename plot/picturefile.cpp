// SPDX-License-Identifier: MIT
#include "plot/picturefile.h"

#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace plot {

namespace {

void Prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
}

std::string Text(const QString& s) { return s.toStdString(); }

}  // namespace

PictureFile::PictureFile(const QString& path, const QString& title)
    : path_(path), title_(title), file_(path) {
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    svg_ = true;
  } else if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
    throw PictureError("'" + Text(path) + "' is neither a .png nor an .svg file");
  }
}

void PictureFile::Open() {
  if (!file_.open(QIODevice::WriteOnly)) Fail();
}

bool EncodePicture(QIODevice& device, bool svg, QSize size, const Painting& paint,
                   const QString& title) {
  if (!svg) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      Prepare(painter);
      paint(painter, size);
    }
    return image.save(&device, "PNG");
  }
  QSvgGenerator generator;
  generator.setOutputDevice(&device);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(96);
  if (!title.isEmpty()) generator.setTitle(title);
  QPainter painter;
  if (!painter.begin(&generator)) return false;
  Prepare(painter);
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  paint(painter, size);
  return painter.end();
}

void PictureFile::Draw(QSize size, const Painting& paint) {
  if (!EncodePicture(file_, svg_, size, paint, title_) || file_.error() != QFileDevice::NoError)
    Fail();
}

void PictureFile::Commit() {
  if (!file_.commit()) Fail();
}

void PictureFile::Fail() {
  throw PictureError("cannot write '" + Text(path_) + "': " + Text(file_.errorString()));
}

void WritePicture(const QString& path, QSize size, const Painting& paint, const QString& title) {
  PictureFile file(path, title);
  file.Open();
  file.Draw(size, paint);
  file.Commit();
}

}  // namespace plot
