// SPDX-License-Identifier: MIT
// The editable drop-down: changed() only from the user (a pick, an edit), the chosen position
// read from the field's text, and a field that survives emptying and filling the list.
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "ui/widgets/combobox.h"

namespace {

// Each entry's text is its own position, so a test can compare an index and a text directly:
// Fill(box, 3) adds "0", "1" and "2".
void Fill(ComboBox& box, int count) {
  for (int i = 0; i < count; ++i) box.addEntry(QString::number(i));
}

// Types text key by key, as a user does; QTest::keyClicks takes only Latin-1.
void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    // The key code says nothing about the character; it travels only in the event's text. An empty
    // text sends no event.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
}

}  // namespace

// Each test builds its own box, so no list, field or signal count carries over. The spies are
// mostly attached after the setup, which keeps its calls out of the count.
class TestComboBox : public QObject {
  Q_OBJECT

 private slots:
  void itemIndexFromTheField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("an entry") << "3" << 3;
    QTest::newRow("the first") << "0" << 0;
    QTest::newRow("the prompt") << "Точка" << -1;
    QTest::newRow("empty") << "" << -1;
    // The match is exact: the leading space is not trimmed, so entry "3" is not found.
    QTest::newRow("blank around") << " 3" << -1;
    QTest::newRow("a prefix of an entry") << "1" << 1;
    // The field passes through "1", which is an entry, before it reads "12"; the position has to
    // fall back to -1 with the second key.
    QTest::newRow("beyond the list") << "12" << -1;
    // The typed text is looked up as an entry, and none reads "-1".
    QTest::newRow("minus one") << "-1" << -1;
  }

  void itemIndexFromTheField() {
    QFETCH(QString, text);
    QFETCH(int, index);
    ComboBox box;
    Fill(box, 11);  // "10" begins with "1"
    box.setItemIndex(5);
    // The field shows "5" here. With it selected, the first key replaces it; otherwise typing "3"
    // would give "53".
    box.lineEdit()->selectAll();
    QSignalSpy changed(&box, &ComboBox::changed);
    Type(box.lineEdit(), text);
    // The empty row types nothing, so Backspace deletes the selected "5" and supplies the change
    // that is counted below.
    if (text.isEmpty()) QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
    QCOMPARE(box.text(), text);
    QCOMPARE(box.itemIndex(), index);
    QVERIFY(changed.count() >= 1);  // one per key typed
  }

  void codeEmitsNothing() {
    ComboBox box;
    // Attached before Fill, so that filling the list is checked for silence too.
    QSignalSpy changed(&box, &ComboBox::changed);
    Fill(box, 3);
    box.setItemIndex(2);
    box.setText("Xi");
    box.setItemIndex(-1);
    box.clearEntries();
    QCOMPARE(changed.count(), 0);
  }

  void keyboardPickEmits() {
    ComboBox box;
    Fill(box, 3);
    box.setItemIndex(0);
    QSignalSpy changed(&box, &ComboBox::changed);
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(box.itemIndex(), 1);
    QCOMPARE(box.text(), QStringLiteral("1"));
    // The index and the field's text both change, yet the user's single step is reported once.
    QCOMPARE(changed.count(), 1);
  }

  // A pick with the mouse from the open list: one change, the entry chosen and shown.
  void mousePickFromTheList() {
    ComboBox box;
    box.resize(65, 21);
    Fill(box, 5);
    box.setText("Точка");
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy changed(&box, &ComboBox::changed);
    box.showPopup();
    QAbstractItemView* view = box.view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // a release at once is ignored
    // visualRect is in the viewport's coordinates, so the click below goes to the viewport and not
    // to the view.
    const QRect entry = view->visualRect(view->model()->index(3, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(box.itemIndex(), 3);
    QCOMPARE(box.text(), QStringLiteral("3"));
  }

  void enterChangesNothing() {
    ComboBox box;
    Fill(box, 3);
    box.setText("2");
    QSignalSpy changed(&box, &ComboBox::changed);
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    // The key goes to the field and then to the box itself, as either may have the focus.
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(box.count(), 3);  // nothing inserted
  }

  // QComboBox by itself selects the first entry added to an empty list, which would overwrite the
  // prompt.
  void addingToAnEmptyListKeepsTheField() {
    ComboBox box;
    box.setText("Точка");
    Fill(box, 3);
    QCOMPARE(box.text(), QStringLiteral("Точка"));
    QCOMPARE(box.itemIndex(), -1);
    QCOMPARE(box.count(), 3);
  }

  void clearingKeepsTheField() {
    ComboBox box;
    Fill(box, 3);
    box.setItemIndex(1);
    box.clearEntries();
    QCOMPARE(box.count(), 0);
    QCOMPARE(box.text(), QStringLiteral("1"));
    // The field still reads "1", but no entry matches it any more.
    QCOMPARE(box.itemIndex(), -1);
  }

  void setItemIndex_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("after");
    QTest::newRow("an entry shows its text") << "Xi" << 2 << "2";
    QTest::newRow("-1 with an entry chosen empties") << "1" << -1 << "";
    QTest::newRow("-1 with nothing chosen keeps") << "Xi" << -1 << "Xi";
    QTest::newRow("out of range counts as -1") << "Xi" << 7 << "Xi";
  }

  void setItemIndex() {
    QFETCH(QString, field);
    QFETCH(int, index);
    QFETCH(QString, after);
    ComboBox box;
    Fill(box, 3);
    // Text alone chooses an entry: "1" makes position 1 current, while "Xi" leaves none chosen.
    box.setText(field);
    box.setItemIndex(index);
    QCOMPARE(box.text(), after);
    // A kept "Xi" is not in the list, so findText expects -1 for it, and 2 for "2".
    QCOMPARE(box.itemIndex(), after.isEmpty() ? -1 : box.findText(after));
  }
};

QTEST_MAIN(TestComboBox)
#include "test_combobox.moc"
