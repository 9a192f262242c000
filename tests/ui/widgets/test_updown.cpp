// SPDX-License-Identifier: MIT
// The up-down: arrows step the position and wrap past either end when wrap is set; clicked()
// comes after the change, once per press; code that sets the position emits nothing.
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ui/widgets/updown.h"

// Drives the control by mouse, by keys and by its setters, and checks both the position and the
// clicked() signals that result. User input must report every press, while the setters must stay
// silent. The declaration lets QVariant carry the button type, which QSignalSpy uses to store
// signal arguments.
Q_DECLARE_METATYPE(UpDown::Button)

class TestUpDown : public QObject {
  Q_OBJECT

 private slots:
  void presses_data() {
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("presses");  // '+' the next arrow, '-' the previous one
    QTest::addColumn<QList<int>>("positions");

    QTest::newRow("up wraps 2 to 0") << true << 0 << "+++" << QList<int>{1, 2, 0};
    QTest::newRow("down wraps 0 to 2") << true << 0 << "---" << QList<int>{2, 1, 0};
    QTest::newRow("back and forth") << true << 1 << "+-" << QList<int>{2, 1};
    // The second press cannot move past 2 but is still reported, so 2 is expected twice.
    QTest::newRow("without wrap stops at max") << false << 1 << "++" << QList<int>{2, 2};
    QTest::newRow("without wrap stops at min") << false << 1 << "--" << QList<int>{0, 0};
  }

  void presses() {
    QFETCH(bool, wrap);
    QFETCH(int, start);
    QFETCH(QString, presses);
    QFETCH(QList<int>, positions);

    UpDown ud;
    ud.setOrientation(Qt::Horizontal);
    ud.setMinimum(0);
    ud.setMaximum(2);
    ud.setWrap(wrap);
    // The range is set first because setPosition() clamps to the range in force.
    ud.setPosition(start);
    QList<int> seen;
    QList<UpDown::Button> buttons;
    // Reads the position inside the slot, so it records the value at the moment of the signal. A
    // position changed only after the signal would show up here as the old value.
    connect(&ud, &UpDown::clicked, this, [&](UpDown::Button b) {
      seen << ud.position();
      buttons << b;
    });
    for (QChar c : presses)
      QTest::mouseClick(ud.button(c == '+' ? UpDown::Next : UpDown::Previous), Qt::LeftButton);
    // Comparing whole lists also checks for one signal per press, and it must come before the
    // loop, which indexes buttons by press.
    QCOMPARE(seen, positions);
    for (int i = 0; i < presses.size(); ++i)
      QCOMPARE(buttons[i], presses[i] == '+' ? UpDown::Next : UpDown::Previous);
  }

  void keysStepLikeTheArrows_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    QTest::newRow("right") << int(Qt::Key_Right) << 1;
    QTest::newRow("up") << int(Qt::Key_Up) << 1;
    QTest::newRow("left wraps") << int(Qt::Key_Left) << 2;
    QTest::newRow("down wraps") << int(Qt::Key_Down) << 2;
  }

  void keysStepLikeTheArrows() {
    QFETCH(int, key);
    QFETCH(int, position);
    UpDown ud;
    // The minimum and the position keep their defaults. The rows count on both being 0: right
    // gives 1, left wraps to 2.
    ud.setMaximum(2);
    ud.setWrap(true);
    QSignalSpy clicked(&ud, &UpDown::clicked);
    QTest::keyClick(&ud, Qt::Key(key));
    QCOMPARE(ud.position(), position);
    QCOMPARE(clicked.count(), 1);
  }

  void codeEmitsNothingAndClamps() {
    UpDown ud;
    ud.setMinimum(0);
    ud.setMaximum(2);
    QSignalSpy clicked(&ud, &UpDown::clicked);
    ud.setPosition(5);
    QCOMPARE(ud.position(), 2);
    ud.setPosition(-1);
    QCOMPARE(ud.position(), 0);
    ud.setMaximum(-3);  // the range collapses; the position follows it
    // A maximum below the minimum pulls the minimum down with it, so the range becomes -3 to -3
    // and the position moves from 0 to -3.
    QCOMPARE(ud.minimum(), -3);
    QCOMPARE(ud.position(), -3);
    QCOMPARE(clicked.count(), 0);
  }

  void horizontalArrowsSideBySide() {
    UpDown ud;
    ud.setOrientation(Qt::Horizontal);
    ud.resize(33, 16);
    ud.show();
    QToolButton* previous = ud.button(UpDown::Previous);
    QToolButton* next = ud.button(UpDown::Next);
    QCOMPARE(previous->arrowType(), Qt::LeftArrow);
    QCOMPARE(next->arrowType(), Qt::RightArrow);
    QCOMPARE(previous->geometry(), QRect(0, 0, 16, 16));
    // An odd width cannot be halved evenly: 33 splits into 16 and 17, and the second arrow gets
    // the spare pixel.
    QCOMPARE(next->geometry(), QRect(16, 0, 17, 16));
    QCOMPARE(previous->focusPolicy(), Qt::NoFocus);
  }
};

QTEST_MAIN(TestUpDown)
#include "test_updown.moc"
