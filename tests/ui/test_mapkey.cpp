// SPDX-License-Identifier: MIT
// The picture "Сохранить…" writes from the map window at the sizes a classroom gives it: the
// whole key (the path, the start, the last point, the search area and the level values) with
// every text drawn whole inside the picture and inside the rectangle it was laid out in.
#include <QPainter>

#include "../plot/paintrecorder.h"
#include "formtest.h"
#include "ui/mapview.h"
#include "ui/mapwindow.h"

class TestMapKey : public QObject {
  Q_OBJECT

 private slots:
  void savedPictureHasTheWholeKey_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("600 x 560") << QSize(600, 560);
    QTest::newRow("720 x 600") << QSize(720, 600);
    QTest::newRow("1024 x 768 default") << QSize(542, 600);
  }
  void savedPictureHasTheWholeKey() {
    QFETCH(QSize, window);
    FormHarness f;
    QVERIFY(Run(f, Entry{}));
    f.dialogs.boxes.clear();
    MapWindow* map = OpenMap(f);
    QVERIFY(map);
    map->resize(window.expandedTo(map->minimumSizeHint()));
    QCoreApplication::processEvents();
    map->setIteration(map->iterationCount());
    QCoreApplication::processEvents();

    const QSize size = map->pictureSize();
    PaintRecorder recorder(size);
    {
      QPainter painter(&recorder);
      map->paintSavedPicture(painter, size);
    }
    const QRectF picture(QPointF(0, 0), QSizeF(size));
    QStringList drawn;
    for (const PaintRecording::Text& t : recorder.recording.texts) {
      drawn << t.text;
      const QByteArray what =
          (t.text + QStringLiteral(" at %1,%2").arg(t.at.x()).arg(t.at.y())).toUtf8();
      QVERIFY2(picture.contains(t.box), what.constData());
      if (!t.clip.isEmpty()) {
        QVERIFY2(t.clip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.box), what.constData());
      }
    }
    const QString all = drawn.join(u' ');
    for (const char* entry :
         {"путь спуска:", "0 — начальная", "минимум", "область", "линии уровня", "U = 3,875"})
      QVERIFY2(all.contains(QString::fromUtf8(entry)), entry);
    // The cubic's levels run from 8 down to its least value near the minimum: both ends shown.
    QVERIFY2(drawn.contains(QStringLiteral("8")), qPrintable(all));
    QVERIFY2(drawn.contains(QStringLiteral("-3,99")), qPrintable(all));
  }
};

QTEST_MAIN(TestMapKey)
#include "test_mapkey.moc"
