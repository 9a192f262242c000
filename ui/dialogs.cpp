// SPDX-License-Identifier: MIT
#include "ui/dialogs.h"

#include <QMessageBox>

namespace ui {

namespace {

class MessageBoxes : public Dialogs {
 public:
  void show(QWidget* owner, BoxKind kind, const QString& caption, const QString& text) override {
    const bool error = kind == BoxKind::Error;
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Warning, caption, text,
                    QMessageBox::Ok, owner);
    box.setObjectName(error ? "ErrorBox" : "WarningBox");
    box.exec();
  }
};

MessageBoxes messageBoxes;
Dialogs* current = &messageBoxes;

}  // namespace

void SetDialogs(Dialogs* dialogs) { current = dialogs ? dialogs : &messageBoxes; }

Dialogs& CurrentDialogs() { return *current; }

void ShowError(QWidget* owner, const QString& text) {
  current->show(owner, BoxKind::Error, QString::fromUtf8(kApplicationTitle), text);
}

void ShowWarning(QWidget* owner, const QString& text) {
  current->show(owner, BoxKind::Warning, QString::fromUtf8(kWarningCaption), text);
}

}  // namespace ui
