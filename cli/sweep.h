// SPDX-License-Identifier: MIT
// A sweep: one process runs the descent over the grid that --sweep NAME=FROM:TO:STEP options
// span (the product of all of them, the first given varying slowest) and writes one CSV row a
// run. A sweep's values are FROM + i·STEP for i = 0, 1, …, each the exact value rounded once to
// double, for as long as they do not pass TO by more than 1e-9·|STEP|; a value within that
// distance of TO is TO itself, so that 0.1:0.3:0.1 gives 0.1, 0.2 and 0.3. A descending sweep
// counts from its own FROM: 0.3:0.1:-0.1 gives 0.3, 0.19999999999999998 and 0.1, not the
// values of 0.1:0.3:0.1 in reverse.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/rules.h"

namespace cli {

enum class SweptSetting { Step, Trial, Tolerance, StartX1, StartX2, Limit };

struct Sweep {
  std::string name;  // as on the command line: step, trial, tolerance, start_x1, ...
  SweptSetting setting = SweptSetting::Step;
  double from = 0, to = 0, step = 1;
  std::int64_t count = 1;  // values in the sweep, at least 1
  double Value(std::int64_t i) const;
};

inline constexpr std::int64_t kMaxSweepRuns = 10'000'000;
inline constexpr long double kSweepSlack = 1e-9L;  // of a step, past TO

// Throw BadInput with a message naming what was wrong.
Sweep ParseSweep(const std::string& text);
// The number of runs of all the sweeps together, at most kMaxSweepRuns.
std::int64_t SweepRuns(const std::vector<Sweep>& sweeps);

// Sets one swept setting of a problem.
void SetSwept(engine::Problem& problem, SweptSetting setting, double value);

// Runs `rule` at every point of the grid on `base` with the swept settings set and writes the
// header and the rows to out; a fault ends only its own row. Returns false when out failed
// (the sweep stops there).
bool RunSweep(const std::vector<Sweep>& sweeps, const engine::Problem& base, engine::Rule rule,
              const engine::RuleOptions& options, std::ostream& out, std::ostream& err,
              bool progress);

// The header and one row as RunSweep writes them: the swept values, then
// last_point,stop,x1,x2,value,grad_norm of the run: the last stored point, its number, its
// value and the gradient norm at it (a fault's row, when the run ended by one).
std::string SweepHeader(const std::vector<Sweep>& sweeps);
void AppendSweepRow(std::string& row, const std::vector<double>& swept, const engine::Run& run);
// A row whose run ended by a fault (stop invalid_op, zero_divide or overflow): no numbers.
void AppendFaultRow(std::string& row, const std::vector<double>& swept, const char* stop);

}  // namespace cli
