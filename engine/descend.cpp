// SPDX-License-Identifier: MIT
// One run of a step rule on a problem, with its own vectors and store: nothing of it is
// module-level, so runs of several rules can be made side by side. Every rule shares the
// halving run's skeleton (the difference gradient once per point, the range test of the
// candidate, the move, the tolerance test at the new point, the point limit, the full store
// and the final pass); Choose* are the rules' step choices.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/rules.h"
#include "runtime/fpu.h"

namespace engine {

namespace {

using runtime::Divide;
using runtime::StoreDouble;

constexpr int MaxArmijoHalvings = 64;
constexpr int MaxBracketHalvings = 64;
constexpr int MaxBracketDoublings = 60;
constexpr int GoldenSteps = 60;

// How an iteration's step choice ended.
enum class Choice { Move, Stalled, Hessian };

// The step choice of one iteration, for its record.
struct Selection {
  double step = 0;                   // of the chosen candidate (of the last trial when stalled)
  int halvings = 0;                  // this iteration's halvings
  int trialCount = 0;                // trials made
  int firstTrial = 0;                // index of its first stored trial
  double d = 0;                      // the candidate's objective difference (see IterationRecord)
  std::optional<long double> value;  // the candidate's objective value, when evaluated
  int storedTrials() const { return std::min(trialCount, MaxTrials); }
};

class Descent {
 public:
  Descent(const Problem& problem, Rule rule, const RuleOptions& options)
      : f_(problem.function), n_(problem.varCount) {
    static_cast<Problem&>(run_) = problem;
    run_.rule = rule;
    run_.options = options;
  }

  Run Make(EngineVectors* vectors) {
    try {
      Iterate();
      FinalPass();
    } catch (const runtime::EInvalidOp& e) {
      Fault(StopReason::InvalidOp, e);
    } catch (const runtime::EZeroDivide& e) {
      Fault(StopReason::ZeroDivide, e);
    } catch (const runtime::EOverflow& e) {
      Fault(StopReason::Overflow, e);
    }
    Record();
    if (vectors) *vectors = v_;
    return std::move(run_);
  }

 private:
  const Problem& problem() const { return run_; }
  IterationLog& log() { return run_.iterations; }

  // U at a point, counted; no value is 0, as the step tests see it.
  long double U(const Vector& x) {
    ++run_.cost.evaluations;
    return f_.Value(x).value_or(0.0);
  }

  void ComputeGradient() {
    ++run_.cost.gradients;
    run_.cost.evaluations += 2LL * n_;
    for (int k = 0; k < n_; ++k) {
      gradient_[k] = DifferenceQuotient(f_, v_.x, problem().trialStep, n_, k, v_.xPlus, v_.xMinus);
    }
  }

  double NormOfGradient() const {
    double sum = 0.0;
    for (int k = 0; k < n_; ++k) {
      const long double derivative = gradient_[k];
      sum = StoreDouble(sum + derivative * derivative);
    }
    return StoreDouble(runtime::SquareRoot(sum));
  }

  // U at X and at XPrev, computed when first needed and reused. Before the first move both
  // are the start point, so a value found for one is the other's.
  long double ValueAtX() {
    if (!valueX_) {
      valueX_ = U(v_.x);
      if (moves_ == 0) valuePrev_ = valueX_;
    }
    return *valueX_;
  }
  long double ValueAtPrev() {
    if (!valuePrev_) {
      valuePrev_ = U(v_.xPrev);
      if (moves_ == 0) valueX_ = valuePrev_;
    }
    return *valuePrev_;
  }

  // XNext = X + s*P, coordinate by coordinate (P = -D for the gradient rules).
  void CandidateAlong(const Vector& direction, long double s, bool negate) {
    for (int i = 0; i < n_; ++i) {
      const long double move = s * static_cast<long double>(direction[i]);
      v_.xNext[i] = StoreDouble(negate ? v_.x[i] - move : v_.x[i] + move);
    }
  }
  void MoveAlong(double step) { CandidateAlong(gradient_, step, true); }

