// SPDX-License-Identifier: MIT
#include "cli/picture_paths.h"

#include <sys/stat.h>

#include <cctype>
#include <optional>
#include <tuple>

#include "runtime/filewrite.h"

namespace cli {

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t k = 0; k < end.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(text[text.size() - end.size() + k]);
    if (std::tolower(c) != end[k]) return false;
  }
  return true;
}

struct Identity {
  dev_t device;
  ino_t inode;
  std::string name;  // empty for an existing file; else the last part of the name
  bool operator==(const Identity& o) const {
    return std::tie(device, inode, name) == std::tie(o.device, o.inode, o.name);
  }
};

std::optional<Identity> IdentityOf(const std::string& name) {
  const std::string path = runtime::FollowLinks(name);
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) return Identity{info.st_dev, info.st_ino, ""};
  if (::stat(runtime::DirectoryOf(path).c_str(), &info) != 0) return std::nullopt;
  const std::size_t slash = path.rfind('/');
  return Identity{info.st_dev, info.st_ino,
                  slash == std::string::npos ? path : path.substr(slash + 1)};
}

}  // namespace

PictureKind KindOf(const std::string& path) {
  if (EndsWithNoCase(path, ".png")) return PictureKind::Png;
  if (EndsWithNoCase(path, ".svg")) return PictureKind::Svg;
  if (EndsWithNoCase(path, ".gif")) return PictureKind::Gif;
  return PictureKind::Unknown;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::optional<Identity> first = IdentityOf(a), second = IdentityOf(b);
  return first && second && *first == *second;
}

}  // namespace cli
