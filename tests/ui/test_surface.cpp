// SPDX-License-Identifier: MIT
// The map window's tab "Поверхность" and its animation: the keys, the wheel, the drag and the
// two buttons turn the surface and change nothing else; stepping the replay moves the map and
// the surface together; the surface tells a screen reader what it shows; a run of one
// coordinate shows its curve and says so; "Сохранить…" writes the replay as a GIF whose
// frames are the map's pictures of their iterations with "Путь до итерации" on.
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>

#include "engine/run.h"
#include "formtest.h"
#include "plot/animation.h"
#include "plot/map.h"
#include "plot/surface.h"
#include "ui/mapview.h"
#include "ui/mapwindow.h"
#include "ui/surfaceview.h"

namespace {

// What the surface shows and where the replay stands: everything a turn must leave alone.
struct Replay {
  int iteration;
  int surfaceIteration;
  plot::DataRect mapView;
  int meshes;
  bool operator==(const Replay&) const = default;
};
Replay ReplayOf(MapWindow* map) {
  return {map->iteration(), map->surface()->iteration(), map->view()->viewRect(),
          map->surface()->meshComputations()};
}

// The surface on its tab, painted once, with the focus; nullptr when it is not shown.
SurfaceView* ShowSurface(MapWindow* map) {
  if (!map) return nullptr;
  QTabBar* bar = map->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  SurfaceView* surface = map->surface();
  if (!map->surfaceShown() || !QTest::qWaitForWindowExposed(map)) return nullptr;
  surface->repaint();
  surface->setFocus();
  return surface;
}

}  // namespace

class TestSurface : public QObject {
  Q_OBJECT

