// SPDX-License-Identifier: MIT
// The surface in three dimensions: the projection over a table of views (a point in front of
// another on one line of sight covers it, the box fills the picture, the axes run where the
// view says), and the painted surface (the path's points land on their projected pixels where
// nothing stands in front of them, the surface hides them where it does, faults leave holes).
#include "plot/surface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "engine_run.h"
#include "guiapp.h"
#include "plot/style.h"
#include "runtime/conversions.h"

namespace {

using plot::BoxPoint;
using plot::Orientation;
using plot::Projection;

struct ViewCase {
  const char* name;
  Orientation view;
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

const ViewCase kViews[] = {
    {"front", {0, 0, 1}},      {"default", {-35, 40, 1}}, {"right_high", {60, 70, 1}},
    {"behind", {180, 25, 1}},  {"top", {0, 90, 1}},       {"below", {-120, -30, 1}},
    {"zoomed", {20, 35, 2.5}}, {"wrapped", {395, 40, 1}},
};

const plot::DataRect kData{-2, 2, -1, 3};
const QRectF kArea(50, 40, 600, 500);

class Projected : public ::testing::TestWithParam<ViewCase> {};

TEST_P(Projected, APointInFrontCoversOneBehindItOnTheSameLineOfSight) {
  const Projection projection(GetParam().view, kData, 0, 100, kArea);
  const auto& eye = projection.toEye();
  for (const BoxPoint& p : {BoxPoint{0, 0, 0.5}, BoxPoint{0.7, -0.4, 1.1}, BoxPoint{-1, 1, 0}}) {
    const BoxPoint behind{p.u - 0.6 * eye[0], p.v - 0.6 * eye[1], p.w - 0.6 * eye[2]};
    const QPointF a = projection.ToPixel(p), b = projection.ToPixel(behind);
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
    EXPECT_GT(projection.Depth(p), projection.Depth(behind));
  }
}

TEST_P(Projected, TheBoxFillsTheAreaAtZoomOneCentred) {
  const Orientation view = GetParam().view;
  const Projection projection(view, kData, 0, 100, kArea);
  double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
  for (double u : {-1.0, 1.0})
    for (double v : {-1.0, 1.0})
      for (double w : {0.0, Projection::kBoxHeight}) {
        const QPointF p = projection.ToPixel(BoxPoint{u, v, w});
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
      }
  const QRectF seen(QPointF(left, top), QPointF(right, bottom));
  EXPECT_NEAR(seen.center().x(), kArea.center().x(), 1e-6);
  EXPECT_NEAR(seen.center().y(), kArea.center().y(), 1e-6);
  const double fill = std::max(seen.width() / kArea.width(), seen.height() / kArea.height());
  EXPECT_NEAR(fill, view.Held().zoom, 1e-6);
}

TEST_P(Projected, DataPointsGoWhereTheBoxSays) {
  const Projection projection(GetParam().view, kData, 0, 100, kArea);
  const BoxPoint low = projection.Box(-2, -1, 0), high = projection.Box(2, 3, 100);
  EXPECT_DOUBLE_EQ(low.u, -1);
  EXPECT_DOUBLE_EQ(low.v, -1);
  EXPECT_DOUBLE_EQ(low.w, Projection::kFloorGap);
  EXPECT_DOUBLE_EQ(high.u, 1);
  EXPECT_DOUBLE_EQ(high.v, 1);
  EXPECT_DOUBLE_EQ(high.w, Projection::kBoxHeight);
  const QPointF a = projection.ToPixel(0.5, 1.5, 30),
                b = projection.ToPixel(projection.Box(0.5, 1.5, 30));
  EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(Views, Projected, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Projection, TheViewsTurnTheAxesAsNamed) {
  // From the front: x1 to the right, U up, x2 away (not across).
  const Projection front({0, 0, 1}, kData, 0, 100, kArea);
  EXPECT_GT(front.ToPixel(2, 1, 50).x(), front.ToPixel(-2, 1, 50).x());
  EXPECT_LT(front.ToPixel(0, 1, 100).y(), front.ToPixel(0, 1, 0).y());
  EXPECT_NEAR(front.ToPixel(0, -1, 50).x(), front.ToPixel(0, 3, 50).x(), 1e-9);
  EXPECT_GT(front.Depth(0, -1, 50), front.Depth(0, 3, 50));
  // From above: x1 to the right, x2 up, U towards the eye.
  const Projection top({0, 90, 1}, kData, 0, 100, kArea);
  EXPECT_GT(top.ToPixel(2, 1, 50).x(), top.ToPixel(-2, 1, 50).x());
  EXPECT_LT(top.ToPixel(0, 3, 50).y(), top.ToPixel(0, -1, 50).y());
  EXPECT_GT(top.Depth(0, 1, 100), top.Depth(0, 1, 0));
  // Turned by 90 degrees: x2 to the right.
  const Projection turned({90, 0, 1}, kData, 0, 100, kArea);
  EXPECT_GT(turned.ToPixel(0, 3, 50).x(), turned.ToPixel(0, -1, 50).x());
  // Held to their ranges.
  EXPECT_EQ((Orientation{370, 120, 100}.Held()), (Orientation{10, 90, 8}));
}

// ---- The painted surface --------------------------------------------------------------------

class SurfacePicture : public EngineRunTest {
 protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }

  static QImage Painted(const engine::Run& run, const plot::SurfaceMesh& mesh,
                        const Orientation& view, int iteration = -1) {
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot::PaintSurface(painter, kArea, run, mesh, view, {.path = nullptr, .iteration = iteration});
    return image;
  }

  // Whether a pixel within `reach` of `at` has nearly `colour`.
  static bool Near(const QImage& image, QPointF at, QColor colour, int reach = 1) {
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        const QPoint p = at.toPoint() + QPoint(dx, dy);
        if (!image.rect().contains(p)) continue;
        const QColor c = image.pixelColor(p);
        if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                std::abs(c.blue() - colour.blue()) <
            30)
          return true;
      }
    }
    return false;
  }

  static constexpr QSize kSize{720, 600};
};

