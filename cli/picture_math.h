// SPDX-License-Identifier: MIT
// The arithmetic behind the run's pictures, free of any drawing: number texts, axis ticks,
// the choice of level values and the level lines of a sampled function.
#pragma once

#include <string>
#include <vector>

namespace cli::pictures {

// A value in the chart's mark format "#,##0.###": grouped thousands, at most three decimals
// (and at most 15 significant digits), rounded half away from zero on the exact value;
// '.' separates decimals, ',' thousands. A value that rounds to zero is "0", never "-0".
std::string FormatMark(double value);

// A coordinate or value for a legend: `digits` significant digits, '.' as separator,
// scientific only for very small or very large magnitudes.
std::string FormatShort(double value, int digits = 6);

// Axis ticks: multiples of 1, 2 or 5 times a power of ten inside [low, high], about `target`
// of them. TickText writes a tick with as many decimals as the step needs (in scientific
// notation when the step is 10^6 or more, or 10^-5 or less).
struct Ticks {
  double step = 0;
  std::vector<double> values;
};
Ticks NiceTicks(double low, double high, int target);
std::string TickText(double value, double step);

// Level values for a map: `count` quantiles of the finite samples, their probabilities growing
// as the cube of the level's number, so that the levels crowd around the lowest value (the
// minimum's neighbourhood gets its own small closed lines) and thin out towards the highest.
// Returns strictly increasing values strictly between the lowest and the highest sample;
// fewer than `count` when samples repeat; none for a constant function.
std::vector<double> ChooseLevels(std::vector<double> samples, int count);

// Values of a function sampled at the nodes of a regular grid: value(i, j) at column i
// (0 ... columns-1) and row j (0 ... rows-1); NaN where the function has no value.
struct Grid {
  int columns = 0;
  int rows = 0;
  std::vector<double> values;  // row after row
  double at(int i, int j) const { return values[static_cast<size_t>(j) * columns + i]; }
};

// A level line in grid coordinates (column, row as real numbers); closed lines end with
// their first point repeated.
struct GridPoint {
  double i;
  double j;
};
using LevelLine = std::vector<GridPoint>;

// The lines where the sampled function equals `level` (marching squares with linear
// interpolation along the cell edges; a saddle cell is split by the mean of its corners).
// Cells with a NaN corner hold no line.
std::vector<LevelLine> LevelLines(const Grid& grid, double level);

}  // namespace cli::pictures
