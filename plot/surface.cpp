// SPDX-License-Identifier: MIT
#include "plot/surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "engine/run.h"
#include "plot/levelmap.h"
#include "plot/map.h"
#include "plot/maplevels.h"
#include "plot/markers.h"
#include "plot/replay.h"
#include "plot/style.h"
#include "plot/ticks.h"
#include "plot/title.h"
#include "runtime/conversions.h"

namespace plot {

namespace {

// Draws a run's function as a shaded surface in three dimensions with the run's path on it.
// Compute samples a grid and stores cell colours and level-line pieces that don't depend on the
// view, so one mesh serves many orientations. SurfacePainter then handles one frame: it projects
// the nodes, gathers cells and marks into one list, sorts it by depth and paints it. Project has
// to come before CollectItems, which compares marks with the projected nodes. PaintSurfacePicture
// joins title, mesh and surface, and turns to the map for a run of one variable.
constexpr double kLightX = -0.35, kLightY = -0.55, kLightZ = 0.76;  // from the upper left
const QColor kSurfaceLine(0x20, 0x20, 0x20, 140);                   // level lines on it
const QColor kFloor(0x99, 0x99, 0x99);

// Where `value` stands on the ramp of `levels`: 0 at the lowest, 1 at the highest, linear
// between neighbours.
double RampAt(double value, const std::vector<double>& levels, double low, double high) {
  // Fewer than two levels leave no neighbours to interpolate between, so the range from low to
  // high serves as the ramp; a flat range gives 0 instead of dividing by zero.
  if (levels.size() < 2) return high > low ? std::clamp((value - low) / (high - low), 0.0, 1.0) : 0;
  // upper_bound finds the first level strictly above the value, so to - from below is positive.
  // With levels 0, 10, 30 and the value 20 it finds 30: position is 1 + 10 / 20 = 1.5 and the
  // result 1.5 / 2 = 0.75.
  const auto above = std::upper_bound(levels.begin(), levels.end(), value);
  if (above == levels.begin()) return 0;
  if (above == levels.end()) return 1;
  const double from = *(above - 1), to = *above;
  const double position = (above - levels.begin() - 1) + (value - from) / (to - from);
  return position / static_cast<double>(levels.size() - 1);
}

}  // namespace

SurfaceMesh SurfaceMesh::Compute(const Run& run, const DataRect& rect, int cells) {
  SurfaceMesh mesh;
  mesh.cells_ = std::clamp(cells, kLeastCells, kMostCells);
  mesh.rect_ = rect;
  const int n = mesh.cells_;
  mesh.grid_ = SampleGrid(run.function, rect, n + 1, n + 1);
  for (double v : mesh.grid_.values) {
    if (std::isnan(v)) continue;
    mesh.low_ = mesh.high_ < mesh.low_ ? v : std::min(mesh.low_, v);
    mesh.high_ = std::max(mesh.high_ < mesh.low_ ? v : mesh.high_, v);
  }
  // Without a single number high_ stays at its initial -1, below low_ at 0; returning here leaves
  // the colours unset, and empty() then reports the mesh as empty.
  if (!(mesh.high_ >= mesh.low_)) return mesh;
  mesh.levels_ = RunLevels(run, kMapLevels);
  // A span of zero is replaced by 1 so that the slopes below don't divide by zero.
  const double span = mesh.high_ > mesh.low_ ? mesh.high_ - mesh.low_ : 1;
  const double height = Projection::kBoxHeight - Projection::kFloorGap;
  const double light = std::hypot(kLightX, kLightY, kLightZ);
  mesh.cellColours_.assign(static_cast<size_t>(n) * n, 0);
  mesh.cellLines_.assign(static_cast<size_t>(n) * n, {});
  const Grid& g = mesh.grid_;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const double a = g.at(i, j), b = g.at(i + 1, j), c = g.at(i + 1, j + 1), d = g.at(i, j + 1);
      // One corner without a value is enough to make a hole: the cell keeps colour 0 and
      // CollectItems passes over it.
      if (std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d)) continue;
      // The cell's slope in the box (side 2/n across, the values scaled to the box's height).
      const double cell = 2.0 / n;
      // Mean rise from the cell's i side to its i + 1 side, brought to box height and divided by
      // the cell's width. With 100 cells that width is 0.02, so a rise of 0.01 in the box is a
      // slope of 0.5.
      const double du = ((b + c) - (a + d)) / 2 / span * height / cell;
      const double dv = ((c + d) - (a + b)) / 2 / span * height / cell;
      const double normal = std::hypot(du, dv, 1.0);
      // The cosine of the angle between the upward normal (-du, -dv, 1) and the light, with faces
      // turned away held to 0. A level cell gives 0.76 / 1.0013 = 0.76 and a shade of 0.88, while
      // an unlit one keeps half its colour.
      const double lit = std::max(0.0, (-du * kLightX - dv * kLightY + kLightZ) / normal / light);
      const double shade = 0.5 + 0.5 * lit;
      const QColor base =
          ViridisColor(RampAt((a + b + c + d) / 4, mesh.levels_, mesh.low_, mesh.high_));
      // qRgb sets full alpha, so a coloured cell is never 0, the value that marks a hole.
      mesh.cellColours_[static_cast<size_t>(j) * n + i] =
          qRgb(std::clamp(static_cast<int>(base.red() * shade + 0.5), 1, 255),
               std::clamp(static_cast<int>(base.green() * shade + 0.5), 1, 255),
               std::clamp(static_cast<int>(base.blue() * shade + 0.5), 1, 255));
    }
  }
  for (size_t k = 0; k < mesh.levels_.size(); ++k) {
    for (const LevelLine& line : LevelLines(g, mesh.levels_[k])) {
      for (size_t p = 0; p + 1 < line.size(); ++p) {
        const QPointF a(line[p].i, line[p].j), b(line[p + 1].i, line[p + 1].j);
        // The middle of a segment decides its cell, since its ends can lie on edges that two cells
        // share: (2, 3.4) to (3, 3.6) has its middle at (2.5, 3.5) and goes to cell (2, 3). The
        // clamp puts a line along the far border into the last cell.
        const int i = std::clamp(static_cast<int>(std::floor((a.x() + b.x()) / 2)), 0, n - 1);
        const int j = std::clamp(static_cast<int>(std::floor((a.y() + b.y()) / 2)), 0, n - 1);
        mesh.cellLines_[static_cast<size_t>(j) * n + i].push_back({a, b, static_cast<int>(k)});
      }
    }
  }
  return mesh;
}

