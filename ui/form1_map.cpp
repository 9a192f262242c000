// SPDX-License-Identifier: MIT
// The results chart's menu and the descent map: "Карта спуска…" (or Ctrl+M over the results)
// opens the map window, built at its first opening; "Сохранить график…" writes the chart as a
// picture, "Копировать точки" puts the run's points on the clipboard. The map follows "Пуск",
// a failed run, a point chosen under "Выберите точку" and a range that "Построить" plotted;
// what it follows is kept here so that a map opened later shows it too. A click on a point of
// the map chooses it under "Выберите точку" as picking it there would.
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include "engine/descent.h"
#include "engine/run.h"
#include "plot/picturefile.h"
#include "runtime/conversions.h"
#include "ui/dialogs.h"
#include "ui/form1.h"
#include "ui/guard.h"
#include "ui/mapwindow.h"
#include "ui/widgets/objectivechart.h"
#include "ui_form1.h"

using form1::Text;

void TForm1::MapActionClick() {
  if (!map_) {
    map_ = new MapWindow(this, comparison_);
    if (mapRun_)
      map_->showRun(mapRun_);
    else if (!mapFault_.isEmpty())
      map_->showFault(mapFault_);
    map_->choosePoint(mapPoint_);
    map_->chooseRange(mapFirst_, mapLast_);
    connect(map_, &MapWindow::pointChosen, this, [this](int k) {
      ui::Guard(this, [this, k] {
        if (!ui_->Panel6->isVisible()) return;
        ui_->Nomer->setItemIndex(k);
        NomerChange();
      });
    });
  }
  map_->open();
}

void TForm1::MapShortcutActivated() {
  if (ui_->Panel6->isVisible()) MapActionClick();
}

void TForm1::SaveChartActionClick() {
  const QString path =
      ui::AskPictureFile(this, QStringLiteral("Сохранить график"), QStringLiteral("график.png"));
  if (path.isEmpty()) return;
  ObjectiveChart* chart = this->chart();
  const QSize size = chart->size();
  plot::WritePicture(path, size, [chart](QPainter& painter, QSize size) {
    chart->render(&painter, QRectF(QPointF(0, 0), size), chart->rect());
  });
}

// One line a point, 0 ... LastPoint: its number, its coordinates and its value, separated by
// tabs, in the texts the window shows them with.
void TForm1::CopyPointsActionClick() {
  QString text;
  const int last = std::min(engine::LastPoint, static_cast<int>(engine::Trajectory.size()) - 1);
  const int coordinates = std::min(engine::VarCount, 2);
  for (int k = 0; k <= last; ++k) {
    QStringList fields{Text(runtime::IntToStr(k))};
    for (int j = 0; j < coordinates; ++j) fields << Number(engine::Trajectory[k][j]);
    fields << Number(engine::Trajectory[k][2]);
    text += fields.join('\t') + '\n';
  }
  QGuiApplication::clipboard()->setText(text);
}

void TForm1::mapFollowRun(engine::Run run) {
  mapRun_ = std::make_shared<const engine::Run>(std::move(run));
  comparison_.setCurrent(mapRun_);
  mapFault_.clear();
  mapPoint_ = -1;
  mapFirst_ = 0;
  mapLast_ = -1;
  if (map_) map_->showRun(mapRun_);
}

void TForm1::mapFollowFault(const QString& message) {
  mapRun_.reset();
  comparison_.setCurrent(nullptr);
  mapFault_ = message;
  mapPoint_ = -1;
  mapFirst_ = 0;
  mapLast_ = -1;
  if (map_) map_->showFault(message);
}

void TForm1::mapFollowPoint(int k) {
  mapPoint_ = k;
  if (map_) map_->choosePoint(k);
}

void TForm1::mapFollowRange(int first, int last) {
  mapFirst_ = first;
  mapLast_ = last;
  if (map_) map_->chooseRange(first, last);
}
