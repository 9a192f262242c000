// SPDX-License-Identifier: MIT
// The pictures as files: PNG or SVG by the file's extension (any case), white background,
// antialiased, rendered whole in memory and written by runtime::WriteFiles, so a picture
// file is written whole or not at all, as the standard file tools write. Text needs a
// QGuiApplication.
#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <stdexcept>
#include <string>

class QImage;
class QPainter;

namespace plot {

using Painting = std::function<void(QPainter&, QSize)>;

// A picture that cannot be made, in words for the user: "'x.jpg' is neither a .png nor an
// .svg file", "the PNG could not be encoded".
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether `path` asks for SVG; throws PictureError when it asks for neither SVG nor PNG.
bool IsSvgName(const QString& path);

// The picture alone: paint(painter, size) on a white picture of `size`, encoded as PNG, or as
// SVG titled `title`. Throws PictureError when the encoder refuses.
std::string EncodePicture(bool svg, QSize size, const Painting& paint, const QString& title = {});

// paint(painter, size) on a white, antialiased image of `size`; the PNG of an image (throws
// PictureError when the encoder refuses).
QImage RenderPicture(QSize size, const Painting& paint);
std::string EncodePng(const QImage& image);

// The whole picture into the file `path`. Throws PictureError, or runtime::EWriteError when
// the file cannot be written; the file has not changed then.
void WritePicture(const QString& path, QSize size, const Painting& paint,
                  const QString& title = {});

}  // namespace plot
