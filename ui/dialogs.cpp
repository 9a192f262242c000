// SPDX-License-Identifier: MIT
#include "ui/dialogs.h"

#include <QFileDialog>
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
  QString saveFileName(QWidget* owner, const QString& caption, const QString& suggested,
                       const QString& filter) override {
    QFileDialog dialog(owner, caption, suggested, filter);
    dialog.setObjectName("SaveFileDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    QString name = dialog.selectedFiles().front();
    if (!name.endsWith(".png", Qt::CaseInsensitive) && !name.endsWith(".svg", Qt::CaseInsensitive))
      name += dialog.selectedNameFilter().contains("svg") ? ".svg" : ".png";
    return name;
  }
};

MessageBoxes messageBoxes;
Dialogs* current = &messageBoxes;

}  // namespace

QString Dialogs::saveFileName(QWidget*, const QString&, const QString&, const QString&) {
  return {};
}

void SetDialogs(Dialogs* dialogs) { current = dialogs ? dialogs : &messageBoxes; }

Dialogs& CurrentDialogs() { return *current; }

void ShowError(QWidget* owner, const QString& text) {
  current->show(owner, BoxKind::Error, QString::fromUtf8(kApplicationTitle), text);
}

void ShowWarning(QWidget* owner, const QString& text) {
  current->show(owner, BoxKind::Warning, QString::fromUtf8(kWarningCaption), text);
}

QString AskPictureFile(QWidget* owner, const QString& caption, const QString& suggested) {
  QString name =
      current->saveFileName(owner, caption, suggested, QStringLiteral("PNG (*.png);;SVG (*.svg)"));
  if (name.isEmpty()) return name;
  if (!name.endsWith(".png", Qt::CaseInsensitive) && !name.endsWith(".svg", Qt::CaseInsensitive))
    name += ".png";
  return name;
}

}  // namespace ui
