// SPDX-License-Identifier: MIT
#include "cli/picture_math.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace cli::pictures {

namespace {

// The exact decimal expansion of |value| is needed only to 40 decimals: no double lies closer
// than that to a tie of the third decimal without being the tie itself.
constexpr int kExactDecimals = 40;
constexpr int kMarkDecimals = 3;
constexpr int kMarkDigits = 15;

std::string Chars(double value, std::chars_format format, int precision) {
  std::array<char, 512> buffer;
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  return std::string(buffer.data(), result.ptr);
}

std::string GroupThousands(const std::string& digits) {
  std::string grouped;
  const int n = static_cast<int>(digits.size());
  for (int k = 0; k < n; ++k) {
    if (k > 0 && (n - k) % 3 == 0) grouped += ',';
    grouped += digits[k];
  }
  return grouped;
}

bool IsZeroText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '.'; });
}

}  // namespace

std::string FormatMark(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  std::string exact = Chars(std::fabs(value), std::chars_format::fixed, kExactDecimals);
  const size_t point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1);
  const int integerDigits = static_cast<int>(point);

  // Keep the digits up to the third decimal, or up to the 15th significant digit if that
  // comes first; then round half away from zero on the first digit dropped.
  const size_t firstSignificant = digits.find_first_not_of('0');
  int keep = integerDigits + kMarkDecimals;
  if (firstSignificant != std::string::npos) {
    keep = std::min(keep, static_cast<int>(firstSignificant) + kMarkDigits);
  }
  const bool roundUp = digits[keep] >= '5';
  digits.resize(keep);
  if (roundUp) {
    int k = keep - 1;
    for (; k >= 0 && digits[k] == '9'; --k) digits[k] = '0';
    if (k >= 0) {
      ++digits[k];
    } else {
      digits.insert(digits.begin(), '1');
    }
  }
  const int decimals = kMarkDecimals - (integerDigits + kMarkDecimals - keep);
  const int wholeDigits = static_cast<int>(digits.size()) - std::max(decimals, 0);
  std::string whole = digits.substr(0, wholeDigits);
  std::string fraction = decimals > 0 ? digits.substr(wholeDigits) : "";
  if (decimals < 0) whole.append(-decimals, '0');
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

  std::string text = GroupThousands(whole);
  if (!fraction.empty()) text += '.' + fraction;
  if (value < 0 && !IsZeroText(whole + fraction)) text.insert(text.begin(), '-');
  return text;
}

std::string FormatShort(double value, int digits) {
  if (value == 0) return "0";
  return Chars(value, std::chars_format::general, digits);
}

Ticks NiceTicks(double low, double high, int target) {
  Ticks ticks;
  const double span = high - low;
  if (!(span > 0) || !std::isfinite(span) || target < 1) return ticks;
  const double raw = span / target;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double normalized = raw / magnitude;
  const double factor = normalized < 1.5 ? 1 : normalized < 3.5 ? 2 : normalized < 7.5 ? 5 : 10;
  ticks.step = factor * magnitude;
  const double slack = ticks.step * 1e-9;
  for (double k = std::ceil((low - slack) / ticks.step);; ++k) {
    double value = k * ticks.step;
    if (value > high + slack) break;
    if (std::fabs(value) < slack) value = 0;
    ticks.values.push_back(value);
  }
  return ticks;
}

std::string TickText(double value, double step) {
  const int stepExponent = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  if (value != 0 && (stepExponent >= 6 || stepExponent <= -5)) {
    // Scientific, with the digits down to the step's: "-8e+15", "1.25e-06".
    const int valueExponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    return Chars(value, std::chars_format::scientific, std::max(0, valueExponent - stepExponent));
  }
  const int decimals = std::max(0, -stepExponent);
  std::string text = Chars(value, std::chars_format::fixed, decimals);
  if (text.front() == '-' && IsZeroText(text.substr(1))) text.erase(0, 1);
  return text;
}

std::vector<double> ChooseLevels(std::vector<double> samples, int count) {
  // Probabilities ((k + 1) / (count + 1))^3: the lowest level encloses a few dozen samples of
  // a fine grid around the minimum, the highest leaves the corners alone, and the steps between
  // them widen steadily (for a paraboloid the radii grow as k^1.5).
  std::erase_if(samples, [](double v) { return !std::isfinite(v); });
  std::vector<double> levels;
  if (samples.empty() || count < 1) return levels;
  std::sort(samples.begin(), samples.end());
  const double lowest = samples.front();
  const double highest = samples.back();
  const double last = static_cast<double>(samples.size() - 1);
  for (int k = 0; k < count; ++k) {
    const double position = std::pow(static_cast<double>(k + 1) / (count + 1), 3) * last;
    const size_t below = static_cast<size_t>(std::floor(position));
    const size_t above = std::min(below + 1, samples.size() - 1);
    const double t = position - static_cast<double>(below);
    const double level = samples[below] + t * (samples[above] - samples[below]);
    if (level > lowest && level < highest && (levels.empty() || level > levels.back())) {
      levels.push_back(level);
    }
  }
  return levels;
}

