// SPDX-License-Identifier: MIT
// The run's record crosses the picture module's boundary unchanged: flattened by the program,
// built again by the module, field for field, for runs that halve, leave the interval, stall
// and fill the store.
#include "cli/picture_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "tests/default_problem.h"

namespace {

// Sets up the engine's global variables for a case, runs the descent, takes its record, and sends
// that through cli::FlatRun and cli::Unflatten to compare the result with the original. The order
// is fixed: the fixture loads the default problem, the case changes it, RunDescent runs, and
// RecordRun picks up what the run left in the globals. Numbers are compared for equality, without
// a tolerance.
struct RoundTripCase {
  const char* name;
  // A built-in function's number, such as 0 or 2, or a typed formula; both forms have to survive
  // the crossing.
  engine::Function function;
  std::function<void()> changes;  // on top of the wizard's defaults
  // Proves that the case reached the ending it is there for; if the defaults changed, it might
  // otherwise pass without covering it.
  engine::StopReason stop;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// Every field of a record, to compare two records as one value.
auto Fields(const engine::IterationRecord& r) {
  // tie keeps references, not copies, so the tuple may be used only while the record lives, as it
  // does within one expectation. A field added to the record is compared only once it is listed
  // here.
  return std::tie(r.move, r.step, r.halvings, r.d, r.gradNorm, r.trialCount, r.firstTrial,
                  r.storedTrials, r.gradient);
}
auto Fields(const engine::TrialRecord& t) {
  return std::tie(t.x, t.step, t.value, t.d, t.accepted);
}

class PictureRun : public testing::TestWithParam<RoundTripCase> {
 protected:
  // The reset comes first, so the defaults are loaded onto a clean engine and not onto what an
  // earlier test left.
  void SetUp() override {
    engine::ResetState();
    testing_problem::LoadDefaultProblem();
  }
  // Runs after a failed ASSERT as well, so a case's changed step or interval does not reach the
  // next test in this process.
  void TearDown() override { engine::ResetState(); }
};

TEST_P(PictureRun, CrossesTheModuleBoundaryUnchanged) {
  const RoundTripCase& c = GetParam();
  // Must stand between SetUp and RunDescent: earlier, the defaults would overwrite the changes;
  // later, the run would not see them.
  c.changes();
  engine::RunDescent(c.function);
  const engine::Run run = engine::RecordRun(c.function);
  ASSERT_EQ(run.stop, c.stop) << engine::StopName(run.stop);

  // Some pictures are asked for and others left out, to see both forms: a given path arrives as a
  // C string, one not given as a null pointer. The frame rate and the view are texts here and
  // numbers on the other side, "30,60" becoming 30 and 60.
  cli::Options pictures;
  pictures.mapPath = "m.png";
  pictures.animationPath = "a.gif";
  pictures.fps = "4";
  pictures.view = "30,60";
  const cli::FlatRun flat(run, pictures);
  EXPECT_STREQ(flat.get().map_path, "m.png");
  EXPECT_EQ(flat.get().values_path, nullptr);
  EXPECT_STREQ(flat.get().animation_path, "a.gif");
  EXPECT_EQ(flat.get().frames_dir, nullptr);
  EXPECT_EQ(flat.get().surface_path, nullptr);
  EXPECT_EQ(flat.get().fps, 4);
  EXPECT_EQ(flat.get().view[0], 30);
  EXPECT_EQ(flat.get().view[1], 60);
  const engine::Run back = cli::Unflatten(flat.get());

  EXPECT_EQ(back.function.IsFormula(), run.function.IsFormula());
  EXPECT_EQ(back.function.builtIn(), run.function.builtIn());
  EXPECT_EQ(back.function.text(), run.function.text());
  EXPECT_EQ(back.varCount, run.varCount);
  EXPECT_EQ(back.start.x1, run.start.x1);
  EXPECT_EQ(back.start.x2, run.start.x2);
  EXPECT_EQ(back.low.x1, run.low.x1);
  EXPECT_EQ(back.high.x2, run.high.x2);
  EXPECT_EQ(back.stepFactor, run.stepFactor);
  EXPECT_EQ(back.trialStep, run.trialStep);
  EXPECT_EQ(back.tolerance, run.tolerance);
  EXPECT_EQ(back.pointLimit, run.pointLimit);
  EXPECT_EQ(back.checkRange, run.checkRange);
  EXPECT_EQ(back.inRange, run.inRange);
  EXPECT_EQ(back.stop, run.stop);
  // Stops on a difference in length, since the loop indexes both lists by the original's size.
  ASSERT_EQ(back.points.size(), run.points.size());
  for (size_t j = 0; j < run.points.size(); ++j) {
    EXPECT_EQ(back.points[j].at.x1, run.points[j].at.x1) << j;
    EXPECT_EQ(back.points[j].at.x2, run.points[j].at.x2) << j;
    EXPECT_EQ(back.points[j].value, run.points[j].value) << j;
  }
  // Both must be present or both absent before either is dereferenced below.
  ASSERT_EQ(back.outside.has_value(), run.outside.has_value());
  if (run.outside) {
    EXPECT_EQ(back.outside->x1, run.outside->x1);
    EXPECT_EQ(back.outside->x2, run.outside->x2);
  }
  ASSERT_EQ(back.IterationCount(), run.IterationCount());
  // Iterations are numbered from 1, so the last one is IterationCount() itself.
  for (int k = 1; k <= run.IterationCount(); ++k) {
    EXPECT_EQ(Fields(back.Iteration(k)), Fields(run.Iteration(k))) << k;
  }
  // The step that stalled is held apart from the numbered iterations, so the loop above does not
  // cover it.
  ASSERT_EQ(back.iterations.stalled.has_value(), run.iterations.stalled.has_value());
  if (run.iterations.stalled) {
    EXPECT_EQ(Fields(*back.iterations.stalled), Fields(*run.iterations.stalled));
  }
  ASSERT_EQ(back.iterations.trials.size(), run.iterations.trials.size());
  for (size_t t = 0; t < run.iterations.trials.size(); ++t) {
    EXPECT_EQ(Fields(back.iterations.trials[t]), Fields(run.iterations.trials[t])) << t;
  }
  // Asked of both runs through their methods, so what the rebuilt record answers is checked as
  // well as what it stores.
  ASSERT_EQ(back.FirstRejected().has_value(), run.FirstRejected().has_value());
  if (run.FirstRejected()) {
    EXPECT_EQ(back.FirstRejected()->x1, run.FirstRejected()->x1);
    EXPECT_EQ(back.FirstRejected()->x2, run.FirstRejected()->x2);
    EXPECT_EQ(back.RejectedFrom(), run.RejectedFrom());
  }
}

// Between them the rows reach four different stop reasons, so the optional parts of a record are
// met both filled and empty.
INSTANTIATE_TEST_SUITE_P(
    Runs, PictureRun,
    testing::Values(RoundTripCase{"cubic_tolerance", 0, [] {}, engine::StopReason::Tolerance},
                    RoundTripCase{"squares_halving", 2, [] { engine::StepFactor = 1.5; },
                                  engine::StopReason::Tolerance},
                    RoundTripCase{"cubic_leaves_the_interval", 0,
                                  [] {
                                    engine::RangeHigh = {0.9, 1, 0, 0, 0};
                                  },
                                  engine::StopReason::Range},
                    RoundTripCase{"cubic_stalls", 0,
                                  [] {
                                    engine::StartPoint = {-0.5, 1, 0, 0, 0};
                                    // Wide bounds, so that the large steps at factor 1.5 do not
                                    // end the run by leaving the interval before it stalls.
                                    engine::RangeLow = {-100, -100, 0, 0, 0};
                                    engine::RangeHigh = {100, 100, 0, 0, 0};
                                    engine::StepFactor = 1.5;
                                  },
                                  engine::StopReason::Stalled},
                    RoundTripCase{"rosenbrock_typed",
                                  engine::Function::Typed("(1-x1)^2+100*(x2-x1^2)^2", '.'),
                                  [] { engine::StepFactor = 0.001; },
                                  engine::StopReason::StoreFull},
                    RoundTripCase{"one_variable_store_full", 2,
                                  [] {
                                    // With one variable the record has another varCount, and the
                                    // small step below uses up the store before the tolerance is
                                    // met.
                                    engine::VarCount = 1;
                                    engine::StepFactor = 0.01;
                                  },
                                  engine::StopReason::StoreFull}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

}  // namespace
