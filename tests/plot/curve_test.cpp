// SPDX-License-Identifier: MIT
// The function along x1 for a run of one coordinate, and the value chart's frame: samples
// that overflow break the curve, values near the double's ends still give a finite frame.
#include "plot/curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/function.h"
#include "engine/functions.h"
#include "engine/rules.h"
#include "plot/frame.h"
#include "plot/map.h"
#include "plot/values.h"
#include "tests/default_problem.h"

namespace {

TEST(Curve, HoldsTheFunctionAlongX1) {
  const plot::Curve curve = plot::Curve::Compute(2, -1, 1, 201);
  ASSERT_EQ(curve.pieces().size(), 1u);
  const auto& piece = curve.pieces().front();
  ASSERT_EQ(piece.size(), 201u);
  EXPECT_EQ(piece.front().x(), -1);
  EXPECT_EQ(piece.back().x(), 1);
  for (const QPointF& p : piece) EXPECT_EQ(p.y(), *engine::Objective(2, {p.x(), 0, 0, 0, 0}));
}

TEST(Curve, BreaksWhereTheFunctionOverflows) {
  // x1^3 leaves the double range beyond |x1| = 5.6e102: only the middle part is drawn.
  plot::Curve curve;
  ASSERT_NO_THROW(curve = plot::Curve::Compute(0, -1e103, 1e103, 101));
  ASSERT_EQ(curve.pieces().size(), 1u);
  for (const QPointF& p : curve.pieces().front()) {
    EXPECT_TRUE(std::isfinite(p.y()));
    EXPECT_LT(std::fabs(p.x()), 5.7e102);
  }
  EXPECT_TRUE(plot::Curve::Compute(2, 1e200, 1e201, 50).pieces().empty());
  EXPECT_TRUE(plot::Curve::Compute(2, 0, INFINITY, 50).pieces().empty());
}

plot::Run OneVariableRun() {
  plot::Run run;
  run.function = 2;
  run.varCount = 1;
  run.points = {{{-0.5, 0}, 1.25}, {{-0.4, 0}, 1.16}, {{-0.32, 0}, 1.1024}};
  run.low = {-1, -1};
  run.high = {1, 1};
  return run;
}

TEST(Curve, ExtentHoldsThePointsOnTheCurve) {
  const plot::Run run = OneVariableRun();
  const plot::Curve curve = plot::Curve::Compute(2, -1, 1, 101);
  const plot::DataRect extent = plot::CurveExtent(run, curve);
  EXPECT_EQ(extent.xMin, -1);
  EXPECT_EQ(extent.xMax, 1);
  EXPECT_EQ(extent.yMin, 1);  // the curve's lowest sample, at x1 = 0
  EXPECT_EQ(extent.yMax, 2);  // its highest, at the interval's ends
  for (const plot::RunPoint& p : run.points) EXPECT_TRUE(extent.Contains(p.at.x1, p.value));
}

// A run of one coordinate on a function with poles: the curve follows both branches of each
// pole beyond the view (the frame clips them), breaks there and nowhere else, passes through
// every point, and the view fits the points rather than a rejected trial far out.
struct PoleCase {
  const char* name;
  const char* formula;
  double start;
  std::vector<double> poles;
  bool trialOutside;  // the first rejected trial lies beyond the view
};

const PoleCase kPoles[] = {
    {"InverseFromTheLeft", "1/x1", -0.5, {0}, true},
    {"InverseShiftedRightBranch", "1/(x1+0.3)", 0.2, {-0.3}, false},
    {"NoPoleAtARoot", "(x1-0.3)^3-x1", -0.5, {}, false},
};

class CurvePoles : public ::testing::TestWithParam<PoleCase> {};

TEST_P(CurvePoles, FollowsBothBranchesAndFitsThePoints) {
  const PoleCase& c = GetParam();
  engine::Problem problem =
      testing_problem::DefaultProblem(engine::Function::Typed(c.formula, '.'), 1);
  problem.start = {c.start, 0};
  const plot::Run run = engine::Descend(problem);
  ASSERT_GE(run.last(), 1);
  const plot::Frame frame = plot::MapFrame(run, plot::kMapSize);
  const plot::Curve curve = plot::RunCurve(run, frame.data, 1200);
  ASSERT_EQ(curve.pieces().size(), c.poles.size() + 1);
  for (const auto& piece : curve.pieces()) {
    for (double pole : c.poles) {
      const bool left = piece.front().x() < pole;
      EXPECT_TRUE(std::all_of(piece.begin(), piece.end(),
                              [&](const QPointF& p) { return (p.x() < pole) == left; }))
          << "a piece crosses the pole at " << pole;
    }
  }
  // Towards each pole both branches leave the view (up or down), not stop short of it.
  for (size_t k = 0; k + 1 < curve.pieces().size(); ++k) {
    const double before = curve.pieces()[k].back().y(), after = curve.pieces()[k + 1].front().y();
    EXPECT_FALSE(frame.data.Contains(frame.data.xMin, before)) << before;
    EXPECT_FALSE(frame.data.Contains(frame.data.xMin, after)) << after;
  }
  for (const plot::RunPoint& p : run.points) {
    const bool onCurve =
        std::any_of(curve.pieces().begin(), curve.pieces().end(), [&](const auto& piece) {
          return std::any_of(piece.begin(), piece.end(), [&](const QPointF& q) {
            return q.x() == p.at.x1 && q.y() == p.value;
          });
        });
    EXPECT_TRUE(onCurve) << "point at x1 = " << p.at.x1;
    EXPECT_TRUE(frame.data.Contains(p.at.x1, p.value));
  }
  EXPECT_EQ(plot::TrialOutsideView(run).has_value(), c.trialOutside);
  if (const auto trial = run.FirstRejected(); trial && c.trialOutside) {
    EXPECT_FALSE(frame.data.Contains(trial->x1, frame.data.yMin)) << "the view fits the points";
  }
}

INSTANTIATE_TEST_SUITE_P(Formulas, CurvePoles, ::testing::ValuesIn(kPoles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValuesFrame, OfValuesNearTheDoublesEndsIsFiniteAndHoldsThem) {
  plot::Run run = OneVariableRun();
  run.points = {{{0, 0}, -1.7e308}, {{0, 0}, 1.7e308}, {{0, 0}, 0}};
  const plot::Frame frame = plot::ValuesFrame(run, plot::kValuesSize);
  EXPECT_TRUE(std::isfinite(frame.data.yMin) && std::isfinite(frame.data.yMax));
  EXPECT_LE(frame.data.yMin, -1.7e308);
  EXPECT_GE(frame.data.yMax, 1.7e308);
  EXPECT_EQ(frame.data.xMin, -0.6);
  EXPECT_EQ(frame.data.xMax, 1.6);
}

}  // namespace
