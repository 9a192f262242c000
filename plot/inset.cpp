// SPDX-License-Identifier: MIT
#include "plot/inset.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/function.h"
#include "plot/levellabels.h"
#include "plot/levelmap.h"
#include "plot/map.h"
#include "plot/maplevels.h"
#include "plot/markers.h"
#include "plot/style.h"
#include "plot/ticks.h"
#include "runtime/exceptions.h"

namespace plot {

namespace {

// Plans and paints a magnified inset for the end of a run's path, where the points crowd too
// closely to be numbered on the plot. PlanInset lets ShownEnd choose the stretch to magnify, then
// takes from Places a free spot crossed by the fewest segments and, on a tie, farthest from the
// crowd. The Inset it returns has a frame of its own, through which PaintInset draws levels, path,
// markers and numbers afresh instead of enlarging pixels. PaintInsetOutline ties the box to the
// square it shows, and InsetRooms gives both rectangles in plot pixels. RingedMinima finds grid
// minima, also in plot pixels, the form in which PlanInset takes them.
constexpr double kInsetMargin = 10;  // from the plot's edges

// The value at a data point, none where the function has none or leaves the double range.
std::optional<double> ValueAt(const Run& run, const QPointF& at) {
  try {
    const std::optional<double> v = engine::Objective(run.function, {at.x(), at.y(), 0, 0, 0});
    if (v && std::isfinite(*v)) return v;
  } catch (const runtime::Exception&) {  // beyond the double range: no value
  }
  return std::nullopt;
}

// The path's end from point `from` in pixels and the side of the data square the inset shows
// of it; none when an inset of `insetSide` magnifies it less than kInsetLeast times or its
// points stay in one spot however magnified (steps far below a pixel, which an inset does not
// tell apart either).
struct Crowd {
  QRectF box;
  double side = 0;
};

std::optional<Crowd> EndFrom(const Run& run, const Frame& frame, int from, double insetSide) {
  constexpr double kLeastOutline = 8;  // the outline on the plot at least this wide
  constexpr double kLeastShown = 24;
  // The bounds start inside out, so the first point sets all four; `from` must not be beyond
  // run.last().
  double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
  for (int j = from; j <= run.last(); ++j) {
    const QPointF p = frame.ToPixel(run.points[j].at.x1, run.points[j].at.x2);
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  Crowd crowd;
  crowd.box = QRectF(QPointF(left, top), QPointF(right, bottom));
  const double longest = std::max(crowd.box.width(), crowd.box.height());
  // The outline does not shrink below 8 pixels, so an inset of 200 pixels magnifies at most 25
  // times.
  crowd.side = std::max(longest * kInsetPadding, kLeastOutline);
  // Points that map to infinite pixels give no finite side and therefore no inset.
  if (!std::isfinite(crowd.side) || insetSide / crowd.side < kInsetLeast) return std::nullopt;
  // While the outline is at its least of 8 and the inset is 200 wide, a crowd 0.5 pixels long
  // would show as 12.5 and is refused; one of 1 pixel shows as 25 and passes.
  if (longest * insetSide / crowd.side < kLeastShown) return std::nullopt;
  return crowd;
}

// The plot's four corners and the middles of its four edges for an inset of `insetSide`.
std::vector<QRectF> Places(const QRectF& area, double insetSide) {
  const QSizeF size(insetSide, insetSide);
  const double left = area.left() + kInsetMargin, right = area.right() - kInsetMargin - insetSide;
  const double top = area.top() + kInsetMargin, bottom = area.bottom() - kInsetMargin - insetSide;
  const double middleX = area.center().x() - insetSide / 2;
  const double middleY = area.center().y() - insetSide / 2;
  std::vector<QRectF> places;
  // The order is a preference: PlanInset replaces its choice only for a strictly better score, so
  // the top right corner wins a full tie.
  for (const QPointF& at : {QPointF(right, top), QPointF(left, top), QPointF(right, bottom),
                            QPointF(left, bottom), QPointF(middleX, top), QPointF(right, middleY),
                            QPointF(middleX, bottom), QPointF(left, middleY)}) {
    places.emplace_back(at, size);
  }
  return places;
}

bool Crosses(const QRectF& box, const QLineF& segment) {
  if (box.contains(segment.p1()) || box.contains(segment.p2())) return true;
  // With both ends outside, the segment can still pass right through, and then it meets at least
  // one edge.
  const QLineF edges[] = {{box.topLeft(), box.topRight()},
                          {box.topRight(), box.bottomRight()},
                          {box.bottomRight(), box.bottomLeft()},
                          {box.bottomLeft(), box.topLeft()}};
  return std::any_of(std::begin(edges), std::end(edges), [&](const QLineF& edge) {
    return segment.intersects(edge, nullptr) == QLineF::BoundedIntersection;
  });
}

// Whether a place's room holds none of the crowd, the run's marks, the numbers, the minima and
// what the caller keeps clear.
bool IsFree(const QRectF& place, const QRectF& crowd, const Obstacles& occupied,
            const PointNumbers& numbers, const std::vector<QPointF>& minima,
            const std::vector<QRectF>& keepClear) {
  // Eight pixels of air on every side. The crowd's box is widened by as much again, so it keeps 16
  // pixels of distance.
  const QRectF keep = place.adjusted(-8, -8, 8, 8);
  const auto meets = [&](const QRectF& r) { return keep.intersects(r); };
  return !keep.intersects(crowd.adjusted(-8, -8, 8, 8)) &&
         std::none_of(occupied.marks.begin(), occupied.marks.end(),
                      [&](const Obstacle& m) {
                        // A round mark is tested by its bounding square, which is slightly
                        // stricter than the circle.
                        return keep.intersects(QRectF(m.at.x() - m.radius, m.at.y() - m.radius,
                                                      2 * m.radius, 2 * m.radius));
                      }) &&
         std::none_of(numbers.boxes.begin(), numbers.boxes.end(), meets) &&
         std::none_of(keepClear.begin(), keepClear.end(), meets) &&
         std::none_of(minima.begin(), minima.end(),
                      [&](const QPointF& m) { return keep.contains(m); });
}

// The inset in `place` showing the crowd's square at the plot's scale times magnification.
Inset InsetIn(const QRectF& place, const Frame& frame, const QRectF& crowd, double magnification) {
  Inset inset;
  inset.box = place;
  inset.magnification = magnification;
  // One pixel inside the box, so that the drawing does not run under the border.
  inset.frame.area = place.adjusted(1, 1, -1, -1);
  const DataRect& d = frame.data;
  // Data units per inset pixel. If 500 plot pixels show 10 units, one pixel is 0.02; magnified 25
  // times it is 0.0008, and 198 inset pixels show 0.1584 units. Each axis keeps its own scale, as
  // on the plot.
  const double perPixelX = (d.xMax - d.xMin) / frame.area.width() / magnification;
  const double perPixelY = (d.yMax - d.yMin) / frame.area.height() / magnification;
  // The crowd's box is in plot pixels, so its centre is taken back to data before the range is
  // laid around it.
  const QPointF centre = frame.ToData(crowd.center());
  inset.frame.data.xMin = centre.x() - perPixelX * inset.frame.area.width() / 2;
  inset.frame.data.xMax = centre.x() + perPixelX * inset.frame.area.width() / 2;
  inset.frame.data.yMin = centre.y() - perPixelY * inset.frame.area.height() / 2;
  inset.frame.data.yMax = centre.y() + perPixelY * inset.frame.area.height() / 2;
  return inset;
}

QString Caption(double magnification, char decimal) {
  const double m = magnification;
  // Below 1000 the number is rounded to a whole one, 24.6 to 25; from there on two significant
  // digits do, with an exponent written as a power of ten.
  return QStringLiteral("увеличено ×%1")
      .arg(m < 1000 ? QString::number(std::llround(m))
                    : QString::fromStdString(SignificantText(m, 2, decimal))
                          .replace('E', QStringLiteral("·10^")));
}

// The caption's box in the inset's top left corner.
QRectF CaptionBox(const Inset& inset, const QString& caption) {
  // The font must be the one PaintInset draws the caption with, or the text would not fit the box
  // measured here.
  const QFontMetricsF metrics(PictureFont(13));
  return QRectF(inset.box.left() + 1, inset.box.top() + 1, metrics.horizontalAdvance(caption) + 8,
                metrics.height() + 2);
}

// The crowded end from `crowdedFrom` on, or a shorter end of it magnified more: the one whose
// inset numbers the most of the points the plot left without a number (the longest of those).
std::optional<std::pair<Crowd, Inset>> ShownEnd(const Run& run, const Frame& frame,
                                                const PointNumbers& numbers, double insetSide) {
  std::optional<std::pair<Crowd, Inset>> best;
  // Starting below zero lets the first usable end be taken even if its inset numbers none of the
  // missing points.
  int bestCount = -1;
  // A shown end has at least three points, hence the limit two before the last.
  for (int from = numbers.crowdedFrom; from <= run.last() - 2; ++from) {
    const std::optional<Crowd> crowd = EndFrom(run, frame, from, insetSide);
    if (!crowd) continue;
    // Laid out in the plot's corner for a trial only. PlanInset later moves the box but keeps its
    // side and magnification, so the room for the numbers stays the same.
    const Inset inset = InsetIn(QRectF(frame.area.topLeft(), QSizeF(insetSide, insetSide)), frame,
                                crowd->box, insetSide / crowd->side);
    const PointNumbers shown = PlacePointNumbers(
        run, inset.frame, {CaptionBox(inset, Caption(inset.magnification, '.'))}, true);
    int count = 0;
    for (int n : shown.numbers) {
      // Points already numbered on the plot do not count, since repeating them gains nothing.
      if (n >= numbers.crowdedFrom && n <= run.last() && !numbers.numbered[n]) ++count;
    }
    // Strictly more, so that on a tie the earlier start, the longer end, is kept.
    if (count > bestCount) {
      best = std::pair{*crowd, inset};
      bestCount = count;
    }
  }
  return best;
}

// The colour a value has among the map's levels: their colours blended between neighbours.
QColor ColorAt(double value, const std::vector<double>& levels, const std::vector<QColor>& colors) {
  // Without one colour per level there is nothing to match, and the middle of the ramp is used.
  // `levels` must not be empty when the sizes agree.
  if (colors.size() != levels.size()) return ViridisColor(0.5);
  if (value <= levels.front()) return colors.front();
  if (value >= levels.back()) return colors.back();
  // The value lies strictly between the first and last level here, so k and k + 1 are both valid.
  const size_t k = std::upper_bound(levels.begin(), levels.end(), value) - levels.begin() - 1;
  const double f = (value - levels[k]) / (levels[k + 1] - levels[k]);
  // Blending is done by position on the ramp, not by mixing entries of `colors`. For levels 1, 2,
  // 5 the value 3 gives k = 1 and f = 1/3, so the position is 1.33 / 2 = 0.67.
  return ViridisColor((double(k) + f) / double(levels.size() - 1));
}

// The least and greatest value over the inset's data, sampled.
std::optional<std::pair<double, double>> ValueRange(const Run& run, const DataRect& d) {
  constexpr int kNodes = 24;
  // Inverted infinities, so the first value found sets both ends.
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (int i = 0; i <= kNodes; ++i) {
    for (int j = 0; j <= kNodes; ++j) {
      const std::optional<double> v = ValueAt(
          run, {d.xMin + (d.xMax - d.xMin) * i / kNodes, d.yMin + (d.yMax - d.yMin) * j / kNodes});
      if (!v) continue;
      low = std::min(low, *v);
      high = std::max(high, *v);
    }
  }
  // False for a flat function and also when no sample had a value, as low is then still above
  // high.
  if (!(low < high)) return std::nullopt;
  return std::pair{low, high};
}

}  // namespace

std::vector<QPointF> RingedMinima(const Run& run, const Frame& frame) {
  constexpr double kSpacing = 6;  // pixels between the grid's nodes
  const QRectF& area = frame.area;
  // At least three nodes each way, so that the grid has an inner node. A width of 616 gives 103
  // columns about 6.04 pixels apart, the last one exactly on the far edge.
  const int columns = std::max(3, static_cast<int>(area.width() / kSpacing) + 1);
  const int rows = std::max(3, static_cast<int>(area.height() / kSpacing) + 1);
  std::vector<std::optional<double>> values(size_t(columns) * rows);
  const auto pixel = [&](int i, int j) {
    return QPointF(area.left() + area.width() * i / (columns - 1),
                   area.top() + area.height() * j / (rows - 1));
  };
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      // Stored row by row. The function is evaluated once per node, which for a plot of 616 by 538
      // means 103 * 90 = 9270 calls, so the result is worth keeping.
      values[size_t(j) * columns + i] = ValueAt(run, frame.ToData(pixel(i, j)));
    }
  }
  std::vector<QPointF> minima;
  // Nodes on the border lack some of their eight neighbours and are left out.
  for (int j = 1; j + 1 < rows; ++j) {
    for (int i = 1; i + 1 < columns; ++i) {
      const std::optional<double>& v = values[size_t(j) * columns + i];
      if (!v) continue;
      bool least = true;
      for (int dj = -1; dj <= 1 && least; ++dj) {
        for (int di = -1; di <= 1 && least; ++di) {
          if (di == 0 && dj == 0) continue;
          const std::optional<double>& w = values[size_t(j + dj) * columns + i + di];
          // All eight neighbours must have a value and lie strictly above. A flat bottom, or two
          // equal nodes side by side, therefore yields no minimum.
          least = w && *v < *w;
        }
      }
      if (least) minima.push_back(pixel(i, j));
    }
  }
  return minima;
}

