// SPDX-License-Identifier: MIT
#include "plot/map.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/functions.h"
#include "plot/curve.h"
#include "plot/inset.h"
#include "plot/levellabels.h"
#include "plot/maplevels.h"
#include "plot/mapticks.h"
#include "plot/markers.h"
#include "plot/style.h"
#include "plot/title.h"
#include "runtime/exceptions.h"

namespace plot {

namespace {

// Draws a run's picture in layers, each painted over the ones before it, so the order of calls
// decides what covers what. A run of one coordinate becomes a curve of its function; other runs
// become level lines. In both cases the function is sampled first, by RunCurve or MapLevels, and
// the layer painters then draw that result through a Frame, with the axes and the legend last. The
// path, its marks and its numbers go over the lines, so they stay readable.
constexpr double kCellPixels = 1.5;  // grid step of the sampled function

}  // namespace

void PaintInterval(QPainter& painter, const Frame& frame, const Run& run) {
  if (run.varCount == 0) return;
  QPainterPath interval;
  if (run.varCount >= 2) {
    // The first corner is repeated at the end, so that four segments between neighbours close the
    // rectangle.
    const QPointF corners[] = {{run.low.x1, run.low.x2},
                               {run.high.x1, run.low.x2},
                               {run.high.x1, run.high.x2},
                               {run.low.x1, run.high.x2},
                               {run.low.x1, run.low.x2}};
    for (int k = 0; k < 4; ++k) frame.AddSegment(interval, corners[k], corners[k + 1]);
  } else {
    // With one coordinate the vertical axis carries U, so each end becomes a vertical line over
    // the full height of the view and the x2 limits are not read.
    for (double x : {run.low.x1, run.high.x1}) {
      frame.AddSegment(interval, {x, frame.data.yMin}, {x, frame.data.yMax});
    }
  }
  painter.setPen(QPen(kInterval, 1.6, Qt::DashLine));
  // drawPath also fills with the current brush, so one left by an earlier layer would cover the
  // level lines.
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(interval);
}

QString NoLinesText(const LevelMap& levels, const Frame& frame, const Run& run) {
  if (levels.levels().empty()) {
    // A view zoomed to where U has values (the path's neighbourhood of a map whose corners
    // overflow) keeps its picture clear of a note that no longer holds there.
    const DataRect& d = frame.data;
    const DataRect whole = MapExtent(run);
    // Two opposite corners are enough to tell whether the view holds the whole extent. A view
    // panned off it counts as zoomed too.
    const bool zoomed = !d.Contains(whole.xMin, whole.yMin) || !d.Contains(whole.xMax, whole.yMax);
    try {
      // Each bound is halved before the sum, which keeps the centre finite for huge bounds:
      // 1.2e308 + 1.6e308 overflows a double, while 0.6e308 + 0.8e308 gives 1.4e308.
      const std::optional<double> centre = engine::Objective(
          run.function, {d.xMin / 2 + d.xMax / 2, d.yMin / 2 + d.yMax / 2, 0, 0, 0});
      // The one value at the centre stands for the whole view. An unzoomed map keeps its note even
      // when the centre has a value.
      if (zoomed && centre && std::isfinite(*centre)) return {};
    } catch (const runtime::Exception&) {  // beyond the double range: the note holds
    }
    return QStringLiteral(
        "линии уровня не построены: U не вычисляется на этой карте "
        "(значения вне диапазона чисел)");
  }
  // Levels may exist and still lie outside the view, so the lines' vertices are tested and the
  // first one inside ends the search with no note.
  for (size_t k = 0; k < levels.levels().size(); ++k) {
    for (const std::vector<QPointF>& line : levels.lines(k)) {
      for (const QPointF& p : line) {
        if (frame.data.Contains(p.x(), p.y())) return {};
      }
    }
  }
  return QStringLiteral("линии уровня не построены: ни одна не проходит через видимую часть карты");
}

namespace {

void PaintNoLinesNote(QPainter& painter, const Frame& frame, const QString& text) {
  if (text.isEmpty()) return;
  painter.setFont(PictureFont(14));
  const QRectF box = frame.area.adjusted(20, 20, -20, -20);
  // Measured with the same font, box and flags as drawText below, so the backing matches the
  // wrapped text. A change to one call must be made in the other.
  const QRectF used =
      painter.boundingRect(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
  painter.setPen(Qt::NoPen);
  // Alpha 230 of 255 leaves the backing about 90 % opaque: the text reads clearly and the picture
  // still shows faintly beneath.
  painter.setBrush(QColor(255, 255, 255, 230));
  painter.drawRect(used.adjusted(-6, -4, 6, 4));
  painter.setPen(kSecondary);
  painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

// Keeps the order of the levels, so that text k belongs to level k.
std::vector<QString> LevelLabelTexts(const Run& run, const std::vector<double>& levels,
                                     char decimal) {
  std::vector<QString> texts;
  for (const std::string& t : LevelTexts(run, levels, decimal)) {
    texts.push_back(QString::fromStdString(t));
  }
  return texts;
}

}  // namespace

LevelMap MapLevels(const Run& run, const DataRect& rect, int columns, int rows) {
  return LevelMap::Compute(run.function, rect, columns, rows, RunLevels(run, kMapLevels));
}

void PaintMapLayers(QPainter& painter, const Frame& frame, const Run& run, const LevelMap* levels,
                    const std::vector<QColor>& colors, char decimal, bool onePolyline,
                    const MapLayerExtras& extras) {
  // The path, its numbers and the inset follow this possibly shorter run, while the interval, the
  // markers and the level texts still come from the whole one.
  const Run& path = extras.path ? *extras.path : run;
  // Placed before anything is painted, because the inset and the level labels have to avoid these
  // boxes; the numbers themselves are painted later, over the path.
  const PointNumbers numbers = PlacePointNumbers(path, frame);
  std::optional<Inset> inset;
  // Without levels the inset stays empty, which is what lets PaintInset below dereference `levels`
  // unchecked.
  if (levels && extras.inset) inset = PlanInset(path, frame, numbers, RingedMinima(run, frame));
  if (levels) {
    if (!extras.linesPainted) levels->Paint(painter, frame, colors, kLevelWidth);
    std::vector<QRectF> keepClear = numbers.boxes;
    if (inset) {
      for (const QRectF& room : InsetRooms(frame, *inset)) keepClear.push_back(room);
    }
    // Labels handed in are used as they are; `keepClear` matters only when they are placed here.
    const std::vector<LevelLabel> labels =
        extras.labels
            ? *extras.labels
            : PlaceLevelLabels(*levels, frame, run, LevelLabelTexts(run, levels->levels(), decimal),
                               keepClear);
    PaintLevelLabels(painter, labels, colors);
    if (extras.painted) *extras.painted = labels;
  }
  PaintInterval(painter, frame, run);
  // The outline goes under the path, but the inset's own picture is painted after the numbers and
  // covers whatever lies there.
  if (inset) PaintInsetOutline(painter, frame, *inset);
  if (extras.underPath) extras.underPath(painter);
  PaintPath(painter, frame, path, onePolyline);
  PaintMarkers(painter, frame, run);
  PaintPointNumbers(painter, numbers, path.last());
  if (inset) PaintInset(painter, path, *inset, levels->levels(), colors, decimal);
  if (levels) PaintNoLinesNote(painter, frame, NoLinesText(*levels, frame, run));
}

std::vector<LevelLabel> MapLayerLabels(const Frame& frame, const Run& run, const Run& path,
                                       const LevelMap& levels, char decimal) {
  return PlaceLevelLabels(levels, frame, run, LevelLabelTexts(run, levels.levels(), decimal),
                          PlacePointNumbers(path, frame).boxes);
}

Run CurveRun(const Run& run) {
  Run curve = run;
  // With U stored as x2, the painters of a two-coordinate path work unchanged: a point at x1 = 2
  // with value 5 is drawn at (2, 5).
  for (RunPoint& p : curve.points) p.at.x2 = p.value;
  curve.iterations = {};  // the rejected trial's value is not recorded
  if (run.outside) {
    // Cleared first, so that a missing value, a non-finite one and an exception all end with no
    // candidate drawn.
    curve.outside.reset();
    try {
      const std::optional<double> value =
          engine::Objective(run.function, {run.outside->x1, 0, 0, 0, 0});
      if (value && std::isfinite(*value)) curve.outside = XY{run.outside->x1, *value};
    } catch (const runtime::Exception&) {  // beyond the double range: no cross
    }
  }
  return curve;
}

Curve RunCurve(const Run& run, const DataRect& view, int samples) {
  std::vector<double> through;
  // The path's own x1 values join the even samples, so that its points lie on the drawn curve and
  // not beside a chord between two samples.
  for (const RunPoint& p : run.points) through.push_back(p.at.x1);
  return Curve::Compute(run.function, view.xMin, view.xMax, std::max(2, samples), through);
}

void PaintCurveLayers(QPainter& painter, const Frame& frame, const Run& run, const Curve& curve,
                      const Run* path, const std::function<void(QPainter&)>& underPath) {
  const Run onCurve = CurveRun(path ? *path : run);
  painter.save();
  // The clip holds for the curve, the interval and `underPath`. It is lifted before the path, so
  // marks and numbers near the edge are not cut off by it.
  painter.setClipRect(frame.area);
  PaintCurve(painter, frame, curve);
  PaintInterval(painter, frame, run);
  if (underPath) underPath(painter);
  painter.restore();
  PaintPath(painter, frame, onCurve);
  PaintMarkers(painter, frame, onCurve);
  PaintPointNumbers(painter, PlacePointNumbers(onCurve, frame), onCurve.last());
  if (curve.pieces().empty()) {
    PaintNoLinesNote(painter, frame,
                     QStringLiteral("кривая не построена: U не вычисляется на этой карте "
                                    "(значения вне диапазона чисел)"));
  }
}

namespace {

// A run of one coordinate: the function along x1 with the path on it.
void PaintCurveMap(QPainter& painter, const Run& run, QSize size, char decimal) {
  const Frame frame = MapFrame(run, size);
  const QRectF& area = frame.area;
  PaintTitle(painter, run, size, {}, decimal);
  // Two samples per pixel of width: an area 700 wide asks for 1400.
  const Curve curve = RunCurve(run, frame.data, static_cast<int>(area.width() * 2));
  PaintCurveLayers(painter, frame, run, curve);
  PaintFittedAxes(painter, frame, QStringLiteral("x1"), QStringLiteral("U"), decimal);
  // The legend starts 24 to the right of the plot and ends 14 before the picture's edge: with a
  // width of 1000 and the plot's right side at 700, it runs from 724 and is 262 wide.
  const double left = area.right() + 24;
  PaintMapLegend(painter, run, left, area.top(), size.width() - 14 - left, {}, {}, decimal);
}

}  // namespace

void PaintMap(QPainter& painter, const Run& run, QSize size, char decimal) {
  if (run.points.empty()) return;
  if (run.varCount == 1) {
    PaintCurveMap(painter, run, size, decimal);
    return;
  }
  const Frame frame = MapFrame(run, size);
  const QRectF& area = frame.area;
  PaintTitle(painter, run, size, {}, decimal);

  // The picture's size sets only how finely the function is sampled; the levels come from the run.
  const LevelMap levels = MapLevels(run, frame.data, LevelMap::Nodes(area.width(), kCellPixels),
                                    LevelMap::Nodes(area.height(), kCellPixels));
  // One colour per level in the same order, since lines, labels and legend share this list.
  const std::vector<QColor> colors = ViridisColors(levels.levels().size());
  PaintMapLayers(painter, frame, run, &levels, colors, decimal, true, {});

  PaintMapAxes(painter, frame, decimal);
  const double left = area.right() + 24;
  PaintMapLegend(painter, run, left, area.top(), size.width() - 14 - left, levels.levels(), colors,
                 decimal);
}

}  // namespace plot
