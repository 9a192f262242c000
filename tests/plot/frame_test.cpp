// SPDX-License-Identifier: MIT
// What a map shows: the extent rule over runs from ordinary to absurd, frames that map any
// data rectangle onto any pixels, clipping of far-away points, and whole pictures of such runs
// drawn without a fault.
#include "plot/frame.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <string>

#include "guiapp.h"
#include "plot/map.h"
#include "plot/markers.h"
#include "plot/run.h"
#include "plot/values.h"

namespace {

plot::Run MakeRun(std::vector<plot::XY> points, plot::XY low, plot::XY high) {
  plot::Run run;
  run.function = 2;
  for (const plot::XY& p : points) run.points.push_back({p, p.x1 * p.x1 + p.x2 * p.x2 + 1});
  run.low = low;
  run.high = high;
  run.stepFactor = run.trialStep = run.tolerance = 0.1;
  run.start = points.front();
  return run;
}

struct ExtentCase {
  const char* name;
  plot::Run run;
  plot::DataRect extent;
};

class MapExtentOf : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(MapExtentOf, HoldsTheIntervalAndEveryMarkOfTheRun) {
  const ExtentCase& c = GetParam();
  EXPECT_EQ(plot::MapExtent(c.run), c.extent);
  // The fitted rectangle of any plot holds the extent, finite.
  for (const QRectF area : {QRectF(0, 0, 600, 600), QRectF(10, 20, 900, 200)}) {
    const plot::DataRect fit = plot::FitMap(c.extent, area);
    EXPECT_TRUE(std::isfinite(fit.xMin) && std::isfinite(fit.xMax) && std::isfinite(fit.yMin) &&
                std::isfinite(fit.yMax));
    EXPECT_LE(fit.xMin, c.extent.xMin);
    EXPECT_GE(fit.xMax, c.extent.xMax);
    EXPECT_LE(fit.yMin, c.extent.yMin);
    EXPECT_GE(fit.yMax, c.extent.yMax);
    EXPECT_LT(fit.xMin, fit.xMax);
    EXPECT_LT(fit.yMin, fit.yMax);
  }
}

plot::Run WithMarks() {
  plot::Run run = MakeRun({{-0.5, -0.5}, {0.5, 0.8}}, {-1, -1}, {1, 1});
  run.inRange = false;
  run.outside = plot::XY{1.5, 0.9};
  run.iterations.firstRejected = engine::Vector{-0.2, -2, 0, 0, 0};
  return run;
}

plot::Run OneVariable() {
  plot::Run run = MakeRun({{-0.5, 0}, {0.25, 0}}, {-1, -1}, {2, 1});
  run.varCount = 1;
  return run;
}

plot::Run NoVariables() {
  plot::Run run = MakeRun({{0, 0}}, {-1, -1}, {1, 1});
  run.varCount = 0;
  return run;
}

const ExtentCase kExtents[] = {
    {"interval_holds_the_points",
     MakeRun({{-0.5, -0.5}, {0.9, 0.9}}, {-1, -1}, {1, 1}),
     {-1, 1, -1, 1}},
    {"candidate_and_rejected_trial_widen_it", WithMarks(), {-1, 1.5, -2, 1}},
    {"points_beyond_the_interval", MakeRun({{-3, 0}, {0, 5}}, {-1, -1}, {1, 1}), {-3, 1, -1, 5}},
    {"one_variable_borrows_the_width_of_x1", OneVariable(), {-1, 2, -1.5, 1.5}},
    {"no_variables_a_unit_around_the_point", NoVariables(), {-1, 1, -1, 1}},
    {"zero_width_interval", MakeRun({{2, 3}}, {2, 3}, {2, 3}), {-1, 5, 0, 6}},
    {"points_at_1e300",
     MakeRun({{-1e300, 0}, {1e300, 1e300}}, {-1, -1}, {1, 1}),
     {-1e300, 1e300, -1, 1e300}},
    {"interval_of_the_whole_double_range",
     MakeRun({{0, 0}}, {-1.7e308, -1.7e308}, {1.7e308, 1.7e308}),
     {-1.7e308, 1.7e308, -1.7e308, 1.7e308}},
};

INSTANTIATE_TEST_SUITE_P(Runs, MapExtentOf, ::testing::ValuesIn(kExtents),
                         [](const auto& info) { return std::string(info.param.name); });

// What point numbers, level values, a replay's labels and the inset keep clear of: every mark
// a pixel wider than drawn, and the lines between them as far as they cross the plot.
TEST(RunObstacles, CoverEveryMarkAndLineOfTheRun) {
  const plot::Frame frame{QRectF(0, 0, 400, 400), {-2, 2, -2, 2}};
  const plot::Obstacles all = plot::RunObstacles(WithMarks(), frame);
  ASSERT_EQ(all.marks.size(), 4u);  // start, last point, candidate, rejected trial
  EXPECT_EQ(all.marks[0].at, frame.ToPixel(-0.5, -0.5));
  EXPECT_EQ(all.marks[0].radius, plot::kStartRadius + 1);
  EXPECT_EQ(all.marks[1].radius, plot::kStarRadius);
  EXPECT_EQ(all.marks[2].at, frame.ToPixel(1.5, 0.9));
  EXPECT_EQ(all.marks[2].radius, plot::kCrossHalf + 1);
  EXPECT_EQ(all.marks[3].at, frame.ToPixel(-0.2, -2));
  EXPECT_EQ(all.marks[3].radius, plot::kRejectedRadius + 1);
  EXPECT_EQ(all.segments.size(), 3u);  // the path, to the candidate, to the trial

  // A run that made no move: the start's larger circle round the star.
  const plot::Obstacles one = plot::RunObstacles(MakeRun({{0, 0}}, {-1, -1}, {1, 1}), frame);
  ASSERT_EQ(one.marks.size(), 1u);
  EXPECT_EQ(one.marks[0].radius, plot::StartRadius(0) + 1);
  EXPECT_TRUE(one.segments.empty());

  // Far off the plot: a segment that misses it is left out, one that crosses it is clipped to
  // the area and half its size again on each side.
  const plot::Obstacles far = plot::RunObstacles(
      MakeRun({{-1e300, 1e300}, {1e300, 1e300}, {0, 0}}, {-1, -1}, {1, 1}), frame);
  ASSERT_EQ(far.segments.size(), 1u);
  const QRectF slack = frame.area.adjusted(-201, -201, 201, 201);
  EXPECT_TRUE(slack.contains(far.segments[0].p1()) && slack.contains(far.segments[0].p2()));
  EXPECT_EQ(far.segments[0].p2(), frame.ToPixel(0, 0));
}

TEST(Frame, MapsAnyDataRectangleOntoAnyPixelsAndBack) {
  const plot::Frame frame{QRectF(100, 50, 400, 200), {-2, 6, 10, 11}};
  EXPECT_EQ(frame.ToPixel(-2, 10), QPointF(100, 250));  // bottom left
  EXPECT_EQ(frame.ToPixel(6, 11), QPointF(500, 50));    // top right
  EXPECT_EQ(frame.ToPixel(2, 10.5), QPointF(300, 150));
  EXPECT_EQ(frame.ToData(QPointF(300, 150)), QPointF(2, 10.5));
  const plot::Frame huge{QRectF(0, 0, 1000, 1000), {-1.7e308, 1.7e308, -1.7e308, 1.7e308}};
  EXPECT_EQ(huge.ToPixel(0, 0), QPointF(500, 500));
  EXPECT_EQ(huge.ToPixel(1.7e308, -1.7e308), QPointF(1000, 1000));
}

TEST(Frame, ClipKeepsFarPointsOffThePainter) {
  const plot::Frame frame{QRectF(0, 0, 100, 100), {0, 1, 0, 1}};
  // From inside to a point at 1e300: the piece ends on the right edge.
  const auto piece = frame.Clip({0.5, 0.5}, {1e300, 0.5});
  ASSERT_TRUE(piece.has_value());
  EXPECT_EQ(piece->p1(), QPointF(50, 50));
  EXPECT_EQ(piece->p2(), QPointF(100, 50));
  // Across the whole double range, through the frame.
  const auto across = frame.Clip({-1.7e308, 0.25}, {1.7e308, 0.25});
  ASSERT_TRUE(across.has_value());
  EXPECT_EQ(across->p1(), QPointF(0, 75));
  EXPECT_EQ(across->p2(), QPointF(100, 75));
  EXPECT_FALSE(frame.Clip({2, 2}, {1e300, 3}).has_value());
  // A polyline that leaves and comes back is two pieces.
  const QPointF line[] = {{0.2, 0.2}, {5, 0.2}, {0.8, 0.8}};
  QPainterPath path;
  frame.AddPolyline(path, line, 3);
  int moves = 0;
  for (int k = 0; k < path.elementCount(); ++k) moves += path.elementAt(k).isMoveTo();
  EXPECT_EQ(moves, 2);
}

class Pictures : public ::testing::TestWithParam<ExtentCase> {
 protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
};

int Inked(const QImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
  }
  return inked;
}

