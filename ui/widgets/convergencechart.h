// SPDX-License-Identifier: MIT
// The tab "Сходимость" of the map window: for every shown run, U(X_k) − U* (U* the least value
// of all the shown runs) and |∇| at X_k against k, each on a logarithmic axis, in the run's
// colour and dash, the tolerance p as a line under the norms. A difference of zero or less (the
// point that reached U*, a run at U* from its start) and a norm of zero have no place on a
// logarithmic axis: they are left out and the chart says how many.
#pragma once

#include <QWidget>
#include <vector>

#include "ui/widgets/shownrun.h"

class QChart;
class QChartView;

class ConvergenceChart : public QWidget {
  Q_OBJECT

 public:
  explicit ConvergenceChart(QWidget* parent = nullptr);

  // The runs (their colours and dashes by ui::RunStyleOf), with `tolerance` as p's line;
  // numbers with `decimal`.
  void setRuns(const std::vector<ui::ShownRun>& runs, double tolerance, char decimal);

  QChart* valueChart() const { return values_; }
  QChart* normChart() const { return norms_; }
  // U*, and the points left out of each chart for lying at or below zero.
  double leastValue() const { return least_; }
  int valuesLeftOut() const { return valuesLeftOut_; }
  int normsLeftOut() const { return normsLeftOut_; }

 private:
  QChart* values_;
  QChart* norms_;
  QChartView* valueView_;
  QChartView* normView_;
  double least_ = 0;
  int valuesLeftOut_ = 0;
  int normsLeftOut_ = 0;
};