std::optional<Inset> PlanInset(const Run& run, const Frame& frame, const PointNumbers& numbers,
                               const std::vector<QPointF>& minima,
                               const std::vector<QRectF>& keepClear) {
  // A negative index means that nothing is crowded, and the last point alone makes no stretch to
  // magnify.
  if (numbers.crowdedFrom < 0 || numbers.crowdedFrom >= run.last()) return std::nullopt;
  const QRectF& area = frame.area;
  // A small plot (the map window's) gives its inset a larger share, up to kLeastInset pixels.
  constexpr double kLeastInset = 200, kMostShare = 0.45;
  const double shorter = std::min(area.width(), area.height());
  // On a plot whose shorter side is 300 the lower bound is 135 pixels; from about 445 on it is the
  // full 200. Whole pixels keep the box's edges regular.
  const double insetSide =
      std::floor(std::max(shorter * kInsetShare, std::min(kLeastInset, shorter * kMostShare)));
  const auto end = ShownEnd(run, frame, numbers, insetSide);
  if (!end) return std::nullopt;
  const std::optional<Crowd> crowd = end->first;
  const Obstacles occupied = RunObstacles(run, frame);
  std::optional<QRectF> best;
  std::pair<long, double> bestScore{};
  for (const QRectF& place : Places(area, insetSide)) {
    if (!IsFree(place, crowd->box, occupied, numbers, minima, keepClear)) continue;
    const long crossed = std::count_if(occupied.segments.begin(), occupied.segments.end(),
                                       [&](const QLineF& s) { return Crosses(place, s); });
    // Pairs compare by their first part, then the second. The distance is negated, so among places
    // with equal crossings 300 pixels away (-300) beats 100 (-100), and the inset stays clear of
    // what it explains.
    const std::pair<long, double> score{crossed,
                                        -QLineF(place.center(), crowd->box.center()).length()};
    if (!best || score < bestScore) {
      best = place;
      bestScore = score;
    }
  }
  // No place was free, so the plot goes without an inset rather than cover a mark or a number.
  if (!best) return std::nullopt;
  // The same crowd and magnification as in the trial of ShownEnd; only the place differs.
  return InsetIn(*best, frame, crowd->box, insetSide / crowd->side);
}

