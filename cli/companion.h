// SPDX-License-Identifier: MIT
// The command-line companion: reads the problem from options, runs the descent and writes the
// trajectory as a table or CSV. Exit status: 0 done, 1 floating-point fault, 2 bad input.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct Options {
  int function = 0;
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
  std::string mapPath;     // --map FILE
  std::string valuesPath;  // --values FILE
};

// Writes the pictures that Options ask for after a successful run; throws
// std::runtime_error with a message for the user when a picture cannot be written.
using PictureWriter = std::function<void(const Options&)>;

// args excludes the program name. Nothing is written to out unless the run succeeds.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const PictureWriter& pictures = nullptr);

}  // namespace cli