 private slots:
  // Keys turn and zoom the surface where it has the focus; the replay and the map stay.
  void keysTurnTheViewAndNothingElse_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<double>("zoom");
    const plot::Orientation first = SurfaceView::kFirstView;
    const double step = SurfaceView::kTurnStep;
    QTest::newRow("Left") << int(Qt::Key_Left) << first.azimuth - step << first.elevation << 1.0;
    QTest::newRow("Right") << int(Qt::Key_Right) << first.azimuth + step << first.elevation << 1.0;
    QTest::newRow("Up") << int(Qt::Key_Up) << first.azimuth << first.elevation + step << 1.0;
    QTest::newRow("Down") << int(Qt::Key_Down) << first.azimuth << first.elevation - step << 1.0;
    QTest::newRow("+") << int(Qt::Key_Plus) << first.azimuth << first.elevation
                       << SurfaceView::kZoomStep;
    QTest::newRow("-") << int(Qt::Key_Minus) << first.azimuth << first.elevation
                       << 1 / SurfaceView::kZoomStep;
  }
  void keysTurnTheViewAndNothingElse() {
    QFETCH(int, key);
    QFETCH(double, azimuth);
    QFETCH(double, elevation);
    QFETCH(double, zoom);
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    QVERIFY(map);
    map->setIteration(1);
    SurfaceView* surface = ShowSurface(map);
    QVERIFY(surface);
    QCOMPARE(surface->meshComputations(), 1);
    const Replay before = ReplayOf(map);
    const QImage drawn = surface->grab().toImage();
    QTest::keyClick(surface, Qt::Key(key));
    QCOMPARE(surface->orientation(), (plot::Orientation{azimuth, elevation, zoom}));
    QVERIFY(ReplayOf(map) == before);
    QVERIFY(surface->grab().toImage() != drawn);
    QVERIFY(f.dialogs.boxes.isEmpty());
  }

  // Stepping from the buttons or the keys moves the map and the surface together; the
  // surface's description follows.
  void steppingMovesBothTabs() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    SurfaceView* surface = ShowSurface(map);
    QVERIFY(surface);
    const QString start = surface->accessibleDescription();
    QTest::mouseClick(map->findChild<QAbstractButton*>("NextIteration"), Qt::LeftButton);
    QCOMPARE(map->iteration(), 1);
    QCOMPARE(map->view()->step().k, 1);
    QCOMPARE(surface->iteration(), 1);
    QVERIFY(surface->accessibleDescription().contains("итерация 1:"));
    QVERIFY(surface->accessibleDescription() != start);
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_End);  // the replay's keys work on the surface too
    QCOMPARE(map->iteration(), map->iterationCount());
    QCOMPARE(surface->iteration(), map->iterationCount());
    QTest::keyClick(surface, Qt::Key_Home);
    QCOMPARE(surface->iteration(), 0);
    QCOMPARE(map->view()->step().k, 0);
    // Back on the map, the arrows step again.
    QTest::mouseClick(map->tabBar(), Qt::LeftButton, {}, map->tabBar()->tabRect(0).center());
    QVERIFY(!map->surfaceShown());
    map->view()->setFocus();
    QTest::keyClick(map->view(), Qt::Key_Right);
    QCOMPARE(map->iteration(), 1);
    QCOMPARE(surface->iteration(), 1);
  }

  // The keyboard reaches the tab: the arrows on the focused tabs' bar choose it.
  void tabsByKeys() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    QVERIFY(map);
    map->tabBar()->setFocus();
    QTest::keyClick(map->tabBar(), Qt::Key_Right);
    QVERIFY(map->surfaceShown());
    QCOMPARE(map->iteration(), 0);
    QTest::keyClick(map->tabBar(), Qt::Key_Left);
    QVERIFY(!map->surfaceShown());
    QCOMPARE(map->iteration(), 0);
  }

  // The drag, the wheel and the two buttons; the description tells the function and the view.
  void dragWheelAndButtons() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    SurfaceView* surface = ShowSurface(map);
    QVERIFY(surface);
    const Replay before = ReplayOf(map);
    const QPoint centre = surface->rect().center();
    QTest::mousePress(surface, Qt::LeftButton, {}, centre);
    QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(40, -20)),
                     surface->mapToGlobal(QPointF(centre + QPoint(40, -20))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, centre + QPoint(40, -20));
    QCOMPARE(surface->orientation().azimuth, SurfaceView::kFirstView.azimuth - 20);
    QCOMPARE(surface->orientation().elevation, SurfaceView::kFirstView.elevation - 10);
    QWheelEvent wheel(QPointF(centre), surface->mapToGlobal(QPointF(centre)), {}, {0, 120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &wheel);
    QCOMPARE(surface->orientation().zoom, SurfaceView::kZoomStep);
    QTest::mouseClick(map->findChild<QPushButton*>("SurfaceTop"), Qt::LeftButton);
    QCOMPARE(surface->orientation(), (plot::Orientation{0, 90, SurfaceView::kZoomStep}));
    QVERIFY(surface->accessibleDescription().contains("азимут 0°, высота 90°"));
    QVERIFY(surface->accessibleDescription().contains(
        QString::fromStdString(map->view()->run()->FunctionText())));
    QTest::mouseClick(map->findChild<QPushButton*>("SurfaceReset"), Qt::LeftButton);
    QCOMPARE(surface->orientation(), SurfaceView::kFirstView);
    QVERIFY(ReplayOf(map) == before);
    QCOMPARE(surface->accessibleName(), QStringLiteral("Поверхность"));
  }

  // The map's zoom and pan move the surface's mesh with it.
  void followsTheMapsView() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    QVERIFY(map);
    map->view()->zoomAt(QPointF(map->view()->rect().center()), 2);
    SurfaceView* surface = ShowSurface(map);
    QVERIFY(surface);
    QVERIFY(surface->mesh());
    QCOMPARE(surface->mesh()->rect(), map->view()->viewRect());
  }

  // A run of one coordinate: the curve, as the map draws it, and the words that say so.
  void oneVariableShowsTheCurve() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    QVERIFY(map);
    auto run = std::make_shared<engine::Run>(*map->view()->run());
    run->varCount = 1;
    for (engine::RunPoint& p : run->points) p.at.x2 = 0;
    map->showRun(run);
    SurfaceView* surface = ShowSurface(map);
    QVERIFY(surface);
    QCOMPARE(surface->mesh(), nullptr);
    QCOMPARE(surface->accessibleDescription(), plot::OneVariableNote());
    QImage expected(surface->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::Antialiasing);
      plot::PaintMap(painter, *run, surface->size(), form1::DecimalSeparator);
      plot::PaintSurfaceNote(painter, surface->size(), plot::OneVariableNote());
    }
    QCOMPARE(surface->grab().toImage().convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
  }

  // "Анимация GIF": one frame per iteration at the play speed, the last held two seconds,
  // looping; each frame the view's picture of its iteration with the path up to it.
  void savesTheReplayAsAGif() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    QVERIFY(map);
    map->setPlaySpeed(4);
    QTemporaryDir dir;
    f.dialogs.fileAnswer = dir.filePath("replay.gif");
    QTest::mouseClick(map->findChild<QPushButton*>("SaveMap"), Qt::LeftButton);
    QVERIFY(f.dialogs.boxes.isEmpty());
    QCOMPARE(map->iteration(), 0);  // saving moved nothing

    QFile file(dir.filePath("replay.gif"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QImageReader reader(&file, "gif");
    QCOMPARE(reader.loopCount(), -1);
    std::vector<QImage> frames;
    std::vector<int> delays;
    for (QImage image; reader.read(&image);) {
      frames.push_back(image.convertToFormat(QImage::Format_RGB32));
      delays.push_back(reader.nextImageDelay());
    }
    QCOMPARE(frames.size(), size_t(map->iterationCount() + 1));
    for (size_t k = 0; k + 1 < delays.size(); ++k) QCOMPARE(delays[k], 250);
    QCOMPARE(delays.back(), 2000);

    // Frame k against what the map itself draws at iteration k with "Путь до итерации" on.
    map->findChild<QCheckBox*>("GrowingPath")->setChecked(true);
    const QSize layout = map->view()->layoutSize();
    for (int k = 0; k <= map->iterationCount(); ++k) {
      map->setIteration(k);
      QImage picture(layout, QImage::Format_ARGB32_Premultiplied);
      picture.fill(Qt::white);
      {
        QPainter painter(&picture);
        map->view()->paintPicture(painter, layout);
      }
      const QImage top = frames[k].copy(QRect(QPoint(0, 0), layout));
      const QImage want = picture.convertToFormat(QImage::Format_RGB32);
      long differing = 0;
      for (int y = 0; y < layout.height(); ++y)
        for (int x = 0; x < layout.width(); ++x) {
          const QRgb a = top.pixel(x, y), b = want.pixel(x, y);
          differing += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                           std::abs(qBlue(a) - qBlue(b)) >
                       60;
        }
      QVERIFY2(differing < layout.width() * layout.height() / 500, qPrintable(QString::number(k)));
    }
  }

  // On the surface's tab "Сохранить…" writes the surface as it is turned.
  void savesTheSurfaceAsShown() {
    FormHarness f;
    MapWindow* map = MapOfRun(f, SquaresHalving());
    SurfaceView* surface = ShowSurface(map);
    QVERIFY(surface);
    QTest::keyClick(surface, Qt::Key_Left);
    QTemporaryDir dir;
    f.dialogs.fileAnswer = dir.filePath("surface.png");
    QTest::mouseClick(map->findChild<QPushButton*>("SaveMap"), Qt::LeftButton);
    QVERIFY(f.dialogs.boxes.isEmpty());
    QImage saved;
    QVERIFY(saved.load(dir.filePath("surface.png")));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
             surface->grab().toImage().convertToFormat(QImage::Format_RGB32));
  }
};

QTEST_MAIN(TestSurface)
#include "test_surface.moc"
