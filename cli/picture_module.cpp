// SPDX-License-Identifier: MIT
// minimizer-pictures.so: takes the run's record as plain data, draws the pictures in memory and
// writes their bytes under the names exactly as given (no conversion of the name to text and
// back).
#include "cli/picture_module.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/picture_paths.h"
#include "cli/picture_run.h"
#include "cli/pictures.h"
#include "plot/map.h"
#include "plot/picturefile.h"
#include "plot/values.h"

namespace {

using plot::Painting;

// A failure with the status the program ends with.
struct Failure {
  int status;
  std::string message;
};

std::string Reason(int error) { return std::strerror(error); }

QByteArray Draw(const std::string& option, cli::PictureKind kind, QSize size,
                const Painting& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const bool svg = kind == cli::PictureKind::Svg;
  if (!plot::EncodePicture(buffer, svg, size, paint,
                           QStringLiteral("minimizer-cli ") + QString::fromStdString(option)))
    throw Failure{
        2, option + (svg ? ": the SVG could not be made" : ": the PNG could not be encoded")};
  return bytes;
}

// A picture file on its way: a temporary file beside its target, renamed when both pictures
// are written. A symbolic link is written through: its target gets the picture.
class PendingFile {
 public:
  PendingFile(std::string option, std::string path)
      : option_(std::move(option)), path_(path), target_(cli::WriteTarget(path)) {}
  ~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  void Open() {
    const std::size_t slash = target_.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string name = (slash == std::string::npos ? "" : directory) + "." + base + ".XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) Fail(2, "cannot write '" + path_ + "': " + Reason(errno));
    temp_ = name;
    // The permissions a new file would get, or those of the file it replaces.
    struct stat info;
    mode_t mode;
    if (::stat(target_.c_str(), &info) == 0) {
      mode = info.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
  }

  void Write(const QByteArray& bytes) {
    const char* data = bytes.constData();
    std::size_t size = static_cast<std::size_t>(bytes.size());
    while (size > 0) {
      const ssize_t written = ::write(fd_, data, size);
      if (written < 0) {
        if (errno == EINTR) continue;
        Fail(3, "'" + path_ + "': " + Reason(errno));
      }
      data += written;
      size -= static_cast<std::size_t>(written);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(3, "'" + path_ + "': " + Reason(errno));
  }

  void Commit() {
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      Fail(3, "'" + path_ + "': " + Reason(errno));
    }
    temp_.clear();
  }

 private:
  [[noreturn]] void Fail(int status, const std::string& what) {
    throw Failure{status, status == 2 ? option_ + ": " + what : what};
  }

  std::string option_, path_, target_, temp_;
  int fd_ = -1;
};

struct Picture {
  std::string option;
  std::string path;
  QSize size;
  void (*paint)(QPainter&, const plot::Run&, QSize);
};

void WriteAll(const MinimizerPictureRun& run) {
  std::vector<Picture> pictures;
  if (run.map_path) {
    pictures.push_back({"--map", run.map_path, plot::kMapSize, plot::PaintMap});
  }
  if (run.values_path) {
    pictures.push_back({"--values", run.values_path, plot::kValuesSize, plot::PaintValues});
  }
  for (const Picture& picture : pictures) {
    if (cli::KindOf(picture.path) == cli::PictureKind::Unknown) {
      throw Failure{2,
                    picture.option + ": '" + picture.path + "' is neither a .png nor an .svg file"};
    }
  }
  const plot::Run snapshot = cli::Unflatten(run);
  cli::pictures::OffscreenGui gui;
  std::vector<std::unique_ptr<PendingFile>> files;
  for (const Picture& picture : pictures) {
    files.push_back(std::make_unique<PendingFile>(picture.option, picture.path));
    files.back()->Open();
  }
  for (std::size_t k = 0; k < pictures.size(); ++k) {
    const Picture& picture = pictures[k];
    files[k]->Write(Draw(picture.option, cli::KindOf(picture.path), picture.size,
                         [&](QPainter& p, QSize s) { picture.paint(p, snapshot, s); }));
  }
  for (auto& file : files) file->Commit();
}

void Tell(const std::string& text, char* message, size_t size) {
  if (size == 0) return;
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(message, text.data(), length);
  message[length] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int minimizer_pictures_write(
    const MinimizerPictureRun* run, char* message, size_t size) {
  Tell("", message, size);
  if (!run || run->abi != MINIMIZER_PICTURES_ABI) {
    Tell("the picture module does not match this program", message, size);
    return 2;
  }
  try {
    WriteAll(*run);
    return 0;
  } catch (const Failure& f) {
    Tell(f.message, message, size);
    return f.status;
  } catch (const std::exception& e) {
    Tell(e.what(), message, size);
    return 2;
  }
}
