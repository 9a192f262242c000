// SPDX-License-Identifier: MIT
// The panel: its caption is its accessible name and is painted centred; the bevel lies under
// the children, the single border over them; hiding the panel hides its children, which keep
// their own visibility.
#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "ui/widgets/panel.h"

namespace {

// Checks the panel through its accessible name, its inner rectangle, the visibility of its
// children and the pixels it paints. Render() grabs the widget together with its children, so the
// pixel tests need no window on screen and still see what is painted over what. Image coordinates
// equal widget coordinates at a device pixel ratio of 1, which the pixel positions below assume.
QImage Render(QWidget& w) { return w.grab().toImage(); }

}  // namespace

class TestPanel : public QObject {
  Q_OBJECT

 private slots:
  void captionIsTheAccessibleName() {
    Panel panel;
    panel.setCaption("Все необходимые даные введены");
    QCOMPARE(panel.accessibleName(), QStringLiteral("Все необходимые даные введены"));
    // Asks the accessibility layer itself, the way assistive tools do, rather than only the
    // widget's property. The interface belongs to Qt and must not be deleted here.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&panel);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Все необходимые даные введены"));
  }

  // The bevel and the border each take one pixel on every side, and they add up: 100 x 50 with
  // both leaves 100 - 2 * 2 = 96 by 50 - 2 * 2 = 46, starting at (2, 2). Space takes its pixel
  // although it draws nothing.
  void innerRect_data() {
    QTest::addColumn<Panel::Bevel>("bevel");
    QTest::addColumn<bool>("border");
    QTest::addColumn<QRect>("inner");
    QTest::newRow("plain") << Panel::None << false << QRect(0, 0, 100, 50);
    QTest::newRow("raised") << Panel::Raised << false << QRect(1, 1, 98, 48);
    QTest::newRow("space") << Panel::Space << false << QRect(1, 1, 98, 48);
    QTest::newRow("border only") << Panel::None << true << QRect(1, 1, 98, 48);
    QTest::newRow("border and bevel") << Panel::Raised << true << QRect(2, 2, 96, 46);
  }

  void innerRect() {
    QFETCH(Panel::Bevel, bevel);
    QFETCH(bool, border);
    QFETCH(QRect, inner);
    Panel panel;
    panel.resize(100, 50);
    panel.setBevelOuter(bevel);
    panel.setSingleBorder(border);
    QCOMPARE(panel.innerRect(), inner);
  }

  // Edge pixels of a 40 x 30 panel filled grey: the border (black) wins over a child that
  // covers the whole panel; the bevel shows only where no child covers it.
  void edges_data() {
    QTest::addColumn<Panel::Bevel>("bevel");
    QTest::addColumn<bool>("border");
    QTest::addColumn<bool>("coveringChild");
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QColor>("bottomRight");
    const QColor grey(0x80, 0x80, 0x80), black(Qt::black), white(Qt::white),
        shadow(0xA0, 0xA0, 0xA0), teal(0x00, 0x80, 0x80);
    // A raised bevel is light at the top left and dark at the bottom right; a lowered one swaps
    // the two colours.
    QTest::newRow("raised") << Panel::Raised << false << false << white << shadow;
    QTest::newRow("lowered") << Panel::Lowered << false << false << shadow << white;
    QTest::newRow("space draws nothing") << Panel::Space << false << false << grey << grey;
    QTest::newRow("none") << Panel::None << false << false << grey << grey;
    QTest::newRow("border around the bevel") << Panel::Raised << true << false << black << black;
    QTest::newRow("child covers the bevel") << Panel::Raised << false << true << teal << teal;
    QTest::newRow("border over a child") << Panel::Raised << true << true << black << black;
  }

  void edges() {
    QFETCH(Panel::Bevel, bevel);
    QFETCH(bool, border);
    QFETCH(bool, coveringChild);
    QFETCH(QColor, topLeft);
    QFETCH(QColor, bottomRight);
    Panel panel;
    panel.resize(40, 30);
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    panel.setPalette(pal);
    panel.setBevelOuter(bevel);
    panel.setSingleBorder(border);
    if (coveringChild) {  // added after the border, as the form adds children
      auto* child = new QLabel(&panel);
      // Without this the label would not fill its own background, and the panel would show through
      // instead of teal.
      child->setAutoFillBackground(true);
      QPalette cp = child->palette();
      cp.setColor(QPalette::Window, QColor(0x00, 0x80, 0x80));
      child->setPalette(cp);
      // The child reaches the edge pixels too, so their colour tells which of child, bevel and
      // border was painted last.
      child->setGeometry(panel.rect());
    }
    const QImage image = Render(panel);
    QCOMPARE(image.pixelColor(0, 0), topLeft);
    QCOMPARE(image.pixelColor(39, 29), bottomRight);
    // The middle pixel shows that the border and the bevel stay on the edges and leave the
    // interior alone.
    QCOMPARE(image.pixelColor(20, 15),
             coveringChild ? QColor(0x00, 0x80, 0x80) : QColor(0x80, 0x80, 0x80));
  }

  void captionPaintedCentred() {
    Panel panel;
    panel.resize(120, 40);
    panel.setBevelOuter(Panel::None);
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    panel.setPalette(pal);
    panel.setCaption("WWWW");
    const QImage image = Render(panel);
    // Starts null and grows by one pixel at a time. Uniting a null rectangle with another gives
    // the other, so the result is the bounding box of all pixels darker than middle grey.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    QVERIFY(!ink.isEmpty());
    // The middle of a 120 x 40 panel is (60, 20). The tolerances leave room for the font, whose
    // ink need not sit exactly in the middle of its line.
    QVERIFY(qAbs(ink.center().x() - 60) <= 2);
    QVERIFY(qAbs(ink.center().y() - 20) <= 3);
  }

  void hidingHidesChildrenWhoKeepTheirVisibility() {
    QWidget window;
    auto* panel = new Panel(&window);
    auto* shown = new QLabel("a", panel);
    auto* hidden = new QLabel("b", panel);
    // An explicit hide() before the window is shown keeps this label hidden when its parents
    // appear.
    hidden->hide();
    window.show();
    QVERIFY(shown->isVisible());
    panel->hide();
    QVERIFY(!shown->isVisible());
    // isVisible() depends on the ancestors, while isHidden() reports the widget's own state. The
    // first label is therefore invisible but not hidden, and comes back with the panel.
    QVERIFY(!shown->isHidden());
    QVERIFY(hidden->isHidden());
    panel->show();
    QVERIFY(shown->isVisible());
    QVERIFY(!hidden->isVisible());
  }
};

QTEST_MAIN(TestPanel)
#include "test_panel.moc"
