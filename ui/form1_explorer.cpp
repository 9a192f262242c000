// SPDX-License-Identifier: MIT
// The trajectory explorer on the results panel: " Доп. опции" opens it over the point view,
// Perem chooses a coordinate, CB3 and CB4 the first and the last point, "Построить" plots and
// lists that coordinate over the range. Whatever is typed into the three drop-downs and
// however stale their lists are after a new run, only coordinates 0 ... VarCount - 1 of points
// 0 ... LastPoint of the current run are read.
#include <algorithm>

#include "engine/descent.h"
#include "runtime/conversions.h"
#include "ui/form1.h"
#include "ui/widgets/objectivechart.h"
#include "ui_form1.h"

using form1::ChosenVar;
using form1::Text;

namespace {

// The last point that may be read: LastPoint, or -1 before any run.
int LastRunPoint() {
  return std::min(engine::LastPoint, static_cast<int>(engine::Trajectory.size()) - 1);
}

}  // namespace

void TForm1::CB2Click() {
  ObjectiveChart* chart = this->chart();
  mapFollowRange(0, -1);  // the plotted range is cleared, and its band on the map with it
  if (ui_->CB2->isChecked()) {
    ui_->Panel7->setVisible(true);
    chart->setActive(chart->series1(), false);
    chart->clear(chart->series2());
    ui_->Perem->setText("Xi");
    ui_->Perem->clearEntries();
    ui_->CB3->setItemIndex(-1);
    ui_->CB3->clearEntries();
    ui_->CB4->setItemIndex(-1);
    ui_->CB4->clearEntries();
    for (int i = 1; i <= engine::VarCount; ++i) ui_->Perem->addEntry(Text(runtime::IntToStr(i)));
    for (int i = 0; i <= engine::LastPoint; ++i) ui_->CB3->addEntry(Text(runtime::IntToStr(i)));
  } else {
    chart->clear(chart->series2());
    chart->setActive(chart->series2(), false);
    chart->setActive(chart->series1(), true);
    ui_->Panel7->setVisible(false);
    ui_->CB4->setEnabled(false);
    ui_->CB3->setEnabled(false);
  }
}

void TForm1::PeremChange() {
  const int position = ui_->Perem->itemIndex();
  // Typed text that names no variable chooses none: the choice before it stands.
  if (position < 0) return;
  ChosenVar = position;
  ui_->CB3->setEnabled(true);
  ui_->CB3->setItemIndex(0);
}

void TForm1::CB3Change() {
  ui_->CB4->clearEntries();
  ui_->CB4->setItemIndex(-1);
  const int s = ui_->CB3->itemIndex();
  // Typed text that names no point gives no first point, and so nothing to choose in CB4.
  if (s < 0) {
    ui_->CB4->setEnabled(false);
    return;
  }
  ui_->CB4->setEnabled(true);
  for (int i = s; i <= engine::LastPoint; ++i) ui_->CB4->addEntry(Text(runtime::IntToStr(i)));
  ui_->CB4->setItemIndex(0);
}

void TForm1::CB4Change() { ui_->Bild->setVisible(true); }

void TForm1::BildClick() {
  ObjectiveChart* chart = this->chart();
  chart->clear(chart->series2());
  ui_->ListP->clear();
  const int p = ui_->CB3->itemIndex();
  const int q = ui_->CB4->itemIndex();
  chart->setActive(chart->series2(), true);
  // The range p ... p + q, cut to the current run: the lists may still name the points of an
  // earlier, longer run. Without a first point (p = -1), a last one (q = -1) or a variable
  // that the run has, the range is empty.
  int first = 0, last = -1;  // the range plotted, for the map
  if (p >= 0 && q >= 0 && ChosenVar >= 0 && ChosenVar < std::min(engine::VarCount, 2)) {
    first = p;
    last = std::min(p + q, LastRunPoint());
    for (int i = p; i <= last; ++i) {
      const double value = engine::Trajectory[i][ChosenVar];
      chart->addXY(chart->series2(), i, value);
      ui_->ListP->addLine(Number(value));
    }
  }
  mapFollowRange(first, last);
  ui_->Bild->setVisible(false);
  ui_->CB4->setEnabled(false);
  ui_->CB4->clearEntries();
  ui_->CB4->setItemIndex(-1);
}
