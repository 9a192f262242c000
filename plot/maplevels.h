// SPDX-License-Identifier: MIT
// The levels of a run's map, chosen from the run alone (never from a window's size or view),
// so that the map window and minimizer-cli --map draw the same lines for the same run; their
// colours on a perceptual ramp and their texts.
#pragma once

#include <QColor>
#include <optional>
#include <string>
#include <vector>

#include "plot/run.h"

namespace plot {

// The levels of a run's map and how they are written.
//
// Round levels: every multiple of `step` (1, 2, 2.5 or 5 × 10ⁿ) strictly between the least and
// the greatest value of the map (the path's included), about 12 ... 16 of them. Where the
// map's values dwarf the path's (the path creeps along a valley whose floor no round level
// reaches, as along Rosenbrock's), `logarithmic` levels instead: `base` (the least value) plus
// m × 10ⁿ for m in `mantissas` (1, 2, 5 while that gives at most `count`, else fewer), from
// below the path's lowest value up to the greatest.
//
// Either way one more level, `ring`, where no other lies between the last point's value and
// the highest value on a small circle round it (a twenty-fifth of the map's extent): the
// roundest value there, so that a line rings the last point.
//
// The texts: the levels themselves with the fewest digits that read back; on the logarithmic
// scale their heights above the base ("+0.001"); and where the values are long beside their
// step (a narrow range round 3), their distance from `offset`, a round value amid them
// ("-0.0002", "0", "+0.0002" under "3 + …").
struct LevelScale {
  std::vector<double> levels{};   // increasing, at most `count` plus the ring
  std::vector<double> written{};  // the number written for each level
  double step = 0;                // linear: every level but the ring a multiple of it
  bool logarithmic = false;
  double base = 0;                 // logarithmic: the levels lie this much above it
  std::vector<int> mantissas{};    // logarithmic: the m of m × 10ⁿ
  std::optional<double> ring{};    // the added level round the last point
  std::optional<double> offset{};  // linear: texts written as the distance from it

  // The key's words on the scale, empty for plain levels: "уровни: 1, 2, 5 × 10ⁿ" and on a
  // line of its own "над минимумом U ≈ 0.0145", or "уровни: 3 + …"; with `decimal` for '.'.
  std::string Heading(char decimal) const;
  // The text of each level, with `decimal` for '.'.
  std::vector<std::string> Texts(char decimal) const;
};

// The levels of the run's map, chosen from the run alone; none when the function has no value
// anywhere on the map. A run whose path and map have one value between them gets none either.
LevelScale RunLevelScale(const Run& run, int count = 16);
std::vector<double> RunLevels(const Run& run, int count = 16);

// The shortest text that reads back as `value` (SignificantText with the fewest digits),
// with `decimal` for the decimal point.
std::string ShortestText(double value, char decimal);

// Viridis, t in 0 ... 1, from its dark violet to its green (its pale yellow end, which white
// paper swallows, left out); `count` of them evenly spread, lowest first.
QColor ViridisColor(double t);
std::vector<QColor> ViridisColors(size_t count);

// The legend's and the lines' texts of `levels`: the run's own scale's texts (LevelScale::Texts)
// when they are the run's levels, else as many digits as tell neighbours apart.
std::vector<std::string> LevelTexts(const Run& run, const std::vector<double>& levels,
                                    char decimal);

}  // namespace plot
