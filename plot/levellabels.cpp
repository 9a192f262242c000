// SPDX-License-Identifier: MIT
#include "plot/levellabels.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "plot/markers.h"
#include "plot/style.h"

namespace plot {

namespace {

constexpr double kSpacing = 16;    // between candidate places along a line, pixels
constexpr double kBend = 2.0;      // how far a line may leave the label's chord, pixels
constexpr double kPathRoom = 4;    // kept between a label and the path's points and segments
constexpr double kLineRoom = 1.5;  // kept between a label and the neighbouring lines
constexpr double kLongLine = 300;  // a line this long gets a label of its own, pixels

// A candidate place in the label's own coordinates: x along the text, y across, (0, 0) at the
// centre, the box [-w/2, w/2] × [-h/2, h/2].
struct Place {
  QPointF centre;
  double angle = 0;  // radians
  double cosine = 1, sine = 0;
  double w = 0, h = 0;
  double score = 0;

  QPointF Local(QPointF p) const {
    const double dx = p.x() - centre.x(), dy = p.y() - centre.y();
    return {dx * cosine + dy * sine, -dx * sine + dy * cosine};
  }
  bool Covers(QPointF p, double margin) const {
    const QPointF q = Local(p);
    return std::fabs(q.x()) <= w / 2 + margin && std::fabs(q.y()) <= h / 2 + margin;
  }
  std::array<QPointF, 4> Corners() const {
    std::array<QPointF, 4> corners;
    const double xs[] = {-w / 2, w / 2, w / 2, -w / 2}, ys[] = {-h / 2, -h / 2, h / 2, h / 2};
    for (int k = 0; k < 4; ++k) {
      corners[k] = centre + QPointF(xs[k] * cosine - ys[k] * sine, xs[k] * sine + ys[k] * cosine);
    }
    return corners;
  }
  // Whether the segment a-b comes within `margin` of the box (Liang-Barsky on the widened box).
  bool Crosses(QPointF a, QPointF b, double margin) const {
    const QPointF p = Local(a), q = Local(b);
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    const double hx = w / 2 + margin, hy = h / 2 + margin;
    double t0 = 0, t1 = 1;
    const double ps[] = {-dx, dx, -dy, dy};
    const double qs[] = {p.x() + hx, hx - p.x(), p.y() + hy, hy - p.y()};
    for (int k = 0; k < 4; ++k) {
      if (ps[k] == 0) {
        if (qs[k] < 0) return false;
        continue;
      }
      const double t = qs[k] / ps[k];
      if (ps[k] < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      if (t0 > t1) return false;
    }
    return true;
  }
};

// Whether two convex quadrilaterals overlap (separating axes of their edges).
bool Overlap(const std::array<QPointF, 4>& a, const std::array<QPointF, 4>& b) {
  for (const auto* shape : {&a, &b}) {
    for (int k = 0; k < 4; ++k) {
      const QPointF edge = (*shape)[(k + 1) % 4] - (*shape)[k];
      const QPointF axis(-edge.y(), edge.x());
      auto project = [&](const std::array<QPointF, 4>& s) {
        double lo = 1e300, hi = -1e300;
        for (const QPointF& p : s) {
          const double v = p.x() * axis.x() + p.y() * axis.y();
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
        return std::pair(lo, hi);
      };
      const auto [aLo, aHi] = project(a);
      const auto [bLo, bHi] = project(b);
      if (aHi < bLo || bHi < aLo) return false;
    }
  }
  return true;
}

std::array<QPointF, 4> CornersOf(const QRectF& r) {
  return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
}

// The point at arc length s along a polyline with cumulative lengths `at`.
QPointF Along(const std::vector<QPointF>& line, const std::vector<double>& at, double s,
              size_t& segment) {
  while (segment + 2 < line.size() && at[segment + 1] < s) ++segment;
  const double length = at[segment + 1] - at[segment];
  const double t = length > 0 ? (s - at[segment]) / length : 0;
  return line[segment] + (line[segment + 1] - line[segment]) * t;
}

bool Finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// A level's lines in pixels of the frame: the pieces near the area, at least two points each.
using LinePixels = std::vector<std::vector<QPointF>>;

std::vector<LinePixels> LevelPixels(const LevelMap& map, const Frame& frame, size_t count) {
  const QRectF near = frame.area.adjusted(-20, -20, 20, 20);
  std::vector<LinePixels> pixels(count);
  for (size_t k = 0; k < count; ++k) {
    for (const std::vector<QPointF>& line : map.lines(k)) {
      std::vector<QPointF> piece;
      for (const QPointF& d : line) {
        const QPointF p = frame.ToPixel(d.x(), d.y());
        if (Finite(p) && near.contains(p)) {
          piece.push_back(p);
        } else if (!piece.empty()) {
          pixels[k].push_back(std::move(piece));
          piece.clear();
        }
      }
      if (piece.size() >= 2) pixels[k].push_back(std::move(piece));
    }
  }
  return pixels;
}

// What a label keeps clear of: the run's marks and lines, what the caller keeps clear and the
// labels already placed (both as the corners of their boxes).
struct Clearance {
  Obstacles run;
  std::vector<std::array<QPointF, 4>> taken;
};

Clearance ClearanceOf(const Run& run, const Frame& frame, const std::vector<QRectF>& keepClear) {
  Clearance clearance{.run = RunObstacles(run, frame), .taken = {}};
  for (const QRectF& r : keepClear) clearance.taken.push_back(CornersOf(r));
  // The search interval's dashed outline, which no label's text may lose a character under.
  if (run.varCount >= 2) {
    const QPointF a(run.low.x1, run.low.x2), b(run.high.x1, run.high.x2);
    const QPointF c(a.x(), b.y()), d(b.x(), a.y());
    for (const auto& [p, q] : {std::pair{a, c}, {c, b}, {b, d}, {d, a}}) {
      if (const auto piece = frame.Clip(p, q, 0.01)) clearance.run.segments.push_back(*piece);
    }
  }
  return clearance;
}

// The places of a w × h label along `line` every kSpacing pixels where the line runs nearly
// straight for the label's length and the label stays `inside`, upright, not yet scored.
std::vector<Place> PlacesAlong(const std::vector<QPointF>& line, double w, double h,
                               const QRectF& inside) {
  std::vector<Place> places;
  std::vector<double> at{0};
  for (size_t n = 1; n < line.size(); ++n) {
    at.push_back(at.back() + QLineF(line[n - 1], line[n]).length());
  }
  const double total = at.back();
  size_t from = 0, to = 0;
  for (double s = w / 2 + 2; s + w / 2 + 2 <= total; s += kSpacing) {
    const QPointF a = Along(line, at, s - w / 2, from);
    const QPointF b = Along(line, at, s + w / 2, to);
    const QLineF chord(a, b);
    if (chord.length() < 0.9 * w) continue;
    Place place;
    place.centre = chord.center();
    place.angle = std::atan2(b.y() - a.y(), b.x() - a.x());
    if (place.angle > std::numbers::pi / 2) place.angle -= std::numbers::pi;
    if (place.angle <= -std::numbers::pi / 2) place.angle += std::numbers::pi;
    place.cosine = std::cos(place.angle);
    place.sine = std::sin(place.angle);
    place.w = w;
    place.h = h;
    bool straight = true;
    for (size_t n = from + 1; n <= to && straight; ++n) {
      straight = std::fabs(place.Local(line[n]).y()) <= kBend;
    }
    if (!straight) continue;
    const auto corners = place.Corners();
    if (std::all_of(corners.begin(), corners.end(),
                    [&](QPointF c) { return inside.contains(c); })) {
      places.push_back(place);
    }
  }
  return places;
}

// A place's score when it is clear of everything in `clearance`: the further from the run's
// marks and from the labels already placed, and the more level, the better; none when not clear.
std::optional<double> ScoreClear(const Place& place, const Clearance& clearance,
                                 const std::vector<LevelLabel>& labels) {
  double nearest = 150;
  for (const Obstacle& mark : clearance.run.marks) {
    if (place.Covers(mark.at, mark.radius + kPathRoom)) return std::nullopt;
    nearest = std::min(nearest, QLineF(mark.at, place.centre).length());
  }
  const auto& segments = clearance.run.segments;
  if (std::any_of(segments.begin(), segments.end(),
                  [&](const QLineF& s) { return place.Crosses(s.p1(), s.p2(), kPathRoom); })) {
    return std::nullopt;
  }
  const auto corners = place.Corners();
  if (std::any_of(clearance.taken.begin(), clearance.taken.end(),
                  [&](const auto& t) { return Overlap(corners, t); })) {
    return std::nullopt;
  }
  double apart = 200;
  for (const LevelLabel& other : labels) {
    apart = std::min(apart, QLineF(other.centre, place.centre).length());
  }
  return nearest + 0.5 * apart - 40 * std::fabs(place.angle);
}

// Whether a place on level k keeps clear of the lines of levels k - 1 and k + 1.
bool ClearOfNeighbours(const Place& place, const std::vector<LinePixels>& pixels, size_t k) {
  for (size_t n : {k - 1, k + 1}) {
    if (n >= pixels.size()) continue;  // k - 1 wraps for the lowest level
    for (const std::vector<QPointF>& line : pixels[n]) {
      if (std::any_of(line.begin(), line.end(),
                      [&](const QPointF& p) { return place.Covers(p, kLineRoom); })) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

QFont LevelLabelFont() { return PictureFont(13); }

std::vector<LevelLabel> PlaceLevelLabels(const LevelMap& map, const Frame& frame, const Run& run,
                                         const std::vector<QString>& texts,
                                         const std::vector<QRectF>& keepClear, int most) {
  std::vector<LevelLabel> labels;
  const size_t count = std::min(map.levels().size(), texts.size());
  if (count == 0 || most < 1) return labels;
  const QRectF inside = frame.area.adjusted(3, 3, -3, -3);
  const std::vector<LinePixels> pixels = LevelPixels(map, frame, count);
  Clearance clearance = ClearanceOf(run, frame, keepClear);
  const QFontMetricsF metrics(LevelLabelFont());

  // The best-scored clear place on level k (on its line `only` when given) that keeps off
  // its neighbours' lines, if any.
  auto tryLevel = [&](size_t k, const std::vector<QPointF>* only = nullptr) {
    const double w = metrics.horizontalAdvance(texts[k]) + 6;
    std::vector<Place> places;
    for (const std::vector<QPointF>& line : pixels[k]) {
      if (only && &line != only) continue;
      for (Place& place : PlacesAlong(line, w, metrics.height(), inside)) {
        const std::optional<double> score = ScoreClear(place, clearance, labels);
        if (!score) continue;
        place.score = *score;
        places.push_back(place);
      }
    }
    std::sort(places.begin(), places.end(),
              [](const Place& a, const Place& b) { return a.score > b.score; });
    const auto chosen = std::find_if(places.begin(), places.end(), [&](const Place& place) {
      return ClearOfNeighbours(place, pixels, k);
    });
    if (chosen == places.end()) return;
    labels.push_back({.level = k,
                      .centre = chosen->centre,
                      .angle = chosen->angle * 180 / std::numbers::pi,
                      .size = QSizeF(chosen->w, chosen->h),
                      .text = texts[k]});
    clearance.taken.push_back(chosen->Corners());
  };

  // Every other level from the top, then the others; then every long line of a level that
  // carries no label yet gets one of its own where it has room.
  const auto room = [&] { return static_cast<int>(labels.size()) < most; };
  for (size_t k = count; k-- > 0 && room();) {
    if ((count - 1 - k) % 2 == 0) tryLevel(k);
  }
  for (size_t k = count; k-- > 0 && room();) {
    if ((count - 1 - k) % 2 != 0) tryLevel(k);
  }
  for (size_t k = count; k-- > 0 && room();) {
    for (const std::vector<QPointF>& line : pixels[k]) {
      double length = 0;
      for (size_t n = 1; n < line.size(); ++n) length += QLineF(line[n - 1], line[n]).length();
      if (length < kLongLine || !room()) continue;
      const bool labelled = std::any_of(labels.begin(), labels.end(), [&](const LevelLabel& l) {
        return l.level == k && std::any_of(line.begin(), line.end(), [&](const QPointF& p) {
                 return QLineF(p, l.centre).length() < l.size.width();
               });
      });
      if (!labelled) tryLevel(k, &line);
    }
  }
  return labels;
}

void PaintLevelLabels(QPainter& painter, const std::vector<LevelLabel>& labels,
                      const std::vector<QColor>& colors) {
  if (labels.empty()) return;
  painter.setFont(LevelLabelFont());
  for (const LevelLabel& label : labels) {
    painter.save();
    painter.translate(label.centre);
    painter.rotate(label.angle);
    const QRectF box(-label.size.width() / 2, -label.size.height() / 2, label.size.width(),
                     label.size.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    const QColor color =
        colors.empty() ? kInk : colors[std::min(label.level, colors.size() - 1)].darker(150);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, label.text);
    painter.restore();
  }
}

QRectF LabelBounds(const LevelLabel& label) {
  const double angle = label.angle * std::numbers::pi / 180;
  const double c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
  const double w = label.size.width(), h = label.size.height();
  const QSizeF bounds(w * c + h * s, w * s + h * c);
  return {label.centre - QPointF(bounds.width() / 2, bounds.height() / 2), bounds};
}

std::vector<QRectF> LabelBounds(const std::vector<LevelLabel>& labels) {
  std::vector<QRectF> bounds;
  for (const LevelLabel& label : labels) bounds.push_back(LabelBounds(label));
  return bounds;
}

}  // namespace plot
