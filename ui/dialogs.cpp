// SPDX-License-Identifier: MIT
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "runtime/picturename.h"

namespace ui {

namespace {

// Qt's own file dialog reads a typed name with a double quote as a list of quoted names
// ("a.png" "b.png") and saves into the first of them, in its own folder: `x"y.png` would save
// y.png. Here the name is one file, as typed, quotes and all; the question before replacing a
// file names that file, in Qt's words.
class SaveDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  // The file chosen once the dialog is accepted.
  QString chosen() const {
    if (!typed_.isEmpty()) return typed_;
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
  }

  void accept() override {
    // The name field of Qt's own dialog; a native dialog has none and reads names itself.
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit || !edit->isVisible() || !edit->text().contains(u'"')) {
      typed_.clear();
      QFileDialog::accept();
      return;
    }
    QString name = edit->text();
    if (name == u'~' || name.startsWith(QStringLiteral("~/")))
      name = QDir::homePath() + name.mid(1);
    const QString path = QDir::cleanPath(QDir(directory()).absoluteFilePath(name));
    const QFileInfo info(path);
    if (info.isDir()) {
      setDirectory(path);
      edit->clear();
      return;
    }
    if (info.exists() &&
        QMessageBox::warning(
            this, windowTitle(),
            QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
      return;
    }
    typed_ = path;
    QDialog::accept();
  }

 private:
  QString typed_;
};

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
    SaveDialog dialog(owner, caption, suggested, filter);
    dialog.setObjectName("SaveFileDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted) return {};
    QString name = dialog.chosen();
    if (name.isEmpty()) return {};
    if (runtime::PictureKindOf(name.toStdString()) == runtime::PictureKind::NoExtension)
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
  const std::string bytes = name.toStdString();
  switch (runtime::PictureKindOf(bytes)) {
    case runtime::PictureKind::NoExtension:
      return name + ".png";
    case runtime::PictureKind::Other:
      if (animation && runtime::IsGifName(bytes)) return name;
      ShowError(
          owner,
          (animation ? QStringLiteral("Расширение «.%1» не поддерживается: карта сохраняется "
                                      "в PNG (.png), SVG (.svg) или как анимация GIF (.gif).")
                     : QStringLiteral("Расширение «.%1» не поддерживается: рисунок сохраняется "
                                      "в PNG (.png) или SVG (.svg)."))
              .arg(QString::fromStdString(std::string(runtime::ExtensionOf(bytes)))));
      return {};
    default:
      return name;
  }
}

}  // namespace ui
