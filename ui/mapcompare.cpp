// SPDX-License-Identifier: MIT
#include "ui/mapcompare.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "plot/picturefile.h"
#include "ui/dialogs.h"
#include "ui/form1.h"
#include "ui/guard.h"
#include "ui/mapview.h"
#include "ui/widgets/comparepanel.h"
#include "ui/widgets/convergencechart.h"
#include "ui/widgets/summarytable.h"

// Keeps the map, the summary table and the convergence chart showing one list of runs, shown_. The
// panel's signals change the comparison first and then call update(), which rebuilds shown_ and
// hands it to the views. A row chosen in the table sets described_, which takes the place of run_
// as the run described until it is reset. The widgets are children of the window, which deletes
// them.
MapCompare::MapCompare(QWidget* window, MapView* view, ui::Comparison& comparison)
    : QObject(window), window_(window), view_(view), comparison_(comparison) {
  toggle_ = new QPushButton(QStringLiteral("Сравнить правила"), window);
  toggle_->setObjectName(QStringLiteral("CompareRules"));
  toggle_->setAccessibleName(toggle_->text());
  toggle_->setAccessibleDescription(
      QStringLiteral("Открыть панель сравнения правил и таблицу итогов"));
  toggle_->setCheckable(true);
  toggle_->setToolTip(QStringLiteral("Другие правила выбора шага и прошлые пуски на той же карте"));
  panel_ = new ComparePanel(window);
  panel_->setDecimalSeparator(form1::DecimalSeparator);
  panel_->hide();
  table_ = new SummaryTable(window);
  table_->hide();
  chart_ = new ConvergenceChart(window);

  // Wraps a slot so that it runs inside ui::Guard; the generic argument list lets one wrapper
  // serve signals with no, one or two parameters.
  const auto guarded = [this](auto f) {
    return [this, f](auto... args) { ui::Guard(window_, [&] { f(args...); }); };
  };
  // clicked, unlike toggled, is not emitted by setChecked(), so setComparing() can set the button
  // without calling itself again.
  connect(toggle_, &QPushButton::clicked, this, guarded([this](bool on) { setComparing(on); }));
  connect(panel_, &ComparePanel::ruleClicked, this, guarded([this](engine::Rule rule, bool on) {
            comparison_.setRule(rule, on);
            update();
          }));
  connect(panel_, &ComparePanel::momentumEntered, this, guarded([this](double beta) {
            comparison_.setMomentum(beta);
            update();
          }));
  connect(panel_, &ComparePanel::pastClicked, this, guarded([this](bool on) {
            comparison_.setPastShown(on);
            update();
          }));
  connect(panel_, &ComparePanel::clearClicked, this, guarded([this] {
            comparison_.clearPast();
            update();
          }));
  connect(table_, &SummaryTable::copyRequested, this, guarded([this] { copyRows(); }));
  connect(table_, &SummaryTable::runChosen, this, guarded([this](int index) {
            // The table's row number is used as an index into shown_, so one outside the list is
            // ignored.
            if (index < 0 || index >= static_cast<int>(shown_.size())) return;
            described_ = shown_[static_cast<size_t>(index)].run;
            // Only the described run changes: the map gets its own list back, and the table and
            // chart are not refilled.
            view_->setCompared(view_->compared(), described_.get());
            emit changed();
          }));
}

// The comparison must already hold this same run as its current one, since update() otherwise
// shows nothing.
void MapCompare::setRun(std::shared_ptr<const engine::Run> run) {
  run_ = std::move(run);
  described_.reset();
  update();
}

bool MapCompare::comparing() const { return toggle_->isChecked(); }

void MapCompare::setComparing(bool on) {
  // Set before update(), which reads the mode back from the button through comparing().
  toggle_->setChecked(on);
  panel_->setVisible(on);
  table_->setVisible(on);
  if (!on) described_.reset();
  update();
  emit comparingChanged(on);
}

// The pointer is borrowed from described_ or run_ and is nullptr when both are empty.
const engine::Run* MapCompare::described() const {
  if (described_) return described_.get();
  return run_.get();
}

// The longest shown run counts: runs of 12 and 40 iterations give 40, an empty list gives 0.
int MapCompare::iterationCount() const {
  int n = 0;
  for (const ui::ShownRun& shown : shown_) n = std::max(n, shown.run->IterationCount());
  return n;
}

// Everything shown follows the comparison: the map, the table (the described run's row kept
// chosen), the chart and the panel's count of past runs.
void MapCompare::update() {
  const auto& current = comparison_.current();
  shown_.clear();
  // Compares pointers, not contents; when the two differ, or there is no run or no variable, the
  // list stays empty and every view is cleared.
  if (current && current == run_ && current->varCount > 0) {
    if (comparing()) {
      shown_ = comparison_.shown(form1::DecimalSeparator);
    } else {
      shown_ = {comparison_.shown(form1::DecimalSeparator).front()};
    }
  }
  const auto chosen = std::find_if(shown_.begin(), shown_.end(),
                                   [this](const ui::ShownRun& s) { return s.run == described_; });
  // A chosen run that has left the list is dropped here, so the subtraction below never uses the
  // end iterator. With the second row chosen the table gets 1, with no choice 0, with no runs -1.
  if (chosen == shown_.end()) described_.reset();
  const int chosenRow = described_ ? static_cast<int>(chosen - shown_.begin()) : 0;
  table_->setRuns(shown_, form1::DecimalSeparator, shown_.empty() ? -1 : chosenRow);
  chart_->setRuns(shown_, current ? current->tolerance : 0, form1::DecimalSeparator);
  panel_->setPastCount(comparison_.pastCount());
  // Outside comparing the map gets an empty list, although the table and chart still receive the
  // single run.
  view_->setCompared(comparing() ? shown_ : std::vector<ui::ShownRun>{}, described_.get());
  emit changed();
}

void MapCompare::saveChart() {
  const QString path = ui::AskPictureFile(window_, QStringLiteral("Сохранить сходимость"),
                                          QStringLiteral("сходимость.png"));
  if (path.isEmpty()) return;
  ConvergenceChart* chart = chart_;
  plot::WritePicture(
      path, chart->size(),
      [chart](QPainter& painter, QSize size) {
        // DrawChildren alone leaves out the widget's background, so white is painted first, before
        // the scale changes what the picture's size means.
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        // Stretches the chart to the picture: 400 wide drawn at 1200 gives a factor of 3. The
        // lower bound of 1 prevents division by zero.
        painter.scale(size.width() / double(std::max(1, chart->width())),
                      size.height() / double(std::max(1, chart->height())));
        chart->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
      },
      QStringLiteral("Сходимость"));
}

void MapCompare::copyRows() { QGuiApplication::clipboard()->setText(table_->copyText()); }
