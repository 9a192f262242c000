// SPDX-License-Identifier: MIT
// The one guard around every event handler: nothing thrown by a handler reaches Qt's event
// loop. EAbort ends the handler silently; any other exception ends it and shows the error box
// with its message (a file that cannot be written in the window's Russian), a full stop
// appended by the rule of WithFullStop.
#pragma once

#include <QString>
#include <exception>

#include "runtime/exceptions.h"
#include "runtime/filewrite.h"
#include "ui/writeerror.h"

class QWidget;

namespace ui {

// Appends "." to a message whose last character lies above "." (0x2E); a message ending in
// ".", "!", ")", ",", a blank or another character up to 0x2E, or an empty one, is kept.
QString WithFullStop(const QString& message);

// The floating-point faults' messages in Russian, for the window's own sentences ("деление на
// нуль" for "Floating point division by zero"); the error box keeps the message as it is.
// Another message is returned unchanged.
QString FaultInRussian(const QString& message);

// The error box for a message that ended a handler.
void ShowException(QWidget* owner, const QString& message);

template <class Handler>
void Guard(QWidget* owner, Handler&& handler) noexcept {
  try {
    try {
      handler();
    } catch (const runtime::EAbort&) {
    } catch (const runtime::EWriteError& e) {
      ShowException(owner, WriteErrorText(e));
    } catch (const runtime::Exception& e) {
      ShowException(owner, QString::fromStdString(e.message()));
    } catch (const std::exception& e) {
      ShowException(owner, QString::fromUtf8(e.what()));
    }
  } catch (...) {
    // The box itself failed (out of memory): there is nobody left to tell.
  }
}

}  // namespace ui