TEST_P(Pictures, OfAnyRunAreDrawnWithoutAFault) {
  for (const bool map : {true, false}) {
    QImage image(500, 380, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    ASSERT_NO_THROW(map ? plot::PaintMap(painter, GetParam().run, image.size(), '.')
                        : plot::PaintValues(painter, GetParam().run, image.size(), QLocale::c()));
    painter.end();
    EXPECT_GT(Inked(image), 2000) << "the title and the axes at least";
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, Pictures, ::testing::ValuesIn(kExtents),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A map whose corners overflow (±1e300) has no levels: the whole map says why; a view zoomed
// in to the path, where U is about 1, keeps clear of the note.
TEST(NoLinesText, HoldsForTheWholeMapNotForAViewWhereUHasValues) {
  plot::Run run = MakeRun({{0.5, 0.5}, {0.1, 0.1}}, {-1e300, -1e300}, {1e300, 1e300});
  run.varCount = 2;
  const plot::DataRect whole = plot::MapExtent(run);
  const plot::LevelMap levels = plot::MapLevels(run, whole, 20, 20);
  ASSERT_TRUE(levels.levels().empty());
  const QRectF area(0, 0, 400, 300);
  EXPECT_TRUE(plot::NoLinesText(levels, plot::Frame{area, whole}, run)
                  .contains(QStringLiteral("U не вычисляется на этой карте")));
  EXPECT_TRUE(plot::NoLinesText(levels, plot::Frame{area, {-1, 1, -1, 1}}, run).isEmpty());
}

}  // namespace
