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

void PictureFile::Draw(QSize size, const Painting& paint) {
  if (!svg_) {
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
    if (!title_.isEmpty()) svg.setTitle(title_);
    QPainter painter;
    if (!painter.begin(&svg)) Fail();
    Prepare(painter);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    paint(painter, size);
    painter.end();
  }
  if (file_.error() != QFileDevice::NoError) Fail();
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
