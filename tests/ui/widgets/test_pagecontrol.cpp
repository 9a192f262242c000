// SPDX-License-Identifier: MIT
// The page control: a page index outside the pages shows no page and marks no tab while the
// tabs stay; a tab press (or Ctrl+Tab) shows its page and says so, code emits nothing.
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ui/widgets/pagecontrol.h"

namespace {

// Builds a new three-page control for nearly every check and compares three views of the same
// state: the current index, the page that is really visible and the checked tabs. The constructor
// shows the control, because a page's isVisible() is true only while its ancestors are shown too.
// Each _data() function supplies rows to the test it is named after. The signal spies are created
// after the starting page is set, so they count only the action under test.
struct Pages {
  PageControl control;
  QWidget* page[3];
  Pages() {
    control.resize(361, 249);
    for (int i = 0; i < 3; ++i) {
      page[i] = new QWidget;
      new QLabel(QStringLiteral("page %1").arg(i), page[i]);
      control.addTab(page[i], QStringLiteral("Шаг %1").arg(i + 1));
    }
    control.show();
  }
  // One flag per tab, in tab order, so a comparison catches a second checked tab as well as a
  // wrong one.
  QList<bool> checked() const {
    QList<bool> result;
    for (int i = 0; i < control.count(); ++i) result << control.tabButton(i)->isChecked();
    return result;
  }
  // Gives -1 for no visible page, the same value currentIndex() has then, and -2 for several,
  // which matches no expected index.
  int shownPage() const {
    int shown = -1;
    for (int i = 0; i < 3; ++i)
      if (page[i]->isVisible()) {
        if (shown != -1) return -2;  // two pages at once
        shown = i;
      }
    return shown;
  }
};

}  // namespace

class TestPageControl : public QObject {
  Q_OBJECT

 private slots:
  void tabsAndPages() {
    Pages p;
    QCOMPARE(p.control.count(), 3);
    QCOMPARE(p.control.tabText(1), QStringLiteral("Шаг 2"));
    p.control.setTabText(1, "Second");
    QCOMPARE(p.control.tabButton(1)->text(), QStringLiteral("Second"));
    QCOMPARE(p.control.indexOf(p.page[2]), 2);
    QCOMPARE(p.control.indexOf(&p.control), -1);
    QCOMPARE(p.control.widget(3), nullptr);
    QCOMPARE(p.control.tabText(-1), QString());
    // Three pages hold indexes 0 to 2, so the fourth gets 3, and adding it leaves page 0 current.
    QCOMPARE(p.control.addTab(new QWidget, "4"), 3);
    // The first page added is the one shown.
    QCOMPARE(p.control.currentIndex(), 0);
    QCOMPARE(p.shownPage(), 0);
  }

  // With three pages, 3 is the first index past the end. It must give -1, not be clamped to 2.
  void setCurrentIndex_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("shown");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("last") << 2 << 2;
    QTest::newRow("minus one") << -1 << -1;
    QTest::newRow("one past") << 3 << -1;
    QTest::newRow("far past") << 7 << -1;
  }

  void setCurrentIndex() {
    QFETCH(int, index);
    QFETCH(int, shown);
    Pages p;
    // No row asks for page 1, so every row has to make a real change. Without this, "first" would
    // pass on the initial state alone.
    p.control.setCurrentIndex(1);
    QSignalSpy pressed(&p.control, &PageControl::tabPressed);
    p.control.setCurrentIndex(index);
    QCOMPARE(p.control.currentIndex(), shown);
    QCOMPARE(p.shownPage(), shown);
    // The condition also guards the array: page[shown] is read only when shown is not -1.
    QCOMPARE(p.control.currentWidget(), shown >= 0 ? p.page[shown] : nullptr);
    QList<bool> marks{false, false, false};
    if (shown >= 0) marks[shown] = true;
    QCOMPARE(p.checked(), marks);
    for (int i = 0; i < 3; ++i) QVERIFY(p.control.tabButton(i)->isVisible());
    QCOMPARE(pressed.count(), 0);
  }

  void tabPressShowsItsPage_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("tab");
    QTest::newRow("from no page") << -1 << 1;
    QTest::newRow("from another page") << 0 << 2;
    // Pressing the tab of the shown page must leave it checked, not toggle it off, and still emit
    // once.
    QTest::newRow("the shown page again") << 1 << 1;
  }

  void tabPressShowsItsPage() {
    QFETCH(int, from);
    QFETCH(int, tab);
    Pages p;
    p.control.setCurrentIndex(from);
    QSignalSpy pressed(&p.control, &PageControl::tabPressed);
    QTest::mouseClick(p.control.tabButton(tab), Qt::LeftButton);
    QCOMPARE(p.control.currentIndex(), tab);
    QCOMPARE(p.shownPage(), tab);
    QList<bool> marks{false, false, false};
    marks[tab] = true;
    QCOMPARE(p.checked(), marks);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), tab);
  }

  void ctrlTabCycles_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<int>("to");
    QTest::newRow("next") << 0 << false << 1;
    QTest::newRow("next wraps") << 2 << false << 0;
    QTest::newRow("previous wraps") << 0 << true << 2;
    // From -1 the next page is 0 and the previous one is 2. Plain modular stepping back, (-1 - 1 +
    // 3) % 3, would land on 1, so this case needs its own row.
    QTest::newRow("next from no page") << -1 << false << 0;
    QTest::newRow("previous from no page") << -1 << true << 2;
  }

  void ctrlTabCycles() {
    QFETCH(int, from);
    QFETCH(bool, backwards);
    QFETCH(int, to);
    Pages p;
    // A widget gets keyboard focus only in the active window, so activation is awaited before
    // setFocus().
    QApplication::setActiveWindow(&p.control);
    QVERIFY(QTest::qWaitForWindowActive(&p.control));
    p.control.tabButton(0)->setFocus();
    p.control.setCurrentIndex(from);
    QSignalSpy pressed(&p.control, &PageControl::tabPressed);
    // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with Shift, so going backwards needs its
    // own key code.
    if (backwards)
      QTest::keyClick(p.control.tabButton(0), Qt::Key_Backtab,
                      Qt::ControlModifier | Qt::ShiftModifier);
    else
      QTest::keyClick(p.control.tabButton(0), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(p.control.currentIndex(), to);
    QCOMPARE(pressed.count(), 1);
  }

  void narrowControlWrapsTabs() {
    Pages p;
    // At this width the second tab no longer fits beside the first and starts a new row, one tab
    // height plus the spacing lower. Widening the control again must bring all three back to y =
    // 0.
    p.control.resize(90, 200);
    QCOMPARE(p.control.tabButton(1)->y(),
             p.control.tabButton(0)->y() + PageControl::kTabHeight + PageControl::kTabSpacing);
    QVERIFY(p.control.pageRect().top() > p.control.tabButton(2)->geometry().bottom());
    p.control.resize(361, 249);
    for (int i = 0; i < 3; ++i) QCOMPARE(p.control.tabButton(i)->y(), 0);
  }
};

QTEST_MAIN(TestPageControl)
#include "test_pagecontrol.moc"
