// SPDX-License-Identifier: MIT
#include "plot/maplevels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "engine/functions.h"
#include "plot/frame.h"
#include "plot/levellines.h"
#include "plot/mapticks.h"
#include "runtime/exceptions.h"

namespace plot {

namespace {

using L = long double;

constexpr int kNodes = 48;                  // a coarse look at the map's values, per side
constexpr L kRingShare = 0.04L;             // the ring's radius, of the extent's longer side
constexpr double kContextShare = 0.03;      // of the map that must lie beyond a level's range
constexpr long double kLeastShare = 0.05L;  // of the map's values that the path's levels span

std::optional<double> ValueAt(const engine::Function& function, L x1, L x2) {
  if (!std::isfinite(x1) || !std::isfinite(x2)) return std::nullopt;
  try {
    const std::optional<double> value =
        engine::Objective(function, {Drawable(x1), Drawable(x2), 0, 0, 0});
    if (value && std::isfinite(*value)) return value;
  } catch (const runtime::Exception&) {  // beyond the double range
  }
  return std::nullopt;
}

// The value of sorted `values` at probability q.
double Quantile(const std::vector<double>& values, double q) {
  const double position = q * static_cast<double>(values.size() - 1);
  const size_t below = static_cast<size_t>(std::floor(position));
  const size_t above = std::min(below + 1, values.size() - 1);
  const double t = position - static_cast<double>(below);
  return values[below] * (1 - t) + values[above] * t;  // no overflow
}

// The function's values on a coarse grid over the run's extent and a little beyond, sorted.
std::vector<double> SampledValues(const Run& run, const DataRect& extent) {
  const L width = L(extent.xMax) - extent.xMin, height = L(extent.yMax) - extent.yMin;
  std::vector<double> samples;
  samples.reserve(kNodes * kNodes);
  for (int j = 0; j < kNodes; ++j) {
    const L x2 = extent.yMin + height * (-0.05L + 1.1L * j / (kNodes - 1));
    for (int i = 0; i < kNodes; ++i) {
      const L x1 = extent.xMin + width * (-0.05L + 1.1L * i / (kNodes - 1));
      if (const auto v = ValueAt(run.function, x1, x2)) samples.push_back(*v);
    }
  }
  std::sort(samples.begin(), samples.end());
  return samples;
}

// The ring: the highest value on a circle round the last point (of the extent's longer side
// times kRingShare), so that its line lies outside that circle where the function rises round
// it; none when no value there lies between `low` and `below`.
std::optional<double> RingValue(const Run& run, const DataRect& extent, double low, double below) {
  const L radius =
      std::max(L(extent.xMax) - extent.xMin, L(extent.yMax) - extent.yMin) * kRingShare;
  const XY end = run.points.back().at;
  std::optional<double> ring;
  for (int k = 0; k < 16; ++k) {
    const L angle = k * std::numbers::pi_v<L> / 8;
    const auto v =
        ValueAt(run.function, end.x1 + radius * std::cos(angle), end.x2 + radius * std::sin(angle));
    if (v) ring = ring ? std::max(*ring, *v) : *v;
  }
  if (ring && *ring > low && *ring < below) return ring;
  return std::nullopt;
}

// A few levels of the map beyond the path's values [low, high], where enough of the map
// lies: two below, three above.
std::vector<double> ContextLevels(const std::vector<double>& samples, double low, double high) {
  std::vector<double> above, below;
  for (double v : samples) {
    if (v > high) above.push_back(v);
    if (v < low) below.push_back(v);
  }
  const double context = kContextShare * static_cast<double>(samples.size());
  std::vector<double> levels;
  if (static_cast<double>(below.size()) >= context) {
    for (double q : {1.0 / 3, 2.0 / 3}) levels.push_back(Quantile(below, q));
  }
  if (static_cast<double>(above.size()) >= context) {
    for (double q : {0.2, 0.45, 0.7}) levels.push_back(Quantile(above, q));
  }
  return levels;
}

}  // namespace

std::vector<double> RunLevels(const Run& run, int count) {
  if (run.points.empty() || count < 1) return {};
  const DataRect extent = MapExtent(run);
  const std::vector<double> samples = SampledValues(run, extent);
  if (samples.empty()) return {};

  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (const RunPoint& p : run.points) {
    if (!std::isfinite(p.value)) continue;
    low = std::min(low, p.value);
    high = std::max(high, p.value);
  }
  if (!(low < high)) return ChooseLevels(samples, count);
  const double start = high;  // the ring lies below the path's highest value
  // A path whose values change little beside the map's (a short run on a wide map) gets its
  // levels spread over at least a twentieth of the map's values above its end.
  const L least = (L(samples.back()) - samples.front()) * kLeastShare;
  if (L(high) - low < least)
    high = std::max(high, Drawable(std::min<L>(samples.back(), low + least)));
  const std::optional<double> ring = RingValue(run, extent, low, start);

  // The context beyond the path, the ring, and the rest from the ring (or the path's lowest
  // value) up to its highest, closer together near the bottom.
  std::vector<double> levels = ContextLevels(samples, low, high);
  const L bottom = ring ? *ring : low;
  if (ring) levels.push_back(*ring);
  const int inner = std::max(4, count - static_cast<int>(levels.size()));
  for (int k = 1; k <= inner; ++k) {
    const L t = static_cast<L>(k) / inner;
    levels.push_back(Drawable(bottom + (L(high) - bottom) * (t + t * t) / 2));
  }
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  while (static_cast<int>(levels.size()) > count) levels.erase(levels.begin());
  return levels;
}

QColor ViridisColor(double t) {
  static const QColor stops[] = {{0x44, 0x01, 0x54}, {0x48, 0x24, 0x75}, {0x41, 0x44, 0x87},
                                 {0x35, 0x5f, 0x8d}, {0x2a, 0x78, 0x8e}, {0x21, 0x91, 0x8c},
                                 {0x22, 0xa8, 0x84}, {0x44, 0xbf, 0x70}, {0x7a, 0xd1, 0x51}};
  constexpr int kLast = 8;  // viridis at 0, 0.1, ... 0.8
  const double scaled = std::clamp(t, 0.0, 1.0) * kLast;
  const int k = std::min(kLast - 1, static_cast<int>(scaled));
  const double f = scaled - k;
  auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
  return QColor(mix(stops[k].red(), stops[k + 1].red()),
                mix(stops[k].green(), stops[k + 1].green()),
                mix(stops[k].blue(), stops[k + 1].blue()));
}

std::vector<QColor> ViridisColors(size_t count) {
  std::vector<QColor> colors;
  for (size_t k = 0; k < count; ++k) {
    colors.push_back(ViridisColor(count == 1 ? 0.0 : double(k) / double(count - 1)));
  }
  return colors;
}

std::vector<std::string> LevelTexts(const std::vector<double>& levels, char decimal,
                                    const std::vector<double>& apart) {
  std::vector<double> all = levels;
  for (double v : apart) {
    if (std::isfinite(v)) all.push_back(v);
  }
  std::sort(all.begin(), all.end());
  const std::vector<std::string> allTexts = DistinctTexts(all, 3, decimal);
  std::vector<std::string> texts;
  for (double level : levels) {
    const size_t k =
        static_cast<size_t>(std::lower_bound(all.begin(), all.end(), level) - all.begin());
    texts.push_back(k < all.size() ? allTexts[k] : SignificantText(level, 17, decimal));
  }
  return texts;
}

}  // namespace plot
