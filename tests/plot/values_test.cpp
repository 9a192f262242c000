// SPDX-License-Identifier: MIT
// The chart of objective values: its tick rule and its mark placement, and the --values
// picture drawn by them (every point's mark, the ticks' texts) read back from a recorder.
#include "plot/values.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "guiapp.h"
#include "plot/valueaxis.h"
#include "plot/valuemarks.h"
#include "tests/plot/paintrecorder.h"

namespace {

// ---- Ticks ----------------------------------------------------------------------------------

struct TickCase {
  const char* name;
  double low, high;
  int target;
  double least;
  std::vector<std::string> texts;  // in the C locale
  plot::TickFormat format;
  bool even = false;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class ValueAxisTicksOf : public ::testing::TestWithParam<TickCase> {};

TEST_P(ValueAxisTicksOf, AreNiceAndWrittenInTheAxisFormat) {
  const TickCase& c = GetParam();
  const plot::AxisTicks axis = plot::ValueAxisTicks(c.low, c.high, c.target, c.least);
  std::vector<std::string> texts;
  for (double v : axis.ticks.values)
    texts.push_back(plot::TickLabel(v, axis.format, QLocale::c()).toStdString());
  EXPECT_EQ(texts, c.texts);
  EXPECT_EQ(axis.format, c.format);
  EXPECT_EQ(axis.even, c.even);
  // Inside the range, give or take the rounding of a multiple of the step.
  const double slack = axis.ticks.step * 1e-9;
  for (double v : axis.ticks.values) {
    EXPECT_GE(v, c.low - slack);
    EXPECT_LE(v, c.high + slack);
  }
  if (!axis.even && axis.ticks.values.size() >= 2) {
    EXPECT_GE(axis.ticks.step, c.least);
  }
}

const TickCase kTicks[] = {
    {.name = "units",
     .low = 0,
     .high = 10,
     .target = 5,
     .least = 0,
     .texts = {"0", "2", "4", "6", "8", "10"},
     .format = {.kind = 'f', .precision = 0}},
    {.name = "point_numbers_of_23_points",
     .low = -0.6,
     .high = 22.6,
     .target = plot::kNumberTicks,
     .least = 1,
     .texts = {"0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22"},
     .format = {.kind = 'f', .precision = 0}},
    // Half a point either side of a single point: a step of 0.1 would do, point numbers are whole.
    {.name = "point_numbers_are_whole",
     .low = -0.5,
     .high = 0.5,
     .target = plot::kNumberTicks,
     .least = 1,
     .texts = {"0"},
     .format = {.kind = 'f', .precision = 0}},
    {.name = "tenths",
     .low = 0.95,
     .high = 1.55,
     .target = plot::kValueTicks,
     .least = 0,
     .texts = {"1.0", "1.1", "1.2", "1.3", "1.4", "1.5"},
     .format = {.kind = 'f', .precision = 1}},
    {.name = "negative_thousandths",
     .low = -0.0042,
     .high = 0.0001,
     .target = plot::kValueTicks,
     .least = 0,
     .texts = {"-0.004", "-0.003", "-0.002", "-0.001", "0.000"},
     .format = {.kind = 'f', .precision = 3}},
    {.name = "tens_of_millions",
     .low = 1e7,
     .high = 3e7,
     .target = plot::kValueTicks,
     .least = 0,
     .texts = {"1e+07", "1.5e+07", "2e+07", "2.5e+07", "3e+07"},
     .format = {.kind = 'g', .precision = 2}},
    {.name = "near_a_large_value",
     .low = 123456700,
     .high = 123457100,
     .target = plot::kValueTicks,
     .least = 0,
     .texts = {"1.234567e+08", "1.234568e+08", "1.234569e+08", "1.23457e+08", "1.234571e+08"},
     .format = {.kind = 'g', .precision = 7}},
    // Up to six decimals in fixed notation, as the map writes its ticks.
    {.name = "hundred_thousandths_near_one",
     .low = 0.99998,
     .high = 1.00002,
     .target = plot::kValueTicks,
     .least = 0,
     .texts = {"0.99998", "0.99999", "1.00000", "1.00001", "1.00002"},
     .format = {.kind = 'f', .precision = 5}},
    // Beyond: the general form, with the digits down to the step's.
    {.name = "ten_millionths_near_one",
     .low = 0.9999998,
     .high = 1.0000002,
     .target = plot::kValueTicks,
     .least = 0,
     .texts = {"0.9999998", "0.9999999", "1", "1.0000001", "1.0000002"},
     .format = {.kind = 'g', .precision = 8}},
    // From six whole digits on: the general form.
    {.name = "hundreds_of_thousands",
     .low = 0,
     .high = 400000,
     .target = plot::kValueTicks,
     .least = 0,
     .texts = {"0", "1e+05", "2e+05", "3e+05", "4e+05"},
     .format = {.kind = 'g', .precision = 2}},
    {.name = "a_span_of_denormals",
     .low = 0,
     .high = 5e-323,
     .target = plot::kValueTicks,
     .least = 0,
     .texts = {"0", "9.9e-324", "2e-323", "3e-323", "4e-323", "4.9e-323"},
     .format = {.kind = 'g', .precision = 2}},
    // No step in double (a fifth of the least denormal): evenly spaced ticks from one end to
    // the other, each the nearest double, 0 or the least denormal.
    {.name = "a_span_of_one_denormal",
     .low = 0,
     .high = 5e-324,
     .target = plot::kValueTicks,
     .least = 0,
     .texts = {"0", "0", "0", "4.94e-324", "4.94e-324", "4.94e-324"},
     .format = {.kind = 'g', .precision = 3},
     .even = true},
    {.name = "an_empty_range",
     .low = 1,
     .high = 1,
     .target = plot::kValueTicks,
     .least = 0,
     .texts = {},
     .format = {.kind = 'f', .precision = 0}},
};

INSTANTIATE_TEST_SUITE_P(Ranges, ValueAxisTicksOf, ::testing::ValuesIn(kTicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TickLabel, FollowsTheLocaleAsAQtAxisDoes) {
  const plot::TickFormat tenths{.kind = 'f', .precision = 1};
  EXPECT_EQ(plot::TickLabel(-1.24, tenths, QLocale::c()), QStringLiteral("-1.2"));
  EXPECT_EQ(plot::TickLabel(1.5, tenths, QLocale(QLocale::Russian, QLocale::Russia)),
            QStringLiteral("1,5"));
}

// ---- Mark placement -------------------------------------------------------------------------

constexpr QSizeF kBox{40, 15};

// How many box heights the mark of `mark` was raised to give `box`.
int LevelOf(const plot::MarkAt& mark, const QRectF& box) {
  const double rise = mark.point.y() - plot::kLeaderLength - box.bottom();
  return static_cast<int>(std::lround(rise / (mark.box.height() + plot::kLevelGap)));
}

struct PlacementCase {
  const char* name;
  std::vector<QPointF> points;  // each with a kBox mark
  double top;
  std::vector<int> levels;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class MarkPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(MarkPlacement, RaisesMarksOverEarlierOnesAndLeavesNoneOut) {
  const PlacementCase& c = GetParam();
  std::vector<plot::MarkAt> marks;
  for (const QPointF& p : c.points) marks.push_back({.point = p, .box = kBox});
  const std::vector<QRectF> boxes = plot::PlaceMarks(marks, c.top);
  ASSERT_EQ(boxes.size(), marks.size());
  std::vector<int> levels;
  for (size_t i = 0; i < boxes.size(); ++i) {
    levels.push_back(LevelOf(marks[i], boxes[i]));
    EXPECT_EQ(boxes[i], plot::MarkBox(marks[i], levels.back())) << "mark " << i;
  }
  EXPECT_EQ(levels, c.levels);
}

const PlacementCase kPlacements[] = {
    {.name = "apart",
     .points = {{100, 200}, {150, 200}, {200, 100}},
     .top = 0,
     .levels = {0, 0, 0}},
    {.name = "neighbours_rise_one_above_the_other",
     .points = {{100, 200}, {120, 200}, {140, 200}},
     .top = 0,
     .levels = {0, 1, 0}},
    {.name = "three_on_one_spot",
     .points = {{100, 200}, {100, 200}, {100, 200}},
     .top = 0,
     .levels = {0, 1, 2}},
    // Every height covered: the least covered one, level 0 only half under the second box.
    {.name = "four_crowded_take_the_least_covered",
     .points = {{100, 200}, {100, 200}, {100, 200}, {120, 200}},
     .top = 0,
     .levels = {0, 1, 2, 0}},
    // Below the top there is room for one raise only: the third mark stays covered.
    {.name = "no_rise_past_the_top",
     .points = {{100, 100}, {100, 100}, {100, 100}},
     .top = 100 - plot::kLeaderLength - 2 * kBox.height() - plot::kLevelGap,
     .levels = {0, 1, 0}},
    // A lower point's mark may stand where a higher one's leader is: only boxes count.
    {.name = "a_later_mark_over_an_earlier_leader",
     .points = {{100, 100}, {100, 160}},
     .top = 0,
     .levels = {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Points, MarkPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The picture ----------------------------------------------------------------------------

class ValuesPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }

  static plot::Run RunOf(const std::vector<double>& values) {
    plot::Run run;
    run.function = 2;
    run.stepFactor = run.trialStep = run.tolerance = 0.1;
    for (double v : values) run.points.push_back({.at = {}, .value = v});
    return run;
  }

  static PaintRecording Paint(const plot::Run& run, QSize size) {
    PaintRecorder recorder(size);
    QPainter painter(&recorder);
    plot::PaintValues(painter, run, size, QLocale::c());
    painter.end();
    return recorder.recording;
  }
};

// The value at the last point is not on the chart; every other one is, each with its mark,
// placed by the marks' rule even where the points crowd (an old picture left such marks out).
TEST_F(ValuesPicture, MarksEveryPointByTheMarksRule) {
  std::vector<double> values;
  for (int j = 0; j < 60; ++j) values.push_back(j % 2 ? 1.0 + j * 1e-3 : 2.5 - j * 1e-3);
  const plot::Run run = RunOf(values);
  const QSize size = plot::kValuesSize;
  const PaintRecording recorder = Paint(run, size);
  const plot::Frame frame = plot::ValuesFrame(run, size);

  std::vector<plot::MarkAt> marks;
  for (int j = 0; j < run.last(); ++j) {
    marks.push_back({.point = frame.ToPixel(j, values[j]),
                     .box = plot::MarkBoxSize(plot::MarkText(values[j], QLocale::c()))});
  }
  // The mark boxes are the picture's only rectangles; marks rise no higher than the title.
  ASSERT_EQ(recorder.rects.size(), marks.size());
  double titleBottom = 0;
  for (const auto& t : recorder.texts)
    if (t.at.y() < frame.area.top()) titleBottom = std::max(titleBottom, t.at.y());
  const std::vector<QRectF> boxes = plot::PlaceMarks(marks, titleBottom);
  int raised = 0;
  for (size_t j = 0; j < marks.size(); ++j) {
    EXPECT_EQ(recorder.rects[j], boxes[j]) << "mark " << j;
    const std::vector<QString> inside = recorder.TextsIn(boxes[j]);
    EXPECT_NE(std::find(inside.begin(), inside.end(), plot::MarkText(values[j], QLocale::c())),
              inside.end())
        << "mark " << j;
    raised += LevelOf(marks[j], boxes[j]) > 0;
  }
  EXPECT_GT(raised, 10) << "the crowd raises marks";
}

// The tick texts beside and below the plot are the value axis' rule over the frame's ranges.
TEST_F(ValuesPicture, TicksFollowTheAxisRule) {
  for (const std::vector<double>& values :
       {std::vector<double>{1.5, 1.32, 1.2048, 1.13072, 1.084}, std::vector<double>{3e7, 1e7, 2e7},
        std::vector<double>{-0.004, -0.0042, -0.0041}}) {
    const plot::Run run = RunOf(values);
    const QSize size(720, 400);
    const PaintRecording recorder = Paint(run, size);
    const plot::Frame frame = plot::ValuesFrame(run, size);
    auto expected = [](const plot::AxisTicks& axis) {
      std::vector<QString> texts;
      for (double v : axis.ticks.values) texts.push_back(plot::TickLabel(v, axis.format, {}));
      return texts;
    };
    const QRectF& area = frame.area;
    // Drawn from the lowest tick up, then the axis' title.
    std::vector<QString> left =
        recorder.TextsIn(QRectF(0, area.top() - 10, area.left(), area.height() + 20));
    std::erase(left, QStringLiteral("U"));
    EXPECT_EQ(left,
              expected(plot::ValueAxisTicks(frame.data.yMin, frame.data.yMax, plot::kValueTicks)));
    const std::vector<QString> below =
        recorder.TextsIn(QRectF(area.left() - 20, area.bottom(), area.width() + 40, 22));
    EXPECT_EQ(below, expected(plot::ValueAxisTicks(frame.data.xMin, frame.data.xMax,
                                                   plot::kNumberTicks, 1)));
  }
}

}  // namespace