  bool CandidateOutside() const {
    const double low[2] = {problem().low.x1, problem().low.x2};
    const double high[2] = {problem().high.x1, problem().high.x2};
    for (int k = 0; k < n_; ++k) {
      if (low[k] > v_.xNext[k] || !(high[k] >= v_.xNext[k])) return true;
    }
    return false;
  }

  bool CandidateIsCurrent() const {
    for (int k = 0; k < n_; ++k) {
      if (v_.xNext[k] != v_.x[k]) return false;
    }
    return true;
  }

  // Keeps a trial of the current iteration: the first MaxTrials - 1 in order, and the latest
  // in the last slot once more were made.
  void KeepTrial(Selection& s, double step, long double value, double d) {
    const TrialRecord trial{.x = v_.xNext,
                            .step = step,
                            .value = static_cast<double>(value),
                            .d = d,
                            .accepted = false};
    if (s.trialCount < MaxTrials) {
      log().trials.push_back(trial);
    } else {
      log().trials[s.firstTrial + MaxTrials - 1] = trial;
    }
    ++s.trialCount;
  }

  IterationRecord RecordOf(const Selection& s, double gradNorm,
                           const std::array<double, 2>& used) const {
    return {.move = lastPoint_ + 1,
            .step = s.step,
            .halvings = s.halvings,
            .d = s.d,
            .gradNorm = gradNorm,
            .trialCount = s.trialCount,
            .firstTrial = s.firstTrial,
            .storedTrials = s.storedTrials(),
            .gradient = used};
  }

  // Halving: trial moves X - step*D, halving the step (kept from one iteration to the next)
  // while the candidate is worse than XPrev.
  Choice ChooseHalving(Selection& s) {
    s.step = step_;
    for (;;) {
      MoveAlong(s.step);
      const long double value = U(v_.xNext);
      s.value = value;
      s.d = StoreDouble(value - ValueAtPrev());
      KeepTrial(s, s.step, value, s.d);
      if (!(s.d > 0.0)) break;
      if (!log().firstRejected) log().firstRejected = v_.xNext;
      if (CandidateIsCurrent()) return Choice::Stalled;  // no halving can move X any more
      s.step = StoreDouble(s.step * 0.5L);
      ++s.halvings;
    }
    step_ = s.step;
    return Choice::Move;
  }

  // The candidate of a rule that evaluates nothing, kept as the iteration's one trial.
  Choice Accept(Selection& s, double step) {
    s.step = step;
    KeepTrial(s, step, 0.0L, 0.0);
    return Choice::Move;
  }

  Choice ChooseFixed(Selection& s) {
    MoveAlong(problem().stepFactor);
    return Accept(s, problem().stepFactor);
  }

  // Armijo: s = h, halved while U(X - s*D) > U(X) - (s/2)*N*N, at most 64 times.
  Choice ChooseArmijo(Selection& s) {
    s.step = problem().stepFactor;
    for (;;) {
      MoveAlong(s.step);
      const long double value = U(v_.xNext);
      const long double current = ValueAtX();
      s.value = value;
      s.d = StoreDouble(value - current);
      KeepTrial(s, s.step, value, s.d);
      const long double norm = norm_;
      if (!(value > current - (0.5L * s.step) * (norm * norm))) return Choice::Move;
      if (!log().firstRejected) log().firstRejected = v_.xNext;
      if (s.halvings == MaxArmijoHalvings) return Choice::Stalled;
      s.step = StoreDouble(s.step * 0.5L);
      ++s.halvings;
    }
  }

  // φ(s) = U(X + s*P), or U(X - s*D) along the gradient.
  long double Phi(const Vector& direction, bool negate, double s) {
    CandidateAlong(direction, s, negate);
    return U(v_.xNext);
  }

