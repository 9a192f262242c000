// SPDX-License-Identifier: MIT
#include "plot/compare.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/rules.h"
#include "plot/axes.h"
#include "plot/legend.h"
#include "plot/levelmap.h"
#include "plot/map.h"
#include "plot/markers.h"
#include "plot/style.h"
#include "plot/title.h"

namespace plot {

namespace {

// Draws several runs in one coordinate frame, as paths over a map or as values against point
// numbers, with a legend beside them. A run's index picks its colour, shape and dash in ViewOf,
// and both pictures and the legend draw through RunPen and PaintRunMarker, so an entry looks like
// its line. A RunView only points at its run, which must outlive it. Both whole pictures settle a
// data range covering the runs first, since everything inside the plot is placed through that
// frame.
constexpr std::array<QRgb, kRunStyles> kOkabeIto{0x0072b2, 0xd55e00, 0x009e73, 0xcc79a7,
                                                 0xe69f00, 0x56b4e9, 0x000000, 0xf0e442};
// Five dashes against eight colours and shapes: run 8 has the colour and shape of run 0 again, but
// dash 8 % 5 = 3, so a full combination returns only after 40 runs.
constexpr std::array<Qt::PenStyle, 5> kDashes{Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine};

// The % of C++ keeps the sign of i, so n is added before the second one: for n = 8, -1 gives 7 and
// 9 gives 1.
int Wrapped(int i, int n) { return ((i % n) + n) % n; }

QColor Faded(QColor color, bool faded) {
  if (faded) color.setAlphaF(0.45);
  return color;
}

QPainterPath ShapePath(QPointF c, int shape, double r) {
  QPainterPath path;
  switch (Wrapped(shape, kRunStyles)) {
    case 0:
      path.addEllipse(c, r, r);
      break;
    case 1:
      path.addRect(QRectF(c.x() - r * 0.85, c.y() - r * 0.85, r * 1.7, r * 1.7));
      break;
    case 2:
    case 4: {
      const double s = shape % kRunStyles == 2 ? 1 : -1;
      // Pixel y grows downwards, so s = 1 puts the apex above the centre and the base below it,
      // and s = -1 mirrors both.
      path.moveTo(c + QPointF(0, -s * r * 1.1));
      path.lineTo(c + QPointF(r, s * r * 0.8));
      path.lineTo(c + QPointF(-r, s * r * 0.8));
      path.closeSubpath();
      break;
    }
    case 3:
      path.moveTo(c + QPointF(0, -r * 1.15));
      path.lineTo(c + QPointF(r * 1.15, 0));
      path.lineTo(c + QPointF(0, r * 1.15));
      path.lineTo(c + QPointF(-r * 1.15, 0));
      path.closeSubpath();
      break;
    case 5:
      path.moveTo(c + QPointF(-r, -r));
      path.lineTo(c + QPointF(r, r));
      path.moveTo(c + QPointF(-r, r));
      path.lineTo(c + QPointF(r, -r));
      break;
    case 6:
      path.moveTo(c + QPointF(-r * 1.2, 0));
      path.lineTo(c + QPointF(r * 1.2, 0));
      path.moveTo(c + QPointF(0, -r * 1.2));
      path.lineTo(c + QPointF(0, r * 1.2));
      break;
    default:
      // Ten corners 36 degrees apart, starting straight up, alternate between the outer and the
      // inner radius; for r = 6 these are 7.8 and 3.3.
      for (int k = 0; k < 10; ++k) {
        const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        const double radius = k % 2 == 0 ? r * 1.3 : r * 0.55;
        const QPointF corner(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        k == 0 ? path.moveTo(corner) : path.lineTo(corner);
      }
      path.closeSubpath();
      break;
  }
  return path;
}

// True for the two shapes that ShapePath draws as open strokes. They have no area to fill, so the
// numbers here must follow its cases.
bool IsLine(int shape) {
  const int s = Wrapped(shape, kRunStyles);
  return s == 5 || s == 6;
}

QPen RunPen(const RunView& view, double width) {
  QPen pen(Faded(view.color, view.faded), view.faded ? width * 0.7 : width);
  pen.setStyle(view.dash);
  // Qt's default square cap would lengthen each dash into the gaps beside it, blurring the
  // patterns that tell runs apart.
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

std::vector<RunView> Views(std::span<const Run> runs) {
  std::vector<RunView> views;
  for (std::size_t i = 0; i < runs.size(); ++i)
    views.push_back(ViewOf(runs[i], static_cast<int>(i)));
  return views;
}

DataRect Union(DataRect a, const DataRect& b) {
  return {std::min(a.xMin, b.xMin), std::max(a.xMax, b.xMax), std::min(a.yMin, b.yMin),
          std::max(a.yMax, b.yMax)};
}

constexpr double kCellPixels = 2.0;  // grid step of the sampled function

}  // namespace

QColor RuleColor(int i) { return QColor::fromRgb(kOkabeIto[Wrapped(i, kRunStyles)]); }
int RuleShape(int i) { return Wrapped(i, kRunStyles); }
Qt::PenStyle RuleDash(int i) { return kDashes[Wrapped(i, static_cast<int>(kDashes.size()))]; }

// Keeps the address of the run, so a temporary must not be passed. The label comes from the rule
// alone: two runs by the same rule read alike unless the caller changes it.
RunView ViewOf(const Run& run, int i, bool faded) {
  return {.run = &run,
          .color = RuleColor(i),
          .shape = RuleShape(i),
          .dash = RuleDash(i),
          .faded = faded,
          .label = QString::fromUtf8(engine::RuleTitle(run.rule))};
}

void PaintRunMarker(QPainter& painter, QPointF at, int shape, const QColor& color, bool faded,
                    double radius) {
  const QColor ink = Faded(color, faded);
  painter.setPen(QPen(ink, IsLine(shape) ? 2.0 : 1.3));
  // A white filling hides the path beneath a faded marker, which keeps only its outline in colour.
  // Pen and brush stay set, so callers save and restore the painter around this.
  painter.setBrush(IsLine(shape) || faded ? QBrush(Qt::white) : QBrush(ink));
  painter.drawPath(ShapePath(at, shape, radius));
}

void PaintRuns(QPainter& painter, const Frame& frame, std::span<const RunView> runs) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(frame.area);
  // A marker centred just outside the area can still show in part. The largest one drawn here
  // reaches 6 * 1.3 = 7.8 pixels from its centre, so a margin of 10 loses none of them.
  const QRectF near = frame.area.adjusted(-10, -10, 10, 10);
  // The first run (the window's own rule) on top: the others are drawn before it.
  for (auto view = runs.rbegin(); view != runs.rend(); ++view) {
    if (!view->run || view->run->points.empty()) continue;
    const Run& run = *view->run;
    std::vector<QPointF> points;
    for (const engine::RunPoint& p : run.points) {
      points.push_back(MapPoint(run, p.at.x1, p.at.x2, p.value));
    }
    QPainterPath path;
    frame.AddPolyline(path, points.data(), points.size(), 0.5);
    // The candidate that left the interval, at the end of a thinner line.
    std::optional<QPointF> outside;
    // points.back() is valid here because runs without points were skipped above.
    if (run.outside && run.varCount == 2) {
      outside = QPointF(run.outside->x1, run.outside->x2);
      frame.AddSegment(path, points.back(), *outside, 0.5);
    }
    painter.setPen(RunPen(*view, 2.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // Begins at 1 because the start gets its own mark after all paths. The last point is drawn
    // larger, with radius 6 instead of 3.6.
    for (std::size_t j = 1; j < points.size(); ++j) {
      const QPointF at = frame.ToPixel(points[j].x(), points[j].y());
      if (!near.contains(at)) continue;
      PaintRunMarker(painter, at, view->shape, view->color, view->faded,
                     j + 1 == points.size() ? 6.0 : 3.6);
    }
    if (outside && near.contains(frame.ToPixel(outside->x(), outside->y()))) {
      PaintCross(painter, frame.ToPixel(outside->x(), outside->y()));
    }
  }
  // The shared start, once, over the paths.
  for (const RunView& view : runs) {
    // Takes the first run that has points and stops there, even if its start lies outside the
    // frame. The runs are thus assumed to share a start; a different one in a later run is not
    // marked.
    if (!view.run || view.run->points.empty()) continue;
    const engine::RunPoint& start = view.run->points.front();
    const QPointF at = MapPoint(*view.run, start.at.x1, start.at.x2, start.value);
    if (frame.data.Contains(at.x(), at.y())) PaintStart(painter, frame.ToPixel(at.x(), at.y()));
    break;
  }
  painter.restore();
}

double PaintRunsLegend(QPainter& painter, std::span<const RunView> runs, double left, double top,
                       double width) {
  double y = top;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  for (const RunView& view : runs) {
    if (!view.run) continue;
    const Run& run = *view.run;
    const QString detail = QStringLiteral("%1; итераций %2, вычислений U %3")
                               .arg(StopText(run))
                               .arg(run.cost.iterations)
                               .arg(run.cost.evaluations);
    // Each entry returns its bottom, which is the top of the next. Views without a run take no
    // space, and with no entries at all the result is top itself.
    y = LegendEntry(
        painter, left, y, width,
        [&](QPointF c) {
          painter.setPen(RunPen(view, 2.2));
          painter.drawLine(c + QPointF(-13, 0), c + QPointF(13, 0));
          PaintRunMarker(painter, c, view.shape, view.color, view.faded, 4.5);
        },
        view.label, detail);
  }
  painter.restore();
  return y;
}

void PaintCompareMap(QPainter& painter, std::span<const Run> runs, QSize size, char decimal,
                     std::span<const Run> framing) {
  if (runs.empty() || runs.front().points.empty()) return;
  const Run& first = runs.front();
  const QRectF area = MapArea(size);
  DataRect extent = MapExtent(first);
  // The extent is the union over framing when given, otherwise over the runs drawn. Passing the
  // same framing for each frame of an animation keeps the map from rescaling as paths grow.
  for (const Run& run : framing.empty() ? runs : framing) {
    if (!run.points.empty()) extent = Union(extent, MapExtent(run));
  }
  const Frame frame{area, FitMap(extent, area)};
  PaintTitle(painter, first, size, QStringLiteral("сравнение правил выбора шага"), decimal);
  if (first.varCount == 2) {
    // Sampled from the first run's function over the united extent, so the lines fit the other
    // paths only if those runs share that function.
    const LevelMap levels = MapLevels(first, frame.data, LevelMap::Nodes(area.width(), kCellPixels),
                                      LevelMap::Nodes(area.height(), kCellPixels));
    // Grey level lines: the colours belong to the runs.
    const std::vector<QColor> greys(levels.levels().size(), QColor(0xb8, 0xb8, 0xb8));
    levels.Paint(painter, frame, greys, 1.0);
  }
  PaintInterval(painter, frame, first);
  const std::vector<RunView> views = Views(runs);
  PaintRuns(painter, frame, views);
  // Painted after the runs, so the outline of the plot lies over the path ends clipped at its
  // edge.
  PaintMapAxes(painter, frame, decimal);
  // The legend column starts 24 right of the plot and ends 14 before the picture's edge: for a
  // width of 1000 and a plot ending at 676 it begins at 700 and is 286 wide.
  const double left = area.right() + 24;
  PaintRunsLegend(painter, views, left, area.top(), size.width() - 14 - left);
}

void PaintCompareValues(QPainter& painter, std::span<const Run> runs, QSize size, char decimal) {
  if (runs.empty()) return;
  const double titleBottom = PaintTitle(
      painter, runs.front(), size, QStringLiteral("значения U в точках каждого правила"), decimal);
  const QRectF area = PlotArea(size, 90, titleBottom + 10, 300, 60);
  // The y range starts reversed, so the first finite value sets both ends; x covers at least 0 ...
  // 1.
  DataRect data{0, 1, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
  for (const Run& run : runs) {
    data.xMax = std::max(data.xMax, static_cast<double>(run.last()));
    for (const engine::RunPoint& p : run.points) {
      // One infinite value would stretch the range without limit and leave no usable scale.
      if (!std::isfinite(p.value)) continue;
      data.yMin = std::min(data.yMin, p.value);
      data.yMax = std::max(data.yMax, p.value);
    }
  }
  // Still reversed means that no finite value was found; the range becomes 0 and the padding below
  // opens it to ±1e-9.
  if (data.yMin > data.yMax) data.yMin = data.yMax = 0;
  // Values 2 ... 12 are padded by 0.6 on each side. When all are equal the first term is 0 and the
  // second keeps the height above zero: for a constant 4 it is 5e-9. It must be computed before
  // either end moves.
  const double pad = std::max((data.yMax - data.yMin) * 0.06, 1e-9 * (1 + std::fabs(data.yMax)));
  data.yMin -= pad;
  data.yMax += pad;
  // Half a step of room on both sides keeps the markers of the first and last points off the
  // edges.
  data.xMin = -0.5;
  data.xMax += 0.5;
  const Frame frame{area, data};
  const std::vector<RunView> views = Views(runs);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(area);
  for (const RunView& view : views) {
    std::vector<QPointF> points;
    // The loop includes last(), which must therefore be a valid index into points.
    for (int j = 0; j <= view.run->last(); ++j) {
      points.push_back(frame.ToPixel(j, view.run->points[j].value));
    }
    painter.setPen(RunPen(view, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    for (const QPointF& p : points) PaintRunMarker(painter, p, view.shape, view.color, false, 3.4);
  }
  // Lifts the clip to the area; the tick labels, axis titles and legend drawn next lie outside it
  // and would be cut off.
  painter.restore();
  PaintFittedAxes(painter, frame, QStringLiteral("номер точки"), QStringLiteral("U"), decimal);
  const double left = area.right() + 24;
  PaintRunsLegend(painter, views, left, area.top(), size.width() - 14 - left);
}

}  // namespace plot
