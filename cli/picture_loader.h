// SPDX-License-Identifier: MIT
// The program's PictureWriter: loads minimizer-pictures.so when a picture is first asked for,
// from <bindir>/../lib/<triplet>/minimizer/ when installed, else from beside the program (the
// build tree), and hands it the runs to draw.
#pragma once

#include <string>
#include <vector>

#include "cli/companion.h"

namespace cli {

// Where the module is looked for, in order, for the program at `program` (an absolute path).
std::vector<std::string> PictureModuleCandidates(const std::string& program);

PictureWriter ModulePictureWriter();
// The same with the module looked for at `candidates`, in order (the tests' own build).
PictureWriter ModulePictureWriter(std::vector<std::string> candidates);

}  // namespace cli