TEST_F(SurfacePicture, PathPointsLandOnTheirProjectedPixelsUnlessTheSurfaceStandsInFront) {
  // The squares' bowl from above: the start and the last point where projected.
  engine::StepFactor = 1.5;
  const engine::Run bowl = RunOf(2);
  const plot::SurfaceMesh bowlMesh = plot::SurfaceMesh::Compute(bowl, {-1.1, 1.1, -1.1, 1.1});
  ASSERT_FALSE(bowlMesh.empty());
  const Orientation above{0, 90, 1};
  const QImage top = Painted(bowl, bowlMesh, above);
  const Projection seenFromAbove = plot::SurfaceProjection(bowlMesh, above, kArea);
  const engine::RunPoint& last = bowl.points.back();
  const engine::RunPoint& first = bowl.points.front();
  EXPECT_TRUE(Near(top, seenFromAbove.ToPixel(last.at.x1, last.at.x2, last.value), plot::kLast));
  EXPECT_TRUE(
      Near(top, seenFromAbove.ToPixel(first.at.x1, first.at.x2, first.value), plot::kStart, 2));

  // A dome: its top stands between the start, on its high-x2 side, and an eye low on the
  // other side; from the start's own side nothing does.
  engine::StartPoint = {0.5, 0.5, 0, 0, 0};
  engine::RangeLow = {-3, -3, 0, 0, 0};
  engine::RangeHigh = {3, 3, 0, 0, 0};
  const engine::Run dome = RunOf(engine::Function::Typed("-(x1^2+x2^2)", '.'));
  const plot::SurfaceMesh domeMesh = plot::SurfaceMesh::Compute(dome, {-1, 1, -1, 1});
  ASSERT_GE(dome.last(), 1);
  const engine::RunPoint& start = dome.points.front();
  for (const auto& [azimuth, seen] : {std::pair{0.0, false}, {180.0, true}}) {
    const Orientation view{azimuth, 10, 1};
    const QImage image = Painted(dome, domeMesh, view);
    const QPointF at = plot::SurfaceProjection(domeMesh, view, kArea)
                           .ToPixel(start.at.x1, start.at.x2, start.value);
    EXPECT_EQ(Near(image, at, plot::kStart), seen) << "azimuth " << azimuth;
  }
}

