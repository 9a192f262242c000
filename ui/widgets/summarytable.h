// SPDX-License-Identifier: MIT
// The table "Итоги" under the map: a row per shown run with its rule, what it cost, why it
// stopped and where ("Правило", "Итераций", "Вычислений U", "Делений шага", "Остановка", "x1",
// "x2", "U", "|∇|"), numbers in the window's format, shown to 6 significant digits (every digit
// in the cell's tooltip and in a copy). Sorting by a column sorts by its value;
// the rows copy as tab-separated text, the header first (Ctrl+C and the context menu). The
// chosen row names the run the iteration's lines describe.
#pragma once

#include <QTableView>
#include <vector>

#include "ui/widgets/shownrun.h"

class QAction;
class QSortFilterProxyModel;
class SummaryModel;

class SummaryTable : public QTableView {
  Q_OBJECT

 public:
  explicit SummaryTable(QWidget* parent = nullptr);
  ~SummaryTable() override;

  // The rows, numbers with `decimal`; the row of `chosen` (an index into runs) chosen.
  void setRuns(const std::vector<ui::ShownRun>& runs, char decimal, int chosen);
  // The chosen run, as an index into the runs given (-1: none).
  int chosenRun() const;
  void chooseRun(int index);

  // The header, then the chosen rows (every row when none is chosen) in the order shown, a
  // line each, the cells separated by tabs.
  QString copyText() const;
  QAction* copyAction() const { return copy_; }

  static QStringList Headers();

 signals:
  void runChosen(int index);
  void copyRequested();

 private:
  SummaryModel* model_;
  QSortFilterProxyModel* sorted_;
  QAction* copy_;
};