  // The line search of steepest descent and of the conjugate gradients: a bracket from h,
  // then the golden section. Leaves s in s.step and φ(s) in s.value.
  Choice LineSearch(Selection& s, const Vector& direction, bool negate) {
    double a = 0, b = problem().stepFactor, c = 0;
    const long double first = Phi(direction, negate, b);
    if (!(first < ValueAtX())) {
      long double value = first;
      while (!(value < ValueAtX())) {
        if (s.halvings == MaxBracketHalvings) {
          s.step = b;
          return Choice::Stalled;
        }
        b = StoreDouble(b * 0.5L);
        ++s.halvings;
        value = Phi(direction, negate, b);
      }
      c = StoreDouble(2.0L * b);
    } else {
      long double value = first;
      for (int doublings = 0; doublings < MaxBracketDoublings; ++doublings) {
        const double twice = StoreDouble(2.0L * b);
        const long double next = Phi(direction, negate, twice);
        if (!(next < value)) break;
        a = b;
        b = twice;
        value = next;
      }
      c = StoreDouble(2.0L * b);
    }
    const long double r = (std::sqrt(5.0L) - 1.0L) / 2.0L;
    double x1 = StoreDouble(c - r * (static_cast<long double>(c) - a));
    double x2 = StoreDouble(a + r * (static_cast<long double>(c) - a));
    long double phi1 = Phi(direction, negate, x1);
    long double phi2 = Phi(direction, negate, x2);
    for (int i = 0; i < GoldenSteps; ++i) {
      if (phi1 <= phi2) {
        c = x2;
        x2 = x1;
        phi2 = phi1;
        x1 = StoreDouble(c - r * (static_cast<long double>(c) - a));
        phi1 = Phi(direction, negate, x1);
      } else {
        a = x1;
        x1 = x2;
        phi1 = phi2;
        x2 = StoreDouble(a + r * (static_cast<long double>(c) - a));
        phi2 = Phi(direction, negate, x2);
      }
    }
    const bool takeFirst = phi1 < phi2 || (phi1 == phi2 && x1 <= x2);
    s.step = takeFirst ? x1 : x2;
    s.value = takeFirst ? phi1 : phi2;
    CandidateAlong(direction, s.step, negate);
    s.d = StoreDouble(*s.value - ValueAtX());
    KeepTrial(s, s.step, *s.value, s.d);
    return Choice::Move;
  }

  Choice ChooseSteepest(Selection& s) { return LineSearch(s, gradient_, true); }

  // Fletcher–Reeves: P = -D at iterations 1, 1 + n, 1 + 2n, ..., else -D + (N²/N_prev²)·P_prev.
  Choice ChooseConjugate(Selection& s) {
    const int iteration = lastPoint_ + 1;
    if (n_ <= 0 || (iteration - 1) % n_ == 0) {
      for (int k = 0; k < n_; ++k)
        direction_[k] = StoreDouble(-static_cast<long double>(gradient_[k]));
    } else {
      const long double norm = norm_, previous = previousNorm_;
      const long double beta = Divide(norm * norm, previous * previous);
      for (int k = 0; k < n_; ++k) {
        direction_[k] = StoreDouble(-static_cast<long double>(gradient_[k]) + beta * direction_[k]);
      }
    }
    return LineSearch(s, direction_, false);
  }

  // (X - h*D) + β*(X - XPrev).
  Choice ChooseHeavyBall(Selection& s) {
    const long double h = problem().stepFactor, beta = run_.options.momentum;
    for (int i = 0; i < n_; ++i) {
      const long double x = v_.x[i];
      v_.xNext[i] = StoreDouble((x - h * static_cast<long double>(gradient_[i])) +
                                beta * (x - static_cast<long double>(v_.xPrev[i])));
    }
    return Accept(s, problem().stepFactor);
  }