std::vector<QRectF> InsetRooms(const Frame& frame, const Inset& inset) {
  const DataRect& d = inset.frame.data;
  // The box with 4 pixels of air, then the outlined square. The corners pair xMin with yMax,
  // because the largest y is at the top in pixels.
  return {inset.box.adjusted(-4, -4, 4, 4),
          QRectF(frame.ToPixel(d.xMin, d.yMax), frame.ToPixel(d.xMax, d.yMin))};
}

void PaintInsetOutline(QPainter& painter, const Frame& frame, const Inset& inset) {
  const DataRect& d = inset.frame.data;
  const QRectF seen(frame.ToPixel(d.xMin, d.yMax), frame.ToPixel(d.xMax, d.yMin));
  const QRectF& box = inset.box;
  const QPointF towards = box.center() - seen.center();
  // Pixel y grows downwards, so up-right has x > 0 and y < 0 and a negative product. The corners
  // are chosen so that the two lines run along the outer sides and do not cross the outlined
  // square. An inset straight above or beside gives 0 and takes the other pair.
  const bool rising = towards.x() * towards.y() < 0;  // the inset lies up-right or down-left
  QPainterPath lines;
  lines.addRect(seen);
  if (rising) {
    lines.moveTo(seen.topLeft());
    lines.lineTo(box.topLeft());
    lines.moveTo(seen.bottomRight());
    lines.lineTo(box.bottomRight());
  } else {
    lines.moveTo(seen.topRight());
    lines.lineTo(box.topRight());
    lines.moveTo(seen.bottomLeft());
    lines.lineTo(box.bottomLeft());
  }
  painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 0.8));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(lines);
}

