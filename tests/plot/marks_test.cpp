// SPDX-License-Identifier: MIT
// The run's marks on a saved map, read back from a recorder: the start stays visible where the
// last point's star falls on it (a ring drawn after the star), and no two point numbers meet.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <vector>

#include "engine/function.h"
#include "engine/rules.h"
#include "plot/map.h"
#include "plot/markers.h"
#include "plot/path.h"
#include "plot/style.h"
#include "tests/default_problem.h"
#include "tests/plot/guiapp.h"
#include "tests/plot/paintrecorder.h"

namespace {

struct MarksCase {
  const char* name;
  int function;
  engine::XY start, low, high;
  double stepFactor;
  double pointLimit;  // -1: none
  bool ring;          // the start falls under the star
};

void PrintTo(const MarksCase& c, std::ostream* os) { *os << c.name; }

const MarksCase kMarksCases[] = {
    {"NarrowRangeTinySteps", 2, {1, 1}, {0.9999, 0.9999}, {1.0001, 1.0001}, 1e-12, 3, true},
    {"CubicDefault", 0, {-0.5, -0.5}, {-1, -1}, {1, 1}, 0.1, -1, false},
    {"SumOfSquaresDefault", 2, {-0.5, -0.5}, {-1, -1}, {1, 1}, 0.1, -1, false},
};

class RunMarks : public ::testing::TestWithParam<MarksCase> {
 protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
};

int LastIndexOf(const std::vector<PaintRecording::Shape>& shapes, auto&& match) {
  int found = -1;
  for (int j = 0; j < static_cast<int>(shapes.size()); ++j)
    if (match(shapes[j])) found = j;
  return found;
}

TEST_P(RunMarks, StartStaysVisibleAndNumbersStayApart) {
  const MarksCase& c = GetParam();
  engine::Problem problem = testing_problem::DefaultProblem(engine::Function(c.function));
  problem.start = c.start;
  problem.low = c.low;
  problem.high = c.high;
  problem.stepFactor = c.stepFactor;
  problem.pointLimit = c.pointLimit;
  const engine::Run run = engine::Descend(problem);
  ASSERT_GT(run.last(), 0);

  PaintRecorder recorder(plot::kMapSize);
  {
    QPainter painter(&recorder);
    plot::PaintMap(painter, run, plot::kMapSize, '.');
  }
  // The map's own marks: the key beside it draws a star and a circle of its own.
  const plot::Frame frame = plot::MapFrame(run, plot::kMapSize);
  std::vector<PaintRecording::Shape> shapes;
  for (const auto& s : recorder.recording.shapes)
    if (frame.area.contains(s.bounds.center())) shapes.push_back(s);
  const int star = LastIndexOf(shapes, [](const auto& s) { return s.brush == plot::kLast; });
  const int circle = LastIndexOf(shapes, [](const auto& s) { return s.brush == plot::kStart; });
  const int ring = LastIndexOf(shapes, [](const auto& s) {
    return s.pen == plot::kStart && s.brush == QColor(Qt::transparent);
  });
  ASSERT_GE(star, 0);
  if (c.ring) {
    ASSERT_GE(ring, 0) << "no ring round the star";
    EXPECT_GT(ring, star) << "the star covers the start's ring";
    EXPECT_TRUE(shapes[ring].bounds.contains(shapes[star].bounds.center()));
    EXPECT_GT(shapes[ring].bounds.width(), shapes[star].bounds.width());
  } else {
    EXPECT_LT(ring, 0);
    ASSERT_GE(circle, 0);
  }

  // Every number's box, as placed and as painted, meets no other, nor touches it.
  const plot::PointNumbers numbers = plot::PlacePointNumbers(run, frame);
  ASSERT_GE(numbers.boxes.size(), 2u);
  for (size_t a = 0; a < numbers.boxes.size(); ++a) {
    EXPECT_NE(std::find(recorder.recording.rects.begin(), recorder.recording.rects.end(),
                        numbers.boxes[a]),
              recorder.recording.rects.end())
        << "number " << numbers.numbers[a] << " is not painted where placed";
    for (size_t b = a + 1; b < numbers.boxes.size(); ++b) {
      EXPECT_FALSE(numbers.boxes[a].adjusted(-1, -1, 1, 1).intersects(numbers.boxes[b]))
          << "numbers " << numbers.numbers[a] << " and " << numbers.numbers[b] << " meet";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, RunMarks, ::testing::ValuesIn(kMarksCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
