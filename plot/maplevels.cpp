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
#include "runtime/conversions.h"
#include "runtime/exceptions.h"

namespace plot {

namespace {

using L = long double;

constexpr int kNodes = 48;       // a coarse look at the map's values, per side
constexpr L kRingShare = 0.04L;  // the ring's radius, of the extent's longer side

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

}  // namespace

namespace {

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

// 10^n in long double: exact up to 10^27.
L Power10(int n) { return std::pow(10.0L, n); }

// k × m × 10ⁿ as exactly as long double gives it: an exact integer times or divided by an
// exact power of ten, so that the double it rounds to is the one its short text names.
L Decimal(L k, int m, int n) { return n >= 0 ? k * m * Power10(n) : k * m / Power10(-n); }

// The roundest value in (a, b]: a multiple of 5, 2 or 1 × 10ⁿ with n as great as it can be.
L Roundest(L a, L b) {
  const L widest = std::max({std::fabs(a), std::fabs(b), b - a});
  for (int n = static_cast<int>(std::ceil(std::log10(widest))); n > -400; --n) {
    for (int m : {5, 2, 1}) {
      const L v = Decimal(std::floor(b / (m * Power10(n))), m, n);
      if (v > a && v <= b) return v;
    }
  }
  return b;
}

// Levels k × step for k in first ... last, and the numbers they write.
struct Steps {
  int q = 10;  // the step is q × 10^power: q of 10, 20, 25, 50
  int power = 0;
  L first = 0, last = -1;
  L Step() const { return Decimal(1, q, power); }
  L At(L k) const { return Decimal(k, q, power); }
  int Count() const { return last < first ? 0 : static_cast<int>(last - first + 1); }
};

Steps StepsOver(L low, L high, int q, int power) {
  Steps s{q, power};
  const L step = s.Step();
  s.first = std::floor(low / step) + 1;
  s.last = std::ceil(high / step) - 1;
  if (s.At(s.first) <= low) ++s.first;
  if (s.At(s.last) >= high) --s.last;
  return s;
}

// The finest 1, 2, 2.5, 5 × 10ⁿ step that puts at most `count` levels strictly inside
// (low, high); the one before it where that leaves fewer than three quarters of `count`
// and the finer one puts at most two more.
Steps LinearSteps(L low, L high, int count) {
  const int e = static_cast<int>(std::floor(std::log10((high - low) / count)));
  std::optional<Steps> finer;
  for (int power = e - 2; power <= e + 2; ++power) {
    for (int q : {10, 20, 25, 50}) {
      const Steps s = StepsOver(low, high, q, power);
      if (s.Count() <= count) {
        if (finer && 4 * s.Count() < 3 * count && finer->Count() <= count + 2) return *finer;
        return s;
      }
      finer = s;
    }
  }
  return StepsOver(low, high, 10, e + 3);
}

}  // namespace

std::string ShortestText(double value, char decimal) {
  int digits = 1;
  // Read back by the program's own reader: strtod would follow the locale's separator.
  const auto readsBack = [&](int d) {
    try {
      return runtime::StrToDouble(SignificantText(value, d, '.'), '.') == value;
    } catch (const runtime::Exception&) {  // not a number it reads (an infinity)
      return false;
    }
  };
  while (digits < 17 && !readsBack(digits)) ++digits;
  return SignificantText(value, digits, decimal);
}

namespace {

// Levels `base` + m × 10ⁿ from the decade of the path's lowest rise above the base up to
// `high`: 1, 2, 5 × 10ⁿ while that gives at most `count` and two, else 1, 3 × 10ⁿ, else 10ⁿ;
// at most `count` of them, the lowest kept.
LevelScale LogarithmicScale(L low, L high, L lowestRise, int count) {
  LevelScale scale;
  scale.logarithmic = true;
  scale.base = Drawable(low);
  const L rise = high - scale.base;
  const int from = static_cast<int>(std::floor(std::log10(lowestRise)));
  for (const std::vector<int>& mantissas : std::vector<std::vector<int>>{{1, 2, 5}, {1, 3}, {1}}) {
    std::vector<std::pair<double, double>> levels;  // level, written
    for (int n = from; n < 400 && static_cast<int>(levels.size()) <= count + 2; ++n) {
      for (int m : mantissas) {
        const L w = Decimal(1, m, n);
        if (w >= rise) break;
        const double level = Drawable(scale.base + w);
        if (level > scale.base && (levels.empty() || level > levels.back().first))
          levels.emplace_back(level, Drawable(w));
      }
      if (Power10(n + 1) >= rise) break;
    }
    if (static_cast<int>(levels.size()) <= count + 2 || mantissas.size() == 1) {
      if (static_cast<int>(levels.size()) > count) levels.resize(count);
      scale.mantissas = mantissas;
      for (const auto& [level, written] : levels) {
        scale.levels.push_back(level);
        scale.written.push_back(written);
      }
      break;
    }
  }
  return scale;
}

// The multiples of `linear`'s step; where they are long beside the step, written as their
// distance from a round value amid (low, high).
LevelScale LinearScale(const Steps& linear, L low, L high) {
  LevelScale scale;
  scale.step = Drawable(linear.Step());
  const L longest = std::max(std::fabs(low), std::fabs(high));
  L offsetSteps = 0;
  if (longest / linear.Step() >= 1e4L) {
    const L power = Power10(static_cast<int>(std::ceil(std::log10(high - low))));
    const L offset = std::round((low + high) / 2 / power) * power;
    if (offset != 0) {
      scale.offset = Drawable(offset);
      offsetSteps = std::round(offset / linear.Step());
    }
  }
  for (L k = linear.first; k <= linear.last; ++k) {
    scale.levels.push_back(Drawable(linear.At(k)));
    scale.written.push_back(Drawable(linear.At(k - offsetSteps)));
  }
  return scale;
}

// Where no level lies between the last point's value and the ring's (RingValue), the
// roundest value there, written as the scale writes its levels, rings the point.
void AddRing(LevelScale& scale, const Run& run, const DataRect& extent, double pathHigh) {
  const RunPoint& end = run.points.back();
  const std::optional<double> ring =
      std::isfinite(end.value) ? RingValue(run, extent, end.value, pathHigh) : std::nullopt;
  if (!ring || std::any_of(scale.levels.begin(), scale.levels.end(),
                           [&](double v) { return v > end.value && v <= *ring; })) {
    return;
  }
  const L shift = scale.logarithmic ? scale.base : scale.offset.value_or(0);
  const L written = Roundest(L(end.value) - shift, L(*ring) - shift);
  const double level = Drawable(shift + written);
  if (level <= end.value || level > *ring) return;
  const auto at = std::lower_bound(scale.levels.begin(), scale.levels.end(), level);
  scale.written.insert(scale.written.begin() + (at - scale.levels.begin()), Drawable(written));
  scale.levels.insert(at, level);
  scale.ring = level;
}

}  // namespace

LevelScale RunLevelScale(const Run& run, int count) {
  if (run.points.empty() || count < 1) return {};
  const DataRect extent = MapExtent(run);
  const std::vector<double> samples = SampledValues(run, extent);
  double pathLow = std::numeric_limits<double>::infinity(), pathHigh = -pathLow;
  for (const RunPoint& p : run.points) {
    if (!std::isfinite(p.value)) continue;
    pathLow = std::min(pathLow, p.value);
    pathHigh = std::max(pathHigh, p.value);
  }
  if (samples.empty()) return {};
  const L low = std::min(samples.front(), pathLow), high = std::max(samples.back(), pathHigh);
  if (!(low < high)) return {};

  const Steps linear = LinearSteps(low, high, count);
  L lowestRise = std::numeric_limits<L>::infinity();
  for (const RunPoint& p : run.points) {
    if (std::isfinite(p.value) && p.value > low) lowestRise = std::min(lowestRise, p.value - low);
  }
  int onPath = 0;
  for (L k = linear.first; k <= linear.last; ++k) {
    const L v = linear.At(k);
    if (v >= pathLow && v <= pathHigh) ++onPath;
  }
  // Where round levels miss a path that goes down low beside the map's values, a scale that
  // follows it down; not for a path whose values are all but one (it barely moves).
  const bool logarithmic =
      std::isfinite(lowestRise) && onPath < 3 && lowestRise < (high - low) / 100 &&
      (high - low) >= 20 * (L(pathHigh) - pathLow) && L(pathHigh) - pathLow >= (high - low) * 1e-6L;
  LevelScale scale =
      logarithmic ? LogarithmicScale(low, high, lowestRise, count) : LinearScale(linear, low, high);
  AddRing(scale, run, extent, pathHigh);
  return scale;
}

std::vector<double> RunLevels(const Run& run, int count) {
  return RunLevelScale(run, count).levels;
}

std::string LevelScale::Heading(char decimal) const {
  if (logarithmic) {
    // "1, 2, 5 × 10ⁿ", "1, 3 × 10ⁿ", or "10ⁿ" alone.
    std::string text = "уровни: ";
    if (mantissas.size() > 1) {
      for (size_t k = 0; k < mantissas.size(); ++k) {
        text += (k > 0 ? ", " : "") + std::to_string(mantissas[k]);
      }
      text += " × ";
    }
    return text + "10ⁿ\nнад минимумом U ≈ " + SignificantText(base, 3, decimal);
  }
  if (offset) return "уровни: " + ShortestText(*offset, decimal) + " + …";
  return {};
}

std::vector<std::string> LevelScale::Texts(char decimal) const {
  std::vector<std::string> texts;
  const bool rise = logarithmic || offset;
  for (double w : written) texts.push_back((rise && w > 0 ? "+" : "") + ShortestText(w, decimal));
  return texts;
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

std::vector<std::string> LevelTexts(const Run& run, const std::vector<double>& levels,
                                    char decimal) {
  const LevelScale scale = RunLevelScale(run);
  if (scale.levels == levels) return scale.Texts(decimal);
  return DistinctTexts(levels, 3, decimal);
}

}  // namespace plot