void PaintInset(QPainter& painter, const Run& run, const Inset& inset,
                const std::vector<double>& levels, const std::vector<QColor>& colors,
                char decimal) {
  constexpr int kInsetLevels = 10;
  painter.save();
  // Everything up to the restore is held inside the box; path and levels would otherwise run on
  // over the plot.
  painter.setClipRect(inset.box);
  painter.setPen(Qt::NoPen);
  // An opaque ground first, because the plot has already been drawn where the inset lies.
  painter.setBrush(Qt::white);
  painter.drawRect(inset.box);

  const QString caption = Caption(inset.magnification, decimal);
  const QRectF captionBox = CaptionBox(inset, caption);

  const Frame& f = inset.frame;
  // Placed before anything is drawn, as the level labels further down must keep clear of the
  // numbers.
  const PointNumbers numbers = PlacePointNumbers(run, f, {captionBox}, true);
  // With a flat function, or none defined here, the levels are skipped and the path is still
  // drawn.
  if (const auto range = ValueRange(run, f.data)) {
    const LevelMap lines = LevelMap::Compute(
        run.function, f.data, LevelMap::Nodes(f.area.width()), LevelMap::Nodes(f.area.height()),
        RoundLevels(range->first, range->second, kInsetLevels));
    // The map's colours at the values where the map's levels span them, else a ramp of its own.
    const std::vector<double>& shown = lines.levels();
    // The inset's levels are finer than the map's; borrowing colours makes sense only if all of
    // them lie within the map's range. Otherwise ColorAt would give several of them the same end
    // colour.
    const bool spanned = levels.size() >= 2 && !shown.empty() && shown.front() >= levels.front() &&
                         shown.back() <= levels.back();
    std::vector<QColor> shades = ViridisColors(shown.size());
    if (spanned) {
      for (size_t k = 0; k < shown.size(); ++k) shades[k] = ColorAt(shown[k], levels, colors);
    }
    lines.Paint(painter, f, shades, kLevelWidth);
    std::vector<QString> texts;
    for (double v : shown) texts.push_back(QString::fromStdString(ShortestText(v, decimal)));
    // The labels avoid the numbers and the caption, which are painted after them and would cover
    // them.
    std::vector<QRectF> clear = numbers.boxes;
    clear.push_back(captionBox);
    PaintLevelLabels(painter, PlaceLevelLabels(lines, f, run, texts, clear), shades);
  }
  // From back to front: the path lies over the level lines, the markers over the path and the
  // numbers over all of these.
  PaintInterval(painter, f, run);
  PaintPath(painter, f, run, false);
  PaintMarkers(painter, f, run);
  PaintPointNumbers(painter, numbers, run.last());

  painter.setPen(Qt::NoPen);
  // Nearly opaque, so that the caption stays readable over lines that pass beneath it.
  painter.setBrush(QColor(255, 255, 255, 220));
  painter.drawRect(captionBox);
  painter.setFont(PictureFont(13));
  painter.setPen(kSecondary);
  painter.drawText(captionBox, Qt::AlignCenter, caption);
  // The clip has to go before the border is drawn: the pen is centred on the box's edge, and its
  // outer half would be cut off.
  painter.restore();
  QPainterPath border;
  border.addRect(inset.box);
  painter.setPen(QPen(QColor(0x66, 0x66, 0x66), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(border);
}

}  // namespace plot