std::vector<LevelLine> LevelLines(const Grid& grid, double level) {
  const int columns = grid.columns;
  const int rows = grid.rows;
  std::vector<LevelLine> lines;
  if (columns < 2 || rows < 2) return lines;

  // Edges of the grid: horizontal ones (node (i, j) to (i+1, j)) first, then vertical ones
  // (node (i, j) to (i, j+1)). A segment of a line joins the crossings on two edges of a cell.
  const size_t horizontal = static_cast<size_t>(rows) * (columns - 1);
  auto across = [&](int i, int j) { return static_cast<size_t>(j) * (columns - 1) + i; };
  auto upward = [&](int i, int j) { return horizontal + static_cast<size_t>(j) * columns + i; };
  const size_t edgeCount = horizontal + static_cast<size_t>(rows - 1) * columns;

  std::vector<std::array<int, 2>> segmentsAt(edgeCount, {-1, -1});
  std::vector<std::array<size_t, 2>> segments;
  auto join = [&](size_t from, size_t to) {
    const int s = static_cast<int>(segments.size());
    segments.push_back({from, to});
    for (size_t edge : {from, to}) {
      std::array<int, 2>& slot = segmentsAt[edge];
      (slot[0] < 0 ? slot[0] : slot[1]) = s;
    }
  };

  for (int j = 0; j + 1 < rows; ++j) {
    for (int i = 0; i + 1 < columns; ++i) {
      const double a = grid.at(i, j), b = grid.at(i + 1, j);
      const double c = grid.at(i + 1, j + 1), d = grid.at(i, j + 1);
      if (std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d)) continue;
      const bool aUp = a > level, bUp = b > level, cUp = c > level, dUp = d > level;
      const size_t bottom = across(i, j), right = upward(i + 1, j);
      const size_t top = across(i, j + 1), left = upward(i, j);
      std::array<size_t, 4> crossed;
      int n = 0;
      if (aUp != bUp) crossed[n++] = bottom;
      if (bUp != cUp) crossed[n++] = right;
      if (dUp != cUp) crossed[n++] = top;
      if (aUp != dUp) crossed[n++] = left;
      if (n == 2) {
        join(crossed[0], crossed[1]);
      } else if (n == 4) {
        const bool centreUp = (a + b + c + d) / 4 > level;
        if (centreUp == aUp) {  // a and c meet through the centre: cut off b and d
          join(bottom, right);
          join(left, top);
        } else {  // cut off a and c
          join(left, bottom);
          join(right, top);
        }
      }
    }
  }

  auto crossing = [&](size_t edge) -> GridPoint {
    if (edge < horizontal) {
      const int i = static_cast<int>(edge % (columns - 1));
      const int j = static_cast<int>(edge / (columns - 1));
      const double v0 = grid.at(i, j), v1 = grid.at(i + 1, j);
      return {i + (level - v0) / (v1 - v0), static_cast<double>(j)};
    }
    const size_t k = edge - horizontal;
    const int i = static_cast<int>(k % columns);
    const int j = static_cast<int>(k / columns);
    const double v0 = grid.at(i, j), v1 = grid.at(i, j + 1);
    return {static_cast<double>(i), j + (level - v0) / (v1 - v0)};
  };

  std::vector<char> used(segments.size(), 0);
  auto follow = [&](int s, size_t edge) {
    LevelLine line{crossing(edge)};
    while (s >= 0 && !used[s]) {
      used[s] = 1;
      edge = segments[s][0] == edge ? segments[s][1] : segments[s][0];
      line.push_back(crossing(edge));
      const std::array<int, 2>& slot = segmentsAt[edge];
      s = slot[0] == s ? slot[1] : slot[0];
    }
    lines.push_back(std::move(line));
  };
  // Open lines start where the grid (or its defined part) ends; what is left is closed.
  for (size_t edge = 0; edge < edgeCount; ++edge) {
    const std::array<int, 2>& slot = segmentsAt[edge];
    if (slot[0] >= 0 && slot[1] < 0 && !used[slot[0]]) follow(slot[0], edge);
  }
  for (size_t s = 0; s < segments.size(); ++s) {
    if (!used[s]) follow(static_cast<int>(s), segments[s][0]);
  }
  return lines;
}

}  // namespace cli::pictures
