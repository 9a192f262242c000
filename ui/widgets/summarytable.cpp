// SPDX-License-Identifier: MIT
#include "ui/widgets/summarytable.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <cmath>

#include "plot/ticks.h"
#include "runtime/conversions.h"

namespace {

// Shows one row per run and lets the user sort, choose and copy them. SummaryModel holds the runs
// in the caller's order and answers each cell by role: short text to show, raw values to sort by,
// full digits to copy. A sorting proxy stands between it and the view, so a row on screen is not a
// run's index; each index passing in or out is mapped through the proxy. Choosing a row emits
// runChosen() with the run's index, while a refill through setRuns() stays silent.
enum Column { kRule, kIterations, kEvaluations, kHalvings, kStop, kX1, kX2, kValue, kNorm };
constexpr int kColumns = kNorm + 1;
constexpr int kSortRole = Qt::UserRole;
constexpr int kCopyRole = Qt::UserRole + 1;  // the number's every digit, as FloatToStr writes it
constexpr int kShownDigits = 6;              // significant digits shown in a cell
constexpr int kShownRows = 8;                // the seven rules and a past run without scrolling

}  // namespace

// The rows' texts and, for sorting, their values.
class SummaryModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void setRuns(const std::vector<ui::ShownRun>& runs, char decimal) {
    beginResetModel();
    // Copies the list; the shared pointers in it keep the runs alive as long as the table shows
    // them.
    runs_ = runs;
    decimal_ = decimal;
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat table: cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(runs_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : kColumns;
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return SummaryTable::Headers().value(section);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ui::ShownRun& shown = runs_[static_cast<size_t>(index.row())];
    const engine::Run& run = *shown.run;
    // Taken before the role is looked at, so each run must be non-null and have at least one
    // point, whatever is asked of it.
    const engine::RunPoint& last = run.points.back();
    const auto number = [&](double v) -> QVariant {
      // Sorting gets the double itself; as texts, "10" would come before "9".
      if (role == kSortRole) return v;
      if (role == kCopyRole || role == Qt::ToolTipRole)
        return QString::fromStdString(runtime::FloatToStr(v, decimal_));
      return QString::fromStdString(plot::SignificantText(v, kShownDigits, decimal_));
    };
    const auto whole = [&](long long v) -> QVariant {
      if (role == kSortRole) return v;
      return QString::fromStdString(runtime::IntToStr(v));
    };
    if (role == Qt::TextAlignmentRole) {
      const bool text = index.column() == kRule || index.column() == kStop;
      return QVariant::fromValue(Qt::AlignVCenter | (text ? Qt::AlignLeft : Qt::AlignRight));
    }
    // Other roles, such as fonts and colours, get an empty value and so the view's defaults. The
    // accessible text falls through to the same text as the display.
    if (role != Qt::DisplayRole && role != kSortRole && role != kCopyRole &&
        role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
      return {};
    switch (index.column()) {
      case kRule:
        return shown.name;
      case kIterations:
        return whole(run.cost.iterations);
      case kEvaluations:
        return whole(run.cost.evaluations);
      case kHalvings:
        return whole(run.cost.halvings);
      case kStop:
        return shown.stop;
      case kX1:
        return number(last.at.x1);
      case kX2:
        // A run of one variable has no x2: its cell is blank, but it sorts as 0.0 so that the
        // column compares numbers throughout.
        if (run.varCount < 2) return role == kSortRole ? QVariant(0.0) : QVariant(QString());
        return number(last.at.x2);
      case kValue:
        return number(last.value);
      case kNorm:
        return number(run.iterations.NormAt(run.last()));
      default:
        return {};
    }
  }

 private:
  std::vector<ui::ShownRun> runs_;
  char decimal_ = ',';
};

SummaryTable::SummaryTable(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("SummaryTable"));
  setAccessibleName(QStringLiteral("Итоги"));
  setAccessibleDescription(QStringLiteral("Таблица итогов: строка на каждый показанный пуск"));
  model_ = new SummaryModel(this);
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(model_);
  sorted_->setSortRole(kSortRole);
  // This also creates the selection model and the header's sections, so the resize modes and the
  // currentRowChanged connection below must come after it.
  setModel(sorted_);
  setSortingEnabled(true);
  // Must follow setSortingEnabled(), which sorts at once by the header's current column. Column -1
  // makes the proxy keep the model's order.
  sortByColumn(-1, Qt::AscendingOrder);  // the rules' order until a header is clicked
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->hide();
  QFont font = this->font();  // nine columns in the map window's width
  // Set before the row height is measured below, since fontMetrics() follows the current font.
  font.setPixelSize(11);
  setFont(font);
  horizontalHeader()->setFont(font);
  // As high as kShownRows rows, whatever the number shown: the map above keeps its place.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setFixedHeight(horizontalHeader()->sizeHint().height() +
                 kShownRows * verticalHeader()->defaultSectionSize() + 2 * frameWidth() + 2);
  // The numbers whole; the rule and the stop share what is left, elided where they must be
  // (their tooltips say them whole).
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  horizontalHeader()->setSectionResizeMode(kRule, QHeaderView::Stretch);
  horizontalHeader()->setSectionResizeMode(kStop, QHeaderView::Stretch);
  setTextElideMode(Qt::ElideRight);
  copy_ = new QAction(QStringLiteral("Копировать строки"), this);
  copy_->setObjectName(QStringLiteral("CopySummary"));
  copy_->setShortcut(QKeySequence::Copy);
  // Ctrl+C acts only while the table itself has the focus, leaving the key to other widgets of the
  // window.
  copy_->setShortcutContext(Qt::WidgetShortcut);
  addAction(copy_);
  // The right-click menu is built from the widget's own actions, hence the addAction() above.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(copy_, &QAction::triggered, this, &SummaryTable::copyRequested);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // Clearing the choice makes the current index invalid, and nothing is emitted then.
            // Otherwise the row is mapped back: if sorting puts run 2 on top, a click on row 0
            // emits 2.
            if (current.isValid()) emit runChosen(sorted_->mapToSource(current).row());
          });
}

