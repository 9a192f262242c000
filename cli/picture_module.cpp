// SPDX-License-Identifier: MIT
// minimizer-pictures.so: takes the runs' records from a program of its own build and hands them
// to the command line's picture writer, which draws the pictures in memory and writes their
// bytes under the names exactly as given (no conversion of the name to text and back).
#include "cli/picture_module.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "cli/pictures.h"
#include "engine/run.h"

#ifndef MINIMIZER_BUILD_ID
#error "MINIMIZER_BUILD_ID names the build whose records the module reads"
#endif

namespace {

void WriteAll(const MinimizerPictureRequest& request) {
  const std::span<const engine::Run> runs(static_cast<const engine::Run*>(request.runs),
                                          request.run_count);
  cli::pictures::Write(runs, cli::pictures::PicturesOf(request));
}

void Tell(const std::string& text, char* message, size_t size) {
  if (size == 0) return;
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(message, text.data(), length);
  message[length] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int minimizer_pictures_write(
    const MinimizerPictureRequest* request, char* message, size_t size) {
  Tell("", message, size);
  if (!request || !request->build || std::strcmp(request->build, MINIMIZER_BUILD_ID) != 0) {
    Tell("the picture module does not match this program", message, size);
    return 2;
  }
  if (!request->runs || request->run_count == 0) {
    Tell("the picture module was given no run", message, size);
    return 2;
  }
  try {
    WriteAll(*request);
    return 0;
  } catch (const cli::WriteError& e) {
    Tell(e.what(), message, size);
    return cli::kExitWriteError;
  } catch (const std::exception& e) {
    Tell(e.what(), message, size);
    return 2;
  }
}
