// SPDX-License-Identifier: MIT
#include "cli/sweep.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <ostream>
#include <string_view>

#include "cli/csv.h"
#include "cli/input.h"
#include "engine/descent.h"
#include "runtime/exceptions.h"
#include "runtime/fpu.h"

namespace cli {

namespace {

struct SettingName {
  const char* name;
  SweptSetting setting;
};

// A new setting needs an enumerator, a row here and a case in SetSwept. The order of the rows is
// the order of the names in ParseSweep's error message.
constexpr SettingName kSettings[] = {
    {"step", SweptSetting::Step},           {"trial", SweptSetting::Trial},
    {"tolerance", SweptSetting::Tolerance}, {"start_x1", SweptSetting::StartX1},
    {"start_x2", SweptSetting::StartX2},    {"limit", SweptSetting::Limit},
};

// "[#####     ]  45%  4500 of 10000 runs" on one line of a terminal, redrawn at most ten times
// a second once the sweep has taken a second.
class Progress {
 public:
  Progress(std::ostream& err, bool enabled, std::int64_t total)
      : err_(err), enabled_(enabled), total_(total), start_(Clock::now()), next_(start_ + kDelay) {}

  void Update(std::int64_t done) {
    // The clock is read only at every 64th run, so short runs don't pay for it; a sweep of fewer
    // than 64 runs draws nothing.
    if (!enabled_ || (done & 63) != 0) return;
    const Clock::time_point now = Clock::now();
    if (now < next_) return;
    // Counted from now, not from the old next_, so a slow run isn't followed by a burst of
    // redraws.
    next_ = now + kInterval;
    constexpr int kWidth = 30;
    // The product is 64-bit because done is. At 4480 of 10000 runs, 30 * 4480 / 10000 gives 13
    // marks and the percentage is 44. total_ is at least 1, as SweepRuns returns no less.
    const int filled = static_cast<int>(kWidth * done / total_);
    err_ << "\rminimizer-cli: sweep [" << std::string(filled, '#')
         << std::string(kWidth - filled, ' ') << "] " << (100 * done / total_) << "% " << done
         << " of " << total_ << " runs" << std::flush;
    shown_ = true;
  }

  void Clear() {
    if (shown_) err_ << "\r\x1b[K" << std::flush;
    shown_ = false;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kDelay{1000}, kInterval{100};
  std::ostream& err_;
  bool enabled_;
  std::int64_t total_;
  // start_ must stay declared before next_: members are initialized in this order and next_ is
  // computed from start_.
  Clock::time_point start_, next_;
  bool shown_ = false;
};

// The comma follows each value, so the fixed columns can be appended directly, and with no sweeps
// nothing is written.
void AppendSwept(std::string& row, const std::vector<double>& swept) {
  for (double value : swept) {
    AppendRoundTrip(row, value);
    row += ',';
  }
}

}  // namespace

double Sweep::Value(std::int64_t i) const {
  // i is exact as a double (at most kMaxSweepRuns), so fma rounds FROM + i·STEP once.
  const double value = std::fma(static_cast<double>(i), step, from);
  const long double distance =
      static_cast<long double>(from) + static_cast<long double>(i) * step - to;
  // For 0.1:0.3:0.1 and i = 2 the fma gives 0.30000000000000004; the distance to TO is far below
  // 1e-10, so 0.3 itself is returned. The absolute value of step makes the test work for
  // descending sweeps too.
  if (std::fabs(distance) <= kSweepSlack * std::fabs(static_cast<long double>(step))) return to;
  return value;
}

Sweep ParseSweep(const std::string& text) {
  const std::string usage = "--sweep: '" + text + "' is not NAME=FROM:TO:STEP";
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) throw BadInput(usage);
  Sweep sweep;
  sweep.name = text.substr(0, equals);
  bool known = false;
  std::string names;
  for (const SettingName& s : kSettings) {
    if (sweep.name == s.name) {
      sweep.setting = s.setting;
      known = true;
    }
    names += names.empty() ? "" : ", ";
    names += s.name;
  }
  if (!known) {
    throw BadInput("--sweep: '" + sweep.name + "' cannot be swept (one of " + names + ")");
  }
  const std::string range = text.substr(equals + 1);
  const std::size_t first = range.find(':');
  // Without a first colon, second becomes npos as well, so the one test below rejects none, one,
  // or more than two colons.
  const std::size_t second = first == std::string::npos ? first : range.find(':', first + 1);
  if (second == std::string::npos || range.find(':', second + 1) != std::string::npos) {
    throw BadInput(usage);
  }
  const std::string option = "--sweep " + sweep.name;
  sweep.from = ReadNumber(option, range.substr(0, first));
  sweep.to = ReadNumber(option, range.substr(first + 1, second - first - 1));
  sweep.step = ReadNumber(option, range.substr(second + 1));
  if (sweep.step == 0) throw BadInput(option + ": STEP is 0");

