// SPDX-License-Identifier: MIT
// Several runs on one map or one chart: the comparison of step rules and of earlier runs. Each
// run has its own colour from the Okabe–Ito set (told apart by colour-blind readers) and its
// own marker shape and dash (told apart in grey too), and is named in the legend; the start,
// shared by the runs of one problem, is drawn once.
//   std::vector<plot::RunView> views;
//   for (int i = 0; i < n; ++i) views.push_back(plot::ViewOf(runs[i], i));
//   plot::PaintRuns(painter, frame, views);
//   plot::PaintRunsLegend(painter, views, left, top, width);
// PaintCompareMap and PaintCompareValues are the whole pictures that minimizer-cli --compare
// writes with --map and --values.
#pragma once

#include <QColor>
#include <QPointF>
#include <QSize>
#include <QString>
#include <span>

#include "plot/frame.h"
#include "plot/run.h"

class QPainter;

namespace plot {

inline constexpr int kRunStyles = 8;  // colours, shapes and dashes before they repeat

// Colour i of the Okabe–Ito set, in an order that keeps the first ones far apart on white:
// blue, vermillion, bluish green, reddish purple, orange, sky blue, black, yellow.
QColor RuleColor(int i);
// Marker shape i: circle, square, triangle, diamond, inverted triangle, cross, plus, star.
int RuleShape(int i);
// Dash i: solid, dashes, dots, dash-dot, dash-dot-dot, then again.
Qt::PenStyle RuleDash(int i);

struct RunView {
  const Run* run = nullptr;
  QColor color;
  int shape = 0;
  Qt::PenStyle dash = Qt::SolidLine;
  bool faded = false;  // an earlier run, drawn paler and thinner
  QString label;       // its name in the legend
};

// The view of run i of a comparison: colour, shape and dash i, labelled with its rule's title.
RunView ViewOf(const Run& run, int i, bool faded = false);

// A marker of `shape` round `at`, outlined in `color` (filled, unless faded).
void PaintRunMarker(QPainter& painter, QPointF at, int shape, const QColor& color, bool faded,
                    double radius = 4.5);

// Every run's path through `frame` with a marker at each stored point, the later runs over
// the earlier ones, and each run's last point ringed; the start of the first run once.
void PaintRuns(QPainter& painter, const Frame& frame, std::span<const RunView> runs);

// The legend: one entry a run (its dash and marker, its label, and under it how it stopped,
// its iterations and its evaluations of U) from (left, top), `width` wide. Returns the bottom.
double PaintRunsLegend(QPainter& painter, std::span<const RunView> runs, double left, double top,
                       double width);

// The map of every run of `runs` in a picture of `size`: the level lines of the first run's
// function, its search interval, every path and the legend; numbers with `decimal`.
// `framing`, when given, the runs whose extent the map shows (the whole runs of an animation
// whose frames draw them in part).
void PaintCompareMap(QPainter& painter, std::span<const Run> runs, QSize size, char decimal,
                     std::span<const Run> framing = {});
// U at every stored point against its number, a line a run, with the same colours and legend.
void PaintCompareValues(QPainter& painter, std::span<const Run> runs, QSize size, char decimal);

}  // namespace plot
