// SPDX-License-Identifier: MIT
// The levels of a run's map, chosen from the run alone (never from a window's size or view),
// so that the map window and minimizer-cli --map draw the same lines for the same run; their
// colours on a perceptual ramp and their texts.
#pragma once

#include <QColor>
#include <string>
#include <vector>

#include "plot/run.h"

namespace plot {

// Levels for the path: spread over the values from the start's to the last point's (or over a
// twentieth of the map's values above the end when the path's span less), closer together
// towards the end; the lowest is a ring round the last point a little wider than its
// star (at a twenty-fifth of the map's extent); then a few beyond for context: up to three
// above the start's value and two below the ring where the map goes lower. Increasing,
// at most `count`. A run whose path has a single value gets quantiles of the map's values
// instead (ChooseLevels); none when the function has no value anywhere on the map.
std::vector<double> RunLevels(const Run& run, int count = 16);

// Viridis, t in 0 ... 1, from its dark violet to its green (its pale yellow end, which white
// paper swallows, left out); `count` of them evenly spread, lowest first.
QColor ViridisColor(double t);
std::vector<QColor> ViridisColors(size_t count);

// The legend's and the lines' texts of increasing levels: as many digits as tell neighbours
// apart (DistinctTexts), and apart from the values of `apart` as well (the path's first and
// last), with `decimal` for '.'.
std::vector<std::string> LevelTexts(const std::vector<double>& levels, char decimal,
                                    const std::vector<double>& apart = {});

}  // namespace plot
