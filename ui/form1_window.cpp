// SPDX-License-Identifier: MIT
// The welcome panel: "Старт" removes it for good and shows the current function's text.
#include "engine/functions.h"
#include "ui/form1.h"
#include "ui_form1.h"

void TForm1::StartClick() {
  ui_->Panel1->setVisible(false);
  ui_->Edit2->setText(QString::fromUtf8(engine::FuncText[FuncIndex()]));
}