Projection SurfaceProjection(const SurfaceMesh& mesh, const Orientation& orientation,
                             const QRectF& area) {
  return Projection(orientation, mesh.rect(), mesh.low(), mesh.high(), area);
}

// Draws one frame: the floor, then the cells and the path's pieces in the order of their depth,
// then the axes' texts.
class SurfacePainter {
 public:
  // Keeps references to the run, the path and the mesh, which must outlive the painter. A scene
  // without a path draws the whole run. Paint appends to lists that are never cleared, so one
  // painter serves one frame.
  SurfacePainter(QPainter& painter, const QRectF& area, const Run& run, const SurfaceMesh& mesh,
                 const Orientation& orientation, const SurfaceScene& scene)
      : p_(painter),
        run_(run),
        path_(scene.path ? *scene.path : run),
        mesh_(mesh),
        scene_(scene),
        projection_(SurfaceProjection(mesh, orientation, area)) {}

  void Paint() {
    Project();
    const bool fromAbove = projection_.orientation().elevation >= 0;
    // From above the floor lies behind the surface and goes first; from below it lies in front, so
    // it is painted after the items.
    if (fromAbove) PaintFloor();
    CollectItems();
    // Greater depth is nearer the eye and is painted later. The sort is stable, so items of equal
    // depth keep the order in which CollectItems added them, cells before marks.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.depth < b.depth; });
    for (const Item& item : items_) PaintItem(item);
    if (!fromAbove) PaintFloor();
    PaintAxes();
  }

