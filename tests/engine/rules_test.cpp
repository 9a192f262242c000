// SPDX-License-Identifier: MIT
// The step rules: closed forms on the quadratics, the costs counted by hand, and faults that
// end only the run they happen in.
#include "engine/rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/exceptions.h"
#include "tests/default_problem.h"

namespace {

using engine::Descend;
using engine::Problem;
using engine::Rule;

using engine::StopReason;

constexpr int kCubic = 0, kMixed = 1, kSquares = 2;

Problem Default(int function) { return testing_problem::DefaultProblem(function); }

// Neither range nor tolerance ends the run: `moves` moves are made.
Problem Open(int function, double h, int moves) {
  Problem p = Default(function);
  p.stepFactor = h;
  p.checkRange = false;
  p.tolerance = 0;
  p.pointLimit = moves;
  return p;
}

void ExpectNear(engine::XY at, double x1, double x2, double tolerance, const std::string& what) {
  EXPECT_NEAR(at.x1, x1, tolerance) << what;
  EXPECT_NEAR(at.x2, x2, tolerance) << what;
}

TEST(RuleNames, ReadBackAndRefuseOthers) {
  const char* names[] = {"halving",   "fixed",     "armijo", "steepest",
                         "heavyball", "conjugate", "newton"};
  for (std::size_t i = 0; i < engine::AllRules.size(); ++i) {
    EXPECT_STREQ(engine::RuleName(engine::AllRules[i]), names[i]);
    EXPECT_EQ(engine::RuleFromName(names[i]), engine::AllRules[i]);
  }
  EXPECT_STREQ(engine::RuleTitle(Rule::Halving), "Дробление шага");
  EXPECT_STREQ(engine::RuleTitle(Rule::Newton), "Метод Ньютона");
  for (const char* other : {"", "Halving", "halving ", "gradient"}) {
    EXPECT_FALSE(engine::RuleFromName(other)) << other;
  }
  EXPECT_TRUE(engine::MomentumAllowed(0));
  EXPECT_TRUE(engine::MomentumAllowed(0.999));
  EXPECT_FALSE(engine::MomentumAllowed(1));
  EXPECT_FALSE(engine::MomentumAllowed(-1e-300));
  EXPECT_FALSE(engine::MomentumAllowed(std::nan("")));
  EXPECT_STREQ(engine::StopName(StopReason::Hessian), "hessian");
  EXPECT_STREQ(engine::StopName(StopReason::InvalidOp), "invalid_op");
  EXPECT_STREQ(engine::StopName(StopReason::ZeroDivide), "zero_divide");
  EXPECT_STREQ(engine::StopName(StopReason::Overflow), "overflow");
  EXPECT_FALSE(engine::IsFault(StopReason::Hessian));
  EXPECT_TRUE(engine::IsFault(StopReason::ZeroDivide));
}

// U = x1² + x1·x2 + x2², whose gradient A·X (A = [[2, 1], [1, 2]]) the difference quotient
// gives exactly up to rounding: the fixed step is X_k = (I - h·A)^k · X_0.
TEST(FixedStep, IsThePowerOfTheIterationMatrix) {
  const double h = 0.3;
  const engine::Run run = Descend(Open(kMixed, h, 12), Rule::Fixed);
  ASSERT_EQ(run.cost.iterations, 12);
  ASSERT_EQ(run.last(), 12);
  double x1 = -0.5, x2 = -0.5;
  for (int k = 1; k <= 12; ++k) {
    const double y1 = x1 - h * (2 * x1 + x2), y2 = x2 - h * (x1 + 2 * x2);
    x1 = y1;
    x2 = y2;
    ExpectNear(run.points[k].at, x1, x2, 1e-13, "point " + std::to_string(k));
  }
  EXPECT_EQ(run.cost.halvings, 0);
}

// The heavy ball: X_{k+1} = X_k - h·A·X_k + β·(X_k - X_{k-1}), X_{-1} = X_0.
TEST(HeavyBall, FollowsItsRecurrence) {
  for (const double beta : {0.0, 0.5, 0.9}) {
    const double h = 0.2;
    const engine::Run run = Descend(Open(kMixed, h, 15), Rule::HeavyBall, {.momentum = beta});
    ASSERT_EQ(run.last(), 15);
    double p1 = -0.5, p2 = -0.5, x1 = -0.5, x2 = -0.5;
    for (int k = 1; k <= 15; ++k) {
      const double y1 = x1 - h * (2 * x1 + x2) + beta * (x1 - p1);
      const double y2 = x2 - h * (x1 + 2 * x2) + beta * (x2 - p2);
      p1 = x1;
      p2 = x2;
      x1 = y1;
      x2 = y2;
      ExpectNear(run.points[k].at, x1, x2, 1e-13,
                 "β " + std::to_string(beta) + " point " + std::to_string(k));
    }
  }
  // β = 0 is the fixed step, bit for bit.
  const engine::Run ball = Descend(Open(kCubic, 0.1, 20), Rule::HeavyBall, {.momentum = 0});
  const engine::Run fixed = Descend(Open(kCubic, 0.1, 20), Rule::Fixed);
  ASSERT_EQ(ball.points.size(), fixed.points.size());
  for (std::size_t j = 0; j < ball.points.size(); ++j) {
    EXPECT_EQ(ball.points[j].at.x1, fixed.points[j].at.x1) << j;
    EXPECT_EQ(ball.points[j].at.x2, fixed.points[j].at.x2) << j;
  }
}

struct OneStepCase {
  const char* name;
  Rule rule;
  int function;
  engine::XY start;
  double tolerance;  // how close the one step comes to the centre
};

void PrintTo(const OneStepCase& c, std::ostream* os) { *os << c.name; }

class OneStep : public testing::TestWithParam<OneStepCase> {};

// Steepest descent on the squares and Newton's method on either quadratic reach the minimum
// (0, 0) in one step, from anywhere in the interval.
TEST_P(OneStep, ReachesTheCentre) {
  const OneStepCase& c = GetParam();
  Problem p = Default(c.function);
  p.start = c.start;
  const engine::Run run = Descend(p, c.rule);
  EXPECT_EQ(run.stop, StopReason::Tolerance) << engine::StopName(run.stop);
  EXPECT_EQ(run.cost.iterations, 1);
  ASSERT_EQ(run.last(), 1);
  ExpectNear(run.points[1].at, 0, 0, c.tolerance, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Quadratics, OneStep,
    testing::Values(
        OneStepCase{"steepest_squares", Rule::Steepest, kSquares, {-0.5, -0.5}, 1e-7},
        OneStepCase{"steepest_squares_off_diagonal", Rule::Steepest, kSquares, {0.9, -0.3}, 1e-7},
        OneStepCase{"conjugate_squares", Rule::Conjugate, kSquares, {0.4, 0.7}, 1e-7},
        OneStepCase{"newton_squares", Rule::Newton, kSquares, {-0.5, -0.5}, 1e-10},
        OneStepCase{"newton_mixed", Rule::Newton, kMixed, {-0.5, -0.5}, 1e-10},
        OneStepCase{"newton_mixed_elsewhere", Rule::Newton, kMixed, {0.8, -0.1}, 1e-10}),
    [](const auto& info) { return std::string(info.param.name); });

struct CostCase {
  const char* name;
  Rule rule;
  double h;
  double limit;
  StopReason stop;
  int iterations;
  long long evaluations;
  int gradients;
  int halvings;
};

void PrintTo(const CostCase& c, std::ostream* os) { *os << c.name; }

class Costs : public testing::TestWithParam<CostCase> {};

// The squares from (-0.5, -0.5), where D = 2·X exactly and every figure is a power of two.
// A gradient estimate is 4 evaluations of U. With h = 1.5:
// - halving: the first trial (1, 1) is worse than the start (2 evaluations with U at the
//   start), 0.75 gives (0.25, 0.25); then one trial a move: 8 moves, 9 estimates, 36 + 3 + 7;
// - armijo: s = 1.5, 0.75, 0.375 each iteration, the last one taken (each move divides X by 4):
//   3 trials a move plus U at the start, 4 moves, 5 estimates: 20 + 13, 2 halvings a move;
// - steepest: φ(1.5) = 3 ≥ φ(0) = 1.5, φ(0.75) < φ(0): one bracket halving and 3 evaluations,
//   the golden section 2 + 60, two estimates: 8 + 3 + 62;
// - fixed: (1, 1) is outside, the move that left counts, two estimates and no U;
// - newton: U at X, 4 probes on the axes and 4 on the diagonals, two estimates: 9 + 8.
TEST_P(Costs, AreCountedAsByHand) {
  const CostCase& c = GetParam();
  Problem p = Default(kSquares);
  p.stepFactor = c.h;
  p.pointLimit = c.limit;
  const engine::Run run = Descend(p, c.rule);
  EXPECT_EQ(run.stop, c.stop) << engine::StopName(run.stop);
  EXPECT_EQ(run.cost.iterations, c.iterations);
  EXPECT_EQ(run.cost.evaluations, c.evaluations);
  EXPECT_EQ(run.cost.gradients, c.gradients);
  EXPECT_EQ(run.cost.halvings, c.halvings);
}

INSTANTIATE_TEST_SUITE_P(
    Squares, Costs,
    testing::Values(
        CostCase{"halving", Rule::Halving, 1.5, -1, StopReason::Tolerance, 8, 46, 9, 1},
        CostCase{"armijo", Rule::Armijo, 1.5, -1, StopReason::Tolerance, 4, 33, 5, 8},
        CostCase{"steepest", Rule::Steepest, 1.5, -1, StopReason::Tolerance, 1, 73, 2, 1},
        CostCase{"fixed_leaves", Rule::Fixed, 1.5, -1, StopReason::Range, 1, 8, 2, 0},
        CostCase{"fixed_limit_2", Rule::Fixed, 0.1, 2, StopReason::Limit, 2, 12, 3, 0},
        CostCase{"heavyball_limit_2", Rule::HeavyBall, 0.1, 2, StopReason::Limit, 2, 12, 3, 0},
        CostCase{"newton", Rule::Newton, 0.1, -1, StopReason::Tolerance, 1, 17, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The store of 100 points fills with every rule that moves slowly enough; the 100th move counts.
TEST(Rules, FillTheStoreWithoutAWarning) {
  int warnings = 0;
  engine::SetWarningHandler([&](const std::string&) { ++warnings; });
  Problem p = Default(kSquares);
  p.stepFactor = 0.001;
  for (const Rule rule : {Rule::Halving, Rule::Fixed, Rule::HeavyBall}) {
    const engine::Run run = Descend(p, rule, {.momentum = 0.1});
    EXPECT_EQ(run.stop, StopReason::StoreFull) << engine::RuleName(rule);
    EXPECT_EQ(run.cost.iterations, 100) << engine::RuleName(rule);
    EXPECT_EQ(run.last(), 99) << engine::RuleName(rule);
  }
  EXPECT_EQ(warnings, 0);
  engine::SetWarningHandler(nullptr);
}

TEST(Newton, StopsWhereTheHessianIsNotPositiveDefinite) {
  // The cubic's H at (-0.5, -0.5) has H11 = 6·x1 = -3.
  const engine::Run run = Descend(Default(kCubic), Rule::Newton);
  EXPECT_EQ(run.stop, StopReason::Hessian);
  EXPECT_EQ(run.cost.iterations, 0);
  EXPECT_EQ(run.last(), 0);
  EXPECT_EQ(run.cost.evaluations, 4 + 9);
  // From (1.5, 1) H is positive definite and Newton converges to (1, 1).
  Problem p = Default(kCubic);
  p.start = {1.5, 1};
  p.low = {-3, -3};
  p.high = {3, 3};
  const engine::Run near = Descend(p, Rule::Newton);
  EXPECT_EQ(near.stop, StopReason::Tolerance);
  ExpectNear(near.points.back().at, 1, 1, 1e-4, "the cubic's minimum");
}

TEST(Armijo, StallsAfter64Halvings) {
  // At (6e153, 6e153) the squares' gradient norm is beyond the double range: the start keeps
  // it as infinity (no fault), and U(X) - (s/2)·N² = -∞ no trial can stay under.
  Problem p = Default(kSquares);
  p.start = {6e153, 6e153};
  p.checkRange = false;
  p.trialStep = 1e140;
  const engine::Run run = Descend(p, Rule::Armijo);
  EXPECT_EQ(run.stop, StopReason::Stalled) << engine::StopName(run.stop);
  EXPECT_EQ(run.cost.halvings, 64);
  EXPECT_EQ(run.iterations.startNorm, std::numeric_limits<double>::infinity());
  EXPECT_EQ(run.cost.iterations, 0);
  EXPECT_EQ(run.cost.evaluations, 4 + 65 + 1) << "the estimate, 65 trials and U at X";
  ASSERT_TRUE(run.iterations.stalled);
  EXPECT_EQ(run.iterations.stalled->halvings, 64);
  EXPECT_EQ(run.iterations.stalled->step, std::ldexp(0.1, -64));
  EXPECT_EQ(run.last(), 0);
}

struct FaultCase {
  const char* name;
  Rule rule;
  int function;
  double h, g;
  StopReason stop;
  const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class Faults : public testing::TestWithParam<FaultCase> {};

// A fault ends the run with what had been stored: Descend returns it, RunDescent rethrows it
// as the exception that made it, after filling the module-level results.
TEST_P(Faults, EndOnlyTheirRun) {
  const FaultCase& c = GetParam();
  Problem p = Default(c.function);
  p.stepFactor = c.h;
  p.trialStep = c.g;
  const engine::Run run = Descend(p, c.rule);
  EXPECT_EQ(run.stop, c.stop) << engine::StopName(run.stop);
  EXPECT_EQ(run.faultMessage, c.message);
  ASSERT_FALSE(run.points.empty());
  EXPECT_EQ(run.points[0].at.x1, -0.5);
  EXPECT_EQ(run.points[0].value, 0.0) << "no final pass after a fault";
  EXPECT_GE(run.cost.evaluations, 1);

  try {
    engine::RunDescent(p, c.rule);
    ADD_FAILURE() << "RunDescent returned";
  } catch (const runtime::EMathError& e) {
    EXPECT_STREQ(e.what(), c.message);
    EXPECT_EQ(c.stop == StopReason::Overflow,
              dynamic_cast<const runtime::EOverflow*>(&e) != nullptr);
    EXPECT_EQ(c.stop == StopReason::InvalidOp,
              dynamic_cast<const runtime::EInvalidOp*>(&e) != nullptr);
  }
  EXPECT_EQ(engine::LastPoint, run.last());
  EXPECT_EQ(engine::Stop, c.stop);
  EXPECT_EQ(engine::LastRun().cost.evaluations, run.cost.evaluations);

  // The same problem with a rule that does not fault is untouched by it.
  Problem fine = Default(c.function);
  EXPECT_FALSE(engine::IsFault(Descend(fine, c.rule).stop));
}

constexpr const char* kOverflow = "Floating point overflow";
constexpr const char* kInvalid = "Invalid floating point operation";

INSTANTIATE_TEST_SUITE_P(PerRule, Faults,
                         testing::Values(FaultCase{"halving_g_0", Rule::Halving, kSquares, 0.1, 0,
                                                   StopReason::InvalidOp, kInvalid},
                                         FaultCase{"halving_h_1e103", Rule::Halving, kCubic, 1e103,
                                                   0.01, StopReason::Overflow, kOverflow},
                                         FaultCase{"fixed_h_1e103", Rule::Fixed, kCubic, 1e103,
                                                   0.01, StopReason::Overflow, kOverflow},
                                         FaultCase{"armijo_h_1e103", Rule::Armijo, kCubic, 1e103,
                                                   0.01, StopReason::Overflow, kOverflow},
                                         FaultCase{"steepest_h_1e103", Rule::Steepest, kCubic,
                                                   1e103, 0.01, StopReason::Overflow, kOverflow},
                                         FaultCase{"heavyball_h_1e103", Rule::HeavyBall, kCubic,
                                                   1e103, 0.01, StopReason::Overflow, kOverflow},
                                         FaultCase{"conjugate_h_1e103", Rule::Conjugate, kCubic,
                                                   1e103, 0.01, StopReason::Overflow, kOverflow},
                                         FaultCase{"newton_g_0", Rule::Newton, kSquares, 0.1, 0,
                                                   StopReason::InvalidOp, kInvalid}),
                         [](const auto& info) { return std::string(info.param.name); });

// Descend leaves the window's module-level results and the warning hook alone; RunDescent of
// the halving rule fills them as the window's run of the same data does.
TEST(Descend, IsAValueOfItsProblem) {
  engine::ResetState();
  testing_problem::LoadDefaultProblem();
  engine::StepFactor = 0.01;  // fills the store
  int warnings = 0;
  engine::SetWarningHandler([&](const std::string&) { ++warnings; });
  engine::RunDescent(kSquares);
  ASSERT_EQ(warnings, 1);
  const std::vector<engine::TrajectoryPoint> store = engine::Trajectory;
  const engine::Problem problem = engine::ModuleProblem(kSquares);

  const engine::Run other = Descend(Default(kMixed), Rule::Newton);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(engine::Trajectory, store);
  EXPECT_EQ(engine::LastPoint, 99);

  const engine::Run again = Descend(problem);
  ASSERT_EQ(again.last(), 99);
  for (int j = 0; j <= 99; ++j) {
    EXPECT_EQ(again.points[j].at.x1, store[j][0]) << j;
    EXPECT_EQ(again.points[j].at.x2, store[j][1]) << j;
    EXPECT_EQ(again.points[j].value, store[j][2]) << j;
  }
  EXPECT_EQ(again.stop, StopReason::StoreFull);
  EXPECT_EQ(again.rule, Rule::Halving);
  EXPECT_EQ(again.stepFactor, 0.01);
  EXPECT_EQ(other.rule, Rule::Newton);
  engine::ResetState();
}

}  // namespace