TEST_F(SurfacePicture, TheIterationShowsItsXAndTrialsOnTheSurface) {
  engine::StepFactor = 1.5;
  const engine::Run run = RunOf(2);
  ASSERT_GE(run.IterationCount(), 2);
  const plot::SurfaceMesh mesh = plot::SurfaceMesh::Compute(run, {-1.1, 1.1, -1.1, 1.1});
  const Orientation above{0, 90, 1};
  const Projection projection = plot::SurfaceProjection(mesh, above, kArea);
  const engine::TrialRecord& accepted =
      run.Iteration(1).trialCount > 0
          ? run.iterations.trials[run.Iteration(1).firstTrial + run.Iteration(1).storedTrials - 1]
          : run.iterations.trials.front();
  ASSERT_TRUE(accepted.accepted);
  const QPointF at = projection.ToPixel(accepted.x[0], accepted.x[1], accepted.value);
  EXPECT_TRUE(Near(Painted(run, mesh, above, 1), at, plot::kTrialAccepted));
  EXPECT_FALSE(Near(Painted(run, mesh, above, -1), at, plot::kTrialAccepted));
}

TEST_F(SurfacePicture, FaultsLeaveHolesAndTheMeshKeepsItsCellsInRange) {
  // sqrt(x1) has no value left of 0: that half of the surface is a hole, the floor shows
  // there. The run itself moves along x2 alone.
  engine::StartPoint = {0.5, 0.5, 0, 0, 0};
  const engine::Run run = RunOf(engine::Function::Typed("0*sqrt(x1)+x2^2", '.'));
  const plot::SurfaceMesh mesh = plot::SurfaceMesh::Compute(run, {-1, 1, -1, 1}, 500);
  EXPECT_EQ(mesh.cells(), plot::kMostCells);
  EXPECT_EQ(plot::SurfaceMesh::Compute(run, {-1, 1, -1, 1}, 3).cells(), plot::kLeastCells);
  const Orientation above{0, 90, 1};
  const QImage image = Painted(run, mesh, above);
  const Projection projection = plot::SurfaceProjection(mesh, above, kArea);
  const QColor hole = image.pixelColor(projection.ToPixel(-0.5, 0.3, mesh.low()).toPoint());
  const QColor surface = image.pixelColor(projection.ToPixel(0.5, -0.3, 0.3 * 0.3).toPoint());
  EXPECT_EQ(hole, QColor(0xf6, 0xf6, 0xf6));  // the floor
  EXPECT_NE(surface, QColor(0xf6, 0xf6, 0xf6));
  EXPECT_NE(surface, QColor(Qt::white));
}

TEST_F(SurfacePicture, DescriptionTellsTheFunctionTheViewAndTheIteration) {
  engine::StepFactor = 1.5;
  const engine::Run run = RunOf(2);
  const QString text = plot::SurfaceDescription(run, {-35, 40, 1}, 1, ',');
  EXPECT_TRUE(text.contains(QString::fromStdString(run.FunctionText()))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("азимут -35°, высота 40°"))) << text.toStdString();
  const engine::RunPoint& x = run.points.front();
  const auto number = [](double v) { return QString::fromStdString(runtime::FloatToStr(v, ',')); };
  EXPECT_TRUE(text.contains(QStringLiteral("итерация 1: X = (%1; %2), U = %3")
                                .arg(number(x.at.x1), number(x.at.x2), number(x.value))))
      << text.toStdString();
}

}  // namespace
