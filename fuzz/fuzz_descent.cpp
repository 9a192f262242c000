// SPDX-License-Identifier: MIT
// RunDescent on arbitrary problem data, FuncIndex 0-2 and VarCount 0-2. It returns or throws
// one of the three floating-point faults, nothing else, and ends exactly as a run written step
// by step from the rules does (same fault, or same records, LastPoint, InRange and warning).
// After a return: LastPoint is 0 ... 99, the store has its 100 records, record 0 is the start
// point, every stored record is finite and carries the objective value of its point, every
// stored move lies inside the search interval when the range check is on, and the full-store
// warning was shown exactly when the hundredth move was made. Every run ends (libFuzzer's
// -timeout catches one that does not).
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "check.h"
#include "engine/descent.h"
#include "engine/functions.h"
#include "engine/rules.h"
#include "runtime/exceptions.h"
#include "runtime/fpu.h"

namespace {

using fuzzcheck::Check;
using fuzzcheck::Fail;

// The input, read from the front: FuncIndex, VarCount and the range check one byte each, then
// the start point and interval per coordinate (x1: start, low, high; x2 likewise), h, g, p
// and the point limit. A number is a kind byte and its payload (see Number); missing bytes
// read as zero.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  int16_t Int16() {
    const uint16_t low = Byte();
    return static_cast<int16_t>(low | static_cast<uint16_t>(Byte()) << 8);
  }

  // A double as the wizard could store it (every finite value, denormals and -0.0 included),
  // drawn so that both everyday numbers and extreme bit patterns come up.
  double Number() {
    switch (Byte() % 4) {
      case 0: {
        uint64_t raw = 0;
        for (int k = 0; k < 8; ++k) raw |= static_cast<uint64_t>(Byte()) << (8 * k);
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return std::isfinite(value) ? value : 0.0;
      }
      case 1:
        return static_cast<int8_t>(Byte()) / 10.0;
      case 2:
        return Int16() / 1000.0;
      default: {
        const int mantissa = Int16();
        const double value = std::ldexp(static_cast<double>(mantissa), Int16() % 1100);
        return std::isfinite(value) ? value : std::copysign(DBL_MAX, value);
      }
    }
  }

  // Kind 0: no limit (-1.0); kind 1: a whole count -2 ... 253; otherwise any number.
  double Limit() {
    switch (Byte() % 3) {
      case 0:
        return -1.0;
      case 1:
        return static_cast<int>(Byte()) - 2;
      default:
        return Number();
    }
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

std::string ProblemText(int funcIndex) {
  using namespace engine;
  char buffer[512];
  std::snprintf(buffer, sizeof buffer,
                "FuncIndex %d VarCount %d start (%a, %a) low (%a, %a) high (%a, %a) h %a g %a "
                "p %a limit %a check %d",
                funcIndex, VarCount, StartPoint[0], StartPoint[1], RangeLow[0], RangeLow[1],
                RangeHigh[0], RangeHigh[1], StepFactor, TrialStep, Tolerance, PointLimit,
                CheckRange);
  return buffer;
}

// The run once more, written step by step from the rules with nothing kept between steps:
// every trial move takes its derivatives afresh and every step test evaluates both points.
// The engine may compute less (it keeps the gradient and the values of X and XPrev), but it
// must end the same way: the same fault, or the same records, LastPoint, InRange and warning.
struct Outcome {
  std::string fault;  // empty after a return
  int lastPoint = 0;
  bool inRange = true;
  bool warned = false;
  std::vector<engine::TrajectoryPoint> trajectory;
};

Outcome ReferenceRun(int funcIndex) {
  using namespace engine;
  using runtime::StoreDouble;
  Outcome r;
  Vector xPrev{}, x{}, xNext{}, xPlus{}, xMinus{};
  const auto objective = [&](const Vector& point) { return Objective(funcIndex, point); };
  const auto derivative = [&](int i) -> double {
    for (int k = 0; k < VarCount; ++k) xPlus[k] = xMinus[k] = x[k];
    xPlus[i] = StoreDouble(static_cast<long double>(x[i]) + TrialStep);
    xMinus[i] = StoreDouble(static_cast<long double>(x[i]) - TrialStep);
    const std::optional<double> plus = objective(xPlus);
    const std::optional<double> minus = objective(xMinus);
    if (!plus || !minus) return 0.0;
    return StoreDouble(runtime::Divide(static_cast<long double>(*plus) - *minus, 2.0L * TrialStep));
  };
  try {
    r.trajectory.assign(MaxPoints, TrajectoryPoint{});
    double step = StepFactor;
    bool stop = false, full = false;
    for (int k = 0; k < VarCount; ++k) {
      xPrev[k] = x[k] = xNext[k] = StartPoint[k];
      r.trajectory[0][k] = StartPoint[k];
    }
    for (;;) {
      bool stalled = false;
      for (;;) {
        for (int i = 0; i < VarCount; ++i)
          xNext[i] = StoreDouble(static_cast<long double>(x[i]) -
                                 static_cast<long double>(step) * derivative(i));
        const long double next = objective(xNext).value_or(0.0);
        const long double prev = objective(xPrev).value_or(0.0);
        if (!(StoreDouble(next - prev) > 0.0)) break;
        bool same = true;
        for (int k = 0; k < VarCount; ++k) same = same && xNext[k] == x[k];
        if (same) {
          stalled = true;
          break;
        }
        step = StoreDouble(step * 0.5L);
      }
      if (stalled) break;
      for (int k = 0; k < VarCount; ++k) {
        if (CheckRange && (RangeLow[k] > xNext[k] || !(RangeHigh[k] >= xNext[k]))) {
          r.inRange = false;
          stop = true;
        }
      }
      for (int k = 0; k < VarCount; ++k) {
        xPrev[k] = x[k];
        x[k] = xNext[k];
      }
      double sum = 0.0;
      for (int k = 0; k < VarCount; ++k) {
        const long double d = derivative(k);
        sum = StoreDouble(sum + d * d);
      }
      if (!(StoreDouble(runtime::SquareRoot(sum)) >= Tolerance)) stop = true;
      ++r.lastPoint;
      if (PointLimit != -1.0 && static_cast<double>(r.lastPoint) == PointLimit) stop = true;
      if (r.lastPoint > MaxPoints - 1) {
        r.warned = full = true;
        break;
      }
      if (r.inRange)
        for (int k = 0; k < VarCount; ++k) r.trajectory[r.lastPoint][k] = x[k];
      if (stop) break;
    }
    if (full || !r.inRange) --r.lastPoint;
    for (int j = 0; j <= r.lastPoint; ++j) {
      for (int k = 0; k < VarCount; ++k) xNext[k] = r.trajectory[j][k];
      if (const std::optional<double> value = objective(xNext)) r.trajectory[j][2] = *value;
    }
  } catch (const runtime::EMathError& e) {
    r.fault = e.what();
  }
  return r;
}

std::string Record(const engine::TrajectoryPoint& p) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "(%a, %a, %a)", p[0], p[1], p[2]);
  return buffer;
}

