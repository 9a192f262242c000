// SPDX-License-Identifier: MIT
// The results chart and the --values picture follow one rule: the picture's chart, drawn in
// the window chart's own frame, shows the window's ticks with the window's texts and the
// window's marks in the window's places.
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QPainter>
#include <QTest>
#include <QTextDocument>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "plot/frame.h"
#include "plot/run.h"
#include "plot/valuemarks.h"
#include "plot/values.h"
#include "tests/plot/paintrecorder.h"
#include "tests/ui/widgets/settle.h"
#include "ui/widgets/objectivechart.h"
#include "ui/widgets/valuemarks.h"

namespace {

using Values = QList<double>;

const QLocale kRussian(QLocale::Russian, QLocale::Russia);

}  // namespace

class TestValueChart : public QObject {
  Q_OBJECT

 private slots:
  void sameTicksAndMarks_data() {
    QTest::addColumn<Values>("values");  // the plotted points; the run has one more
    QTest::newRow("squares from (-0.5; -0.5)")
        << Values{1.5, 1.32, 1.2048, 1.13072, 1.084, 1.054, 1.034, 1.022, 1.014, 1.009};
    Values crowded;
    for (int j = 0; j < 30; ++j) crowded << 2.0 - 0.01 * j;
    QTest::newRow("crowded, raised marks") << crowded;
    QTest::newRow("large values") << Values{3.2e7, 1.1e7, 2.4e7};
  }

  void sameTicksAndMarks() {
    QFETCH(Values, values);
    ObjectiveChart view;
    view.setLocale(kRussian);
    view.resize(465, 250);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QLineSeries* s = view.series1();
    for (qsizetype i = 0; i < values.size(); ++i) view.addXY(s, i, values[i]);
    settle(view);

    QChart* chart = view.chart();
    plot::Run run;
    for (double v : values) run.points.push_back({.at = {}, .value = v});
    run.points.push_back({.at = {}, .value = values.back()});  // the last point, not plotted
    const plot::Frame frame{.area = chart->plotArea(),
                            .data = {.xMin = view.axisBottom()->min(),
                                     .xMax = view.axisBottom()->max(),
                                     .yMin = view.axisLeft()->min(),
                                     .yMax = view.axisLeft()->max()}};
    PaintRecorder recorder(view.size());
    QPainter painter(&recorder);
    plot::PaintValueChart(painter, run, frame, chart->rect().top(), kRussian);
    painter.end();
    const PaintRecording& picture = recorder.recording;

    // Every mark in the same box with the same text.
    const ValueMarks* marks = view.marks(s);
    QCOMPARE(int(picture.rects.size()), marks->count());
    int raised = 0;
    for (int i = 0; i < marks->count(); ++i) {
      const QRectF window = marks->box(i), drawn = picture.rects[size_t(i)];
      QVERIFY2(std::abs(window.left() - drawn.left()) < 0.01 &&
                   std::abs(window.top() - drawn.top()) < 0.01 && window.size() == drawn.size(),
               qPrintable(QStringLiteral("mark %1").arg(i)));
      const std::vector<QString> inside = picture.TextsIn(drawn);
      QVERIFY(std::find(inside.begin(), inside.end(), marks->text(i)) != inside.end());
      raised += window.bottom() < chart->mapToPosition(s->at(i), s).y() - plot::kLeaderLength - 1;
    }
    if (QByteArray(QTest::currentDataTag()).startsWith("crowded")) QVERIFY(raised > 3);

    // The window's axis texts, read from its scene, against the picture's left of and below
    // the plot area (in any order: the window's come in the scene's).
    QStringList windowLeft, windowBottom;
    const QRectF area = chart->plotArea();
    for (QGraphicsItem* item : chart->scene()->items()) {
      auto* label = qgraphicsitem_cast<QGraphicsTextItem*>(item);
      if (!label || !label->isVisible() || label->toPlainText().isEmpty()) continue;
      const QRectF r = label->sceneBoundingRect();
      if (r.right() <= area.left() + 1) windowLeft << label->toPlainText();
      if (r.top() >= area.bottom() - 1) windowBottom << label->toPlainText();
    }
    windowBottom.removeAll(QStringLiteral("f"));  // the axis' title
    const std::vector<QString> left = picture.TextsIn(QRectF(0, 0, area.left(), view.height()));
    const std::vector<QString> below = picture.TextsIn(
        QRectF(area.left() - 15, area.bottom() + 1, area.width() + 30, view.height()));
    QStringList pictureLeft(left.begin(), left.end()), pictureBottom(below.begin(), below.end());
    pictureLeft.removeAll(QStringLiteral("U"));  // the axes' titles
    pictureBottom.removeAll(QStringLiteral("номер точки"));
    for (QStringList* texts : {&windowLeft, &windowBottom, &pictureLeft, &pictureBottom})
      texts->sort();
    QVERIFY(windowLeft.size() >= 3);
    QCOMPARE(pictureLeft, windowLeft);
    QCOMPARE(pictureBottom, windowBottom);
  }
};

QTEST_MAIN(TestValueChart)
#include "test_valuechart.moc"
