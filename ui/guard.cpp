// SPDX-License-Identifier: MIT
#include "ui/guard.h"

#include "ui/dialogs.h"

namespace ui {

QString WithFullStop(const QString& message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
  return message;
}

void ShowException(QWidget* owner, const QString& message) {
  ShowError(owner, WithFullStop(message));
}

}  // namespace ui