  // Newton: X - H⁻¹·D, H from central second differences with step g.
  Choice ChooseNewton(Selection& s) {
    if (n_ <= 0) {
      v_.xNext = v_.x;
      return Accept(s, 1.0);
    }
    const long double g = problem().trialStep;
    const long double centre = ValueAtX();
    auto probe = [&](long double d0, long double d1) {
      Vector p = v_.x;
      p[0] = StoreDouble(p[0] + d0);
      if (n_ > 1) p[1] = StoreDouble(p[1] + d1);
      return U(p);
    };
    std::array<double, 2> diagonal{};
    for (int i = 0; i < n_; ++i) {
      const long double plus = i == 0 ? probe(g, 0) : probe(0, g);
      const long double minus = i == 0 ? probe(-g, 0) : probe(0, -g);
      diagonal[i] = StoreDouble(Divide((plus - 2.0L * centre) + minus, g * g));
    }
    const long double h11 = diagonal[0];
    if (n_ == 1) {
      if (!(h11 > 0.0L)) return Choice::Hessian;
      v_.xNext[0] = StoreDouble(v_.x[0] - Divide(gradient_[0], h11));
      return Accept(s, 1.0);
    }
    const long double pp = probe(g, g), pm = probe(g, -g), mp = probe(-g, g), mm = probe(-g, -g);
    const long double h12 = StoreDouble(Divide(((pp - pm) - mp) + mm, 4.0L * g * g));
    const long double h22 = diagonal[1];
    const long double det = h11 * h22 - h12 * h12;
    if (!(h11 > 0.0L) || !(det > 0.0L)) return Choice::Hessian;
    const long double d1 = gradient_[0], d2 = gradient_[1];
    v_.xNext[0] = StoreDouble(v_.x[0] - Divide(d1 * h22 - h12 * d2, det));
    v_.xNext[1] = StoreDouble(v_.x[1] - Divide(h11 * d2 - h12 * d1, det));
    return Accept(s, 1.0);
  }

  // Each rule's step choice, in the order of Rule.
  using Chooser = Choice (Descent::*)(Selection&);
  static constexpr std::array<Chooser, AllRules.size()> kChoosers{
      &Descent::ChooseHalving,  &Descent::ChooseFixed,     &Descent::ChooseArmijo,
      &Descent::ChooseSteepest, &Descent::ChooseHeavyBall, &Descent::ChooseConjugate,
      &Descent::ChooseNewton};
  Choice Choose(Selection& s) { return (this->*kChoosers[static_cast<int>(run_.rule)])(s); }

  void Start() {
    store_.assign(MaxPoints, TrajectoryPoint{});
    const double start[2] = {problem().start.x1, problem().start.x2};
    for (int k = 0; k < n_; ++k) {
      v_.xPrev[k] = v_.x[k] = v_.xNext[k] = start[k];
      store_[0][k] = start[k];
    }
    step_ = problem().stepFactor;
    ComputeGradient();
    // A norm beyond the double range at the start is kept as infinity, not a fault.
    try {
      norm_ = NormOfGradient();
    } catch (const runtime::EOverflow&) {
      norm_ = std::numeric_limits<double>::infinity();
    }
    log().startNorm = norm_;
  }

  // Steps 5a to 5i until a stop, then the stop's reason and the last stored point.
  void Iterate() {
    Start();
    while (Step()) {
    }
    if (storeFull_ || !inRange_) --lastPoint_;
    if (storeFull_) {
      run_.stop = StopReason::StoreFull;
    } else if (!inRange_) {
      run_.stop = StopReason::Range;
    } else if (run_.stop != StopReason::Stalled && run_.stop != StopReason::Hessian) {
      run_.stop = norm_ >= problem().tolerance ? StopReason::Limit : StopReason::Tolerance;
    }
  }

  // One iteration; false when the run ends with it.
  bool Step() {
    Selection s;
    s.firstTrial = static_cast<int>(log().trials.size());
    const Choice choice = Choose(s);
    const std::array<double, 2> used{gradient_[0], gradient_[1]};
    run_.cost.halvings += s.halvings;
    if (choice != Choice::Move) {
      EndWithoutMove(choice, s, used);
      return false;
    }
    if (s.trialCount > 0) log().trials.back().accepted = true;
    bool stopRun = Move(s);
    // 5f to 5h: the norm at the new point, its number, the point limit.
    previousNorm_ = norm_;
    ComputeGradient();
    norm_ = NormOfGradient();
    if (!(norm_ >= problem().tolerance)) stopRun = true;
    log().records[log().count++] = RecordOf(s, norm_, used);
    ++lastPoint_;
    if (LimitEndsAt(problem().pointLimit, lastPoint_)) stopRun = true;
    // 5i: the full store, or the point stored.
    if (lastPoint_ > MaxPoints - 1) {
      storeFull_ = true;
      return false;
    }
    if (inRange_) {
      for (int k = 0; k < n_; ++k) store_[lastPoint_][k] = v_.x[k];
    }
    return !stopRun;
  }

