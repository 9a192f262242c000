// SPDX-License-Identifier: MIT
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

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
    if (QFileInfo(name).suffix().isEmpty())
      name += dialog.selectedNameFilter().contains("svg")   ? ".svg"
              : dialog.selectedNameFilter().contains("gif") ? ".gif"
                                                            : ".png";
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

Dialogs& CurrentDialogs() { return *current; }

void ShowError(QWidget* owner, const QString& text) {
  current->show(owner, BoxKind::Error, QString::fromUtf8(kApplicationTitle), text);
}

void ShowWarning(QWidget* owner, const QString& text) {
  current->show(owner, BoxKind::Warning, QString::fromUtf8(kWarningCaption), text);
}

QString AskPictureFile(QWidget* owner, const QString& caption, const QString& suggested,
                       bool animation) {
  QString filter = QStringLiteral("PNG (*.png);;SVG (*.svg)");
  if (animation) filter += QStringLiteral(";;Анимация GIF (*.gif)");
  QString name = current->saveFileName(owner, caption, suggested, filter);
  if (name.isEmpty()) return name;
  const QString suffix = QFileInfo(name).suffix();
  if (suffix.isEmpty()) return name + ".png";
  const bool gif = animation && suffix.compare("gif", Qt::CaseInsensitive) == 0;
  if (suffix.compare("png", Qt::CaseInsensitive) != 0 &&
      suffix.compare("svg", Qt::CaseInsensitive) != 0 && !gif) {
    ShowError(owner, animation ? QStringLiteral("Расширение «.%1» не поддерживается: карта "
                                                "сохраняется в PNG (.png), SVG (.svg) или как "
                                                "анимация GIF (.gif).")
                                     .arg(suffix)
                               : QStringLiteral("Расширение «.%1» не поддерживается: рисунок "
                                                "сохраняется в PNG (.png) или SVG (.svg).")
                                     .arg(suffix));
    return {};
  }
  return name;
}

}  // namespace ui