 private:
  enum class Kind { Cell, Segment, Point, Current, Trial };
  struct Item {
    double depth;
    Kind kind;
    // What it counts depends on kind: the cell as j * n + i, an entry of pieces_, a point of path_
    // or a trial of step_; Current has no use for it.
    int index;
  };
  // A piece of the path's segment to point `to`, from `begin` to `end` of its length.
  struct Piece {
    size_t to;
    double begin, end;
  };

  int n() const { return mesh_.cells(); }
  // Rows of nodes are n + 1 long, rows of cells n long; an index of one kind must not be used in
  // an array of the other.
  size_t Node(int i, int j) const { return static_cast<size_t>(j) * (n() + 1) + i; }
  double X1(double i) const {
    const DataRect& r = mesh_.rect();
    return r.xMin + (r.xMax - r.xMin) * i / n();
  }
  double X2(double j) const {
    const DataRect& r = mesh_.rect();
    return r.yMin + (r.yMax - r.yMin) * j / n();
  }

  void Project() {
    const int m = n() + 1;
    pixels_.resize(static_cast<size_t>(m) * m);
    depths_.resize(pixels_.size());
    for (int j = 0; j < m; ++j) {
      for (int i = 0; i < m; ++i) {
        const double value = mesh_.grid().at(i, j);
        // A node without a value is put at the lowest height, so that it still has a pixel and a
        // depth; cells touching it are holes and aren't drawn, but MarkDepth may still read its
        // depth.
        const BoxPoint b = projection_.Box(X1(i), X2(j), std::isnan(value) ? mesh_.low() : value);
        pixels_[Node(i, j)] = projection_.ToPixel(b);
        depths_[Node(i, j)] = projection_.Depth(b);
      }
    }
  }

  // The depth at which a mark at (x1, x2) comes just after the cell under it, so that the
  // surface hides it only where it stands in front of it.
  double MarkDepth(double x1, double x2, double value) const {
    double depth = projection_.Depth(x1, x2, value);
    const DataRect& r = mesh_.rect();
    // Outside the mesh there is no cell to compare with, and a rectangle without width or height
    // would divide by zero below.
    if (!r.Contains(x1, x2) || !(r.xMax > r.xMin) || !(r.yMax > r.yMin)) return depth;
    const int i = std::clamp(static_cast<int>((x1 - r.xMin) / (r.xMax - r.xMin) * n()), 0, n() - 1);
    const int j = std::clamp(static_cast<int>((x2 - r.yMin) / (r.yMax - r.yMin) * n()), 0, n() - 1);
    const double cell = (depths_[Node(i, j)] + depths_[Node(i + 1, j)] +
                         depths_[Node(i + 1, j + 1)] + depths_[Node(i, j + 1)]) /
                        4;
    // The small addition breaks the tie with the cell, whose sort key is this same mean of four
    // corners.
    return std::max(depth, cell + 1e-9);
  }

