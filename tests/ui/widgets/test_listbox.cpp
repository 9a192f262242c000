// SPDX-License-Identifier: MIT
// The list: lines in the order added, each the designed 13 pixels high.
#include <QTest>

#include "ui/widgets/listbox.h"

// Each row sets the height before any line is added, then checks texts and geometry together.
class TestListBox : public QObject {
  Q_OBJECT

 private slots:
  void linesInOrderAtTheirHeight_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("designed") << 13;
    QTest::newRow("taller") << 20;
  }

  void linesInOrderAtTheirHeight() {
    QFETCH(int, height);
    ListBox list;
    list.setItemHeight(height);
    list.resize(145, 81);
    list.show();
    // The leading space of the last line has to survive.
    for (const char* line : {"-0,5", "1,009", " Минимум"}) list.addLine(line);
    QCOMPARE(list.lines(), QStringList({"-0,5", "1,009", " Минимум"}));
    for (int i = 0; i < list.count(); ++i) {
      const QRect r = list.visualItemRect(list.item(i));
      QCOMPARE(r.height(), height);
      // Lines follow without gaps from the top: 0, 13, 26 or 0, 20, 40. Three lines of 20 fit in
      // 81 pixels, so no scrolling shifts them.
      QCOMPARE(r.top(), i * height);
    }
    list.clear();
    QVERIFY(list.lines().isEmpty());
  }
};

QTEST_MAIN(TestListBox)
#include "test_listbox.moc"
