// SPDX-License-Identifier: MIT
// Level lines of a sampled function (marching squares) and the choice of their levels; plain
// arithmetic on a grid of values, no drawing.
#pragma once

#include <cstddef>
#include <vector>

namespace plot {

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

// Level values for a map: `count` quantiles of the finite samples, their probabilities growing
// as the cube of the level's number, so that the levels crowd around the lowest value (the
// minimum's neighbourhood gets its own small closed lines) and thin out towards the highest.
// Returns strictly increasing values strictly between the lowest and the highest sample;
// fewer than `count` when samples repeat; none for a constant function.
std::vector<double> ChooseLevels(std::vector<double> samples, int count);

}  // namespace plot
