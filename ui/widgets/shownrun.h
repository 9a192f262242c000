// SPDX-License-Identifier: MIT
// One run the map window compares: drawn on the map, listed in "Итоги", charted in
// "Сходимость", each with the same name and the same colour, marker and dash.
#pragma once

#include <QColor>
#include <QString>
#include <memory>

#include "engine/run.h"

namespace ui {

struct ShownRun {
  std::shared_ptr<const engine::Run> run;
  QString name;  // "Правило" in the table: the rule's title, or "Прошлый пуск: h = 1,5"
  QString legend;     // on the map and the chart: the rule's title, or what differs ("h = 1,5")
  QString stop;       // why it stopped, as the legends say it (plot::StopText)
  int style = 0;      // colour, marker and dash: the rule's place in AllRules, past runs after
  bool past = false;  // drawn faded
};

// How run `style` is drawn everywhere: its colour, and a marker shape and a dash that tell
// it apart in grey too.
struct RunStyle {
  QColor color;
  int shape = 0;
  Qt::PenStyle dash = Qt::SolidLine;
};
RunStyle RunStyleOf(int style);

}  // namespace ui