  void PaintFloor() {
    const double w = projection_.FloorW();
    QPolygonF floor;
    for (const auto& [u, v] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}) {
      floor << projection_.ToPixel(BoxPoint{double(u), double(v), w});
    }
    p_.setRenderHint(QPainter::Antialiasing);
    p_.setPen(QPen(kFloor, 1));
    p_.setBrush(QColor(0xf6, 0xf6, 0xf6));
    p_.drawPolygon(floor);
    const std::vector<QColor> colours = ViridisColors(mesh_.levels().size());
    for (int c = 0; c < n() * n(); ++c) {
      for (const SurfaceMesh::Segment& s : mesh_.cellLines_[c]) {
        // Box supplies u and v; w is replaced so that the line lies flat on the floor.
        const auto at = [&](QPointF g) {
          BoxPoint b = projection_.Box(X1(g.x()), X2(g.y()), mesh_.low());
          b.w = w;
          return projection_.ToPixel(b);
        };
        QColor colour = colours[s.level];
        colour.setAlpha(150);
        p_.setPen(QPen(colour, 1));
        p_.drawLine(at(s.a), at(s.b));
      }
    }
  }

  void CollectItems() {
    for (int j = 0; j < n(); ++j) {
      for (int i = 0; i < n(); ++i) {
        if (!mesh_.cellColours_[static_cast<size_t>(j) * n() + i]) continue;
        const double depth = (depths_[Node(i, j)] + depths_[Node(i + 1, j)] +
                              depths_[Node(i + 1, j + 1)] + depths_[Node(i, j + 1)]) /
                             4;
        items_.push_back({depth, Kind::Cell, j * n() + i});
      }
    }
    // Marks stand a little in front of the surface under them; the path's segments go in
    // pieces about a cell long, each at its own depth, so that a hill hides only its part.
    const double markBias = 1.5 * 2.0 / n();
    const auto& points = path_.points;
    for (size_t k = 0; k < points.size(); ++k) {
      const RunPoint& q = points[k];
      // A point whose value isn't finite gets no mark, and neither segment that touches it is
      // drawn.
      if (!std::isfinite(q.value)) continue;
      items_.push_back(
          {MarkDepth(q.at.x1, q.at.x2, q.value) + markBias, Kind::Point, static_cast<int>(k)});
      if (k == 0 || !std::isfinite(points[k - 1].value)) continue;
      const RunPoint& before = points[k - 1];
      const BoxPoint a = projection_.Box(before.at.x1, before.at.x2, before.value);
      const BoxPoint b = projection_.Box(q.at.x1, q.at.x2, q.value);
      // Two box units hold n cells, so a path 0.1 long in the box crosses 5 cells of 100 and gets
      // 5 pieces. The clamp gives two points in the same place one piece and caps the count at
      // 480.
      const double cells = std::hypot(b.u - a.u, b.v - a.v) * n() / 2;
      const int count = std::clamp(static_cast<int>(std::ceil(cells)), 1, 4 * kMostCells);
      for (int piece = 0; piece < count; ++piece) {
        // Depth is taken at the middle: of 4 pieces, the second covers 0.25 to 0.5 and is sorted
        // by its depth at 0.375.
        const double t = (piece + 0.5) / count;
        pieces_.push_back(
            {k, static_cast<double>(piece) / count, static_cast<double>(piece + 1) / count});
        items_.push_back({MarkDepth(before.at.x1 + (q.at.x1 - before.at.x1) * t,
                                    before.at.x2 + (q.at.x2 - before.at.x2) * t,
                                    before.value + (q.value - before.value) * t),
                          Kind::Segment, static_cast<int>(pieces_.size() - 1)});
      }
    }
    if (scene_.iteration >= 0 && !run_.points.empty()) {
      // Filled before any Current or Trial item is added, since PaintItem reads step_ for both. It
      // comes from the whole run, even when the path drawn is a part.
      step_ = ReplayStep::Of(run_, scene_.iteration, scene_.decimal);
      const engine::RunPoint& x = step_.from;
      if (std::isfinite(x.value)) {
        items_.push_back({MarkDepth(x.at.x1, x.at.x2, x.value) + markBias, Kind::Current, 0});
      }
      for (size_t t = 0; t < step_.trials.size(); ++t) {
        const engine::TrialRecord& trial = step_.trials[t];
        if (!std::isfinite(trial.value)) continue;
        items_.push_back({MarkDepth(trial.x[0], trial.x[1], trial.value) + markBias, Kind::Trial,
                          static_cast<int>(t)});
      }
    }
  }

  QPointF At(double x1, double x2, double value) const {
    return projection_.ToPixel(x1, x2, value);
  }

  void PaintItem(const Item& item) {
    switch (item.kind) {
      case Kind::Cell:
        PaintCell(item.index % n(), item.index / n());
        return;
      case Kind::Segment: {
        const Piece& piece = pieces_[item.index];
        const RunPoint& a = path_.points[piece.to - 1];
        const RunPoint& b = path_.points[piece.to];
        const QPointF from = At(a.at.x1, a.at.x2, a.value), to = At(b.at.x1, b.at.x2, b.value);
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setPen(QPen(kPath, 2, Qt::SolidLine, Qt::RoundCap));
        p_.drawLine(from + (to - from) * piece.begin, from + (to - from) * piece.end);
        return;
      }
      case Kind::Point:
        PaintPoint(item.index);
        return;
      case Kind::Current: {
        const engine::RunPoint& x = step_.from;
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setPen(QPen(kCurrent, 2));
        p_.setBrush(Qt::NoBrush);
        p_.drawEllipse(At(x.at.x1, x.at.x2, x.value), 7, 7);
        return;
      }
      case Kind::Trial: {
        const engine::TrialRecord& t = step_.trials[item.index];
        const engine::RunPoint& x = step_.from;
        const QColor colour = t.accepted ? kTrialAccepted : kTrialRejected;
        const QPointF at = At(t.x[0], t.x[1], t.value);
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setPen(QPen(colour, 1.2, Qt::DashLine));
        if (std::isfinite(x.value)) p_.drawLine(At(x.at.x1, x.at.x2, x.value), at);
        p_.setPen(QPen(Qt::white, 1));
        p_.setBrush(colour);
        p_.drawEllipse(at, 4, 4);
        return;
      }
    }
  }

  void PaintCell(int i, int j) {
    const QColor colour = QColor::fromRgb(mesh_.cellColours_[static_cast<size_t>(j) * n() + i]);
    const QPointF corners[4] = {pixels_[Node(i, j)], pixels_[Node(i + 1, j)],
                                pixels_[Node(i + 1, j + 1)], pixels_[Node(i, j + 1)]};
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setPen(QPen(colour, 0));  // closes the seams between neighbours
    p_.setBrush(colour);
    p_.drawConvexPolygon(corners, 4);
    const std::vector<SurfaceMesh::Segment>& lines =
        mesh_.cellLines_[static_cast<size_t>(j) * n() + i];
    if (lines.empty()) return;
    p_.setRenderHint(QPainter::Antialiasing);
    p_.setPen(QPen(kSurfaceLine, 1));
    // Drawn right after their own cell, so nearer cells painted later cover them where they hide
    // it.
    for (const SurfaceMesh::Segment& s : lines) {
      const double level = mesh_.levels()[s.level];
      p_.drawLine(At(X1(s.a.x()), X2(s.a.y()), level), At(X1(s.b.x()), X2(s.b.y()), level));
    }
  }

  void PaintPoint(int k) {
    const RunPoint& q = path_.points[k];
    const QPointF at = At(q.at.x1, q.at.x2, q.value);
    p_.setRenderHint(QPainter::Antialiasing);
    // Taken from run_, not path_: a path that stops before this index gets no star.
    const int last = run_.last();
    if (k == 0) PaintStart(p_, at, StartRadius(last));
    if (k == last) PaintStar(p_, at, StarRadius(last));
    if (k != 0 && k != last) PaintDot(p_, at);
    // Numbers where they have room: the start, the last point and every point far enough
    // from the numbers written before it.
    const QString number = QString::number(k);
    const QFontMetricsF metrics(PictureFont(13));
    const QRectF box(at + QPointF(7, -7 - metrics.height()),
                     QSizeF(metrics.horizontalAdvance(number) + 2, metrics.height()));
    const bool always = k == 0 || k == last;
    // Points arrive in order of depth, so of two crowded numbers the farther one, painted first,
    // keeps its place. A margin of 3 pixels counts as crowding; the start and the last point write
    // theirs regardless.
    const bool free = std::none_of(numbers_.begin(), numbers_.end(), [&](const QRectF& r) {
      return r.adjusted(-3, -3, 3, 3).intersects(box);
    });
    if (!always && !free) return;
    numbers_.push_back(box);
    p_.setFont(PictureFont(13));
    p_.setPen(Qt::NoPen);
    p_.setBrush(QColor(255, 255, 255, 190));
    p_.drawRect(box);
    p_.setPen(kInk);
    p_.drawText(box, Qt::AlignCenter, number);
  }

  // Ticks along the two floor edges nearest the eye and up the corner at the left, with
  // their titles; each text outside the box, away from its centre.
  void PaintAxes() {
    const double eyeU = projection_.toEye()[0], eyeV = projection_.toEye()[1];
    // The sign of the eye's direction picks the nearer of two opposite floor edges: with eyeV
    // positive the x1 ticks run along v = 1.
    const double frontV = eyeV > 0 ? 1 : -1, frontU = eyeU > 0 ? 1 : -1;
    const DataRect& r = mesh_.rect();
    const Ticks x1 = NiceTicks(r.xMin, r.xMax, 5), x2 = NiceTicks(r.yMin, r.yMax, 5);
    const QPointF centre = projection_.ToPixel(BoxPoint{0, 0, 0});
    p_.setRenderHint(QPainter::Antialiasing);
    const QFont font = PictureFont(13);
    p_.setFont(font);
    const QFontMetricsF metrics(font);
    const auto text = [&](double value, const Ticks& ticks) {
      return QString::fromStdString(TickText(value, TickFormatOf(ticks), scene_.decimal));
    };
    const auto label = [&](QPointF at, QPointF outward, const QString& t, bool title) {
      const double length = std::hypot(outward.x(), outward.y());
      const QPointF unit = length > 0 ? outward / length : QPointF(0, 1);
      const QSizeF size(metrics.horizontalAdvance(t) + 4, metrics.height());
      // The gap plus half the text's extent in that direction. A box 40 wide to the right of its
      // anchor gets 10 + 20 = 30 as the distance to its centre, which leaves 10 pixels clear.
      const double reach = (title ? 34 : 10) + std::abs(unit.x()) * size.width() / 2 +
                           std::abs(unit.y()) * size.height() / 2;
      const QRectF box(at + unit * reach - QPointF(size.width() / 2, size.height() / 2), size);
      p_.setPen(title ? kInk : kSecondary);
      p_.drawText(box, Qt::AlignCenter, t);
    };
    const auto edge = [&](bool alongU, const Ticks& ticks, const QString& title) {
      const auto place = [&](double t) {
        return alongU ? BoxPoint{t, frontV, 0} : BoxPoint{frontU, t, 0};
      };
      const double low = alongU ? r.xMin : r.yMin, high = alongU ? r.xMax : r.yMax;
      for (double value : ticks.values) {
        // Maps the data range to -1 ... 1 of the box: 7.5 in 0 ... 10 gives 0.5. A range without
        // width would put its ticks in the middle.
        const double t = high > low ? 2 * (value - low) / (high - low) - 1 : 0;
        const QPointF at = projection_.ToPixel(place(t));
        const QPointF out = at - centre;
        const double length = std::hypot(out.x(), out.y());
        p_.setPen(QPen(kInk, 1));
        if (length > 0) p_.drawLine(at, at + out / length * 5);
        label(at, out, text(value, ticks), false);
      }
      const QPointF middle = projection_.ToPixel(place(0));
      label(middle, middle - centre, title, true);
    };
    edge(true, x1, QStringLiteral("x1"));
    edge(false, x2, QStringLiteral("x2"));
    // U up the floor corner that stands farthest left.
    BoxPoint corner{-1, -1, 0};
    for (const auto& [u, v] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
      const BoxPoint c{double(u), double(v), 0};
      if (projection_.ToPixel(c).x() < projection_.ToPixel(corner).x()) corner = c;
    }
    const double fromW = Projection::kFloorGap, toW = Projection::kBoxHeight;
    const QPointF bottom = projection_.ToPixel(BoxPoint{corner.u, corner.v, fromW});
    const QPointF top = projection_.ToPixel(BoxPoint{corner.u, corner.v, toW});
    p_.setPen(QPen(kFloor, 1));
    p_.drawLine(projection_.ToPixel(BoxPoint{corner.u, corner.v, 0}), top);
    const Ticks u = NiceTicks(mesh_.low(), mesh_.high(), 5);
    for (double value : u.values) {
      const QPointF spot = projection_.ToPixel(
          BoxPoint{corner.u, corner.v, projection_.Box(r.xMin, r.yMin, value).w});
      p_.setPen(QPen(kInk, 1));
      p_.drawLine(spot, spot - QPointF(5, 0));
      label(spot, QPointF(-1, 0), text(value, u), false);
    }
    label(top, top - bottom, QStringLiteral("U"), true);
  }

  QPainter& p_;
  const Run& run_;
  const Run& path_;
  const SurfaceMesh& mesh_;
  SurfaceScene scene_;
  Projection projection_;
  std::vector<QPointF> pixels_;
  std::vector<double> depths_;
  std::vector<Item> items_;
  std::vector<Piece> pieces_;
  std::vector<QRectF> numbers_;
  ReplayStep step_;
};

