// SPDX-License-Identifier: MIT
#include "runtime/framenames.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "runtime/filewrite.h"

namespace runtime {

std::vector<std::string> FrameNames(size_t count) {
  // The width comes from the last index, not from the count: 1000 frames end at 999 and keep three
  // digits, 1001 end at 1000 and take four. The zero test keeps count - 1 from wrapping round when
  // there are no frames.
  const int digits = std::max(3, static_cast<int>(std::to_string(count ? count - 1 : 0).size()));
  std::vector<std::string> names;
  for (size_t k = 0; k < count; ++k) {
    const std::string number = std::to_string(k);
    const size_t pad = static_cast<size_t>(digits) - std::min<size_t>(digits, number.size());
    names.push_back("frame-" + std::string(pad, '0') + number + ".png");
  }
  return names;
}

bool IsFrameName(const std::string& name) {
  constexpr std::string_view head = "frame-", tail = ".png";
  // At least one character must stand between head and tail, so "frame-.png" fails here. The check
  // also keeps the tail's start position below from wrapping for short names.
  if (name.size() <= head.size() + tail.size()) return false;
  if (name.compare(0, head.size(), head) != 0) return false;
  if (name.compare(name.size() - tail.size(), tail.size(), tail) != 0) return false;
  return std::all_of(name.begin() + head.size(), name.end() - tail.size(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> FrameFilesIn(const std::string& dir) {
  std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(dir.c_str()), closedir);
  if (!stream) throw EWriteError(dir, errno);
  std::vector<std::string> found;
  while (const dirent* entry = readdir(stream.get())) {
    if (IsFrameName(entry->d_name)) found.push_back(entry->d_name);
  }
  // readdir promises no order. The sort is by bytes, so "frame-10.png" comes before "frame-7.png".
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace runtime
