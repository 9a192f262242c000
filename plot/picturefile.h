// SPDX-License-Identifier: MIT
// Writing a picture to a file: PNG or SVG by the file's extension (any case), white
// background, antialiased. A picture file appears whole or not at all: it is written to a
// temporary file beside it and renamed when complete. Text needs a QGuiApplication.
#pragma once

#include <QSaveFile>
#include <QSize>
#include <QString>
#include <functional>
#include <stdexcept>

class QIODevice;
class QPainter;

namespace plot {

using Painting = std::function<void(QPainter&, QSize)>;

// What went wrong, in words for the user: "'x.jpg' is neither a .png nor an .svg file",
// "cannot write 'x.png': <reason>".
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole picture: paint(painter, size) on a white picture of `size`, into `path`. Throws
// PictureError; nothing is left at `path` or beside it then.
void WritePicture(const QString& path, QSize size, const Painting& paint,
                  const QString& title = {});

// The picture alone onto `device`, open for writing: PNG, or SVG titled `title`. False when
// the device or the encoder refused it.
bool EncodePicture(QIODevice& device, bool svg, QSize size, const Painting& paint,
                   const QString& title = {});

// The same in steps, for writing several files all or none: the constructor checks the
// extension, Open() creates the temporary file, Draw() writes into it, Commit() renames it.
// Destroyed before Commit(), it removes the temporary file.
class PictureFile {
 public:
  explicit PictureFile(const QString& path, const QString& title = {});
  void Open();
  void Draw(QSize size, const Painting& paint);
  void Commit();

 private:
  [[noreturn]] void Fail();

  QString path_;
  QString title_;
  bool svg_ = false;
  QSaveFile file_;
};

}  // namespace plot
