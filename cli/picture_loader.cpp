// SPDX-License-Identifier: MIT
#include "cli/picture_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <stdexcept>

#include "cli/motion_options.h"
#include "cli/picture_module.h"

#ifndef MINIMIZER_MODULE_DIR
// Finds the picture module near the program, loads it on first use and calls its entry point with
// a plain C request. ModulePictureWriter only stores the paths to try; the first call of the
// writer it returns runs LoadEntry, and later calls, also through copies of the writer, share the
// pointer found. WriteWithModule then fills the request from the options and turns a nonzero
// status into an exception. The module is not closed here, so the pointer stays usable.
#define MINIMIZER_MODULE_DIR "lib/minimizer"
#endif

namespace cli {

namespace {

constexpr const char* kModuleName = "minimizer-pictures.so";

// readlink adds no terminating zero, so its length sets the string's end. A failure gives an empty
// string, for which PictureModuleCandidates falls back to the directory ".".
std::string ProgramPath() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

MinimizerPicturesWrite LoadEntry(const std::vector<std::string>& candidates) {
  std::string tried;
  for (const std::string& path : candidates) {
    // Only a path that is not found leads on to the next candidate; a file that exists but does
    // not load ends the search with its own error.
    if (::access(path.c_str(), F_OK) != 0) {
      tried += (tried.empty() ? "" : ", ") + path;
      continue;
    }
    // RTLD_NOW resolves the module's functions at once, so a missing one fails here and not in the
    // middle of a drawing.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
      throw std::runtime_error("cannot load the picture module: " + std::string(::dlerror()));
    const auto entry =
        reinterpret_cast<MinimizerPicturesWrite>(::dlsym(module, MINIMIZER_PICTURES_ENTRY));
    if (!entry) throw std::runtime_error("the picture module " + path + " has no entry point");
    return entry;
  }
  throw std::runtime_error("pictures need the module " + std::string(kModuleName) +
                           ", which is not installed (looked at " + tried + ")");
}

// A file's name for the request: NULL when none is asked for.
const char* Named(const std::string& path) { return path.empty() ? nullptr : path.c_str(); }

void WriteWithModule(MinimizerPicturesWrite write, const Options& o,
                     std::span<const engine::Run> runs) {
  // The request borrows its pointers from o and runs, which must stay unchanged until write
  // returns.
  const MinimizerPictureRequest request{.build = MINIMIZER_BUILD_ID,
                                        .runs = runs.data(),
                                        .run_count = runs.size(),
                                        .map_path = Named(o.mapPath),
                                        .values_path = Named(o.valuesPath),
                                        .animation_path = Named(o.animationPath),
                                        .frames_dir = Named(o.framesDir),
                                        .fps = ReadFps(o),
                                        .surface_path = Named(o.surfacePath),
                                        .view = {ReadView(o)[0], ReadView(o)[1]}};

  char message[4096];
  const int status = write(&request, message, sizeof message);
  // Tested before the general case, which would otherwise take a failed write too. With any
  // nonzero status the module must have left a terminated text in message.
  if (status == kExitWriteError) throw WriteError(message);
  if (status != 0) throw std::runtime_error(message);
}

}  // namespace

std::vector<std::string> PictureModuleCandidates(const std::string& program) {
  const std::size_t slash = program.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : program.substr(0, slash);
  // For "/opt/bin/minimizer-cli" and the default directory this gives
  // "/opt/bin/../lib/minimizer/minimizer-pictures.so", then "/opt/bin/minimizer-pictures.so".
  return {directory + "/../" MINIMIZER_MODULE_DIR "/" + kModuleName, directory + "/" + kModuleName};
}

PictureWriter ModulePictureWriter(std::vector<std::string> candidates) {
  // Loaded when a picture is first asked for, then kept.
  auto entry = std::make_shared<MinimizerPicturesWrite>(nullptr);
  return [candidates = std::move(candidates), entry](const Options& o,
                                                     std::span<const engine::Run> runs) {
    // If LoadEntry throws, the pointer stays null and the next request tries again.
    if (!*entry) *entry = LoadEntry(candidates);
    WriteWithModule(*entry, o, runs);
  };
}

PictureWriter ModulePictureWriter() {
  return ModulePictureWriter(PictureModuleCandidates(ProgramPath()));
}

}  // namespace cli
