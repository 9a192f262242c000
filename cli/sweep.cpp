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

constexpr SettingName kSettings[] = {
    {"step", SweptSetting::Step},           {"trial", SweptSetting::Trial},
    {"tolerance", SweptSetting::Tolerance}, {"start_x1", SweptSetting::StartX1},
    {"start_x2", SweptSetting::StartX2},    {"limit", SweptSetting::Limit},
};

// The problem data that each run of the sweep starts from.
struct Problem {
  int varCount;
  engine::Vector start, low, high;
  double stepFactor, trialStep, tolerance, pointLimit;
  bool checkRange;

  static Problem Capture() {
    return {engine::VarCount,  engine::StartPoint, engine::RangeLow,
            engine::RangeHigh, engine::StepFactor, engine::TrialStep,
            engine::Tolerance, engine::PointLimit, engine::CheckRange};
  }
  void Restore() const {
    engine::ResetState();
    engine::VarCount = varCount;
    engine::StartPoint = start;
    engine::RangeLow = low;
    engine::RangeHigh = high;
    engine::StepFactor = stepFactor;
    engine::TrialStep = trialStep;
    engine::Tolerance = tolerance;
    engine::PointLimit = pointLimit;
    engine::CheckRange = checkRange;
  }
};

// "[#####     ]  45%  4500 of 10000 runs" on one line of a terminal, redrawn at most ten times
// a second once the sweep has taken a second.
class Progress {
 public:
  Progress(std::ostream& err, bool enabled, std::int64_t total)
      : err_(err), enabled_(enabled), total_(total), start_(Clock::now()), next_(start_ + kDelay) {}

  void Update(std::int64_t done) {
    if (!enabled_ || (done & 63) != 0) return;
    const Clock::time_point now = Clock::now();
    if (now < next_) return;
    next_ = now + kInterval;
    constexpr int kWidth = 30;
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
  Clock::time_point start_, next_;
  bool shown_ = false;
};

const char* FaultName(const runtime::Exception& e) {
  if (dynamic_cast<const runtime::EZeroDivide*>(&e)) return "zero_divide";
  if (dynamic_cast<const runtime::EOverflow*>(&e)) return "overflow";
  return "invalid_op";
}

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
  const std::size_t second = first == std::string::npos ? first : range.find(':', first + 1);
  if (second == std::string::npos || range.find(':', second + 1) != std::string::npos) {
    throw BadInput(usage);
  }
  const std::string option = "--sweep " + sweep.name;
  sweep.from = ReadNumber(option, range.substr(0, first));
  sweep.to = ReadNumber(option, range.substr(first + 1, second - first - 1));
  sweep.step = ReadNumber(option, range.substr(second + 1));
  if (sweep.step == 0) throw BadInput(option + ": STEP is 0");

  const long double steps =
      (static_cast<long double>(sweep.to) - sweep.from) / static_cast<long double>(sweep.step);
  if (steps < -kSweepSlack) {
    throw BadInput(option + ": STEP " + range.substr(second + 1) + " leads away from TO");
  }
  if (steps + 1 > static_cast<long double>(kMaxSweepRuns)) {
    throw BadInput(option + ": more than " + std::to_string(kMaxSweepRuns) + " values");
  }
  sweep.count = static_cast<std::int64_t>(std::floor(steps + kSweepSlack)) + 1;
  return sweep;
}

std::int64_t SweepRuns(const std::vector<Sweep>& sweeps) {
  std::int64_t runs = 1;
  for (const Sweep& sweep : sweeps) {
    if (sweep.count > kMaxSweepRuns / runs) {
      throw BadInput("--sweep: more than " + std::to_string(kMaxSweepRuns) +
                     " runs in all; sweep fewer values");
    }
    runs *= sweep.count;
  }
  return runs;
}

void SetSwept(SweptSetting setting, double value) {
  switch (setting) {
    case SweptSetting::Step:
      engine::StepFactor = value;
      break;
    case SweptSetting::Trial:
      engine::TrialStep = value;
      break;
    case SweptSetting::Tolerance:
      engine::Tolerance = value;
      break;
    case SweptSetting::StartX1:
      engine::StartPoint[0] = value;
      break;
    case SweptSetting::StartX2:
      engine::StartPoint[1] = value;
      break;
    case SweptSetting::Limit:
      engine::PointLimit = value;
      break;
  }
}

std::string SweepHeader(const std::vector<Sweep>& sweeps) {
  std::string header;
  for (const Sweep& sweep : sweeps) header += sweep.name + ",";
  return header + "last_point,stop,x1,x2,value,grad_norm\n";
}

void AppendSweepRow(std::string& row, const std::vector<double>& swept, int vars) {
  AppendSwept(row, swept);
  const engine::TrajectoryPoint& last = engine::Trajectory[engine::LastPoint];
  row += std::to_string(engine::LastPoint);
  row += ',';
  row += engine::StopName(engine::Stop);
  row += ',';
  AppendPointFields(row, last, vars);
  row += ',';
  AppendRoundTrip(row, engine::Iterations.NormAt(engine::LastPoint));
  row += '\n';
}

void AppendFaultRow(std::string& row, const std::vector<double>& swept, const char* stop) {
  AppendSwept(row, swept);
  row += ',';
  row += stop;
  row += ",,,,\n";
}

bool RunSweep(const std::vector<Sweep>& sweeps, const engine::Function& function, int vars,
              std::ostream& out, std::ostream& err, bool progress) {
  const Problem problem = Problem::Capture();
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
    problem.Restore();
    for (std::size_t k = 0; k < sweeps.size(); ++k) SetSwept(sweeps[k].setting, swept[k]);
    row.clear();
    try {
      engine::RunDescent(function);
      AppendSweepRow(row, swept, vars);
    } catch (const runtime::Exception& e) {
      AppendFaultRow(row, swept, FaultName(e));
      ++faults;
    }
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
    if (!out) break;
    bar.Update(run + 1);

    for (std::size_t k = sweeps.size(); k-- > 0;) {
      if (++index[k] < sweeps[k].count) {
        swept[k] = sweeps[k].Value(index[k]);
        break;
      }
      index[k] = 0;
      swept[k] = sweeps[k].Value(0);
    }
  }
  bar.Clear();
  problem.Restore();
  if (!out) return false;
  out.flush();
  if (!out) return false;
  err << "runs=" << total << " faults=" << faults << '\n';
  return true;
}

}  // namespace cli
