// SPDX-License-Identifier: MIT
// Level lines: marching squares on a sampled paraboloid, the choice of levels, and a LevelMap
// of the test functions over rectangles from ordinary to absurd: its lines lie on their levels
// inside the rectangle, and no sample lets a floating-point fault out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/functions.h"
#include "plot/levellines.h"
#include "plot/levelmap.h"
#include "plot/maplevels.h"

namespace {

// f = x^2 + y^2 sampled on [-1, 1]^2: the level r^2 is a circle of radius r.
plot::Grid Paraboloid(int nodes) {
  plot::Grid grid{nodes, nodes, {}};
  for (int j = 0; j < nodes; ++j) {
    for (int i = 0; i < nodes; ++i) {
      const double x = -1 + 2.0 * i / (nodes - 1), y = -1 + 2.0 * j / (nodes - 1);
      grid.values.push_back(x * x + y * y);
    }
  }
  return grid;
}

TEST(LevelLines, CircleOfAParaboloidIsOneClosedLineOnTheCircle) {
  const int nodes = 101;
  const plot::Grid grid = Paraboloid(nodes);
  for (double r : {0.05, 0.5, 0.9}) {
    const auto lines = plot::LevelLines(grid, r * r);
    ASSERT_EQ(lines.size(), 1u) << r;
    const auto& line = lines.front();
    EXPECT_GT(line.size(), 8u);
    EXPECT_DOUBLE_EQ(line.front().i, line.back().i);
    EXPECT_DOUBLE_EQ(line.front().j, line.back().j);
    for (const auto& p : line) {
      const double x = -1 + 2 * p.i / (nodes - 1), y = -1 + 2 * p.j / (nodes - 1);
      const double spacing = 2.0 / (nodes - 1);
      EXPECT_NEAR(std::hypot(x, y), r, spacing * spacing / (4 * r)) << r;
    }
  }
}

TEST(LevelLines, LineCutByTheGridsEdgeOrByMissingValuesIsOpen) {
  plot::Grid grid = Paraboloid(41);
  EXPECT_EQ(plot::LevelLines(grid, 1.5).size(), 4u) << "four arcs in the corners";
  for (int j = 0; j < grid.rows; ++j) grid.values[j * grid.columns + 20] = NAN;
  const auto halves = plot::LevelLines(grid, 0.25);
  ASSERT_EQ(halves.size(), 2u) << "the circle cut along x = 0";
  for (const auto& half : halves) {
    EXPECT_GT(std::hypot(half.front().i - half.back().i, half.front().j - half.back().j), 10);
  }
}

TEST(ChooseLevels, CrowdAroundTheMinimumAndStayBetweenTheExtremes) {
  const plot::Grid grid = Paraboloid(201);
  const std::vector<double> levels = plot::ChooseLevels(grid.values, 16);
  ASSERT_EQ(levels.size(), 16u);
  EXPECT_GT(levels.front(), 0);
  EXPECT_LT(levels.back(), 2);
  for (size_t k = 1; k < levels.size(); ++k) {
    EXPECT_GT(levels[k], levels[k - 1]);
    // Each gap is at least as wide as the one below it, and the first level lies far inside.
    if (k >= 2) {
      EXPECT_GE(levels[k] - levels[k - 1], levels[k - 1] - levels[k - 2]);
    }
  }
  EXPECT_LT(std::sqrt(levels.front()), 0.05) << "the innermost circle's radius";
  EXPECT_TRUE(plot::ChooseLevels(std::vector<double>(50, 3.0), 16).empty());
}

struct MapCase {
  const char* name;
  int function;
  plot::DataRect rect;
  bool lines;  // whether the map has level lines at all
};

class LevelMapOf : public ::testing::TestWithParam<MapCase> {};

TEST_P(LevelMapOf, HoldsLinesOnTheirLevelsInsideTheRectangle) {
  const MapCase& c = GetParam();
  plot::LevelMap map;
  ASSERT_NO_THROW(map = plot::LevelMap::Compute(c.function, c.rect, 121, 91));
  EXPECT_EQ(map.rect(), c.rect);
  ASSERT_EQ(!map.levels().empty(), c.lines);
  const double width = c.rect.xMax - c.rect.xMin, height = c.rect.yMax - c.rect.yMin;
  size_t points = 0;
  for (size_t k = 0; k < map.levels().size(); ++k) {
    if (k > 0) {
      EXPECT_GT(map.levels()[k], map.levels()[k - 1]);
    }
    for (const auto& line : map.lines(k)) {
      ASSERT_GE(line.size(), 2u);
      for (const QPointF& p : line) {
        ++points;
        ASSERT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
        EXPECT_GE(p.x(), c.rect.xMin - 1e-9 * width);
        EXPECT_LE(p.x(), c.rect.xMax + 1e-9 * width);
        EXPECT_GE(p.y(), c.rect.yMin - 1e-9 * height);
        EXPECT_LE(p.y(), c.rect.yMax + 1e-9 * height);
      }
    }
  }
  EXPECT_EQ(points > 0, c.lines);
}

const MapCase kMaps[] = {
    {"cubic_default_interval", 0, {-1.1, 1.1, -1.1, 1.1}, true},
    {"squares_off_centre", 2, {0.5, 3, -2, 0.25}, true},
    {"cubic_near_the_double_range", 0, {-1e100, 1e100, -1e100, 1e100}, true},
    // x1^3 overflows the double near both ends of x1: those samples are left out.
    {"cubic_partly_beyond_the_double_range", 0, {-1e103, 1e103, -1, 1}, true},
    {"squares_at_1e300", 2, {1e300, 1.5e300, -1e300, -0.5e300}, false},
    {"whole_double_range", 1, {-1.7e308, 1.7e308, -1.7e308, 1.7e308}, false},
    {"zero_width", 2, {0.5, 0.5, -1, 1}, false},
    {"zero_height", 2, {-1, 1, 3, 3}, false},
    {"not_finite", 2, {-1, INFINITY, -1, 1}, false},
    {"no_function", 7, {-1, 1, -1, 1}, false},
};

INSTANTIATE_TEST_SUITE_P(Rectangles, LevelMapOf, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

// The circles of the squares function: every point of a line has the line's value.
TEST(LevelMapOf, SquaresLinesAreCirclesOfTheirLevel) {
  const plot::LevelMap map = plot::LevelMap::Compute(2, {-2, 2, -1.5, 1.5}, 161, 121, 8);
  ASSERT_EQ(map.levels().size(), 8u);
  for (size_t k = 0; k < map.levels().size(); ++k) {
    ASSERT_FALSE(map.lines(k).empty());
    for (const auto& line : map.lines(k)) {
      for (const QPointF& p : line) {
        const double value = *engine::Objective(2, {p.x(), p.y(), 0, 0, 0});
        EXPECT_NEAR(value, map.levels()[k], 2e-3) << "level " << k;
      }
    }
  }
}

}  // namespace

namespace {

// The key's words on a scale and the texts of its levels, with the separator they are given.
struct HeadingCase {
  const char* name;
  plot::LevelScale scale;
  std::string heading;
  std::vector<std::string> texts;
};

class LevelScaleWords : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(LevelScaleWords, NameTheScaleAndWriteTheLevels) {
  EXPECT_EQ(GetParam().scale.Heading(','), GetParam().heading);
  EXPECT_EQ(GetParam().scale.Texts(','), GetParam().texts);
}

const HeadingCase kHeadings[] = {
    {"plain",
     {.levels = {-0.5, 0, 2.5}, .written = {-0.5, 0, 2.5}, .step = 0.5},
     "",
     {"-0,5", "0", "2,5"}},
    {"offset",
     {.levels = {2.9998, 3, 3.0002}, .written = {-2e-4, 0, 2e-4}, .step = 2e-4, .offset = 3},
     "уровни: 3 + …",
     {"-0,0002", "0", "+0,0002"}},
    {"decades_1_2_5",
     {.levels = {0.0145, 0.0245},
      .written = {1e-3, 0.01},
      .logarithmic = true,
      .base = 0.0135,
      .mantissas = {1, 2, 5}},
     "уровни: 1, 2, 5 × 10ⁿ\nнад минимумом U ≈ 0,0135",
     {"+0,001", "+0,01"}},
    {"decades_alone",
     {.levels = {1, 10}, .written = {1, 10}, .logarithmic = true, .base = 0, .mantissas = {1}},
     "уровни: 10ⁿ\nнад минимумом U ≈ 0",
     {"+1", "+10"}},
};

INSTANTIATE_TEST_SUITE_P(Scales, LevelScaleWords, ::testing::ValuesIn(kHeadings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