// Where the engine's run and the reference run part, or an empty text.
std::string Difference(const Outcome& engineRun, const Outcome& reference) {
  if (engineRun.fault != reference.fault)
    return "fault \"" + engineRun.fault + "\", the rules give \"" + reference.fault + "\"";
  if (engineRun.lastPoint != reference.lastPoint)
    return "LastPoint " + std::to_string(engineRun.lastPoint) + ", the rules give " +
           std::to_string(reference.lastPoint);
  if (engineRun.inRange != reference.inRange) return "InRange differs from the rules";
  if (engineRun.fault.empty() && engineRun.warned != reference.warned)
    return "the full-store warning differs from the rules";
  for (int j = 0; j < engine::MaxPoints; ++j) {
    if (engineRun.trajectory[j] != reference.trajectory[j])
      return "record " + std::to_string(j) + " " + Record(engineRun.trajectory[j]) +
             ", the rules give " + Record(reference.trajectory[j]);
  }
  return {};
}

// Every rule on the same problem: Descend throws nothing and calls no hook, a fault is a stop
// with its text, and the counts hold together; the halving rule's run is the window's.
void CheckEveryRule(const engine::Problem& p, const std::string& problem,
                    const std::string& fault) {
  using namespace engine;
  const std::vector<TrajectoryPoint> store = Trajectory;
  for (const Rule rule : AllRules) {
    const std::string what = problem + " " + RuleName(rule);
    Run run;
    try {
      run = Descend(p, rule, {.momentum = 0.5});
    } catch (const std::exception& e) {
      Fail(what + ": Descend threw \"" + e.what() + "\"");
    }
    Check(IsFault(run.stop) == !run.faultMessage.empty(), what + ": fault without its text");
    Check(!run.points.empty() && run.last() <= MaxPoints - 1, what + ": points");
    Check(run.cost.iterations >= 0 && run.cost.iterations <= MaxPoints, what + ": iterations");
    Check(run.cost.evaluations >= 2LL * p.varCount * (run.cost.gradients - 1),
          what + ": fewer evaluations than its gradient estimates");
    Check(run.cost.gradients <= run.cost.iterations + 1, what + ": gradient estimates");
    if (rule == Rule::Halving) {
      Check(run.faultMessage == fault, what + ": the fault differs from the window's run");
      for (int j = 0; j <= run.last(); ++j) {
        Check(run.points[j].value == store[j][2], what + ": differs from the window's run");
      }
    }
  }
  Check(Trajectory == store, problem + ": Descend changed the window's store");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  Reader in(data, size);
  ResetState();
  const int funcIndex = in.Byte() % 3;
  VarCount = in.Byte() % 3;
  CheckRange = in.Byte() % 2 == 1;
  for (int k = 0; k < 2; ++k) {
    StartPoint[k] = in.Number();
    RangeLow[k] = in.Number();
    RangeHigh[k] = in.Number();
  }
  StepFactor = in.Number();
  TrialStep = in.Number();
  Tolerance = in.Number();
  PointLimit = in.Limit();
  const std::string problem = ProblemText(funcIndex);

  int warnings = 0;
  SetWarningHandler([&](const std::string& text) {
    Check(text == StoreFullWarning, problem + ": warning \"" + text + "\"");
    ++warnings;
  });
  // FUZZ_VERBOSE=1 prints each problem and its outcome, for replaying an input by hand.
  static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
  Outcome engineRun;
  try {
    RunDescent(funcIndex);
  } catch (const runtime::EMathError& e) {
    Check(dynamic_cast<const runtime::EInvalidOp*>(&e) ||
              dynamic_cast<const runtime::EZeroDivide*>(&e) ||
              dynamic_cast<const runtime::EOverflow*>(&e),
          problem + ": RunDescent threw \"" + e.what() + "\"");
    if (verbose) std::fprintf(stderr, "%s -> %s\n", problem.c_str(), e.what());
    engineRun.fault = e.what();
  } catch (const std::exception& e) {
    Fail(problem + ": RunDescent threw \"" + e.what() + "\"");
  }
  engineRun.lastPoint = LastPoint;
  engineRun.inRange = InRange;
  engineRun.warned = warnings > 0;
  engineRun.trajectory = Trajectory;
  const std::string difference = Difference(engineRun, ReferenceRun(funcIndex));
  Check(difference.empty(), problem + ": " + difference);
  CheckEveryRule(ModuleProblem(funcIndex), problem, engineRun.fault);
  if (!engineRun.fault.empty()) return 0;
  if (verbose) {
    std::fprintf(stderr, "%s -> LastPoint %d InRange %d warnings %d\n", problem.c_str(), LastPoint,
                 InRange, warnings);
  }

  Check(LastPoint >= 0 && LastPoint <= MaxPoints - 1,
        problem + ": LastPoint " + std::to_string(LastPoint));
  Check(Trajectory.size() == MaxPoints,
        problem + ": store of " + std::to_string(Trajectory.size()) + " records");
  Check(warnings == (Iterations.count == MaxPoints ? 1 : 0),
        problem + ": " + std::to_string(warnings) + " warnings after " +
            std::to_string(Iterations.count) + " moves");
  if (warnings == 1) Check(LastPoint == MaxPoints - 1, problem + ": full store, LastPoint too low");
  for (int k = 0; k < VarCount; ++k) {
    Check(Trajectory[0][k] == StartPoint[k], problem + ": record 0 is not the start point");
  }
  for (int j = 0; j <= LastPoint; ++j) {
    const TrajectoryPoint& p = Trajectory[j];
    const std::string record = problem + ": record " + std::to_string(j);
    for (const double element : p) Check(std::isfinite(element), record + " is not finite");
    Vector point{};
    for (int k = 0; k < VarCount; ++k) point[k] = p[k];
    Check(Objective(funcIndex, point) == p[2], record + " does not carry its value");
    if (CheckRange && j > 0) {
      for (int k = 0; k < VarCount; ++k) {
        Check(RangeLow[k] <= p[k] && p[k] <= RangeHigh[k], record + " lies outside the interval");
      }
    }
  }
  return 0;
}
