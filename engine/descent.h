// SPDX-License-Identifier: MIT
// Gradient descent with step halving. Each iteration makes trial moves X - Step*D (D the
// central difference gradient at X), halving Step while the candidate is worse than XPrev
// (the point before the current one); the accepted candidate becomes X. The run stops after
// the iteration in which the gradient norm falls below Tolerance, the candidate leaves the
// search interval (it is then not stored), the move count equals PointLimit, or at once
// when move 100 would overflow the store (after the full-store warning). A halving that
// can no longer move X (the candidate equals X and is still worse) ends the run like the
// tolerance. Finally every stored point gets its objective value in element 2.
// The run itself is engine::Descend (engine/rules.h), which the other step rules share; this
// header holds the module-level results the window reads after its run.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/function.h"
#include "engine/functions.h"

namespace engine {

inline constexpr int MaxPoints = 100;

// Elements 0 and 1: the coordinates; element 2: the objective value.
using TrajectoryPoint = std::array<double, 3>;

// Engine vectors, as the window's last run left them.
struct EngineVectors {
  Vector xPrev{}, x{}, xNext{}, xPlus{}, xMinus{};
};
extern Vector XPrev;
extern Vector X;
extern Vector XNext;
extern Vector XPlus;
extern Vector XMinus;

// Results of the last run. Trajectory is empty before the first run and holds MaxPoints
// records after every run; records 0 ... LastPoint are the run's points.
extern std::vector<TrajectoryPoint> Trajectory;
extern int LastPoint;
extern bool InRange;
extern double GradNorm;

// The full-store warning text and the hook that shows it (a modal box in the window,
// a line on stderr in the command-line companion). With no hook installed nothing is shown.
inline constexpr const char* StoreFullWarning = "Предел превышен ...точек более 100 ..измените шаг";
using WarningHandler = std::function<void(const std::string&)>;
void SetWarningHandler(WarningHandler handler);
void ShowWarning(const std::string& text);  // through the hook, if one is installed

// What one iteration did, for a student checking a hand calculation and for the map of the
// run. The record of the last run is kept until the next one; an iteration cut short by a
// fault is not recorded. Every value is the one the run itself computed.
inline constexpr int MaxTrials = 64;  // trials stored per iteration

struct TrialRecord {
  Vector x;       // the candidate (XNext of that trial)
  double step;    // the Step it was made with
  double value;   // its objective value as the step test saw it (no value counts as 0)
  double d;       // value minus the objective value of the point before X
  bool accepted;  // the trial that ended the halving
};

struct IterationRecord {
  int move;      // the number the new point gets
  double step;   // Step of the accepted trial (of the last trial when stalled)
  int halvings;  // times Step was halved (a stalled iteration's last trial is not)
  // Objective difference of the accepted candidate against XPrev (halving); the other rules
  // give it against X, and 0 when they never evaluate the candidate (fixed, heavy ball, Newton).
  double d;
  double gradNorm;  // at the new current point (at X when stalled)
  int trialCount;   // trials made, halvings + 1
  int firstTrial;   // index into IterationLog::trials of its first stored trial
  // min(trialCount, MaxTrials): when more trials were made, the first MaxTrials - 1 are
  // kept and the final one takes the last slot.
  int storedTrials;
  // D at X in x1 and x2: the difference quotients every trial of the iteration moved along.
  std::array<double, 2> gradient{};
};

struct IterationLog {
  // Record i made point i + 1 from point i. A run that leaves the interval records the move
  // whose candidate lies outside, a full store records move 100; neither point is stored.
  std::array<IterationRecord, MaxPoints + 1> records{};
  int count = 0;
  std::optional<Vector> firstRejected;  // the first trial the halving rejected, if any
  std::vector<TrialRecord> trials;      // the stored trials of every iteration, in order
  // The iteration that ended the run because halving could no longer move X: every trial
  // rejected, no move made. Its move is the number the point would have had.
  std::optional<IterationRecord> stalled;

  double startNorm = 0;  // the gradient norm at the start (infinity beyond the double range)

  // The gradient norm at stored point j of the run: at the start, or where move j ended.
  double NormAt(int j) const { return j > 0 ? records[j - 1].gradNorm : startNorm; }

  std::span<const TrialRecord> TrialsOf(const IterationRecord& record) const {
    return std::span<const TrialRecord>(trials).subspan(record.firstTrial, record.storedTrials);
  }
};
extern IterationLog Iterations;

// Why the last run ended. When several rules hold at the same move the first of this list
// names it: the full store, the interval, the tolerance, the point limit.
// Stalled: no trial the rule allows moves X; Hessian: Newton's H is not positive definite;
// the last three: the floating-point fault that ended the run.
enum class StopReason {
  Tolerance,
  Range,
  Limit,
  StoreFull,
  Stalled,
  Hessian,
  InvalidOp,
  ZeroDivide,
  Overflow
};
extern StopReason Stop;
// "tolerance", "range", "limit", "store_full", "stalled", "hessian", "invalid_op",
// "zero_divide", "overflow"
const char* StopName(StopReason reason);
// Whether the reason is one of the floating-point faults.
inline bool IsFault(StopReason reason) {
  return reason == StopReason::InvalidOp || reason == StopReason::ZeroDivide ||
         reason == StopReason::Overflow;
}

// Whether a point limit ends the run at `move`: the limit equals the move number (-1 is no
// limit). Only moves 1 ... MaxPoints - 1 are ever stored, so a limit outside them, or not a
// whole number, never ends a run: LimitReachable says which limits some move can reach.
bool LimitEndsAt(double limit, int move);
bool LimitReachable(double limit);

// The difference quotient of coordinate i at x with step g (0 when the function has no value at
// a probe); the probes are left in plus and minus. May throw EInvalidOp / EOverflow.
double DifferenceQuotient(const Function& function, const Vector& x, double g, int varCount, int i,
                          Vector& plus, Vector& minus);

// The window's run of the module-level problem data: RunDescent(ModuleProblem(function)) of
// engine/rules.h with the halving rule. May throw EInvalidOp / EOverflow; then the store holds
// what had been stored so far.
void RunDescent(const Function& function);

// Returns the problem data, the engine vectors, the results and the warning hook to
// their start-up values (for tests).
void ResetState();

}  // namespace engine
