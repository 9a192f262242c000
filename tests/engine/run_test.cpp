// SPDX-License-Identifier: MIT
// engine::LastRun: the record holds the engine's last run as it was, its problem data and
// its trials included, and stays the same after the engine has moved on.
#include "engine/run.h"

#include <gtest/gtest.h>

#include "tests/default_problem.h"

namespace {

// The mixed function from (-1.5, 1) with h = 0.7 halves its step in its first iterations.
void RunHalving(int vars) {
  engine::ResetState();
  testing_problem::LoadDefaultProblem(vars);
  engine::StartPoint = {-1.5, 1, 0, 0, 0};
  engine::RangeLow = {-3, -3, 0, 0, 0};
  engine::RangeHigh = {3, 3, 0, 0, 0};
  engine::StepFactor = 0.7;
  engine::RunDescent(1);
}

TEST(LastRun, HoldsThePointsTheRecordsAndTheirTrials) {
  RunHalving(2);
  const engine::Run run = engine::LastRun();
  ASSERT_EQ(run.last(), engine::LastPoint);
  for (int j = 0; j <= run.last(); ++j) {
    EXPECT_EQ(run.points[j].at.x1, engine::Trajectory[j][0]);
    EXPECT_EQ(run.points[j].at.x2, engine::Trajectory[j][1]);
    EXPECT_EQ(run.points[j].value, engine::Trajectory[j][2]);
  }
  ASSERT_EQ(run.IterationCount(), engine::Iterations.count);
  EXPECT_EQ(run.iterations.trials.size(), engine::Iterations.trials.size());
  EXPECT_EQ(run.stop, engine::Stop);
  EXPECT_EQ(run.FunctionText(), engine::FuncText[1]);
  EXPECT_EQ(run.stepFactor, 0.7);
  EXPECT_EQ(run.pointLimit, -1.0);
  EXPECT_EQ(run.start.x1, -1.5);
  EXPECT_EQ(run.high.x2, 3.0);

  // Each record's trials end with its accepted one; the first trial rejected anywhere is the
  // run's first rejected trial, made from the point before its move.
  ASSERT_TRUE(run.FirstRejected().has_value());
  bool found = false;
  for (int k = 1; k <= run.IterationCount(); ++k) {
    const engine::IterationRecord& record = run.Iteration(k);
    EXPECT_EQ(record.move, k);
    const auto trials = run.iterations.TrialsOf(record);
    ASSERT_EQ(trials.size(), static_cast<size_t>(record.storedTrials));
    ASSERT_FALSE(trials.empty());
    EXPECT_TRUE(trials.back().accepted) << "move " << record.move;
    if (!found && !trials.front().accepted) {
      found = true;
      EXPECT_EQ(trials.front().x[0], run.FirstRejected()->x1);
      EXPECT_EQ(trials.front().x[1], run.FirstRejected()->x2);
      EXPECT_EQ(run.RejectedFrom(), record.move - 1);
    }
  }
  EXPECT_TRUE(found);

  // The record is a copy: another run, or the wizard's next settings, leave it as it was.
  const double first = run.points[1].at.x1;
  RunHalving(1);
  engine::StepFactor = 0.25;
  EXPECT_EQ(run.points[1].at.x1, first);
  EXPECT_EQ(run.varCount, 2);
  EXPECT_EQ(run.stepFactor, 0.7);
}

TEST(LastRun, UnusedCoordinatesAreZero) {
  RunHalving(1);
  const engine::Run run = engine::LastRun();
  EXPECT_EQ(run.varCount, 1);
  for (const engine::RunPoint& p : run.points) EXPECT_EQ(p.at.x2, 0.0);
  EXPECT_EQ(run.points[0].at.x1, -1.5);
}

}  // namespace