SummaryTable::~SummaryTable() = default;

QStringList SummaryTable::Headers() {
  return {
      QStringLiteral("Правило"),      QStringLiteral("Итераций"),  QStringLiteral("Вычислений U"),
      QStringLiteral("Делений шага"), QStringLiteral("Остановка"), QStringLiteral("x1"),
      QStringLiteral("x2"),           QStringLiteral("U"),         QStringLiteral("|∇|")};
}

void SummaryTable::setRuns(const std::vector<ui::ShownRun>& runs, char decimal, int chosen) {
  // Holds until the function returns, so neither the refill nor the new choice emits runChosen().
  const QSignalBlocker block(selectionModel());
  model_->setRuns(runs, decimal);
  // Comes after the refill, because the model's reset drops the current row and the selection.
  chooseRun(chosen);
}

int SummaryTable::chosenRun() const {
  const QModelIndex current = selectionModel()->currentIndex();
  // Gives the run's index in the list passed to setRuns(), whatever the sort order, or -1 when no
  // row is current.
  return current.isValid() ? sorted_->mapToSource(current).row() : -1;
}

void SummaryTable::chooseRun(int index) {
  // An index outside the list, such as -1, means no choice. Called on its own, with signals
  // unblocked, choosing a different run emits runChosen() as a click would.
  if (index < 0 || index >= model_->rowCount()) {
    selectionModel()->clear();
    return;
  }
  const QModelIndex at = sorted_->mapFromSource(model_->index(index, 0));
  selectionModel()->setCurrentIndex(
      at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString SummaryTable::copyText() const {
  QString text = Headers().join('\t') + '\n';
  const QModelIndexList chosen = selectionModel()->selectedRows();
  // Walks the proxy's rows, so the copy has the order seen on screen.
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    // With nothing selected every row is copied; otherwise just the selected one. The header line
    // is there in both cases.
    if (!chosen.isEmpty() && !selectionModel()->isRowSelected(row, {})) continue;
    QStringList cells;
    // kCopyRole changes only the floating-point columns, which come with full digits; names, stops
    // and counts read as displayed.
    for (int column = 0; column < kColumns; ++column)
      cells << sorted_->index(row, column).data(kCopyRole).toString();
    text += cells.join('\t') + '\n';
  }
  return text;
}
