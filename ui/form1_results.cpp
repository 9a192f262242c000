// SPDX-License-Identifier: MIT
// The results view: "Пуск" runs the descent and lays the results panel over the wizard, the
// chart shows the objective value of points 0 ... LastPoint - 1, Nomer lists 0 ... LastPoint
// and ListT the chosen point. No point outside the current run is ever read.
#include "engine/descent.h"
#include "engine/rules.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "ui/form1.h"
#include "ui/widgets/objectivechart.h"
#include "ui_form1.h"

using form1::Text;

namespace {

// Whether point k is one of the current run's: 0 ... LastPoint, and stored.
bool IsRunPoint(int k) {
  return k >= 0 && k <= engine::LastPoint && k < static_cast<int>(engine::Trajectory.size());
}

}  // namespace

void TForm1::PuskClick() {
  // "Пуск" under the shown results can still be pressed from the keyboard. Nomer must then
  // hold the new run's numbers only, and ListT must not show a point of the old run; in the
  // wizard's own flow both are empty here already ("Назад" empties them).
  ui_->Nomer->clearEntries();
  ui_->ListT->clear();
  // The run of the problem the wizard's fields hold now; it fills the module-level results
  // (after a fault: what had been stored) that the chart and the lists below read.
  engine::Run run;
  try {
    run = engine::RunDescent(engine::ModuleProblem(CurrentFunction()));
  } catch (const runtime::Exception& e) {
    mapFollowFault(Text(e.message()));
    throw;
  }
  mapFollowRun(std::move(run));
  ui_->Panel6->setVisible(true);
  ObjectiveChart* chart = this->chart();
  chart->clear(chart->series1());
  for (int i = 0; i < engine::LastPoint; ++i) {
    chart->addXY(chart->series1(), i, engine::Trajectory[i][2]);
    ui_->Nomer->addEntry(Text(runtime::IntToStr(i)));
  }
  ui_->Nomer->addEntry(Text(runtime::IntToStr(engine::LastPoint)));
}

void TForm1::Button8Click() {
  ui_->Panel6->setVisible(false);
  ui_->ListT->clear();
  ui_->Nomer->clearEntries();
  ui_->Nomer->setItemIndex(-1);
  mapFollowPoint(-1);  // the map's ring goes with the chosen point
}

void TForm1::NomerChange() {
  const int k = ui_->Nomer->itemIndex();
  ui_->ListT->clear();
  mapFollowPoint(IsRunPoint(k) ? k : -1);
  // Text typed into the field that names no entry chooses no point: the list stays empty.
  if (!IsRunPoint(k)) return;
  const engine::TrajectoryPoint& point = engine::Trajectory[k];
  const int coordinates = std::min(engine::VarCount, 2);
  for (int j = 0; j < coordinates; ++j) ui_->ListT->addLine(Number(point[j]));
  ui_->ListT->addLine(Number(point[2]));
  if (k == engine::LastPoint) {
    ui_->ListT->addLine(" Минимум");
    if (!engine::InRange) {
      ui_->ListT->addLine("Следующая точка в");
      ui_->ListT->addLine("диапозон не входит");
    }
  }
}
