// SPDX-License-Identifier: MIT
// The costs of the descent in motion and in relief: one frame of the surface at 100 × 100
// cells and 720 × 600 pixels (rotation repaints one per mouse move), against the least such a
// frame can cost — the same cells as plain filled quadrilaterals, unsorted and unshaded — and
// the GIF of a run of 100 iterations (Rosenbrock's function with h = 0,001 fills the store),
// its frames' painting apart from their encoding. Offscreen; prints the medians, the ratios
// and whether the aims are met.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/descent.h"
#include "engine/rules.h"
#include "engine/run.h"
#include "plot/animation.h"
#include "plot/map.h"
#include "plot/surface.h"
#include "tests/default_problem.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameAim = 16;  // ms for one surface frame
constexpr double kGifAim = 2000;  // ms for the GIF of 100 iterations
constexpr QSize kSize{720, 600};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

engine::Run Rosenbrock() {
  engine::ResetState();
  testing_problem::LoadDefaultProblem();
  engine::StartPoint = {-1.5, 2, 0, 0, 0};
  engine::RangeLow = {-2, -1, 0, 0, 0};
  engine::RangeHigh = {2, 3, 0, 0, 0};
  engine::StepFactor = 0.001;
  const engine::Function f = engine::Function::Typed("(1-x1)^2+100*(x2-x1^2)^2", '.');
  engine::SetWarningHandler([](const std::string&) {});
  engine::RunDescent(f);
  engine::SetWarningHandler(nullptr);
  return engine::LastRun();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const engine::Run run = Rosenbrock();

  // The surface: the mesh once per run, then frames.
  const plot::SurfaceMesh mesh =
      plot::SurfaceMesh::Compute(run, plot::MapFrame(run, kSize).data, 100);
  const QRectF area = plot::SurfaceArea(kSize, 0);
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  std::vector<double> frame, plain;
  for (int i = 0; i <= reps; ++i) {
    image.fill(Qt::white);
    Clock::time_point start = Clock::now();
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      plot::PaintSurface(painter, area, run, mesh, {-35.0 + i, 40, 1}, {.iteration = 50});
    }
    const double drawn = Ms(Clock::now() - start);
    image.fill(Qt::white);
    start = Clock::now();
    {
      QPainter painter(&image);
      const plot::Projection projection = plot::SurfaceProjection(mesh, {-35.0 + i, 40, 1}, area);
      const plot::DataRect& r = mesh.rect();
      const int n = mesh.cells();
      const auto at = [&](int a, int b) {
        const double v = mesh.grid().at(a, b);
        return projection.ToPixel(r.xMin + (r.xMax - r.xMin) * a / n,
                                  r.yMin + (r.yMax - r.yMin) * b / n, std::isnan(v) ? 0 : v);
      };
      painter.setPen(Qt::NoPen);
      painter.setBrush(Qt::darkCyan);
      for (int b = 0; b < n; ++b)
        for (int a = 0; a < n; ++a) {
          const QPointF q[4] = {at(a, b), at(a + 1, b), at(a + 1, b + 1), at(a, b + 1)};
          painter.drawConvexPolygon(q, 4);
        }
    }
    if (i > 0) {  // the first warms the caches and the fonts
      frame.push_back(drawn);
      plain.push_back(Ms(Clock::now() - start));
    }
  }

  // The GIF: its frames painted, then encoded.
  std::vector<double> painting, encoding;
  size_t bytes = 0;
  for (int i = 0; i < std::max(3, reps / 3); ++i) {
    Clock::time_point start = Clock::now();
    const std::vector<QImage> frames = plot::AnimationFrames(run, plot::kAnimationSize, '.');
    painting.push_back(Ms(Clock::now() - start));
    start = Clock::now();
    bytes = plot::EncodeAnimation(frames, plot::kAnimationSpeed).size();
    encoding.push_back(Ms(Clock::now() - start));
  }

  const double f = Median(frame), p = Median(plain), fp = Median(painting), e = Median(encoding);
  std::printf("\nSurface of Rosenbrock's function, %d × %d cells at %d × %d; medians of %d\n",
              mesh.cells(), mesh.cells(), kSize.width(), kSize.height(), reps);
  std::printf("  one surface frame                        %8.2f ms   aim: within %.0f ms: %s\n", f,
              kFrameAim, f <= kFrameAim ? "met" : "missed");
  std::printf("  the same cells, plain quadrilaterals     %8.2f ms\n", p);
  std::printf("  ratio                                    %8.2fx\n", f / p);
  std::printf("GIF of the replay, %d iterations at %d × %d, %zu bytes\n", run.IterationCount(),
              plot::kAnimationSize.width(), plot::kAnimationSize.height(), bytes);
  std::printf("  frames and encoding                      %8.2f ms   aim: within %.0f ms: %s\n",
              fp + e, kGifAim, fp + e <= kGifAim ? "met" : "missed");
  std::printf("  the frames' painting alone               %8.2f ms\n", fp);
  std::printf("  ratio                                    %8.2fx\n", (fp + e) / fp);
  return 0;
}
