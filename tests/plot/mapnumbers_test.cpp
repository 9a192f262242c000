// SPDX-License-Identifier: MIT
// The numbers of a map: level values written with the digits that tell them apart, axis labels
// short with an offset or a power of ten, and levels that belong to the run alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/descent.h"
#include "engine/run.h"
#include "plot/map.h"
#include "plot/maplevels.h"
#include "plot/mapticks.h"

namespace {

TEST(DistinctTexts, TakeTheDigitsNeighboursNeed) {
  const std::vector<std::string> texts = plot::DistinctTexts({-4.0000002, -4.0000001, -4}, 3, '.');
  EXPECT_EQ(texts, (std::vector<std::string>{"-4.0000002", "-4.0000001", "-4"}));
}

struct AxisCase {
  const char* name;
  double low, high;
  const char* offset;
  int exponent;
  size_t longest;  // characters of the longest label
};

class AxisTexts : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisTexts, AreShortWithAnOffsetOrAPowerOfTen) {
  const AxisCase& c = GetParam();
  const plot::AxisLabels labels = plot::LabelTicks(plot::NiceTicks(c.low, c.high, 8), '.');
  ASSERT_GE(labels.texts.size(), 3u);
  EXPECT_EQ(labels.offset, c.offset);
  EXPECT_EQ(labels.exponent, c.exponent);
  for (size_t k = 0; k < labels.texts.size(); ++k) {
    EXPECT_LE(labels.texts[k].size(), c.longest) << labels.texts[k];
    if (k > 0) {
      EXPECT_NE(labels.texts[k], labels.texts[k - 1]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, AxisTexts,
    ::testing::Values(AxisCase{"ordinary", -1.1, 1.1, "", 0, 4},
                      AxisCase{"millions", -6e5, 2.1e6, "", 6, 4},
                      AxisCase{"whole_double_range", -1.1e300, 1.1e300, "", 300, 4},
                      AxisCase{"narrow_round_one", 0.9999999989, 1.0000000011, "1", -9, 4},
                      AxisCase{"fraction_in_plain_decimals", -0.46984, -0.46981, "", 0, 9},
                      AxisCase{"narrow_round_a_fraction", -0.46984011, -0.46983989, "-0.46984", -7,
                               4}),
    [](const auto& info) { return std::string(info.param.name); });

// The levels are the run's: a window's grid over another rectangle draws the same ones.
TEST(MapLevels, AreTheRunsWhateverTheRectangleAndGrid) {
  engine::ResetState();
  engine::VarCount = 2;
  engine::StartPoint = {-0.5, -0.5, 0, 0, 0};
  engine::RangeLow = {-1, -1, 0, 0, 0};
  engine::RangeHigh = {1, 1, 0, 0, 0};
  engine::StepFactor = 1.5;
  engine::TrialStep = 0.01;
  engine::Tolerance = 0.01;
  engine::RunDescent(2);
  const engine::Run run = engine::LastRun();
  const std::vector<double> levels = plot::RunLevels(run, plot::kMapLevels);
  ASSERT_GE(levels.size(), 8u);
  const plot::LevelMap picture = plot::MapLevels(run, {-1.2, 1.2, -1.2, 1.2}, 400, 400);
  const plot::LevelMap window = plot::MapLevels(run, {-2.5, 2.5, -1.7, 1.7}, 150, 90);
  EXPECT_EQ(picture.levels(), levels);
  EXPECT_EQ(window.levels(), levels);
  const double first = run.points.front().value, last = run.points.back().value;
  EXPECT_GT(levels.front(), last) << "the lowest is the ring round the last point";
  EXPECT_LT(levels.front(), last + (first - last) / 10);
}

}  // namespace
