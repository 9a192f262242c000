// SPDX-License-Identifier: MIT
#include "engine/descent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "runtime/exceptions.h"
#include "tests/default_problem.h"

namespace {

using namespace engine;

// The data the wizard offers: start (-0.5, -0.5), interval [-1, 1], h 0.1, g 0.01, p 0.01.
void LoadDefaults() {
  // The reset must come first: it returns the problem data to its initial state and would undo the
  // loaded values.
  ResetState();
  testing_problem::LoadDefaultProblem();
}

// Six significant digits, as the figures of a hand calculation are given.
void ExpectSixDigits(double actual, double expected, const std::string& what,
                     double relative = 5e-6) {
  // A relative margin around an expected 0 would have no width, hence the absolute 1e-12. For
  // -0.00295148 the default margin is about 1.5e-8.
  const double tolerance = expected == 0 ? 1e-12 : std::fabs(expected) * relative;
  EXPECT_NEAR(actual, expected, tolerance) << what;
}

struct RunCase {
  const char* name;
  int funcIndex;
  // Writes straight to the engine's globals, so it has to run after SetUp has loaded the defaults
  // and before RunDescent reads them.
  std::function<void()> changes;  // applied on top of the defaults
  int lastPoint;
  bool inRange;
  bool warned;
  double x1, x2, value;    // of the last stored point, to six digits
  double relative = 5e-6;  // unless the row says how far rounding lets a long run drift
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// The engine keeps its problem and results in globals; resetting after the test as well keeps one
// case's settings out of the next.
class DescentRuns : public testing::TestWithParam<RunCase> {
 protected:
  void SetUp() override { LoadDefaults(); }
  void TearDown() override { ResetState(); }
};

TEST_P(DescentRuns, EndWhereAHandCalculationEnds) {
  const RunCase& c = GetParam();
  c.changes();
  std::vector<std::string> warnings;
  // The handler holds a reference to a local vector, so it must not be called once this test body
  // has returned.
  SetWarningHandler([&](const std::string& text) { warnings.push_back(text); });

  RunDescent(c.funcIndex);

  EXPECT_EQ(LastPoint, c.lastPoint);
  EXPECT_EQ(InRange, c.inRange);
  ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
  if (c.warned) {
    EXPECT_EQ(warnings[0], "Предел превышен ...точек более 100 ..измените шаг");
  }
  // The store has its full size however short the run was; LastPoint tells which records belong to
  // the run.
  ASSERT_EQ(Trajectory.size(), static_cast<size_t>(MaxPoints));
  const TrajectoryPoint& last = Trajectory[LastPoint];
  ExpectSixDigits(last[0], c.x1, "x1", c.relative);
  ExpectSixDigits(last[1], c.x2, "x2", c.relative);
  ExpectSixDigits(last[2], c.value, "value", c.relative);
  // Every stored record carries the value of its own coordinates.
  for (int j = 0; j <= LastPoint; ++j) {
    // The value is recomputed from the stored doubles, so exact equality is right: both sides
    // evaluate the same rounded coordinates.
    const Vector point{Trajectory[j][0], Trajectory[j][1], 0, 0, 0};
    EXPECT_EQ(Trajectory[j][2], *Objective(c.funcIndex, point)) << "record " << j;
  }
  // Record 0 is the start exactly as given, even when it lies outside the interval.
  EXPECT_EQ(Trajectory[0][0], StartPoint[0]);
  EXPECT_EQ(Trajectory[0][1], StartPoint[1]);
}

const auto kNoChange = [] {};

// Rows can be checked by a factor per move. Squares with h = 0.1 shrink by 1 - 2h = 0.8, so
// 0.5·0.8²³ = 0.00295148; the mixed function with x1 = x2 shrinks by 1 - 3h = 0.7, so 0.5·0.7¹⁶ =
// 0.00166165. The interval is tested on candidates, not on the start: from 1.2 the first candidate
// 0.96 is inside and the run goes on, from 2 it is 1.6 and the run ends.
INSTANTIATE_TEST_SUITE_P(
    HandChecked, DescentRuns,
    testing::Values(
        RunCase{"squares_defaults", 2, kNoChange, 23, true, false, -0.00295148, -0.00295148,
                1.00002},
        RunCase{"mixed_defaults", 1, kNoChange, 16, true, false, -0.00166165, -0.00166165,
                8.28321e-6},
        RunCase{"cubic_defaults", 0, kNoChange, 13, true, false, 0.999787, 0.998041, -3.99999},
        RunCase{"cubic_limit_1", 0, [] { PointLimit = 1; }, 1, true, false, -0.27501, 0.1,
                -0.27501 * -0.27501 * -0.27501 + 3 * 0.27501 + 2 * 0.01 - 0.4},
        RunCase{"mixed_limit_1", 1, [] { PointLimit = 1; }, 1, true, false, -0.35, -0.35, 0.3675},
        RunCase{"squares_limit_1", 2, [] { PointLimit = 1; }, 1, true, false, -0.4, -0.4, 1.32},
        RunCase{"squares_h_1_5", 2, [] { StepFactor = 1.5; }, 8, true, false, -0.001953125,
                -0.001953125, 1.00000763},
        RunCase{"mixed_compares_with_point_before",
                1,
                [] {
                  // A start of -1.5 lies outside the default [-1, 1], so the interval is widened
                  // to keep the range rule out of this run.
                  StartPoint = {-1.5, 1.0, 0, 0, 0};
                  RangeLow = {-3, -3, 0, 0, 0};
                  RangeHigh = {3, 3, 0, 0, 0};
                  StepFactor = 0.7;
                },
                7, true, false, -0.00602251, 0.00602667,
                0.00602251 * 0.00602251 - 0.00602251 * 0.00602667 + 0.00602667 * 0.00602667},
        RunCase{"cubic_one_halving",
                0,
                [] {
                  StartPoint = {-0.4, -0.8, 0, 0, 0};
                  RangeLow = {-3, -3, 0, 0, 0};
                  RangeHigh = {3, 3, 0, 0, 0};
                  // With h = 0.5 the factor for x2 - 1 is 1 - 4h = -1, so x2 swings between -0.8
                  // and 2.8. The third move's trial, about 3.33, is worse than point 1's 2.54; the
                  // halving to 0.25 makes the factor 0 and puts x2 on 1.
                  StepFactor = 0.5;
                },
                10, true, false, 1.00104, 1.00000, -3.99999},
        RunCase{"store_full", 2, [] { StepFactor = 0.01; }, 99, true, true, -0.0676630, -0.0676630,
                1.00916},
        RunCase{"outside_at_first_move",
                1,
                [] {
                  StartPoint = {0.5, 0.5, 0, 0, 0};
                  RangeLow = {0, 0, 0, 0, 0};
                  // The gradient at (0.5, 0.5) is (1.5, 1.5), so the candidate is 0.5 - 0.75 =
                  // -0.25. Its value is better, and the lower bound 0 is what stops the run.
                  StepFactor = 0.5;
                },
                0, false, false, 0.5, 0.5, 0.75},
        RunCase{"outside_later", 0, [] { RangeHigh = {0.9, 1, 0, 0, 0}; }, 6, false, false,
                0.895182, 0.930016, -3.95840},
        RunCase{"outside_later_unchecked", 0,
                [] {
                  RangeHigh = {0.9, 1, 0, 0, 0};
                  // With the check off the same bound has no effect: the end is that of
                  // cubic_defaults, and InRange stays true.
                  CheckRange = false;
                },
                13, true, false, 0.999787, 0.998041, -3.99999},
        RunCase{"start_outside_first_candidate_outside", 2, [] { StartPoint = {2, 2, 0, 0, 0}; },
                0, false, false, 2, 2, 9},
        RunCase{"start_outside_first_candidate_inside", 2,
                [] { StartPoint = {1.2, 1.2, 0, 0, 0}; }, 27, true, false, 1.2 * std::pow(0.8, 27),
                1.2 * std::pow(0.8, 27), 1 + 2 * std::pow(1.2 * std::pow(0.8, 27), 2)},
        RunCase{"limit_99_no_warning", 2,
                [] {
                  StepFactor = 0.01;
                  // Points 0 to 99 fill the hundred records, so a limit of 99 is met by the last
                  // one that fits and ends the run before the store can overflow.
                  PointLimit = 99;
                },
                99, true, false, -0.0676630, -0.0676630, 1.00916},
        RunCase{"limit_100_store_full", 2,
                [] {
                  StepFactor = 0.01;
                  // Point 100 has no record, so the store is full before this limit can be met,
                  // and the warning appears.
                  PointLimit = 100;
                },
                99, true, true, -0.0676630, -0.0676630, 1.00916},
        RunCase{"limit_0_no_effect", 2, [] { PointLimit = 0; }, 23, true, false, -0.00295148,
                -0.00295148, 1.00002},
        RunCase{"limit_2_5_no_effect", 2, [] { PointLimit = 2.5; }, 23, true, false, -0.00295148,
                -0.00295148, 1.00002},
        RunCase{"h_zero_stays_until_full", 2, [] { StepFactor = 0; }, 99, true, true, -0.5, -0.5,
                1.5},
        RunCase{"h_negative_vanishes_then_stays", 2, [] { StepFactor = -0.1; }, 99, true, true,
                -0.5, -0.5, 1.5},
        // Each move multiplies the coordinates by about 0.8 (squares) or 0.7 (mixed, x1 = x2);
        // the quotient's rounding error grows against the shrinking gradient.
        RunCase{"p_zero_runs_until_full", 2, [] { Tolerance = 0; }, 99, true, true,
                -0.5 * std::pow(0.8, 99), -0.5 * std::pow(0.8, 99), 1, 1e-4},
        RunCase{"p_negative_runs_until_full", 1, [] { Tolerance = -1; }, 99, true, true,
                -0.5 * std::pow(0.7, 99), -0.5 * std::pow(0.7, 99), 3 * std::pow(0.5 * std::pow(0.7, 99), 2), 1e-3},
        RunCase{"squares_from_origin", 2, [] { StartPoint = {0, 0, 0, 0, 0}; }, 1, true, false, 0,
                0, 1},
        RunCase{"g_so_small_no_derivative", 2, [] { TrialStep = 1e-20; }, 1, true, false, -0.5,
                -0.5, 1.5},
        RunCase{"g_negative_is_the_default_run", 2, [] { TrialStep = -0.01; }, 23, true, false,
                -0.00295148, -0.00295148, 1.00002},
        // From point 2 every trial, however short, is worse than point 1: the halving cannot
        // move X and the run ends there as the tolerance would end it.
        RunCase{"cubic_stalled_halving_ends_the_run",
                0,
                [] {
                  StartPoint = {-0.5, 1, 0, 0, 0};
                  RangeLow = {-100, -100, 0, 0, 0};
                  RangeHigh = {100, 100, 0, 0, 0};
                  // x2 = 1 has a zero derivative and stays put. One halving gives h = 0.75 and
                  // point 1 at x1 = 1.187425, value -3.88803; point 2 is 0.264899. The next
                  // trials, x1 = 2.357, 1.311 and 0.788, have the values 4.02, -3.680 and -3.875,
                  // all worse than point 1, and shorter steps fall further short of the minimum at
                  // 1.
                  StepFactor = 1.5;
                },
                2, true, false, 0.264899206093744, 1, -2.77610921996173}),
    [](const auto& info) { return std::string(info.param.name); });

class Descent : public testing::Test {
 protected:
  void SetUp() override { LoadDefaults(); }
  void TearDown() override { ResetState(); }
};

TEST_F(Descent, SquaresShrinksBothCoordinatesByFourFifthsEachMove) {
  RunDescent(2);
  ASSERT_EQ(LastPoint, 23);
  for (int j = 1; j <= LastPoint; ++j) {
    // The margin scales with the coordinate, since the points shrink towards 0 and a fixed margin
    // would soon accept anything.
    EXPECT_NEAR(Trajectory[j][0], 0.8 * Trajectory[j - 1][0], std::fabs(Trajectory[j][0]) * 1e-12)
        << j;
    // Both coordinates start equal and go through the same arithmetic, so not even rounding
    // separates them.
    EXPECT_EQ(Trajectory[j][0], Trajectory[j][1]);
  }
  ASSERT_EQ(Iterations.count, 23);
  // Record i describes move i + 1 and holds the norm at the point reached. Point 22 is still above
  // the tolerance 0.01, point 23 is the first below it.
  ExpectSixDigits(Iterations.records[21].gradNorm, 0.0104351, "norm at point 22");
  ExpectSixDigits(Iterations.records[22].gradNorm, 0.00834804, "norm at point 23");
  EXPECT_EQ(Iterations.records[22].move, 23);
  EXPECT_FALSE(Iterations.firstRejected);
}

TEST_F(Descent, HalvedStepIsKeptForTheRestOfTheRun) {
  StepFactor = 1.5;
  RunDescent(2);
  ASSERT_EQ(Iterations.count, 8);
  // The full step reaches x = 1 with value 3 against the start's 1.5; half of it reaches 0.25 with
  // value 1.125 and is accepted.
  EXPECT_EQ(Iterations.records[0].halvings, 1);
  ASSERT_TRUE(Iterations.firstRejected);
  // The difference quotient at -0.5 is -1 only to 15 digits (the probes -0.49 and -0.51 are
  // rounded to double), so the points are powers of two to that accuracy.
  EXPECT_NEAR((*Iterations.firstRejected)[0], 1.0, 1e-14);
  EXPECT_NEAR(Trajectory[1][0], 0.25, 1e-14);
  // Going back to 1.5 after the first move would reject a trial at every move; keeping 0.75 gives
  // the constant factor -0.5, and -0.5·(-0.5)⁸ = -0.001953125.
  for (int i = 0; i < Iterations.count; ++i) EXPECT_EQ(Iterations.records[i].step, 0.75);
  EXPECT_NEAR(Trajectory[8][0], -0.001953125, 1e-14);
  EXPECT_EQ(Trajectory[8][1], Trajectory[8][0]);
}

TEST_F(Descent, AcceptsACandidateWorseThanTheCurrentPointButNotThanThePointBefore) {
  StartPoint = {-1.5, 1.0, 0, 0, 0};
  RangeLow = {-3, -3, 0, 0, 0};
  RangeHigh = {3, 3, 0, 0, 0};
  StepFactor = 0.7;
  // A candidate is measured against the point before the current one. Point 3, 0.333307, is worse
  // than point 2, 0.287175, yet passes because point 1 has 0.3675. Move 4 is then measured against
  // point 2: its full step gives about 0.402 and is halved to 0.35.
  RunDescent(1);
  ExpectSixDigits(Trajectory[1][0], -0.1, "p1 x1");
  ExpectSixDigits(Trajectory[1][1], 0.65, "p1 x2");
  ExpectSixDigits(Trajectory[2][2], 0.287175, "p2 value");
  ExpectSixDigits(Trajectory[3][0], 0.299, "p3 x1");
  ExpectSixDigits(Trajectory[3][1], 0.3665, "p3 x2");
  ExpectSixDigits(Trajectory[3][2], 0.333307, "p3 value");
  EXPECT_GT(Trajectory[3][2], Trajectory[2][2]);
  EXPECT_EQ(Iterations.records[3].halvings, 1);
  EXPECT_EQ(Iterations.records[3].step, 0.35);
  ExpectSixDigits(Trajectory[4][0], -0.038575, "p4 x1");
  ExpectSixDigits(Trajectory[4][1], 0.0053, "p4 x2");
}

TEST_F(Descent, HZeroKeepsAHundredEqualRecords) {
  // X - 0·D is X again, and an equal value is not worse, so there is no halving and no stall; the
  // run goes on until the store is full.
  StepFactor = 0;
  int warnings = 0;
  SetWarningHandler([&](const std::string&) { ++warnings; });
  RunDescent(2);
  EXPECT_EQ(warnings, 1);
  for (const TrajectoryPoint& record : Trajectory) {
    EXPECT_EQ(record, (TrajectoryPoint{-0.5, -0.5, 1.5}));
  }
}

TEST_F(Descent, ZeroTrialStepIsAnInvalidOperationAtTheFirstDerivative) {
  // With g = 0 both probes coincide, and the quotient becomes 0/0.
  TrialStep = 0;
  EXPECT_THROW(RunDescent(2), runtime::EInvalidOp);
  // The store is new and holds only the start point; nothing of the run's end happened.
  EXPECT_EQ(LastPoint, 0);
  EXPECT_TRUE(InRange);
  // The value is still 0 rather than 1.5, because values are filled in only when a run reaches its
  // end.
  EXPECT_EQ(Trajectory[0], (TrajectoryPoint{-0.5, -0.5, 0}));
}

TEST_F(Descent, OverflowInTheStepTestEndsTheRunBeforeTheRangeTest) {
  // The derivative in x1 is about -2.25, so the candidate is near 2.25e103 and its cube near
  // 1.1e310, past the largest double. Were the interval tested first, the run would end quietly
  // with InRange false instead of throwing.
  StepFactor = 1e103;
  EXPECT_THROW(RunDescent(0), runtime::EOverflow);
  EXPECT_TRUE(InRange);
  EXPECT_EQ(LastPoint, 0);
}

TEST_F(Descent, AFaultMidRunLeavesWhatWasStored) {
  // With g = 1e77 the cubic's quotient is 3*x1^2 + g^2, about 1e154, so each move of h = 1e-78
  // goes about 1e76 further left; at x1 near -4.5e76 the square of the quotient leaves the
  // double range in the gradient norm, after three moves were stored.
  StartPoint = {-2, 0, 0, 0, 0};
  // The points go out to about 1e76, so the default interval would end the run at its first move.
  CheckRange = false;
  StepFactor = 1e-78;
  TrialStep = 1e77;
  EXPECT_THROW(RunDescent(0), runtime::EOverflow);
  // The fourth candidate is near -4.45e76, where the quotient is about 1.59e154; squares overflow
  // from about 1.34e154 on. The norm is taken before the candidate is stored, so point 3 remains
  // the last.
  EXPECT_EQ(LastPoint, 3);
  ExpectSixDigits(Trajectory[1][0], -1e76, "x1 of point 1");
  ExpectSixDigits(Trajectory[2][0], -2.03e76, "x1 of point 2");
  EXPECT_LT(Trajectory[3][0], Trajectory[2][0]);
  for (int j = 0; j <= 3; ++j) EXPECT_EQ(Trajectory[j][2], 0.0) << "no final pass after a fault";
  // The next run starts from scratch.
  LoadDefaults();
  RunDescent(2);
  EXPECT_EQ(LastPoint, 23);
}

TEST_F(Descent, ARunReplacesTheWholeStore) {
  StepFactor = 0.01;
  RunDescent(2);
  ASSERT_EQ(LastPoint, 99);
  // No reset in between: the second run has to clear the hundred records of the first by itself.
  StepFactor = 0.1;
  RunDescent(2);
  ASSERT_EQ(LastPoint, 23);
  // The first record after the new last point: a leftover of the longer run would show here.
  EXPECT_EQ(Trajectory[24], (TrajectoryPoint{0, 0, 0}));
  EXPECT_EQ(Trajectory[99], (TrajectoryPoint{0, 0, 0}));
}

TEST_F(Descent, ReadsButNeverChangesTheProblemData) {
  // A copy taken beforehand, since the run reads the start from this same global.
  const Vector start = StartPoint;
  RunDescent(0);
  EXPECT_EQ(StartPoint, start);
  EXPECT_EQ(StepFactor, 0.1);
  EXPECT_EQ(VarCount, 2);
}

struct NoCoordinatesCase {
  const char* name;
  int funcIndex;
  double tolerance;
  int lastPoint;
  bool warned;
  double value;
};

// Unlike the other fixtures this one loads no problem, so the run starts from the engine's initial
// state.
class DescentWithoutCoordinates : public testing::TestWithParam<NoCoordinatesCase> {
 protected:
  void SetUp() override { ResetState(); }
  void TearDown() override { ResetState(); }
};

TEST_P(DescentWithoutCoordinates, EvaluatesTheAllZeroVectors) {
  const NoCoordinatesCase& c = GetParam();
  // The one setting changed; the start point and the rest stay as the reset left them.
  Tolerance = c.tolerance;
  int warnings = 0;
  SetWarningHandler([&](const std::string&) { ++warnings; });
  RunDescent(c.funcIndex);
  EXPECT_EQ(LastPoint, c.lastPoint);
  EXPECT_TRUE(InRange);
  EXPECT_EQ(warnings, c.warned ? 1 : 0);
  EXPECT_EQ(GradNorm, 0.0);
  for (int j = 0; j <= LastPoint; ++j) EXPECT_EQ(Trajectory[j][2], c.value) << j;
}

// The gradient norm is 0 throughout, and the tolerance must be strictly greater to end a run: 0 <
// 0 fails, so three rows fill the store and warn, while 0 < 0.01 ends the last at point 1. The
// squares give 1 at the origin, the other two functions 0.
INSTANTIATE_TEST_SUITE_P(
    InitialData, DescentWithoutCoordinates,
    testing::Values(NoCoordinatesCase{"cubic_initial_tolerance", 0, 0.0, 99, true, 0},
                    NoCoordinatesCase{"mixed_initial_tolerance", 1, 0.0, 99, true, 0},
                    NoCoordinatesCase{"squares_initial_tolerance", 2, 0.0, 99, true, 1},
                    NoCoordinatesCase{"squares_positive_tolerance", 2, 0.01, 1, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// What each iteration recorded against what the run stored: the accepted trial of move i is
// point i (while that point is stored), every trial before it was worse than the point before
// X, each halving halves the Step, and the stop reason names the rule that ended the run.
struct TrialCase {
  const char* name;
  int funcIndex;
  std::function<void()> changes;
  StopReason stop;
  // Can be one more than the last stored point: a move that left the interval or found the store
  // full is recorded, but its point is not stored.
  int moves;                 // records of the run
  bool lastOutside = false;  // the last record's candidate left the interval
};

void PrintTo(const TrialCase& c, std::ostream* os) { *os << c.name; }

class DescentTrials : public testing::TestWithParam<TrialCase> {
 protected:
  void SetUp() override { LoadDefaults(); }
  void TearDown() override { ResetState(); }
};

// The bounds themselves belong to the interval, and coordinates beyond VarCount are not looked at.
bool Outside(const Vector& x) {
  for (int k = 0; k < VarCount; ++k) {
    if (x[k] < RangeLow[k] || x[k] > RangeHigh[k]) return true;
  }
  return false;
}

TEST_P(DescentTrials, RecordEveryTrialTheRunMade) {
  const TrialCase& c = GetParam();
  c.changes();
  RunDescent(c.funcIndex);

  EXPECT_EQ(Stop, c.stop) << StopName(Stop);
  ASSERT_EQ(Iterations.count, c.moves);
  EXPECT_EQ(Iterations.stalled.has_value(), c.stop == StopReason::Stalled);
  // The trials of all iterations lie back to back in one list, and a record finds its own by
  // firstTrial; this running sum checks that there are no gaps or overlaps.
  int next = 0;  // where the next iteration's trials begin
  bool seenRejected = false;
  // Here i is the index of the point the iteration starts from, so Trajectory[i] is X. The last
  // stored trial is returned for comparison with the point reached.
  auto checkTrials = [&](const IterationRecord& r, int i, bool stalled) -> TrialRecord {
    SCOPED_TRACE("iteration " + std::to_string(r.move));
    EXPECT_EQ(r.firstTrial, next);
    // A stalled iteration's last trial is rejected but not followed by a halving.
    EXPECT_EQ(r.trialCount, r.halvings + 1);
    EXPECT_EQ(r.storedTrials, std::min(r.trialCount, MaxTrials));
    next += r.storedTrials;
    const std::span<const TrialRecord> trials = Iterations.TrialsOf(r);
    EXPECT_EQ(trials.size(), static_cast<size_t>(r.storedTrials));
    // Ends the check after the size mismatch is reported, since back() on an empty span is
    // undefined.
    if (trials.empty()) return TrialRecord{};
    // The point before X: the start for the first two moves.
    const long double before = Trajectory[std::max(i - 1, 0)][2];
    for (size_t t = 0; t < trials.size(); ++t) {
      const TrialRecord& trial = trials[t];
      const bool last = t + 1 == trials.size();
      // Every trial is X - Step·D with the gradient the record keeps.
      for (int k = 0; k < VarCount; ++k) {
        // The product and the difference are taken in long double and rounded to double once.
        // Exact equality depends on that: plain double arithmetic would round twice and could
        // differ in the last bit.
        EXPECT_EQ(trial.x[k],
                  static_cast<double>(Trajectory[i][k] -
                                      static_cast<long double>(trial.step) * r.gradient[k]))
            << t << " coordinate " << k;
      }
      EXPECT_EQ(trial.accepted, last && !stalled) << t;
      // d is the trial's value minus the value it is measured against, so a positive d is what
      // gets a trial rejected.
      EXPECT_EQ(trial.d, static_cast<double>(trial.value - before)) << t;
      if (!trial.accepted) {
        EXPECT_GT(trial.d, 0.0) << t;
      }
      // Neighbouring trials differ by one halving, except at the last place of a full list: the
      // final trial is put there and may be many halvings after the one before it.
      if (t > 0 && (t < static_cast<size_t>(MaxTrials) - 1 || !last)) {
        EXPECT_EQ(trial.step, trials[t - 1].step * 0.5) << t;
      }
      // The flag lives outside the lambda, so only the first rejection of the whole run is
      // compared. If none was recorded, value_or supplies a zero vector and the comparison fails
      // instead of reading an empty optional.
      if (!seenRejected && !trial.accepted) {
        seenRejected = true;
        EXPECT_EQ(trial.x, Iterations.firstRejected.value_or(Vector{}));
      }
    }
    EXPECT_EQ(trials.back().step, r.step);
    EXPECT_EQ(trials.back().d, r.d);
    // With no trial dropped, the last step is the first times 2 to the power -halvings, which
    // ldexp computes without rounding error here.
    if (r.storedTrials == r.trialCount) {
      EXPECT_EQ(trials.back().step, std::ldexp(trials.front().step, -r.halvings));
    }
    return trials.back();
  };
  for (int i = 0; i < Iterations.count; ++i) {
    const IterationRecord& r = Iterations.records[i];
    EXPECT_EQ(r.move, i + 1);
    // The norm recorded at the new point is that of the gradient the next iteration uses.
    if (i > 0) {
      // The two norms may be computed in different ways, so they are compared with a margin that
      // grows with the norm.
      const double norm = std::hypot(r.gradient[0], r.gradient[1]);
      EXPECT_NEAR(norm, Iterations.records[i - 1].gradNorm, 1e-12 * (1 + norm)) << r.move;
    }
    const TrialRecord accepted = checkTrials(r, i, false);
    // Leaves out a move whose point was not kept. In a run with a full store the last move is 100,
    // which would index past the hundred records.
    if (r.move <= LastPoint) {
      EXPECT_EQ(accepted.x[0], Trajectory[r.move][0]) << r.move;
      EXPECT_EQ(accepted.x[1], Trajectory[r.move][1]) << r.move;
      EXPECT_EQ(accepted.value, Trajectory[r.move][2]) << r.move;
    }
  }
  // A stalled iteration is kept apart from the others because it moved nowhere. Its trials end the
  // list, so it has to be checked after the loop for the running position to fit.
  if (Iterations.stalled) {
    EXPECT_EQ(Iterations.stalled->move, LastPoint + 1);
    const TrialRecord last = checkTrials(*Iterations.stalled, LastPoint, true);
    EXPECT_EQ(last.x[0], Trajectory[LastPoint][0]) << "the last trial did not move X";
    EXPECT_EQ(last.x[1], Trajectory[LastPoint][1]);
  }
  // No trial is left over that belongs to no iteration.
  EXPECT_EQ(Iterations.trials.size(), static_cast<size_t>(next));
  EXPECT_EQ(Iterations.firstRejected.has_value(), seenRejected);
  if (c.moves > 0) {
    const IterationRecord& final = Iterations.records[c.moves - 1];
    // The last trial of the last move is the candidate that decided the end: outside the interval
    // for a range stop, inside it for the other rows.
    EXPECT_EQ(Outside(Iterations.TrialsOf(final).back().x), c.lastOutside);
  }
}

// The rows pair each stop reason with its number of records. A range stop shows the extra record:
// outside_later stores six points but records seven moves.
INSTANTIATE_TEST_SUITE_P(
    Runs, DescentTrials,
    testing::Values(TrialCase{.name = "squares_defaults",
                              .funcIndex = 2,
                              .changes = kNoChange,
                              .stop = StopReason::Tolerance,
                              .moves = 23},
                    TrialCase{.name = "squares_halving_at_the_first_move",
                              .funcIndex = 2,
                              .changes = [] { StepFactor = 1.5; },
                              .stop = StopReason::Tolerance,
                              .moves = 8},
                    TrialCase{.name = "mixed_compares_with_point_before",
                              .funcIndex = 1,
                              .changes =
                                  [] {
                                    StartPoint = {-1.5, 1.0, 0, 0, 0};
                                    RangeLow = {-3, -3, 0, 0, 0};
                                    RangeHigh = {3, 3, 0, 0, 0};
                                    StepFactor = 0.7;
                                  },
                              .stop = StopReason::Tolerance,
                              .moves = 7},
                    TrialCase{.name = "cubic_limit_1",
                              .funcIndex = 0,
                              .changes = [] { PointLimit = 1; },
                              .stop = StopReason::Limit,
                              .moves = 1},
                    TrialCase{.name = "outside_later",
                              .funcIndex = 0,
                              .changes =
                                  [] {
                                    RangeHigh = {0.9, 1, 0, 0, 0};
                                  },
                              .stop = StopReason::Range,
                              .moves = 7,
                              .lastOutside = true},
                    TrialCase{.name = "outside_at_first_move",
                              .funcIndex = 1,
                              .changes =
                                  [] {
                                    StartPoint = {0.5, 0.5, 0, 0, 0};
                                    RangeLow = {0, 0, 0, 0, 0};
                                    StepFactor = 0.5;
                                  },
                              .stop = StopReason::Range,
                              .moves = 1,
                              .lastOutside = true},
                    TrialCase{.name = "store_full",
                              .funcIndex = 2,
                              .changes = [] { StepFactor = 0.01; },
                              .stop = StopReason::StoreFull,
                              .moves = 100},
                    TrialCase{.name = "limit_100_is_the_full_store",
                              .funcIndex = 2,
                              .changes =
                                  [] {
                                    StepFactor = 0.01;
                                    // A limit equal to the store's size gives the same stop and
                                    // the same hundred moves as no limit at all.
                                    PointLimit = 100;
                                  },
                              .stop = StopReason::StoreFull,
                              .moves = 100},
                    TrialCase{.name = "cubic_stalled_halving",
                              .funcIndex = 0,
                              .changes =
                                  [] {
                                    StartPoint = {-0.5, 1, 0, 0, 0};
                                    RangeLow = {-100, -100, 0, 0, 0};
                                    RangeHigh = {100, 100, 0, 0, 0};
                                    // Two completed moves are counted; the third iteration, which
                                    // stalled, is held in Iterations.stalled instead.
                                    StepFactor = 1.5;
                                  },
                              .stop = StopReason::Stalled,
                              .moves = 2},
                    // About a hundred halvings bring a step of 1e30 down to the scale of the
                    // interval: the store keeps 64 of them, the last one the accepted trial.
                    TrialCase{.name = "extreme_halving_keeps_64_trials",
                              .funcIndex = 2,
                              .changes = [] { StepFactor = 1e30; },
                              .stop = StopReason::Tolerance,
                              .moves = 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Descent, ExtremeHalvingKeepsTheFirstTrialsAndTheLast) {
  // From -0.5 a trial is at least as good as the start once the step is at most 1. 1e30/2⁹⁹ is
  // about 1.58 and 1e30/2¹⁰⁰ about 0.79, so the first move takes 100 halvings and 101 trials, more
  // than the list keeps.
  StepFactor = 1e30;
  RunDescent(2);
  const IterationRecord& first = Iterations.records[0];
  ASSERT_GT(first.trialCount, MaxTrials);
  ASSERT_EQ(first.storedTrials, MaxTrials);
  const std::span<const TrialRecord> trials = Iterations.TrialsOf(first);
  // Index 62 still holds the trial after 62 halvings; the place after it holds the accepted one,
  // some forty halvings later.
  EXPECT_EQ(trials[MaxTrials - 2].step, std::ldexp(1e30, -(MaxTrials - 2)));
  EXPECT_EQ(trials[MaxTrials - 1].step, first.step);
  EXPECT_EQ(first.step, std::ldexp(1e30, -first.halvings));
  EXPECT_TRUE(trials[MaxTrials - 1].accepted);
}

TEST(DescentStop, NamesEveryReason) {
  // Compared as C strings, because EXPECT_EQ on two char pointers would compare addresses. The
  // command line prints these words, so changing one changes its output.
  EXPECT_STREQ(StopName(StopReason::Tolerance), "tolerance");
  EXPECT_STREQ(StopName(StopReason::Range), "range");
  EXPECT_STREQ(StopName(StopReason::Limit), "limit");
  EXPECT_STREQ(StopName(StopReason::StoreFull), "store_full");
  EXPECT_STREQ(StopName(StopReason::Stalled), "stalled");
}

TEST(DescentDerivative, MatchesTheDifferenceQuotientOfEachFunction) {
  const Vector x{-0.5, -0.5, 0, 0, 0};
  Vector plus{}, minus{};
  // The quotient also leaves its two probe points in plus and minus, which are captured by
  // reference and overwritten by the next call.
  auto quotient = [&](int funcIndex, int i) {
    return DifferenceQuotient(funcIndex, x, 0.01, 2, i, plus, minus);
  };
  // The cube's quotient is 3*x1^2 + g^2, so the x1-derivative of the cubic is 3x1^2 + g^2 - 3.
  EXPECT_NEAR(quotient(0, 0), 0.75 + 0.0001 - 3, 1e-13);
  // For a quadratic term the central difference has no g² error: 4·(-0.5) - 4 = -6 here, 2·(-0.5)
  // - 0.5 = -1.5 for the mixed function and 2·(-0.5) = -1 for the squares. The margin covers
  // rounding alone.
  EXPECT_NEAR(quotient(0, 1), -6.0, 1e-13);
  EXPECT_NEAR(quotient(1, 0), -1.5, 1e-13);
  EXPECT_NEAR(quotient(2, 1), -1.0, 1e-13);
  // These are the probes of the call just before, for the second coordinate: x2 moved by 0.01
  // either way and x1 back at its own value. Another quotient in between would change them.
  EXPECT_EQ(plus, (Vector{-0.5, -0.49, 0, 0, 0}));
  EXPECT_EQ(minus, (Vector{-0.5, -0.51, 0, 0, 0}));
  EXPECT_EQ(quotient(7, 0), 0.0) << "no function, no quotient";
  EXPECT_THROW(DifferenceQuotient(2, x, 0.0, 2, 0, plus, minus), runtime::EInvalidOp);
}

}  // namespace
