// SPDX-License-Identifier: MIT
// The run on a map, layer by layer, through any Frame: the path's line and dots, the marks of
// its start, its last point (the minimum, or the last point before the run left the interval),
// the candidate that left and the first rejected trial, and the points' numbers where they
// find room. Everything outside the frame's area is left out.
#pragma once

#include <QRectF>
#include <vector>

#include "plot/frame.h"
#include "plot/run.h"

class QPainter;

namespace plot {

// The path's red line and a dot per point, with the dashed grey line from the point the first
// rejected trial was made from to that trial and the dashed orange leap to the candidate that
// left the interval. With onePolyline, a path that lies wholly inside the area is one
// polyline; otherwise it is drawn in pieces clipped at the area's edges.
void PaintPath(QPainter& painter, const Frame& frame, const Run& run, bool onePolyline = true);

// The start's circle, the last point's star, the candidate's cross and the rejected trial.
void PaintMarkers(QPainter& painter, const Frame& frame, const Run& run);

// A magnified inset of a crowded end takes this share of the plot's shorter side, and is drawn
// only where it magnifies at least kInsetLeast times the crowded points with kInsetPadding of
// room round them.
inline constexpr double kInsetShare = 0.38;
inline constexpr double kInsetLeast = 3;
inline constexpr double kInsetPadding = 1.3;

// Where the points' numbers go: the start, the last point and the candidate that left first,
// then every k-th point (one k for the whole path: the smallest of 1, 2, 5, 10, 20, 50, 100
// whose numbers all find room, or whose numbers stop only where the rest of the path is small
// enough for an inset), each beside its mark where it covers no mark, no segment of the path,
// no number placed before and nothing of keepClear, and nearer its own point than any other.
// The candidate's number is last + 1. The end is crowded from the point where the numbers
// stop, or from where the last points (at least three) stand closer than their dots.
struct PointNumbers {
  std::vector<bool> numbered;  // for points 0 ... last
  std::vector<QRectF> boxes;   // in pixels
  std::vector<int> numbers;    // the number written in each box
  int every = 1;               // k
  int crowdedFrom = -1;        // the first point of the crowded end; -1: not crowded
};
// With everyWithRoom, as a magnified inset numbers what it shows: every point whose number
// finds room, one k = 1 for all, no end called crowded.
PointNumbers PlacePointNumbers(const Run& run, const Frame& frame,
                               const std::vector<QRectF>& keepClear = {},
                               bool everyWithRoom = false);
void PaintPointNumbers(QPainter& painter, const PointNumbers& numbers, int last);

}  // namespace plot
