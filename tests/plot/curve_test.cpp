// SPDX-License-Identifier: MIT
// The function along x1 for a run of one coordinate, and the value chart's frame: samples
// that overflow break the curve, values near the double's ends still give a finite frame.
#include "plot/curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/functions.h"
#include "plot/values.h"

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
