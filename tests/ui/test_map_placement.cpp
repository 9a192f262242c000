// SPDX-License-Identifier: MIT
// Where the map window opens on a classroom's screen: beside the main window, never over it
// where the screen holds both at their minimum sizes. Run on an offscreen screen of the size
// MINIMIZER_SCREEN names ("1024x768"), with the main window where a window manager might have
// put it; and the rule itself over screens and positions.
#include <QScreen>
#include <QtMath>

#include "formtest.h"
#include "plot/style.h"
#include "ui/mapview.h"
#include "ui/mapwindow.h"

namespace {

QSize ScreenSize() {
  const QStringList wh = qEnvironmentVariable("MINIMIZER_SCREEN").split('x');
  return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
}

struct PlacementCase {
  const char* name;
  QSize screen;
  QPoint owner;  // top-left of a 470 x 467 main window
  bool ownerMoves;
};

}  // namespace

Q_DECLARE_METATYPE(PlacementCase)

class TestMapPlacement : public QObject {
  Q_OBJECT

 private slots:
  // The real window, opened from the chart's menu on the screen the test was given.
  void opensBesideTheMainWindow_data() {
    QTest::addColumn<QPoint>("owner");
    const QSize screen = ScreenSize();
    QVERIFY2(screen.isValid(), "MINIMIZER_SCREEN gives the screen's size");
    QTest::newRow("main window centred")
        << QPoint((screen.width() - 470) / 2, (screen.height() - 467) / 2);
    QTest::newRow("main window top left") << QPoint(0, 0);
    QTest::newRow("main window at the right edge") << QPoint(-1, 40);  // its frame at the edge
  }
  void opensBesideTheMainWindow() {
    QFETCH(QPoint, owner);
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), ScreenSize());
    FormHarness f;
    if (owner.x() < 0) owner.setX(ScreenSize().width() - f.form->frameGeometry().width());
    f.form->move(owner);
    QVERIFY(Run(f, Entry{}));
    f.chart()->mapAction()->trigger();
    MapWindow* map = f.form->mapWindow();
    QVERIFY(map);
    QVERIFY(QTest::qWaitForWindowExposed(map));
    const QRect screen = map->screen()->availableGeometry();
    const QRect main = f.form->frameGeometry(), frame = map->frameGeometry();
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())));
    QVERIFY2(screen.contains(main), qPrintable(QStringLiteral("main %1,%2 %3x%4")
                                                   .arg(main.x())
                                                   .arg(main.y())
                                                   .arg(main.width())
                                                   .arg(main.height())));
    QVERIFY2(!frame.intersects(main),
             qPrintable(QStringLiteral("map at %1, main at %2").arg(frame.x()).arg(main.x())));
    QVERIFY(map->width() >= map->minimumSizeHint().width());
    QVERIFY(map->height() >= map->minimumSizeHint().height());
    QCOMPARE(f.form->size(), QSize(470, 467));

    // The legend beside the plot at the size the window opened at: the start's green circle,
    // the last point's blue star and the level swatches are drawn right of the plot.
    MapView* view = map->view();
    const QImage shot = view->grab().toImage();
    shot.save(QStringLiteral("map-%1-%2.png")
                  .arg(qEnvironmentVariable("MINIMIZER_SCREEN"), QTest::currentDataTag())
                  .replace(u' ', u'-'));
    const int right = qCeil(view->frameFor(view->size()).area.right()) + 4;
    int start = 0, star = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = right; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        start += c == plot::kStart;
        star += c == plot::kLast;
      }
    }
    QVERIFY2(start > 20, "the start's entry in the legend");
    QVERIFY2(star > 10, "the last point's entry in the legend");
  }

  // The rule: on the screen, between the least and the preferred size, clear of the owner
  // whenever the screen holds both; the owner moves only when no side has room.
  void rule_data() {
    QTest::addColumn<PlacementCase>("c");
    const QSize classroom(1024, 768), wide(1366, 768);
    const PlacementCase cases[] = {
        {"1024x768, centred", classroom, {277, 150}, true},
        {"1024x768, top left", classroom, {0, 0}, false},
        {"1024x768, right edge", classroom, {554, 0}, false},
        {"1366x768, centred", wide, {448, 150}, false},
        {"1366x768, top left", wide, {0, 0}, false},
        {"1366x768, right edge", wide, {896, 300}, false},
        {"1280x1024, centred: narrower beside it", {1280, 1024}, {405, 278}, false},
        {"800x600, centred: no room for both", {800, 600}, {165, 66}, false},
        {"640x480, no room for both", {640, 480}, {85, 6}, false},
    };
    for (const PlacementCase& c : cases) QTest::newRow(c.name) << c;
  }
  void rule() {
    QFETCH(PlacementCase, c);
    const QRect screen(QPoint(0, 0), c.screen);
    const QRect owner(c.owner, QSize(470, 467));
    const QSize preferred(740, 640), least(380, 340);
    const ui::Placement p = ui::PlaceBeside(screen, owner, preferred, least);
    const QRect moved(p.owner, owner.size());
    QVERIFY(screen.contains(p.window));
    QVERIFY(screen.contains(moved));
    QVERIFY(p.window.width() <= preferred.width() && p.window.height() <= preferred.height());
    QVERIFY(p.window.width() >= least.width() && p.window.height() >= least.height());
    QCOMPARE(p.owner != c.owner, c.ownerMoves);
    const bool room = screen.width() >= owner.width() + 8 + least.width() ||
                      screen.height() >= owner.height() + 8 + least.height();
    QCOMPARE(!p.window.intersects(moved), room);
  }
};

QTEST_MAIN(TestMapPlacement)
#include "test_map_placement.moc"
