// SPDX-License-Identifier: MIT
// The map window's comparison: the toggle "Сравнить правила" opens the panel "Сравнение" and
// the table "Итоги" under the map; the runs it shows (the run of the last "Пуск" alone while
// the toggle is off) go to the map, the table and the tab "Сходимость". The row chosen in the
// table names the run the iteration's lines describe, the run of "Пуск" until another is chosen.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "ui/comparison.h"

class ComparePanel;
class ConvergenceChart;
class MapView;
class QPushButton;
class SummaryTable;
class QWidget;

class MapCompare : public QObject {
  Q_OBJECT

 public:
  // The runs come from `comparison`, which the main window keeps up to date at every "Пуск".
  MapCompare(QWidget* window, MapView* view, ui::Comparison& comparison);

  QPushButton* toggle() const { return toggle_; }
  ComparePanel* panel() const { return panel_; }
  SummaryTable* table() const { return table_; }
  ConvergenceChart* chart() const { return chart_; }
  const ui::Comparison& comparison() const { return comparison_; }

  // The window shows a new run of "Пуск" (nullptr: none, or a failed one): the comparison's
  // current one, compared once it is.
  void setRun(std::shared_ptr<const engine::Run> run);
  bool comparing() const;
  void setComparing(bool on);
  const std::vector<ui::ShownRun>& shown() const { return shown_; }
  // The run the iteration's lines describe: the chosen row's, else the run of "Пуск".
  const engine::Run* described() const;
  // The replay's last iteration: the most any shown run has.
  int iterationCount() const;
  // "Сохранить…" on the tab "Сходимость": the two charts as a picture the user names.
  void saveChart();

 signals:
  // The toggle opened or closed the panel and the table.
  void comparingChanged(bool on);
  // The shown runs or the described one changed: the window refits its lines and its replay.
  void changed();

 private:
  void update();
  void copyRows();

  QWidget* window_;
  MapView* view_;
  QPushButton* toggle_;
  ComparePanel* panel_;
  SummaryTable* table_;
  ConvergenceChart* chart_;
  ui::Comparison& comparison_;
  std::shared_ptr<const engine::Run> run_;  // the window's
  std::vector<ui::ShownRun> shown_;
  std::shared_ptr<const engine::Run> described_;
};
