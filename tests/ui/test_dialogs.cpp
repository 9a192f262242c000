// SPDX-License-Identifier: MIT
// The real save dialog of a picture, driven as a user drives it: a name typed into its field,
// "Save" pressed, the question before replacing a file answered. A name is one file as typed,
// double quotes and all, and the question names the file that would be replaced.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/dialogs.h"

namespace {

// Acts on each modal window as it comes up: types `typed` into the file dialog and presses
// "Save"; answers a question with `answer` and closes an error box; cancels the dialog when it
// is still open after the name was given.
class Robot : public QObject {
 public:
  Robot(QString typed, QMessageBox::StandardButton answer)
      : typed_(std::move(typed)), answer_(answer) {
    connect(&timer_, &QTimer::timeout, this, &Robot::step);
    timer_.start(10);
  }
  QStringList questions;  // the texts of the questions asked

 private:
  void step() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      questions << box->text();
      QAbstractButton* button = box->button(answer_);
      (button ? button : box->button(QMessageBox::Ok))->click();
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) return;
    if (saved_) {
      dialog->reject();
      return;
    }
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!edit || !buttons) {
      dialog->reject();  // not Qt's own dialog: the test fails on the empty answer
      return;
    }
    // Typed into the focused field of the active dialog, as a user types.
    if (!dialog->isActiveWindow()) {
      dialog->activateWindow();
      return;
    }
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, typed_);
    // Pressed once this step has returned: a question then opens inside the press, and this
    // timer, which does not fire again while its step runs, answers it.
    saved_ = true;
    QMetaObject::invokeMethod(buttons->button(QDialogButtonBox::Save), &QAbstractButton::click,
                              Qt::QueuedConnection);
  }

  QTimer timer_;
  QString typed_;
  QMessageBox::StandardButton answer_;
  bool saved_ = false;
};

QString Replace(const QString& file) {
  return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(file);
}

}  // namespace

class TestDialogs : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ui::SetDialogs(nullptr); }

  void typedNameIsOneFile_data() {
    QTest::addColumn<QStringList>("existing");  // files in the dialog's folder; "sub/" a folder
    QTest::addColumn<QString>("typed");         // %DIR% stands for that folder
    QTest::addColumn<bool>("yes");              // the answer to a question
    QTest::addColumn<QString>("chosen");        // in the folder; empty when nothing is saved
    QTest::addColumn<QStringList>("questions");

    QTest::newRow("plain name") << QStringList{} << "plain.png" << true << "plain.png"
                                << QStringList{};
    QTest::newRow("plain name of a file, replaced")
        << QStringList{"plain.png"} << "plain.png" << true << "plain.png"
        << QStringList{Replace("plain.png")};
    QTest::newRow("quote inside, beside the file after it")
        << QStringList{"y.png"} << "x\"y.png" << true << "x\"y.png" << QStringList{};
    // As typed, the name ends in «.png"», which is no picture's extension.
    QTest::newRow("quoted name, beside the file inside")
        << QStringList{"q.png"} << "\"q.png\"" << true << ""
        << QStringList{QStringLiteral("Расширение «.png\"» не поддерживается: рисунок "
                                      "сохраняется в PNG (.png) или SVG (.svg).")};
    QTest::newRow("two quoted names, beside the files")
        << QStringList{"a.png", "b.png"} << "\"a.png\" b.png" << true << "\"a.png\" b.png"
        << QStringList{};
    QTest::newRow("quote and no extension")
        << QStringList{} << "x\"y" << true << "x\"y.png" << QStringList{};
    QTest::newRow("quoted name of a file, replaced")
        << QStringList{"x\"y.png", "y.png"} << "x\"y.png" << true << "x\"y.png"
        << QStringList{Replace("x\"y.png")};
    QTest::newRow("quoted name of a file, kept") << QStringList{"x\"y.png", "y.png"} << "x\"y.png"
                                                 << false << "" << QStringList{Replace("x\"y.png")};
    QTest::newRow("whole path with a quote") << QStringList{"sub/", "b.svg"} << "%DIR%/sub/a\"b.svg"
                                             << true << "sub/a\"b.svg" << QStringList{};
  }
  void typedNameIsOneFile() {
    QFETCH(QStringList, existing);
    QFETCH(QString, typed);
    QFETCH(bool, yes);
    QFETCH(QString, chosen);
    QFETCH(QStringList, questions);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& name : existing) {
      if (name.endsWith('/')) {
        QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
        continue;
      }
      QFile file(dir.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    typed.replace(QStringLiteral("%DIR%"), dir.path());

    Robot robot(typed, yes ? QMessageBox::Yes : QMessageBox::No);
    const QString answer = ui::AskPictureFile(nullptr, QStringLiteral("Сохранить график"),
                                              dir.filePath(QStringLiteral("график.png")));
    QCOMPARE(answer, chosen.isEmpty() ? QString() : dir.filePath(chosen));
    QCOMPARE(robot.questions, questions);
  }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
