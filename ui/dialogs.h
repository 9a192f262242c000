// SPDX-License-Identifier: MIT
// Every modal box of the window goes through here: the error box of the guard, the two
// warnings (full store, switched-off range check) and the question for a picture's file name.
// Tests install a recorder instead of the real dialogs so that nothing blocks.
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
  // The file to save into: a modal file dialog with `caption`, starting at `suggested`, its
  // choices of type given by `filter` (as QFileDialog takes them). Empty when cancelled, which
  // is also the answer of an interface that asks nobody.
  virtual QString saveFileName(QWidget* owner, const QString& caption, const QString& suggested,
                               const QString& filter);
};

// Qt's own texts in Russian, as the program's are: the file dialog's "Папка", "Сохранить" and
// the rest (Debian's qt6-translations-l10n). The boxes' button stays "OK". False when the
// translations are not installed; the dialogs then speak English.
bool InstallQtTranslations();

// nullptr brings back the message boxes.
void SetDialogs(Dialogs* dialogs);

// The error box: critical icon, caption kApplicationTitle.
void ShowError(QWidget* owner, const QString& text);
// A notice: warning icon, caption kWarningCaption.
void ShowWarning(QWidget* owner, const QString& text);

// The file a picture goes to, PNG or SVG, or with `animation` also "Анимация GIF": empty when
// the user cancelled. A name without an extension gets ".png", ".svg" or ".gif" after the type
// chosen (PNG when no type is told); another extension is refused in the error box, and the
// answer is empty then too.
QString AskPictureFile(QWidget* owner, const QString& caption, const QString& suggested,
                       bool animation = false);

}  // namespace ui
