// SPDX-License-Identifier: MIT
#include "ui/guard.h"

#include "ui/dialogs.h"

namespace ui {

QString WithFullStop(const QString& message) {
  // The empty check comes first because back() needs a character. A question mark (0x3F) lies
  // above the stop (0x2E), so "Да?" becomes "Да?.".
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
  return message;
}

QString FaultInRussian(const QString& message) {
  const runtime::EZeroDivide zeroDivide;
  const runtime::EInvalidOp invalidOp;
  const runtime::EOverflow overflow;
  // One trailing stop is dropped for the comparison only, so a fault's text matches with or
  // without it; an unmatched message goes back with its stop intact.
  const QString text = message.endsWith(u'.') ? message.chopped(1) : message;
  if (text == QString::fromStdString(zeroDivide.message()))
    return QStringLiteral("деление на ноль");
  if (text == QString::fromStdString(invalidOp.message()))
    return QStringLiteral("недопустимая операция с плавающей точкой");
  if (text == QString::fromStdString(overflow.message()))
    return QStringLiteral("переполнение с плавающей точкой");
  return message;
}

void ShowException(QWidget* owner, const QString& message) {
  ShowError(owner, WithFullStop(message));
}

}  // namespace ui
