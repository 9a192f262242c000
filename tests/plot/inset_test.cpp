// SPDX-License-Identifier: MIT
// The magnified inset of a crowded path end: it lies inside the plot and hides none of the
// run's marks, none of the points' numbers and none of the function's minima on the map.
#include "plot/inset.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QRectF>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/function.h"
#include "engine/rules.h"
#include "plot/map.h"
#include "plot/markers.h"
#include "plot/path.h"
#include "tests/default_problem.h"
#include "tests/plot/guiapp.h"

namespace {

struct InsetCase {
  const char* name;
  const char* formula;  // empty: the built-in function `builtIn`
  int builtIn;
  engine::XY start, low, high;
  double stepFactor;
  std::vector<QPointF> minima;  // the function's minima inside the map, worked out by hand
};

const InsetCase kInsetCases[] = {
    {"Himmelblau",
     "(x1^2+x2-11)^2+(x1+x2^2-7)^2",
     0,
     {0, 0},
     {-5, -5},
     {5, 5},
     0.01,
     {{3, 2}, {-2.805118, 3.131312}, {-3.779310, -3.283186}, {3.584428, -1.848126}}},
    {"HimmelblauFromBelow",
     "(x1^2+x2-11)^2+(x1+x2^2-7)^2",
     0,
     {0, -1},
     {-5, -5},
     {5, 5},
     0.01,
     {{3, 2}, {-2.805118, 3.131312}, {-3.779310, -3.283186}, {3.584428, -1.848126}}},
    {"Cubic", "", 0, {-0.5, -0.5}, {-1, -1}, {1, 1}, 0.1, {{1, 1}}},
};

engine::Run RunOf(const InsetCase& c) {
  engine::Problem problem = testing_problem::DefaultProblem(
      *c.formula ? engine::Function::Typed(c.formula, '.') : engine::Function(c.builtIn));
  problem.start = c.start;
  problem.low = c.low;
  problem.high = c.high;
  problem.stepFactor = c.stepFactor;
  return engine::Descend(problem);
}

class InsetPlace : public ::testing::TestWithParam<InsetCase> {
 protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_P(InsetPlace, HidesNoMarkNumberOrMinimum) {
  const InsetCase& c = GetParam();
  const engine::Run run = RunOf(c);
  const plot::Frame frame = plot::MapFrame(run, plot::kMapSize);
  const plot::PointNumbers numbers = plot::PlacePointNumbers(run, frame);
  ASSERT_GE(numbers.crowdedFrom, 0) << "the row is meant to have a crowded end";

  const std::optional<plot::Inset> inset =
      plot::PlanInset(run, frame, numbers, plot::RingedMinima(run, frame));
  ASSERT_TRUE(inset);
  const QRectF& box = inset->box;
  EXPECT_TRUE(frame.area.contains(box));
  for (const plot::Obstacle& m : plot::RunObstacles(run, frame).marks) {
    EXPECT_FALSE(box.intersects(
        QRectF(m.at - QPointF(m.radius, m.radius), QSizeF(2 * m.radius, 2 * m.radius))))
        << "a mark at " << m.at.x() << ", " << m.at.y();
  }
  for (const QRectF& number : numbers.boxes) {
    EXPECT_FALSE(box.intersects(number)) << "a number at " << number.x() << ", " << number.y();
  }
  for (const QPointF& minimum : c.minima) {
    const QPointF at = frame.ToPixel(minimum.x(), minimum.y());
    EXPECT_FALSE(box.adjusted(-6, -6, 6, 6).contains(at))
        << "the minimum at " << minimum.x() << ", " << minimum.y();
  }
  // What the inset shows is the crowded end: its last point is inside it.
  const engine::XY& end = run.points.back().at;
  EXPECT_TRUE(inset->frame.data.Contains(end.x1, end.x2));
}

INSTANTIATE_TEST_SUITE_P(Runs, InsetPlace, ::testing::ValuesIn(kInsetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The grid finds each of Himmelblau's four minima, within a few pixels.
TEST(RingedMinima, FindTheMinimaTheLevelsRing) {
  EnsureGuiApplication();
  const InsetCase& c = kInsetCases[0];
  const engine::Run run = RunOf(c);
  const plot::Frame frame = plot::MapFrame(run, plot::kMapSize);
  const std::vector<QPointF> found = plot::RingedMinima(run, frame);
  ASSERT_EQ(found.size(), c.minima.size());
  for (const QPointF& minimum : c.minima) {
    const QPointF at = frame.ToPixel(minimum.x(), minimum.y());
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [&](const QPointF& f) { return QLineF(f, at).length() < 9; }))
        << minimum.x() << ", " << minimum.y();
  }
}

}  // namespace
