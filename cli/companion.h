// SPDX-License-Identifier: MIT
// The command-line companion: reads the problem from options, runs the descent and writes the
// trajectory as a table or CSV, or runs a sweep over a grid of settings and writes one CSV row
// per run. Exit status: 0 done, 1 floating-point fault, 2 bad input, 3 write error.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "engine/rules.h"

namespace cli {

struct Options {
  engine::Function function;  // --function N or --formula TEXT, whichever is given last
  int vars = 2;
  std::vector<std::string> start{"-0.5", "-0.5"};
  std::vector<std::string> low{"-1", "-1"};
  std::vector<std::string> high{"1", "1"};
  std::string step = "0.1";
  std::string trial = "0.01";
  std::string tolerance = "0.01";
  std::optional<std::string> limit;
  bool noRangeCheck = false;
  std::string format = "table";
  bool trace = false;
  bool trials = false;              // --trials: every trial under its iteration's trace line
  std::string mapPath;              // --map FILE
  std::string valuesPath;           // --values FILE
  std::string animationPath;        // --animation FILE.gif
  std::optional<std::string> fps;   // --fps N: frames a second of --animation
  std::string framesDir;            // --frames DIR
  std::string surfacePath;          // --surface FILE
  std::optional<std::string> view;  // --view AZIMUTH,ELEVATION of --surface
  std::vector<std::string> sweeps;  // --sweep NAME=FROM:TO:STEP, in the order given

  // The step rules.
  engine::Rule rule = engine::Rule::Halving;  // --rule NAME
  std::optional<std::string> momentum;        // --momentum B, β of the heavy ball
  std::vector<engine::Rule> compare;          // --compare NAME,NAME,...|all: one run each
};

// Whether the options ask for any picture.
bool AsksPictures(const Options& o);

// A picture file that cannot be written, for whatever reason (not a regular file, no
// permission, a full disk, a file size limit): "'NAME': <reason>", and the program ends with
// kExitWriteError. Any other std::exception from a PictureWriter is a picture that cannot be
// made at all (kExitBadInput).
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the pictures that Options ask for after a successful run (of every rule compared, in one
// picture); throws WriteError or std::runtime_error with a message for the user when a picture
// cannot be written.
using PictureWriter = std::function<void(const Options&, std::span<const engine::Run>)>;

// args excludes the program name. Reads the options, checks them and then runs the descent or
// the sweep, or answers --help or --version. Nothing is written to out unless the run succeeds
// (a sweep streams its rows). progress turns on the progress bar of a long sweep on err.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const PictureWriter& pictures = nullptr, bool progress = false);

}  // namespace cli
