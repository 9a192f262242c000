// SPDX-License-Identifier: MIT
// minimizer-pictures.so: takes the run's record as plain data and hands it to the command
// line's picture writer, which draws the pictures in
// memory and writes their bytes under the names exactly as given (no conversion of the name
// to text and back).
#include "cli/picture_module.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cli/picture_run.h"
#include "cli/pictures.h"

namespace {

void WriteAll(const MinimizerPictureRun& run) {
  cli::pictures::Write(cli::Unflatten(run), cli::pictures::PicturesOf(run));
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
  } catch (const cli::WriteError& e) {
    Tell(e.what(), message, size);
    return cli::kExitWriteError;
  } catch (const std::exception& e) {
    Tell(e.what(), message, size);
    return 2;
  }
}
