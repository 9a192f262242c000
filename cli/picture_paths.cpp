// SPDX-License-Identifier: MIT
#include "cli/picture_paths.h"

#include <sys/stat.h>

#include <optional>
#include <tuple>

#include "runtime/filewrite.h"

namespace cli {

namespace {

// Two names are compared through what the file system holds at the call: device, inode and, for a
// file still to be created, its last name part. SameFile builds one identity for each name and
// keeps nothing between calls.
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
  // For a missing /a/x the identity is that of /a plus "x", so /a/y differs only by name. Without
  // a directory there is none, and unequal names count as different.
  if (::stat(runtime::DirectoryOf(path).c_str(), &info) != 0) return std::nullopt;
  const std::size_t slash = path.rfind('/');
  return Identity{info.st_dev, info.st_ino,
                  slash == std::string::npos ? path : path.substr(slash + 1)};
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::optional<Identity> first = IdentityOf(a), second = IdentityOf(b);
  return first && second && *first == *second;
}

}  // namespace cli
