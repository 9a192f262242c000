// SPDX-License-Identifier: MIT
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "runtime/picturename.h"

namespace ui {

namespace {

class MessageBoxes : public Dialogs {
 public:
  void show(QWidget* owner, BoxKind kind, const QString& caption, const QString& text) override {
    const bool error = kind == BoxKind::Error;
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Warning, caption, text,
                    QMessageBox::Ok, owner);
    box.setObjectName(error ? "ErrorBox" : "WarningBox");
    // The button says "OK" in every language, Qt's translations notwithstanding.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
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
    if (runtime::PictureKindOf(name.toStdString()) == runtime::PictureKind::NoExtension)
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

bool InstallQtTranslations() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void SetDialogs(Dialogs* dialogs) { current = dialogs ? dialogs : &messageBoxes; }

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
  const std::string bytes = name.toStdString();
  switch (runtime::PictureKindOf(bytes)) {
    case runtime::PictureKind::NoExtension:
      return name + ".png";
    case runtime::PictureKind::Other:
      ShowError(owner, QStringLiteral("Расширение «.%1» не поддерживается: рисунок сохраняется "
                                      "в PNG (.png) или SVG (.svg).")
                           .arg(QString::fromStdString(std::string(runtime::ExtensionOf(bytes)))));
      return {};
    default:
      return name;
  }
}

}  // namespace ui
