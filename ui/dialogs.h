// SPDX-License-Identifier: MIT
// Every modal box of the window goes through here: the error box of the guard and the two
// warnings (full store, switched-off range check). Tests install a recorder instead of the
// message boxes so that nothing blocks.
#pragma once

#include <QString>

class QWidget;

namespace ui {

// The application's title: the caption of the error box.
inline constexpr const char* kApplicationTitle = "Минимизация";
// The platform's caption of a warning box.
inline constexpr const char* kWarningCaption = "Warning";

enum class BoxKind { Error, Warning };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A modal box with one "OK" button; returns when it is closed.
  virtual void show(QWidget* owner, BoxKind kind, const QString& caption, const QString& text) = 0;
};

// nullptr brings back the message boxes.
void SetDialogs(Dialogs* dialogs);
Dialogs& CurrentDialogs();

// The error box: critical icon, caption kApplicationTitle.
void ShowError(QWidget* owner, const QString& text);
// A notice: warning icon, caption kWarningCaption.
void ShowWarning(QWidget* owner, const QString& text);

}  // namespace ui
