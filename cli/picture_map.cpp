// SPDX-License-Identifier: MIT
// The map: level lines of the chosen function over the shown area, the search interval, the
// path of the descent with its numbered points, and a legend beside the plot.
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "cli/picture_draw.h"
#include "engine/descent.h"
#include "runtime/exceptions.h"

namespace cli::pictures {

namespace {

// Draws the map of one descent run with QPainter: level lines, the search interval, the path with
// numbered points, an optional magnified inset and a legend. PaintMap is the entry point; it
// samples the function on a grid, collects the run's marks from the engine's global state, and
// plans numbers and inset before it paints the path, because the inset depends on which points
// found no room for a number. Painting goes from back to front, so the order of calls decides what
// covers what. The helpers set the painter's pen, brush or font without restoring them, so each
// step sets the ones it needs. The engine must hold a finished run with at least point 0.
constexpr int kLevelCount = 16;
constexpr double kCellPixels = 1.5;  // grid step of the sampled function
constexpr double kDotRadius = 3;
constexpr double kStartRadius = 6;
constexpr double kStarRadius = 9;

const QColor kStart{0x2e, 0x9d, 0x4f};
const QColor kLast{0x1f, 0x3f, 0x9a};
const QColor kOutside{0xe0, 0x6c, 0x00};
const QColor kRejected{0x80, 0x80, 0x80};
const QColor kInterval{0x44, 0x44, 0x44};
const QColor kSecondary{0x55, 0x55, 0x55};

// Low levels are indigo, middle ones teal, high ones olive: none of them near the path's red.
QColor LevelColor(double t) {
  // Two linear blends over three stops. For t = 0.75, scaled is 1.5, so k = 1 and f = 0.5: halfway
  // from teal to olive, with red 79 between 0 and 158.
  const QColor stops[] = {{0x1a, 0x23, 0x7e}, {0x00, 0x89, 0x7b}, {0x9e, 0x9d, 0x24}};
  const double scaled = std::clamp(t, 0.0, 1.0) * 2;
  // Capping k at 1 keeps stops[k + 1] inside the array when t is 1: scaled is then 2, k stays 1
  // and f becomes 1, which gives exactly the last stop.
  const int k = std::min(1, static_cast<int>(scaled));
  const double f = scaled - k;
  auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
  return QColor(mix(stops[k].red(), stops[k + 1].red()),
                mix(stops[k].green(), stops[k + 1].green()),
                mix(stops[k].blue(), stops[k + 1].blue()));
}

// Both ways of having no value, an empty result and an exception, become NaN. ChooseLevels drops
// such samples and LevelLines skips the cells that touch them, so a level line simply ends where
// the function is undefined. Only x1 and x2 vary; the other three arguments stay 0.
double ValueAt(int function, double x1, double x2) {
  try {
    const std::optional<double> value = engine::Objective(function, {x1, x2, 0, 0, 0});
    return value ? *value : std::numeric_limits<double>::quiet_NaN();
  } catch (const runtime::Exception&) {  // beyond the double range
    return std::numeric_limits<double>::quiet_NaN();
  }
}

Grid Sample(int function, const PlotFrame& frame) {
  Grid grid;
  // At least two columns and two rows, since the steps below divide by their number less one and
  // LevelLines needs a whole cell. An area 600 pixels wide gives 600 / 1.5 + 1 = 401 columns, the
  // first on xMin and the last on xMax.
  grid.columns = std::max(2, static_cast<int>(frame.area.width() / kCellPixels) + 1);
  grid.rows = std::max(2, static_cast<int>(frame.area.height() / kCellPixels) + 1);
  grid.values.reserve(static_cast<size_t>(grid.columns) * grid.rows);
  // Values are stored row by row with x1 running fastest, and row 0 is yMin, the bottom of the
  // plot. PaintLevelLines relies on this when it turns grid rows into pixels.
  for (int j = 0; j < grid.rows; ++j) {
    const double x2 = frame.yMin + (frame.yMax - frame.yMin) * j / (grid.rows - 1);
    for (int i = 0; i < grid.columns; ++i) {
      const double x1 = frame.xMin + (frame.xMax - frame.xMin) * i / (grid.columns - 1);
      grid.values.push_back(ValueAt(function, x1, x2));
    }
  }
  return grid;
}

// Ten corners 36 degrees apart, alternately on the outer and the inner radius, make a five-pointed
// star. The first angle is -90 degrees, which points up because y grows downwards on the painter.
// An outer radius of 9 gives an inner one of 4.05.
QPainterPath StarPath(QPointF centre, double outer) {
  QPainterPath star;
  const double inner = outer * 0.45;
  for (int k = 0; k < 10; ++k) {
    const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
    const double r = k % 2 == 0 ? outer : inner;
    const QPointF corner(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
    if (k == 0) {
      star.moveTo(corner);
    } else {
      star.lineTo(corner);
    }
  }
  star.closeSubpath();
  return star;
}

// Two separate strokes along the diagonals of a square with side 2 * half, so each arm reaches
// about 1.41 * half from the centre.
QPainterPath CrossPath(QPointF centre, double half) {
  QPainterPath cross;
  cross.moveTo(centre + QPointF(-half, -half));
  cross.lineTo(centre + QPointF(half, half));
  cross.moveTo(centre + QPointF(-half, half));
  cross.lineTo(centre + QPointF(half, -half));
  return cross;
}

void PaintStart(QPainter& painter, QPointF at, double radius) {
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(kStart);
  painter.drawEllipse(at, radius, radius);
}

void PaintStar(QPainter& painter, QPointF at, double radius) {
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(kLast);
  painter.drawPath(StarPath(at, radius));
}

void PaintCross(QPainter& painter, QPointF at, double half) {
  painter.setPen(QPen(kOutside, 2.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(CrossPath(at, half));
}

void PaintRejected(QPainter& painter, QPointF at, double radius) {
  painter.setPen(QPen(kRejected, 1.5));
  painter.setBrush(Qt::white);
  painter.drawEllipse(at, radius, radius);
}

QRectF Around(QPointF at, double radius) {
  return QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius);
}

// Free room that also keeps clear of the path's segments.
class LabelRoom {
 public:
  explicit LabelRoom(QRectF bounds) : space_(bounds) {}
  void Take(const QRectF& rect) { space_.Take(rect); }
  void TakeSegment(QLineF segment) { segments_.push_back(segment); }
  bool Fits(const QRectF& rect) const {
    // The cheap test against the taken rectangles and the bounds comes first; the segments are
    // then checked one by one.
    if (!space_.Fits(rect)) return false;
    for (const QLineF& s : segments_) {
      // A segment that lies wholly inside the rectangle crosses none of its edges, so the end
      // points need their own test. The edge test below catches a segment that passes right
      // through.
      if (rect.contains(s.p1()) || rect.contains(s.p2())) return false;
      const QLineF edges[] = {{rect.topLeft(), rect.topRight()},
                              {rect.topRight(), rect.bottomRight()},
                              {rect.bottomRight(), rect.bottomLeft()},
                              {rect.bottomLeft(), rect.topLeft()}};
      for (const QLineF& e : edges) {
        if (s.intersects(e) == QLineF::BoundedIntersection) return false;
      }
    }
    return true;
  }

 private:
  FreeSpace space_;
  std::vector<QLineF> segments_;
};

// Tries the places around a marker in turn; returns the first that is free.
std::optional<QRectF> PlaceLabel(const LabelRoom& room, QPointF at, double radius, QSizeF size) {
  // d is the distance from the marker's centre for places straight beside, above or below it, with
  // a gap of 3 pixels. The diagonal places use 0.75 * d on each axis, which is nearly the same
  // distance: a radius of 3 gives d = 6, e = 4.5 and a diagonal of about 6.4.
  const double d = radius + 3;
  const double e = d * 0.75;
  const double w = size.width(), h = size.height();
  // The order is the preference: upper right, upper left, lower right, lower left, then right,
  // left, above and below. Each entry is the top left corner of the label's box, hence the
  // subtracted width or height on the left and upper sides.
  const QPointF corners[] = {{at.x() + e, at.y() - e - h},     {at.x() - e - w, at.y() - e - h},
                             {at.x() + e, at.y() + e},         {at.x() - e - w, at.y() + e},
                             {at.x() + d, at.y() - h / 2},     {at.x() - d - w, at.y() - h / 2},
                             {at.x() - w / 2, at.y() - d - h}, {at.x() - w / 2, at.y() + d}};
  for (const QPointF& corner : corners) {
    const QRectF rect(corner, size);
    if (room.Fits(rect)) return rect;
  }
  return std::nullopt;
}

// One entry of the legend: an icon in a square on the left, a line of text, and under it
// an optional line of detail. Returns the top of the next entry.
double LegendEntry(QPainter& painter, double left, double top, double width,
                   const std::function<void(QPointF)>& icon, const QString& text,
                   const QString& detail) {
  constexpr double kIcon = 28;
  // The icon callback changes the pen and brush, so it runs before the text's font and pen are
  // set.
  icon(QPointF(left + kIcon / 2, top + 9));
  const QFont font = PictureFont(13, true);
  painter.setFont(font);
  painter.setPen(kInk);
  const QRectF textArea(left + kIcon + 6, top, width - kIcon - 6, 200);
  // The wrapped text is measured with the same rectangle and flags as it is drawn with, so the
  // detail line starts right below however many lines the text took. The height of 200 is just
  // room to wrap in.
  const QRectF used = painter.boundingRect(textArea, Qt::TextWordWrap, text);
  painter.drawText(textArea, Qt::TextWordWrap, text);
  double y = used.bottom() + 1;
  if (!detail.isEmpty()) {
    painter.setFont(PictureFont(12));
    painter.setPen(kSecondary);
    const QRectF detailArea(textArea.left(), y, textArea.width(), 200);
    const QRectF detailUsed = painter.boundingRect(detailArea, Qt::TextWordWrap, detail);
    painter.drawText(detailArea, Qt::TextWordWrap, detail);
    y = detailUsed.bottom() + 1;
  }
  return y + 10;
}

QString PointText(double x1, double x2) {
  return QStringLiteral("(%1; %2)")
      .arg(QString::fromStdString(FormatShort(x1)), QString::fromStdString(FormatShort(x2)));
}

QString ValueText(double value) {
  return QStringLiteral("U = ") + QString::fromStdString(FormatShort(value));
}

// The run's marks in data coordinates (x1, x2).
struct RunMarks {
  // The index in this vector is the point's number, and the path always has at least point 0, so
  // last() is a valid index.
  std::vector<QPointF> points;      // points 0 ... LastPoint
  std::optional<QPointF> outside;   // the candidate that left the search interval
  std::optional<QPointF> rejected;  // the first rejected trial
  int rejectedFrom = 0;             // the point it was tried from
  int last() const { return static_cast<int>(points.size()) - 1; }
};

// Reads the engine's globals once, so that the main plot and the inset draw the same marks.
// Coordinates stay in data units here because the two use different frames.
RunMarks CollectMarks() {
  RunMarks marks;
  for (int j = 0; j <= engine::LastPoint; ++j) {
    marks.points.emplace_back(Coordinate(j, 0), Coordinate(j, 1));
  }
  // When the run ended out of range, engine::X holds the candidate that was not stored. It is
  // later drawn with the number last + 1.
  if (!engine::InRange) marks.outside = QPointF(Coordinate(engine::X, 0), Coordinate(engine::X, 1));
  marks.rejectedFrom = marks.last();
  if (engine::Iterations.hasRejected) {
    const engine::Vector& r = engine::Iterations.firstRejected;
    marks.rejected = QPointF(Coordinate(r, 0), Coordinate(r, 1));
    // The first record with halvings belongs to the first rejected trial. Its move leads to point
    // `move`, so the trial started one point earlier: a record with move 3 gives point 2. If no
    // record has halvings, the trial is taken to start from the last point.
    for (int k = 0; k < engine::Iterations.count; ++k) {
      if (engine::Iterations.records[k].halvings > 0) {
        marks.rejectedFrom = engine::Iterations.records[k].move - 1;
        break;
      }
    }
    // rejectedFrom is used as an index into the points, so it is kept within 0 and last() whatever
    // the records say.
    marks.rejectedFrom = std::clamp(marks.rejectedFrom, 0, marks.last());
  }
  return marks;
}

// The part of a segment inside a rectangle (Liang-Barsky).
std::optional<QLineF> Clip(const QLineF& segment, const QRectF& rect) {
  // t0 and t1 bound the visible part as fractions of the segment. For (-10, 5) to (10, 5) and a
  // rectangle from (0, 0) to (20, 10), the left side gives t = -10 / -20 = 0.5, which raises t0;
  // the right side gives 30 / 20 = 1.5, which leaves t1 at 1. The result runs from (0, 5) to (10,
  // 5).
  double t0 = 0, t1 = 1;
  const double dx = segment.dx(), dy = segment.dy();
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {segment.x1() - rect.left(), rect.right() - segment.x1(),
                      segment.y1() - rect.top(), rect.bottom() - segment.y1()};
  for (int k = 0; k < 4; ++k) {
    // A zero here means that the segment is parallel to this side: it is either beyond the side
    // for its whole length or not limited by it. This also avoids a division by zero and lets a
    // segment of zero length through when it lies inside.
    if (p[k] == 0) {
      if (q[k] < 0) return std::nullopt;
      continue;
    }
    const double t = q[k] / p[k];
    // A negative p means that the segment enters across this side, so it can only move the start
    // forward; a positive one means that it leaves, so it can only pull the end back. Once t0
    // passes t1 nothing is visible.
    if (p[k] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return std::nullopt;
  }
  return QLineF(segment.pointAt(t0), segment.pointAt(t1));
}

// Each piece begins with its own moveTo, so pieces cut apart by the clip are never joined by a
// stray line. A segment wholly outside adds nothing.
void AddSegment(QPainterPath& path, const QLineF& segment, const QRectF& clip) {
  if (const std::optional<QLineF> inside = Clip(segment, clip)) {
    path.moveTo(inside->p1());
    path.lineTo(inside->p2());
  }
}

// `colors` must have an entry for each level. The lines of one level go into a single path, drawn
// with one pen.
void PaintLevelLines(QPainter& painter, const Grid& grid, const std::vector<double>& levels,
                     const std::vector<QColor>& colors, const QRectF& area, double width) {
  auto pixel = [&](const GridPoint& g) {
    // Grid coordinates are fractional, since crossings lie between nodes. They are scaled by the
    // number of steps, not of nodes, so that the last column falls on the right edge; rows count
    // up from the bottom edge.
    return QPointF(area.left() + g.i / (grid.columns - 1) * area.width(),
                   area.bottom() - g.j / (grid.rows - 1) * area.height());
  };
  painter.setBrush(Qt::NoBrush);
  for (size_t k = 0; k < levels.size(); ++k) {
    QPainterPath path;
    for (const LevelLine& line : LevelLines(grid, levels[k])) {
      // LevelLines begins every line with a crossing, so front() exists. A closed line repeats its
      // first crossing at the end and therefore needs no closeSubpath.
      path.moveTo(pixel(line.front()));
      for (size_t n = 1; n < line.size(); ++n) path.lineTo(pixel(line[n]));
    }
    painter.setPen(QPen(colors[k], width));
    painter.drawPath(path);
  }
}

// The search interval: a rectangle, or the two ends of x1 when only x1 is in use.
void PaintInterval(QPainter& painter, const PlotFrame& frame, const QRectF& clip) {
  if (engine::VarCount == 0) return;
  QPainterPath interval;
  // With more than two variables the rectangle still shows the ranges of the first two, the ones
  // on the axes. Its sides are clipped one by one, so a side outside the frame vanishes instead of
  // being drawn along the frame's edge.
  if (engine::VarCount >= 2) {
    const QPointF a = frame.ToPixel(engine::RangeLow[0], engine::RangeLow[1]);
    const QPointF b = frame.ToPixel(engine::RangeHigh[0], engine::RangeHigh[1]);
    const QPointF corners[] = {a, {b.x(), a.y()}, b, {a.x(), b.y()}, a};
    for (int k = 0; k < 4; ++k) AddSegment(interval, QLineF(corners[k], corners[k + 1]), clip);
  } else {
    for (double x : {engine::RangeLow[0], engine::RangeHigh[0]}) {
      AddSegment(interval, QLineF(frame.ToPixel(x, frame.yMin), frame.ToPixel(x, frame.yMax)),
                 clip);
    }
  }
  painter.setPen(QPen(kInterval, 1.6, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(interval);
}

// The run's marks in pixels of one frame.
struct PathPixels {
  std::vector<QPointF> points;
  std::optional<QPointF> outside;
  std::optional<QPointF> rejected;
};

PathPixels ToPixels(const RunMarks& marks, const PlotFrame& frame) {
  PathPixels pixels;
  for (const QPointF& p : marks.points) pixels.points.push_back(frame.ToPixel(p.x(), p.y()));
  if (marks.outside) pixels.outside = frame.ToPixel(marks.outside->x(), marks.outside->y());
  if (marks.rejected) pixels.rejected = frame.ToPixel(marks.rejected->x(), marks.rejected->y());
  return pixels;
}

// When the start is also the last point, the star sits inside the start's circle.
double StartRadius(int last) { return last == 0 ? kStarRadius : kStartRadius; }
// The two radii swap when the run has a single point: the circle grows to 9 and the star shrinks
// to 6. As PaintPath draws the star after the circle, both remain visible.
double StarRadius(int last) { return last == 0 ? kStartRadius : kStarRadius; }

// The path inside `clip`: its line (one polyline when the whole path is inside, else clipped
// segments), a dot per point and the markers.
void PaintPath(QPainter& painter, const RunMarks& marks, const PlotFrame& frame, const QRectF& clip,
               bool whole) {
  const int last = marks.last();
  const PathPixels px = ToPixels(marks, frame);
  auto shown = [&](QPointF p) { return clip.contains(p); };

  // The dashed side trips go first, so that the path, its dots and the markers cover their ends.
  if (px.rejected) {
    QPainterPath dashes;
    AddSegment(dashes, QLineF(px.points[marks.rejectedFrom], *px.rejected), clip);
    painter.setPen(QPen(kRejected, 1.2, Qt::DashLine));
    painter.drawPath(dashes);
  }
  if (px.outside) {
    QPainterPath leap;
    AddSegment(leap, QLineF(px.points[last], *px.outside), clip);
    painter.setPen(QPen(kOutside, 1.6, Qt::DashLine));
    painter.drawPath(leap);
  }
  painter.setPen(QPen(kPath, 2));
  painter.setBrush(Qt::NoBrush);
  // A single polyline gets proper joins between segments, but it is not clipped, so `whole` is a
  // promise that the points lie inside `clip`. With one point there is no line to draw, and just
  // the dot and the markers appear.
  if (whole && px.points.size() >= 2) {
    painter.drawPolyline(px.points.data(), static_cast<int>(px.points.size()));
  } else if (!whole) {
    QPainterPath line;
    for (size_t j = 1; j < px.points.size(); ++j) {
      AddSegment(line, QLineF(px.points[j - 1], px.points[j]), clip);
    }
    painter.drawPath(line);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(kPath);
  for (const QPointF& p : px.points) {
    if (shown(p)) painter.drawEllipse(p, kDotRadius, kDotRadius);
  }
  // Markers come after the dots so that they cover the dots at the same points. The last point's
  // star is on top of everything else, even where the path ends close to its start.
  if (px.rejected && shown(*px.rejected)) PaintRejected(painter, *px.rejected, 4.5);
  if (px.outside && shown(*px.outside)) PaintCross(painter, *px.outside, 6);
  if (shown(px.points[0])) PaintStart(painter, px.points[0], StartRadius(last));
  if (shown(px.points[last])) PaintStar(painter, px.points[last], StarRadius(last));
}

// `boxes` and `numbers` run in parallel, one entry per placed label in order of placing. The
// out-of-range candidate may appear there as last + 1 but has no flag in `numbered`.
struct Numbers {
  std::vector<bool> numbered;  // for points 0 ... LastPoint
  std::vector<QRectF> boxes;
  std::vector<int> numbers;
};

// Point numbers inside `clip` where they find room: the start, the last point and the
// candidate first, then the others in their order.
Numbers PlaceNumbers(const RunMarks& marks, const PlotFrame& frame, const QRectF& clip,
                     const std::vector<QRectF>& keepClear) {
  const int last = marks.last();
  const PathPixels px = ToPixels(marks, frame);
  const double startRadius = StartRadius(last);
  const double starRadius = StarRadius(last);
  // Everything that will be painted is reserved before any label is placed, so no number covers a
  // dot, a marker or a line. The two pixels at the border keep numbers off the plot's edge.
  LabelRoom room(clip.adjusted(2, 2, -2, -2));
  for (const QRectF& r : keepClear) room.Take(r);
  for (const QPointF& p : px.points) room.Take(Around(p, kDotRadius + 1));
  for (size_t j = 1; j < px.points.size(); ++j) {
    room.TakeSegment(QLineF(px.points[j - 1], px.points[j]));
  }
  room.Take(Around(px.points[0], startRadius + 1));
  room.Take(Around(px.points[last], std::max(starRadius, startRadius)));
  if (px.outside) {
    room.Take(Around(*px.outside, 7));
    room.TakeSegment(QLineF(px.points[last], *px.outside));
  }
  if (px.rejected) {
    room.Take(Around(*px.rejected, 5.5));
    room.TakeSegment(QLineF(px.points[marks.rejectedFrom], *px.rejected));
  }
  // Labels are placed greedily, so this order decides who wins scarce room. With last = 4 and a
  // candidate outside the range it is 0, 4, 5, 1, 2, 3.
  std::vector<int> order{0};
  if (last > 0) order.push_back(last);
  if (px.outside) order.push_back(last + 1);
  for (int j = 1; j < last; ++j) order.push_back(j);

  Numbers numbers;
  numbers.numbered.assign(px.points.size(), false);
  const QFontMetricsF metrics(PictureFont(12, true));
  for (int j : order) {
    const QPointF at = j <= last ? px.points[j] : *px.outside;
    // In the inset many points lie outside the clip; they are skipped and stay unnumbered there.
    if (!clip.contains(at)) continue;
    // The radius must match what PaintPath draws at the point, or the label would sit too close or
    // too far. The last point is tested before the start because in a run with a single point both
    // are point 0.
    const double radius = j > last    ? 7
                          : j == last ? std::max(starRadius, startRadius)
                          : j == 0    ? startRadius
                                      : kDotRadius;
    const QSizeF box(metrics.horizontalAdvance(QString::number(j)) + 4, metrics.height());
    const std::optional<QRectF> place = PlaceLabel(room, at, radius, box);
    if (!place) continue;
    // Reserving the chosen box keeps later numbers from overlapping this one.
    room.Take(*place);
    if (j <= last) numbers.numbered[j] = true;
    numbers.boxes.push_back(*place);
    numbers.numbers.push_back(j);
  }
  return numbers;
}

void PaintNumbers(QPainter& painter, const Numbers& numbers, int last) {
  painter.setFont(PictureFont(12, true));
  for (size_t k = 0; k < numbers.boxes.size(); ++k) {
    painter.setPen(Qt::NoPen);
    // The translucent backing keeps digits legible over the level lines without hiding them
    // completely.
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRect(numbers.boxes[k]);
    painter.setPen(numbers.numbers[k] > last ? kOutside : kInk);
    painter.drawText(numbers.boxes[k], Qt::AlignCenter, QString::number(numbers.numbers[k]));
  }
}

// A magnified view of the path's crowded end, in a corner of the plot.
struct Inset {
  QRectF box;       // on the plot: where the inset lies
  PlotFrame frame;  // what it shows
  double magnification;
};

std::optional<Inset> PlanInset(const RunMarks& marks, const PlotFrame& frame,
                               const Numbers& labels) {
  constexpr double kShare = 0.38;   // of the plot's shorter side
  constexpr double kLeast = 3;      // smaller magnifications are not worth the room
  constexpr double kMargin = 10;    // from the plot's edges
  constexpr double kPadding = 1.3;  // room around the crowded points
  const int last = marks.last();
  int crowded = -1;
  // The crowd begins one point before the first intermediate point left without a number, so that
  // the inset also shows the step leading into it. If points 0 to 6 exist and 3 is the first
  // unnumbered, the inset covers 2 to 6. The start and the last point do not trigger an inset by
  // themselves.
  for (int j = 1; j < last; ++j) {
    if (!labels.numbered[j]) {
      crowded = j - 1;
      break;
    }
  }
  if (crowded < 0) return std::nullopt;

  std::vector<QPointF> tail;
  for (int j = crowded; j <= last; ++j)
    tail.push_back(frame.ToPixel(marks.points[j].x(), marks.points[j].y()));
  double left = tail.front().x(), right = left, top = tail.front().y(), bottom = top;
  for (const QPointF& p : tail) {
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  const QRectF crowd(QPointF(left, top), QPointF(right, bottom));
  const double side = std::max(crowd.width(), crowd.height()) * kPadding;
  const QRectF& area = frame.area;
  const double insetSide = std::floor(std::min(area.width(), area.height()) * kShare);
  // Written as !(side > 0) so that NaN is refused too, along with points that share one pixel
  // position. In a plot of 700 by 500 the inset is 190 pixels wide: a crowd of 40 pixels gives 190
  // / 52, about 3.7, and is accepted, while one of 50 gives 190 / 65, about 2.9, and is not.
  if (!(side > 0) || insetSide / side < kLeast) return std::nullopt;

  // The corner farthest from the crowd whose room holds no point, marker or number.
  std::vector<QPointF> occupied;
  for (const QPointF& p : marks.points) occupied.push_back(frame.ToPixel(p.x(), p.y()));
  if (marks.outside) occupied.push_back(frame.ToPixel(marks.outside->x(), marks.outside->y()));
  if (marks.rejected) occupied.push_back(frame.ToPixel(marks.rejected->x(), marks.rejected->y()));
  const QSizeF size(insetSide, insetSide);
  std::vector<QRectF> corners{
      QRectF(QPointF(area.right() - kMargin - insetSide, area.top() + kMargin), size),
      QRectF(QPointF(area.left() + kMargin, area.top() + kMargin), size),
      QRectF(QPointF(area.right() - kMargin - insetSide, area.bottom() - kMargin - insetSide),
             size),
      QRectF(QPointF(area.left() + kMargin, area.bottom() - kMargin - insetSide), size)};
  // Farthest corner first, so the loop below can take the first free one.
  std::sort(corners.begin(), corners.end(), [&](const QRectF& a, const QRectF& b) {
    return QLineF(a.center(), crowd.center()).length() >
           QLineF(b.center(), crowd.center()).length();
  });
  for (const QRectF& corner : corners) {
    const QRectF keep = corner.adjusted(-8, -8, 8, 8);
    // Both rectangles are grown by 8 pixels for a visible gap. Growing the crowd matters for
    // points in a straight row as well: its rectangle then has no width or height, and
    // QRectF::intersects finds nothing for an empty rectangle.
    const bool free = !keep.intersects(crowd.adjusted(-8, -8, 8, 8)) &&
                      std::none_of(occupied.begin(), occupied.end(),
                                   [&](QPointF p) { return keep.contains(p); }) &&
                      std::none_of(labels.boxes.begin(), labels.boxes.end(),
                                   [&](const QRectF& r) { return keep.intersects(r); });
    if (!free) continue;
    Inset inset;
    inset.box = corner;
    inset.magnification = insetSide / side;
    inset.frame.area = corner.adjusted(1, 1, -1, -1);
    // Data units per pixel of the inset. If 700 pixels show 14 units, one pixel is 0.02 units, and
    // at magnification 4 it is 0.005, so 188 pixels show 0.94 units around the crowd's centre.
    // Both axes use the same magnification, which keeps the shapes of the main plot.
    const double perPixelX = (frame.xMax - frame.xMin) / area.width() / inset.magnification;
    const double perPixelY = (frame.yMax - frame.yMin) / area.height() / inset.magnification;
    const QPointF centre = frame.ToData(crowd.center());
    inset.frame.xMin = centre.x() - perPixelX * inset.frame.area.width() / 2;
    inset.frame.xMax = centre.x() + perPixelX * inset.frame.area.width() / 2;
    inset.frame.yMin = centre.y() - perPixelY * inset.frame.area.height() / 2;
    inset.frame.yMax = centre.y() + perPixelY * inset.frame.area.height() / 2;
    return inset;
  }
  return std::nullopt;
}

// On the plot, under the path: the rectangle that the inset magnifies and two lines that
// lead from it to the inset.
void PaintInsetOutline(QPainter& painter, const PlotFrame& frame, const Inset& inset) {
  // The top left pixel corner pairs xMin with yMax, because data y grows upwards and pixel y
  // downwards.
  const QRectF seen(frame.ToPixel(inset.frame.xMin, inset.frame.yMax),
                    frame.ToPixel(inset.frame.xMax, inset.frame.yMin));
  const QRectF& box = inset.box;
  const QPointF towards = box.center() - seen.center();
  // Pixel y grows downwards, so up-right, such as (100, -80), gives a negative product, and so
  // does down-left. Joining the top left and bottom right corners then makes the two lines run
  // along the outside of both squares; in the other directions the opposite pair does that.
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

// Repeats the steps of the main plot in the inset's own frame, on a white ground that hides what
// was painted beneath.
void PaintInset(QPainter& painter, const Options& options, const RunMarks& marks,
                const Inset& inset) {
  constexpr int kInsetLevels = 10;
  const QColor muted(0x7f, 0xa8, 0xa3);

  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRect(inset.box);
  // The function is sampled again over the small area instead of enlarging the main grid, whose
  // cells would be too coarse. The levels are chosen from these values, so they differ from those
  // in the legend and share one muted colour.
  const Grid grid = Sample(options.function, inset.frame);
  const std::vector<double> levels = ChooseLevels(grid.values, kInsetLevels);
  PaintLevelLines(painter, grid, levels, std::vector<QColor>(levels.size(), muted),
                  inset.frame.area, 1);
  PaintInterval(painter, inset.frame, inset.frame.area);

  const QString caption = QStringLiteral("увеличено ×%1").arg(std::llround(inset.magnification));
  const QFont font = PictureFont(12);
  const QFontMetricsF metrics(font);
  // The caption's box is computed before the numbers are placed and handed to PlaceNumbers as
  // taken room. The caption is painted after the path, so it stays readable even if the path runs
  // under it.
  const QRectF captionBox(inset.box.left() + 1, inset.box.top() + 1,
                          metrics.horizontalAdvance(caption) + 8, metrics.height() + 2);
  // The path normally continues beyond the inset, so it is clipped segment by segment.
  PaintPath(painter, marks, inset.frame, inset.frame.area, false);
  PaintNumbers(painter, PlaceNumbers(marks, inset.frame, inset.frame.area, {captionBox}),
               marks.last());

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 220));
  painter.drawRect(captionBox);
  painter.setFont(font);
  painter.setPen(kSecondary);
  painter.drawText(captionBox, Qt::AlignCenter, caption);
  // The border comes last and covers line ends at the edge of the inset, whose drawing area is one
  // pixel smaller on each side.
  QPainterPath border;
  border.addRect(inset.box);
  painter.setPen(QPen(QColor(0x66, 0x66, 0x66), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(border);
}

}  // namespace

void PaintMap(QPainter& painter, const Options& options, QSize size) {
  const PlotFrame frame = MapFrame(size);
  const QRectF& area = frame.area;
  const int last = engine::LastPoint;
  PaintTitle(painter, options, size, {});

  const Grid grid = Sample(options.function, frame);
  const std::vector<double> levels = ChooseLevels(grid.values, kLevelCount);
  std::vector<QColor> levelColors;
  for (size_t k = 0; k < levels.size(); ++k) {
    // A lone level would divide zero by zero, so it gets the lowest colour. With 16 levels the
    // positions run from 0 / 15 to 15 / 15.
    levelColors.push_back(LevelColor(levels.size() == 1 ? 0.0 : double(k) / (levels.size() - 1)));
  }
  PaintLevelLines(painter, grid, levels, levelColors, area, 1.2);
  PaintInterval(painter, frame, area);

  const RunMarks marks = CollectMarks();
  // Numbers are placed but not painted yet: PlanInset needs to know which points went without one,
  // and the inset's outline has to lie under the path.
  const Numbers numbers = PlaceNumbers(marks, frame, area, {});
  const std::optional<Inset> inset = PlanInset(marks, frame, numbers);
  if (inset) PaintInsetOutline(painter, frame, *inset);
  PaintPath(painter, marks, frame, area, true);
  PaintNumbers(painter, numbers, last);
  // The inset covers part of the finished plot, so it follows the main path and its numbers.
  // PlanInset has chosen a corner without points, markers or number boxes.
  if (inset) PaintInset(painter, options, marks, *inset);
  const bool rejected = marks.rejected.has_value();
  const bool outside = marks.outside.has_value();
  const int rejectedFrom = marks.rejectedFrom;

  PaintAxes(painter, frame, NiceTicks(frame.xMin, frame.xMax, 8),
            NiceTicks(frame.yMin, frame.yMax, 8), QStringLiteral("x1"), QStringLiteral("x2"));

  // Legend.
  const double left = area.right() + 24;
  const double width = size.width() - 14 - left;
  // y is handed from entry to entry: each returns the top of the next, so an omitted optional
  // entry leaves no gap.
  double y = area.top();
  const engine::TrajectoryPoint& first = engine::Trajectory[0];
  const engine::TrajectoryPoint& final = engine::Trajectory[last];
  y = LegendEntry(
      painter, left, y, width,
      [&](QPointF c) {
        painter.setPen(QPen(kPath, 2));
        QPainterPath line;
        line.moveTo(c + QPointF(-12, 4));
        line.lineTo(c + QPointF(12, -4));
        painter.drawPath(line);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kPath);
        painter.drawEllipse(c + QPointF(-12, 4), kDotRadius, kDotRadius);
        painter.drawEllipse(c + QPointF(12, -4), kDotRadius, kDotRadius);
      },
      last == 0 ? QStringLiteral("путь спуска: только точка 0")
                : QStringLiteral("путь спуска: точки 0 … %1").arg(last),
      QStringLiteral("у точек их номера, где есть место"));
  y = LegendEntry(
      painter, left, y, width, [&](QPointF c) { PaintStart(painter, c, kStartRadius); },
      QStringLiteral("0 — начальная точка"),
      PointText(Coordinate(0, 0), Coordinate(0, 1)) + "\n" + ValueText(first[2]));
  // The caption depends on how the run ended: in range, the last point is called the minimum;
  // otherwise it is the last one stored before the candidate outside the range, which the next
  // entry describes.
  y = LegendEntry(
      painter, left, y, width, [&](QPointF c) { PaintStar(painter, c, kStarRadius); },
      engine::InRange
          ? QStringLiteral("%1 — минимум").arg(last)
          : QStringLiteral("%1 — последняя точка: следующая точка вне диапазона").arg(last),
      PointText(Coordinate(last, 0), Coordinate(last, 1)) + "\n" + ValueText(final[2]));
  if (outside) {
    y = LegendEntry(
        painter, left, y, width, [&](QPointF c) { PaintCross(painter, c, 6); },
        QStringLiteral("%1 — следующая точка, не сохранена").arg(last + 1),
        PointText(Coordinate(engine::X, 0), Coordinate(engine::X, 1)));
  }
  if (rejected) {
    const engine::Vector& r = engine::Iterations.firstRejected;
    y = LegendEntry(
        painter, left, y, width, [&](QPointF c) { PaintRejected(painter, c, 4.5); },
        QStringLiteral("первая отвергнутая проба из точки %1: шаг уменьшен вдвое")
            .arg(rejectedFrom),
        PointText(Coordinate(r, 0), Coordinate(r, 1)));
  }
  if (engine::VarCount > 0) {
    QString text = engine::VarCount >= 2 ? QStringLiteral("область поиска")
                                         : QStringLiteral("концы интервала x1");
    // The interval is drawn even when the run does not check it, and the legend then says so.
    if (!engine::CheckRange) text += QStringLiteral(" (не проверяется)");
    y = LegendEntry(painter, left, y, width,
                    [&](QPointF c) {
                      painter.setPen(QPen(kInterval, 1.6, Qt::DashLine));
                      painter.setBrush(Qt::NoBrush);
                      QPainterPath box;
                      box.addRect(QRectF(c.x() - 12, c.y() - 7, 24, 14));
                      painter.drawPath(box);
                    },
                    text, {});
  }

  // ChooseLevels keeps just the levels strictly between the lowest and highest sample, so a
  // constant function, or one with no finite value in the area, has none and the heading is left
  // out.
  if (levels.empty()) return;
  painter.setFont(PictureFont(13, true));
  painter.setPen(kInk);
  painter.drawText(QRectF(left, y, width, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("линии уровня U"));
  y += 22;
  painter.setFont(PictureFont(12));
  // Counts down so that the highest level is at the top of the list. The test comes before the
  // decrement, so the body sees size - 1 down to 0 and the unsigned index is never used after
  // wrapping.
  for (size_t k = levels.size(); k-- > 0;) {
    QPainterPath swatch;
    swatch.moveTo(left + 2, y + 7);
    swatch.lineTo(left + 26, y + 7);
    painter.setPen(QPen(levelColors[k], 2));
    painter.drawPath(swatch);
    painter.setPen(kInk);
    painter.drawText(QRectF(left + 34, y, width - 34, 15), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(FormatShort(levels[k])));
    // Fixed rows of 15 pixels, so a full set of 16 levels takes 240 pixels below the heading.
    y += 15;
  }
}

}  // namespace cli::pictures