  // The sign tells the direction: negative when STEP points away from TO, for ascending and
  // descending sweeps alike. FROM equal to TO gives 0 steps and one value.
  const long double steps =
      (static_cast<long double>(sweep.to) - sweep.from) / static_cast<long double>(sweep.step);
  if (steps < -kSweepSlack) {
    throw BadInput(option + ": STEP " + range.substr(second + 1) + " leads away from TO");
  }
  // Must come before the cast to an integer below, which is undefined for a value out of range.
  if (steps + 1 > static_cast<long double>(kMaxSweepRuns)) {
    throw BadInput(option + ": more than " + std::to_string(kMaxSweepRuns) + " values");
  }
  // The slack keeps the last value when the division falls just short: 0.1:0.3:0.1 gives slightly
  // less than 2 steps, which floor alone would cut to 1; with it the count is 3.
  sweep.count = static_cast<std::int64_t>(std::floor(steps + kSweepSlack)) + 1;
  return sweep;
}

std::int64_t SweepRuns(const std::vector<Sweep>& sweeps) {
  std::int64_t runs = 1;
  for (const Sweep& sweep : sweeps) {
    // Dividing the limit instead of multiplying first rules out overflow. With 4000 runs so far, a
    // sweep of 3000 values exceeds 10000000 / 4000 = 2500 and is refused.
    if (sweep.count > kMaxSweepRuns / runs) {
      throw BadInput("--sweep: more than " + std::to_string(kMaxSweepRuns) +
                     " runs in all; sweep fewer values");
    }
    runs *= sweep.count;
  }
  return runs;
}

void SetSwept(engine::Problem& problem, SweptSetting setting, double value) {
  switch (setting) {
    case SweptSetting::Step:
      problem.stepFactor = value;
      break;
    case SweptSetting::Trial:
      problem.trialStep = value;
      break;
    case SweptSetting::Tolerance:
      problem.tolerance = value;
      break;
    case SweptSetting::StartX1:
      problem.start.x1 = value;
      break;
    case SweptSetting::StartX2:
      problem.start.x2 = value;
      break;
    case SweptSetting::Limit:
      problem.pointLimit = value;
      break;
  }
}

std::string SweepHeader(const std::vector<Sweep>& sweeps) {
  std::string header;
  for (const Sweep& sweep : sweeps) header += sweep.name + ",";
  return header + "last_point,stop,x1,x2,value,grad_norm\n";
}

void AppendSweepRow(std::string& row, const std::vector<double>& swept, const engine::Run& run) {
  if (engine::IsFault(run.stop)) {
    AppendFaultRow(row, swept, engine::StopName(run.stop));
    return;
  }
  AppendSwept(row, swept);
  // A run holds at least its start point, since Descent::Record stores one even when nothing else
  // was reached.
  const engine::RunPoint& last = run.points.back();
  row += std::to_string(run.last());
  row += ',';
  row += engine::StopName(run.stop);
  row += ',';
  AppendPointFields(row, {last.at.x1, last.at.x2, last.value}, run.varCount);
  row += ',';
  AppendRoundTrip(row, run.iterations.NormAt(run.last()));
  row += '\n';
}

void AppendFaultRow(std::string& row, const std::vector<double>& swept, const char* stop) {
  AppendSwept(row, swept);
  row += ',';
  row += stop;
  // The leading comma leaves last_point empty and these four leave x1, x2, value and grad_norm
  // empty, so the row has as many columns as SweepHeader.
  row += ",,,,\n";
}

bool RunSweep(const std::vector<Sweep>& sweeps, const engine::Problem& base, engine::Rule rule,
              const engine::RuleOptions& options, std::ostream& out, std::ostream& err,
              bool progress) {
  // Counted before anything is written, so a grid that is too large throws with out untouched.
  const std::int64_t total = SweepRuns(sweeps);
  out << SweepHeader(sweeps);

  // The odometer of the grid: the last sweep turns fastest.
  std::vector<std::int64_t> index(sweeps.size(), 0);
  std::vector<double> swept(sweeps.size());
  for (std::size_t k = 0; k < sweeps.size(); ++k) swept[k] = sweeps[k].Value(0);

  Progress bar(err, progress, total);
  std::string row;
  std::int64_t faults = 0;
  for (std::int64_t run = 0; run < total; ++run) {
    engine::Problem problem = base;
    // Each run starts from a fresh copy of base. Settings are applied in the order given, so if
    // two sweeps name the same one, the later decides.
    for (std::size_t k = 0; k < sweeps.size(); ++k) SetSwept(problem, sweeps[k].setting, swept[k]);
    row.clear();
    // Descend catches the arithmetic faults itself and reports them in result.stop, where
    // RunDescent would rethrow them and end the sweep.
    const engine::Run result = engine::Descend(problem, rule, options);
    AppendSweepRow(row, swept, result);
    if (engine::IsFault(result.stop)) ++faults;
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
    if (!out) break;
    bar.Update(run + 1);

    // Advances the last wheel and carries to the left only when it wraps. With counts 2 and 3 the
    // indices run 00, 01, 02, 10, 11, 12. After the final run every wheel wraps to 0 and the run
    // counter ends the loop.
    for (std::size_t k = sweeps.size(); k-- > 0;) {
      if (++index[k] < sweeps[k].count) {
        swept[k] = sweeps[k].Value(index[k]);
        break;
      }
      index[k] = 0;
      swept[k] = sweeps[k].Value(0);
    }
  }
  // Also done when out failed, so that no half-drawn bar stays on the terminal before the caller's
  // message or the summary.
  bar.Clear();
  if (!out) return false;
  // Buffered rows may fail only here, so the stream is tested again before the summary reports the
  // sweep as complete.
  out.flush();
  if (!out) return false;
  err << "runs=" << total << " faults=" << faults << '\n';
  return true;
}

}  // namespace cli
