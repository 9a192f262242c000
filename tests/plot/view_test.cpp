// SPDX-License-Identifier: MIT
// What the map window computes about its view: the path as far as an iteration, the view that
// holds the path, the point under the cursor and its tooltip.
#include "plot/view.h"

#include <gtest/gtest.h>

#include <string>

#include "plot/frame.h"

namespace {

plot::Run PathRun() {
  plot::Run run;
  run.function = 2;
  run.varCount = 2;
  for (const plot::XY p : {plot::XY{-0.5, -0.5}, plot::XY{0.1, 0.2}, plot::XY{0.11, 0.21}}) {
    run.points.push_back({p, p.x1 * p.x1 + p.x2 * p.x2});
  }
  run.low = {-1, -1};
  run.high = {1, 1};
  run.outside = plot::XY{1.5, 0.3};
  run.inRange = false;
  return run;
}

TEST(PathUpTo, ShowsTheLeapOutOnlyWithTheIterationThatMadeIt) {
  const plot::Run run = PathRun();
  const plot::Run first = plot::PathUpTo(run, 1);
  EXPECT_EQ(first.points.size(), 2u);
  EXPECT_FALSE(first.outside);
  EXPECT_TRUE(first.inRange);
  const plot::Run all = plot::PathUpTo(run, run.last() + 1);  // the iteration that left
  EXPECT_EQ(all.points.size(), run.points.size());
  EXPECT_TRUE(all.outside);
  EXPECT_FALSE(all.inRange);
}

TEST(PathRect, HoldsThePathAndTheCandidateFittedToThePlot) {
  const plot::Run run = PathRun();
  const QRectF area(0, 0, 400, 200);
  const plot::DataRect rect = plot::PathRect(run, area);
  EXPECT_LE(rect.xMin, -0.5);
  EXPECT_GE(rect.xMax, 1.5);
  EXPECT_LE(rect.yMin, -0.5);
  EXPECT_GE(rect.yMax, 0.3);
  // Fitted as the whole map is: one unit of x1 and of x2 the same length on the plot.
  EXPECT_NEAR((rect.xMax - rect.xMin) / area.width(), (rect.yMax - rect.yMin) / area.height(),
              1e-12);
  // A single point gets a small square round it rather than an empty view.
  plot::Run one = PathRun();
  one.points.resize(1);
  one.outside.reset();
  const plot::DataRect square = plot::PathRect(one, QRectF(0, 0, 300, 300));
  EXPECT_GT(square.xMax, square.xMin);
  EXPECT_LT(square.xMax - square.xMin, 0.01);
  EXPECT_LE(square.xMin, -0.5);
  EXPECT_GE(square.xMax, -0.5);
}

TEST(PointAt, FindsTheNearestPointWithinReachAndTheLaterOfTwoAtOnePixel) {
  const plot::Run run = PathRun();
  const plot::Frame frame{QRectF(0, 0, 400, 400), {-1, 1, -1, 1}};
  const QPointF start = frame.ToPixel(-0.5, -0.5);
  EXPECT_EQ(plot::PointAt(run, frame, start + QPointF(3, -3), 7), 0);
  EXPECT_EQ(plot::PointAt(run, frame, start + QPointF(30, 0), 7), -1);
  // Points 1 and 2 lie 2 pixels apart: the later one, drawn on top, wins a tie.
  const QPointF between = (frame.ToPixel(0.1, 0.2) + frame.ToPixel(0.11, 0.21)) / 2;
  EXPECT_EQ(plot::PointAt(run, frame, between, 7), 2);
  EXPECT_EQ(plot::PointAt(run, frame, QPointF(-5, -5), 1000), -1) << "outside the plot";
}

TEST(PointTip, NamesThePointItsCoordinatesAndValue) {
  plot::Run run = PathRun();
  EXPECT_EQ(plot::PointTip(run, 1, ',').toStdString(), "точка 1: x1 = 0,1, x2 = 0,2, U = 0,05");
  EXPECT_EQ(plot::PointTip(run, 3, ',').toStdString(), "") << "no such point";
  run.varCount = 1;
  EXPECT_EQ(plot::PointTip(run, 0, '.').toStdString(), "точка 0: x1 = -0.5, U = 0.5");
}

}  // namespace
