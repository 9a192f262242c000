// SPDX-License-Identifier: MIT
#include "plot/levellines.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plot {

namespace {

// Where `level` lies between v0 and v1 (on opposite sides of it), 0 ... 1; in extended
// precision, as values near the double's ends would overflow the differences.
double Between(double level, double v0, double v1) {
  return static_cast<double>((static_cast<long double>(level) - v0) /
                             (static_cast<long double>(v1) - v0));
}

}  // namespace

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
    const double level = samples[below] * (1 - t) + samples[above] * t;  // no overflow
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
        const bool centreUp = ((long double)a + b + c + d) / 4 > level;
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
      return {i + Between(level, grid.at(i, j), grid.at(i + 1, j)), static_cast<double>(j)};
    }
    const size_t k = edge - horizontal;
    const int i = static_cast<int>(k % columns);
    const int j = static_cast<int>(k / columns);
    return {static_cast<double>(i), j + Between(level, grid.at(i, j), grid.at(i, j + 1))};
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

}  // namespace plot
