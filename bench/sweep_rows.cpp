// SPDX-License-Identifier: MIT
// The yardstick of a sweep in bench/cli: the engine's runs of a sweep alone, each followed by
// the formatting of its CSV row, in a loop with nothing else.
//   sweep-rows NAME=FROM:TO:STEP   prints "<runs> runs in <seconds> s: <runs per second>"
#include <chrono>
#include <cstdio>
#include <string>

#include "cli/sweep.h"
#include "engine/descent.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sweep-rows NAME=FROM:TO:STEP\n");
    return 2;
  }
  const cli::Sweep sweep = cli::ParseSweep(argv[1]);
  std::string row;
  std::size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::int64_t i = 0; i < sweep.count; ++i) {
    // The default problem of minimizer-cli with the swept setting.
    engine::ResetState();
    engine::VarCount = 2;
    engine::StartPoint = {-0.5, -0.5, 0, 0, 0};
    engine::RangeLow = {-1, -1, 0, 0, 0};
    engine::RangeHigh = {1, 1, 0, 0, 0};
    engine::StepFactor = 0.1;
    engine::TrialStep = 0.01;
    engine::Tolerance = 0.01;
    engine::PointLimit = -1;
    const double value = sweep.Value(i);
    cli::SetSwept(sweep.setting, value);
    engine::RunDescent(0);
    row.clear();
    cli::AppendSweepRow(row, {value}, 0, 2);
    bytes += row.size();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%lld runs in %.4f s: %.0f runs/s (%zu bytes)\n", static_cast<long long>(sweep.count),
              seconds, sweep.count / seconds, bytes);
}
