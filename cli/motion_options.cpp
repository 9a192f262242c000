// SPDX-License-Identifier: MIT
#include "cli/motion_options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "cli/input.h"
#include "runtime/filewrite.h"
#include "runtime/framenames.h"
#include "runtime/picturename.h"

namespace cli {

// Turns the text of the motion and surface options into numbers and refuses requests that cannot
// be met. CheckMotion is the step before a run: it tests which options go together, calls both
// readers only for the BadInput they may throw, and looks into the frames directory last. The
// readers keep no state and parse anew at each call, so a later caller gets its values from the
// same rules.
double ReadFps(const Options& o) {
  if (!o.fps) return kDefaultFps;
  const double fps = ReadNumber("--fps", *o.fps);
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(fps >= 0.5 && fps <= 50)) {
    throw BadInput("--fps: '" + *o.fps + "' is not from 0.5 to 50 frames a second");
  }
  return fps;
}

std::array<double, 2> ReadView(const Options& o) {
  if (!o.view) return kDefaultView;
  const std::string& text = *o.view;
  const std::size_t comma = text.find(',');
  // Exactly one comma is taken: "-35" and "1,2,3" stop here, while "-35," passes and leaves its
  // empty second half to ReadNumber.
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) {
    throw BadInput("--view: '" + text + "' is not AZIMUTH,ELEVATION (degrees, e.g. -35,40)");
  }
  const double azimuth = ReadNumber("--view", text.substr(0, comma));
  const double elevation = ReadNumber("--view", text.substr(comma + 1));
  // The elevation needs no test of its own for NaN or infinity, since its range already refuses
  // them.
  if (!std::isfinite(azimuth) || !(elevation >= -90 && elevation <= 90)) {
    throw BadInput("--view: '" + text +
                   "': the azimuth must be finite and the elevation from -90 to 90 degrees");
  }
  return {azimuth, elevation};
}

namespace {

void CheckFramesDir(const std::string& dir) {
  if (dir.empty()) throw BadInput("--frames: the directory name is empty");
  struct stat info;
  if (::stat(dir.c_str(), &info) != 0) {
    throw BadInput("--frames: '" + dir + "': " + std::strerror(errno));
  }
  if (!S_ISDIR(info.st_mode)) throw BadInput("--frames: '" + dir + "' is not a directory");
  std::vector<std::string> found;
  try {
    found = runtime::FrameFilesIn(dir);
  } catch (const runtime::EWriteError& e) {
    throw BadInput("--frames: '" + dir + "': " + e.reason());
  }
  if (!found.empty()) {
    // With three files found, the text names the first and adds "and 2 more".
    throw BadInput("--frames: '" + dir + "' already holds " + found.front() +
                   (found.size() > 1 ? " and " + std::to_string(found.size() - 1) + " more" : "") +
                   " frame files: nothing is overwritten; choose an empty directory");
  }
}

}  // namespace

void CheckMotion(const Options& o, const std::function<bool(const char*)>& given) {
  if (given("--animation")) {
    if (o.animationPath.empty()) throw BadInput("--animation: the file name is empty");
    if (!runtime::IsGifName(o.animationPath)) {
      throw BadInput("--animation: '" + o.animationPath + "' is not a .gif file");
    }
  }
  if (given("--fps") && !given("--animation") && !given("--frames")) {
    throw BadInput("--fps goes with --animation or --frames");
  }
  if (given("--view") && !given("--surface")) throw BadInput("--view goes with --surface");
  ReadFps(o);
  ReadView(o);
  if (given("--frames")) CheckFramesDir(o.framesDir);
}

}  // namespace cli