void PaintSurface(QPainter& painter, const QRectF& area, const Run& run, const SurfaceMesh& mesh,
                  const Orientation& orientation, const SurfaceScene& scene) {
  if (mesh.empty()) return;
  painter.save();
  SurfacePainter(painter, area, run, mesh, orientation, scene).Paint();
  painter.restore();
}

QRectF SurfaceArea(QSize size, double top) {
  // The margins leave room for the axes' texts: 1000 × 760 with top at 50 gives x from 90 to 910
  // and y from 90 to 700.
  return QRectF(QPointF(90, top + 40), QPointF(size.width() - 90, size.height() - 60));
}

QString OneVariableNote() {
  return QStringLiteral("Одна переменная: поверхности нет, показана кривая U(x1), как на карте.");
}

void PaintSurfaceNote(QPainter& painter, QSize size, const QString& text) {
  painter.save();
  painter.setFont(PictureFont(13));
  const QRectF room(QPointF(16, size.height() - 30), QSizeF(size.width() - 32, 24));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 220));
  // The light ground is fitted to the text, so the font must be set before boundingRect measures
  // it.
  painter.drawRect(painter.boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter, text));
  painter.setPen(kSecondary);
  painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, text);
  painter.restore();
}

void PaintSurfacePicture(QPainter& painter, const Run& run, QSize size,
                         const Orientation& orientation, char decimal, int cells) {
  if (run.points.empty()) return;
  if (run.varCount == 1) {
    PaintMap(painter, run, size, decimal);
    PaintSurfaceNote(painter, size, OneVariableNote());
    return;
  }
  const double top = PaintTitle(painter, run, size, {}, decimal);
  // Takes the data rectangle from the map's frame, so both pictures cover the same part of the
  // plane.
  const Frame frame = MapFrame(run, size);
  const SurfaceMesh mesh = SurfaceMesh::Compute(run, frame.data, cells);
  PaintSurface(painter, SurfaceArea(size, top), run, mesh, orientation,
               {.path = nullptr, .iteration = -1, .decimal = decimal});
}

QString SurfaceDescription(const Run& run, const Orientation& orientation, int iteration,
                           char decimal) {
  const auto number = [decimal](double v) {
    return QString::fromStdString(runtime::FloatToStr(v, decimal));
  };
  const Orientation o = orientation.Held();
  // Angles are rounded to whole degrees and the zoom to hundredths, so 1.256 is given as 1.26.
  QString text = QStringLiteral("Поверхность %1; вид: азимут %2°, высота %3°, увеличение %4")
                     .arg(QString::fromStdString(run.FunctionText()))
                     .arg(number(std::round(o.azimuth)))
                     .arg(number(std::round(o.elevation)))
                     .arg(number(std::round(o.zoom * 100) / 100));
  if (iteration >= 0 && !run.points.empty()) {
    const ReplayStep step = ReplayStep::Of(run, iteration, decimal);
    text += QStringLiteral("; итерация %1: X = (%2; %3), U = %4")
                .arg(step.k)
                .arg(number(step.from.at.x1))
                .arg(number(step.from.at.x2))
                .arg(number(step.from.value));
  }
  return text;
}

}  // namespace plot
