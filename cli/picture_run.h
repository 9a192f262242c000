// SPDX-License-Identifier: MIT
// The record of a run across the picture module's boundary: flattened into plain data on the
// program's side, built again as the same record on the module's side.
#pragma once

#include <string>
#include <vector>

#include "cli/companion.h"
#include "cli/picture_module.h"
#include "engine/run.h"

namespace cli {

// The flat form of a run and the storage its pointers lead into (its own copies of the
// points, the records and the names); not copyable, since the struct points into them.
class FlatRun {
 public:
  // With the picture files that `pictures` asks for (checked options: --fps and --view read).
  FlatRun(const engine::Run& run, const Options& pictures);
  FlatRun(const FlatRun&) = delete;
  FlatRun& operator=(const FlatRun&) = delete;

  const MinimizerPictureRun& get() const { return flat_; }

 private:
  MinimizerPictureRun flat_{};
  std::vector<MinimizerPicturePoint> points_;
  std::vector<MinimizerPictureIteration> iterations_;
  std::vector<MinimizerPictureTrial> trials_;
  std::string formula_;
  Options pictures_;
};

// The record again, from the flat form (the coordinates beyond x2 are 0, as in every run). A
// formula is read again with '.' numbers, as the command line gave it; throws FormulaError
// when it does not read.
engine::Run Unflatten(const MinimizerPictureRun& flat);

}  // namespace cli