  // A stalled or Hessian iteration: no move, and the run ends at X.
  void EndWithoutMove(Choice choice, const Selection& s, const std::array<double, 2>& used) {
    if (choice == Choice::Stalled) {
      log().stalled = RecordOf(s, log().NormAt(lastPoint_), used);
      run_.stop = StopReason::Stalled;
    } else {
      run_.stop = StopReason::Hessian;
    }
  }

  // 5d and 5e: the range test of the candidate and the move to it (made also when it is
  // outside). Returns whether the range test ends the run.
  bool Move(const Selection& s) {
    const bool outside = problem().checkRange && CandidateOutside();
    if (outside) inRange_ = false;
    for (int k = 0; k < n_; ++k) {
      v_.xPrev[k] = v_.x[k];
      v_.x[k] = v_.xNext[k];
    }
    ++moves_;
    valuePrev_ = valueX_;
    valueX_ = s.value;
    ++run_.cost.iterations;
    return outside;
  }

  // Every stored point gets its objective value (not counted: the run computed each once).
  void FinalPass() {
    for (int j = 0; j <= lastPoint_; ++j) {
      for (int k = 0; k < n_; ++k) v_.xNext[k] = store_[j][k];
      if (const std::optional<double> value = f_.Value(v_.xNext)) store_[j][2] = *value;
    }
  }

  // After a fault nothing of the run's end happens: the store keeps what had been stored.
  void Fault(StopReason reason, const std::exception& e) {
    run_.stop = reason;
    run_.faultMessage = e.what();
  }

  void Record() {
    run_.inRange = inRange_;
    if (store_.empty()) store_.assign(1, TrajectoryPoint{});
    const int stored = std::clamp(lastPoint_, 0, static_cast<int>(store_.size()) - 1);
    for (int j = 0; j <= stored; ++j) {
      const TrajectoryPoint& p = store_[j];
      run_.points.push_back({run_.Plane({p[0], p[1]}), p[2]});
    }
    if (!inRange_) run_.outside = run_.Plane(v_.x);
  }

  Function f_;
  int n_;
  Run run_;
  EngineVectors v_{};
  Vector gradient_{};
  Vector direction_{};  // P of the conjugate gradients
  double norm_ = 0, previousNorm_ = 0;
  double step_ = 0;  // the halving rule's Step, kept between iterations
  std::optional<long double> valueX_, valuePrev_;
  std::vector<TrajectoryPoint> store_;
  int lastPoint_ = 0;
  int moves_ = 0;
  bool inRange_ = true;
  bool storeFull_ = false;
};

}  // namespace

Run Descend(const Problem& problem, Rule rule, const RuleOptions& options) {
  return Descent(problem, rule, options).Make(nullptr);
}

namespace {
Run lastRun;
}  // namespace

const Run& LastRun() { return lastRun; }

Run RunDescent(const Problem& problem, Rule rule, const RuleOptions& options) {
  EngineVectors vectors;
  Run run = Descent(problem, rule, options).Make(&vectors);
  lastRun = run;
  // The module-level results, as the run left them (after a fault: the points stored so far).
  Trajectory.assign(MaxPoints, TrajectoryPoint{});
  for (int j = 0; j <= run.last(); ++j) {
    Trajectory[j] = {run.points[j].at.x1, run.points[j].at.x2, run.points[j].value};
  }
  LastPoint = run.last();
  InRange = run.inRange;
  if (run.iterations.count > 0)
    GradNorm = run.iterations.records[run.iterations.count - 1].gradNorm;
  Iterations = run.iterations;
  Stop = run.stop;
  XPrev = vectors.xPrev;
  X = vectors.x;
  XNext = vectors.xNext;
  XPlus = vectors.xPlus;
  XMinus = vectors.xMinus;
  if (run.stop == StopReason::StoreFull) ShowWarning(StoreFullWarning);
  switch (run.stop) {
    case StopReason::InvalidOp:
      throw runtime::EInvalidOp();
    case StopReason::ZeroDivide:
      throw runtime::EZeroDivide();
    case StopReason::Overflow:
      throw runtime::EOverflow();
    default:
      return run;
  }
}

}  // namespace engine
