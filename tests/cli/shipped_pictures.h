// SPDX-License-Identifier: MIT
// The picture tests' common ground: a private temporary directory, and minimizer-cli's run
// with the pictures drawn by the shipped module, loaded by the program's own loader.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/companion.h"
#include "cli/picture_loader.h"

namespace shipped_pictures {

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pictures-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::string path() const { return path_.string(); }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::filesystem::path path_;
};

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline Outcome RunWithPictures(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  static const cli::PictureWriter shipped = cli::ModulePictureWriter({PICTURE_MODULE});
  const int status = cli::Run(args, out, err, shipped);
  return {status, out.str(), err.str()};
}

}  // namespace shipped_pictures
