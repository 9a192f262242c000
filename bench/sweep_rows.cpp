// SPDX-License-Identifier: MIT
// The yardstick of a sweep in bench/cli: the engine's runs of a sweep alone, each followed by
// the formatting of its CSV row, in a loop with nothing else.
//   sweep-rows NAME=FROM:TO:STEP   prints "<runs> runs in <seconds> s: <runs per second>"
#include <chrono>
#include <cstdio>
#include <string>

#include "cli/sweep.h"
#include "engine/rules.h"
#include "tests/default_problem.h"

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
    engine::Problem problem = testing_problem::DefaultProblem(0);
    const double value = sweep.Value(i);
    cli::SetSwept(problem, sweep.setting, value);
    const engine::Run run = engine::Descend(problem);
    row.clear();
    cli::AppendSweepRow(row, {value}, run);
    bytes += row.size();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%lld runs in %.4f s: %.0f runs/s (%zu bytes)\n", static_cast<long long>(sweep.count),
              seconds, sweep.count / seconds, bytes);
}
