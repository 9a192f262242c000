// SPDX-License-Identifier: MIT
// The results chart through its series' points, its axes and its marks' texts and places,
// its menu, and the pixels of its background.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <limits>

#include "plot/valuemarks.h"
#include "tests/ui/widgets/settle.h"
#include "ui/widgets/objectivechart.h"
#include "ui/widgets/valuemarks.h"

namespace {

const QLocale kRussian(QLocale::Russian, QLocale::Russia);

using Values = QList<double>;

// The objective values of the default runs, rounded as the engine would not: only their
// shape matters here (descending, flat, single, large, negative).
const Values kCubic{3.875, 0.424, -1.424, -2.669, -3.459, -3.833, -3.958, -3.99, -3.998, -3.999};
const Values kFlat(12, 1.5);

void fill(ObjectiveChart& chart, QLineSeries* s, const Values& values, double firstX = 0) {
  for (qsizetype i = 0; i < values.size(); ++i) chart.addXY(s, firstX + i, values[i]);
  settle(chart);
}

bool nearly(const QPointF& a, const QPointF& b) {
  return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01;
}

// Every point is on the chart and its mark stands on a leader of at least the arrow length
// above it, centred on it, wholly inside the chart. Reports the first failure.
QString checkMarks(ObjectiveChart& view, QLineSeries* s) {
  const ValueMarks* marks = view.marks(s);
  QChart* chart = view.chart();
  if (marks->count() != s->count())
    return QStringLiteral("%1 marks for %2 points").arg(marks->count()).arg(s->count());
  const QRectF plot = chart->plotArea().adjusted(-0.5, -0.5, 0.5, 0.5);
  const QRectF whole = chart->rect();
  for (int i = 0; i < marks->count(); ++i) {
    const QPointF value = s->at(i);
    const QPointF at = chart->mapToPosition(value, s);
    const QRectF box = marks->box(i);
    if (marks->point(i) != value) return QStringLiteral("mark %1 belongs to another point").arg(i);
    if (marks->text(i) != plot::MarkText(value.y(), marks->locale()))
      return QStringLiteral("mark %1 reads %2").arg(i).arg(marks->text(i));
    if (!marks->isShown(i)) return QStringLiteral("mark %1 hidden").arg(i);
    if (!nearly(marks->anchor(i), at)) return QStringLiteral("mark %1 off its point").arg(i);
    if (!plot.contains(at)) return QStringLiteral("point %1 outside the plot area").arg(i);
    if (box.bottom() > at.y() - plot::kLeaderLength + 0.01)
      return QStringLiteral("mark %1 not above its point").arg(i);
    if (std::abs(box.center().x() - at.x()) > 0.01)
      return QStringLiteral("mark %1 not centred").arg(i);
    if (!whole.contains(box)) return QStringLiteral("mark %1 cut by the chart's edge").arg(i);
  }
  return {};
}

}  // namespace

class TestObjectiveChart : public QObject {
  Q_OBJECT

  ObjectiveChart* view_ = nullptr;

  // A chart as the window holds it: 465 x 250, shown and laid out.
  void showChart(QSize size = {465, 250}) {
    view_->resize(size);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_));
    QTRY_VERIFY(view_->chart()->plotArea().width() > 100);
  }

 private slots:
  void init() {
    view_ = new ObjectiveChart;
    view_->setLocale(kRussian);
  }
  void cleanup() {
    delete view_;
    view_ = nullptr;
  }

  void seriesAndAxes() {
    QCOMPARE(view_->series1()->objectName(), QStringLiteral("Series1"));
    QCOMPARE(view_->series2()->objectName(), QStringLiteral("Series2"));
    QVERIFY(!view_->chart()->legend()->isVisible());
    for (QLineSeries* s : {view_->series1(), view_->series2()}) {
      QVERIFY(view_->isActive(s));
      QVERIFY(s->pointsVisible());
      QCOMPARE(s->color(), QColor(Qt::blue));
      Qt::Alignment sides;
      for (QAbstractAxis* axis : s->attachedAxes()) sides |= axis->alignment();
      QCOMPARE(sides, Qt::AlignBottom | Qt::AlignTop | Qt::AlignLeft | Qt::AlignRight);
    }
    QCOMPARE(view_->axisBottom()->titleText(), QStringLiteral("f"));
  }

  void emptyChartHasFixedRange() {
    showChart();
    for (QValueAxis* axis : {view_->axisBottom(), view_->axisLeft()}) {
      QCOMPARE(axis->min(), 0.0);
      QCOMPARE(axis->max(), 10.0);
    }
    fill(*view_, view_->series1(), kCubic);
    view_->clear(view_->series1());
    settle(*view_);
    QCOMPARE(view_->axisLeft()->max(), 10.0);
    QCOMPARE(view_->axisBottom()->min(), 0.0);
  }

  void pointsAndMarks_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<QStringList>("texts");
    const QString nb(QChar(0x00A0));
    QTest::newRow("descending run")
        << kCubic << QStringList{"3,875",  "0,424",  "-1,424", "-2,669", "-3,459",
                                 "-3,833", "-3,958", "-3,99",  "-3,998", "-3,999"};
    QTest::newRow("single point") << Values{8.28321e-6} << QStringList{"0"};
    QTest::newRow("equal values") << kFlat << QStringList(12, "1,5");
    QTest::newRow("large, grouped")
        << Values{1234567.5, 1e7, 2500.25}
        << QStringList{"1" + nb + "234" + nb + "567,5", "10" + nb + "000" + nb + "000",
                       "2" + nb + "500,25"};
    QTest::newRow("rising to a plateau")
        << Values{-0.5,  -0.275, 0.002, 0.302, 0.575, 0.776,
                  0.895, 0.955,  0.981, 0.992, 0.997, 0.999}
        << QStringList{"-0,5",  "-0,275", "0,002", "0,302", "0,575", "0,776",
                       "0,895", "0,955",  "0,981", "0,992", "0,997", "0,999"};
    QTest::newRow("rising negative")
        << Values{-20.0, -10.5, -0.0004} << QStringList{"-20", "-10,5", "0"};
  }

  void pointsAndMarks() {
    QFETCH(Values, values);
    QFETCH(QStringList, texts);
    showChart();
    QLineSeries* s = view_->series1();
    // Points and texts are there at once; places follow when the batch has returned.
    for (qsizetype i = 0; i < values.size(); ++i) view_->addXY(s, i, values[i]);

    QCOMPARE(s->count(), values.size());
    for (int i = 0; i < s->count(); ++i) QCOMPARE(s->at(i), QPointF(i, values[i]));
    const ValueMarks* marks = view_->marks(s);
    QStringList shown;
    for (int i = 0; i < marks->count(); ++i) shown << marks->text(i);
    QCOMPARE(shown, texts);
    settle(*view_);
    QCOMPARE(checkMarks(*view_, s), QString());
    // Marks that rose over their neighbours still stay off the top axis' labels, and with this
    // few points no mark covers another.
    QVERIFY(marks->riseAbove(view_->chart()->plotArea().top()) < 0.5);
    for (int i = 0; i < marks->count(); ++i)
      for (int j = i + 1; j < marks->count(); ++j) {
        const QRectF both = marks->box(i).adjusted(0.5, 0.5, -0.5, -0.5) & marks->box(j);
        QVERIFY2(both.isEmpty(), qPrintable(QStringLiteral("marks %1 and %2").arg(i).arg(j)));
      }
    // The second pair of axes repeats the first.
    QCOMPARE(view_->axisTop()->min(), view_->axisBottom()->min());
    QCOMPARE(view_->axisTop()->max(), view_->axisBottom()->max());
    QCOMPARE(view_->axisRight()->min(), view_->axisLeft()->min());
    QCOMPARE(view_->axisRight()->max(), view_->axisLeft()->max());
  }

  void extremeValues_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<bool>("onAxis");  // whether every point lies within the axes' limits
    const double most = std::numeric_limits<double>::max();
    QTest::newRow("denormals") << Values{5e-324, 0.0} << true;
    QTest::newRow("apart beyond double precision") << Values{1.0, 1.0 + 2.3e-16} << true;
    QTest::newRow("span of 10^300") << Values{1e300, 1.0} << true;
    QTest::newRow("one huge value") << Values{1e307} << true;
    QTest::newRow("the whole double range") << Values{most, -most, 0.0} << false;
  }

  // After a run of small values (small tick steps), a refill with extreme ones: the chart
  // settles on a finite range, as Qt would hang labelling a huge range in small steps.
  void extremeValues() {
    QFETCH(Values, values);
    QFETCH(bool, onAxis);
    showChart();
    QLineSeries* s = view_->series1();
    fill(*view_, s, {0.001, 0.002, 0.0015});
    view_->clear(s);
    fill(*view_, s, values);

    for (QValueAxis* axis : {view_->axisLeft(), view_->axisRight()}) {
      QVERIFY(std::isfinite(axis->min()) && std::isfinite(axis->max()));
      QVERIFY(axis->min() < axis->max());
    }
    const ValueMarks* marks = view_->marks(s);
    QCOMPARE(marks->count(), values.size());
    for (int i = 0; i < marks->count(); ++i)
      QCOMPARE(marks->text(i), plot::MarkText(values[i], kRussian));
    if (onAxis) {
      QCOMPARE(checkMarks(*view_, s), QString());
    } else {
      QVERIFY(marks->isShown(2));   // 0 is on the axis,
      QVERIFY(!marks->isShown(0));  // the largest double is not
    }
  }

  void marksFollowResize() {
    showChart();
    QLineSeries* s = view_->series1();
    fill(*view_, s, kCubic);
    const QPointF before = view_->marks(s)->anchor(3);

    view_->resize(640, 360);
    QTRY_VERIFY(view_->chart()->plotArea().height() > 250);
    QCOMPARE(checkMarks(*view_, s), QString());
    QVERIFY(!nearly(view_->marks(s)->anchor(3), before));

    view_->resize(465, 250);
    QTRY_VERIFY(view_->chart()->plotArea().height() < 250);
    QCOMPARE(checkMarks(*view_, s), QString());
  }

  void refillReplacesMarks() {
    showChart();
    QLineSeries* s = view_->series1();
    fill(*view_, s, kCubic);
    view_->clear(s);
    settle(*view_);
    QCOMPARE(s->count(), 0);
    QCOMPARE(view_->marks(s)->count(), 0);

    fill(*view_, s, {1.00916, 1.5, 2.0});
    QCOMPARE(view_->marks(s)->text(0), QStringLiteral("1,009"));
    QCOMPARE(checkMarks(*view_, s), QString());
    // The range follows the new points, not the old ones (3,875 lay far above 2).
    QVERIFY(view_->axisLeft()->max() < 3);
    QVERIFY(view_->axisBottom()->max() < 4);
  }

  void inactiveSeriesKeepsPointsHidesMarks() {
    showChart();
    QLineSeries* s1 = view_->series1();
    QLineSeries* s2 = view_->series2();
    fill(*view_, s1, kCubic);

    view_->setActive(s1, false);
    settle(*view_);
    QVERIFY(!view_->isActive(s1));
    QCOMPARE(s1->count(), kCubic.size());
    for (int i = 0; i < view_->marks(s1)->count(); ++i) QVERIFY(!view_->marks(s1)->isShown(i));
    // Only active points set the range: with none, the empty chart's range.
    QCOMPARE(view_->axisLeft()->max(), 10.0);

    fill(*view_, s2, {-0.5, -0.35, -0.27}, 2);
    QCOMPARE(checkMarks(*view_, s2), QString());
    QVERIFY(view_->axisLeft()->max() < 3.875);
    QVERIFY(view_->axisBottom()->min() > 0);

    view_->clear(s2);
    view_->setActive(s2, false);
    view_->setActive(s1, true);
    settle(*view_);
    QVERIFY(view_->isActive(s1));
    QCOMPARE(checkMarks(*view_, s1), QString());
    QCOMPARE(view_->marks(s2)->count(), 0);
  }

  void localeChangesMarks() {
    showChart();
    QLineSeries* s = view_->series1();
    fill(*view_, s, {1234.5678});
    QCOMPARE(view_->marks(s)->text(0), QStringLiteral("1") + QChar(0x00A0) + "234,568");
    view_->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(view_->marks(s)->text(0), QStringLiteral("1,234.568"));
    QCOMPARE(checkMarks(*view_, s), QString());
  }

  void rubberBandZoomAndShowAll() {
    showChart();
    QLineSeries* s = view_->series1();
    fill(*view_, s, kCubic);
    const double xMin = view_->axisBottom()->min(), xMax = view_->axisBottom()->max();
    const double yMin = view_->axisLeft()->min(), yMax = view_->axisLeft()->max();
    // A refill is drawn at once: animating it from the old ranges misdraws far-off points.
    QCOMPARE(view_->chart()->animationOptions(), QChart::NoAnimation);

    // Drag a rubber band over the left half of the plot area: the later points leave the view.
    const QRect plot = view_->chart()->plotArea().toRect();
    QWidget* port = view_->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, plot.topLeft() + QPoint(2, 2));
    QTest::mouseMove(port, plot.center());
    QTest::mouseMove(port, QPoint(plot.center().x(), plot.bottom() - 2));
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(plot.center().x(), plot.bottom() - 2));
    QVERIFY(view_->chart()->isZoomed());
    QCOMPARE(view_->chart()->animationOptions(), QChart::SeriesAnimations);
    QVERIFY(view_->axisBottom()->max() < xMax);
    QCOMPARE(view_->axisTop()->max(), view_->axisBottom()->max());
    QCOMPARE(view_->axisRight()->min(), view_->axisLeft()->min());
    const ValueMarks* marks = view_->marks(s);
    QVERIFY(marks->isShown(0));
    QVERIFY(!marks->isShown(marks->count() - 1));
    QVERIFY(nearly(marks->anchor(0), view_->chart()->mapToPosition(s->at(0), s)));

    // A right click is the menu's, not a zoom step: the zoom stays until "Показать всё".
    QTest::mouseClick(port, Qt::RightButton, {}, plot.center());
    settle(*view_);
    QVERIFY(view_->chart()->isZoomed());
    view_->showAllAction()->trigger();
    settle(*view_);
    QVERIFY(!view_->chart()->isZoomed());
    QCOMPARE(view_->axisBottom()->min(), xMin);
    QCOMPARE(view_->axisBottom()->max(), xMax);
    QCOMPARE(view_->axisLeft()->min(), yMin);
    QCOMPARE(view_->axisLeft()->max(), yMax);
    QCOMPARE(checkMarks(*view_, s), QString());
  }

  // A right click opens the menu with the four actions in their order; the three that need
  // the window are handed on by their signals, "Показать всё" is the chart's own.
  void contextMenu() {
    showChart();
    QVERIFY(view_->contextMenu() == nullptr);  // nothing built before it is needed
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 100),
                            view_->mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(view_->viewport(), &event);
    QMenu* menu = view_->contextMenu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    QCOMPARE(texts, (QStringList{"Карта спуска…", "Показать всё", "Сохранить график…",
                                 "Копировать точки"}));
    QSignalSpy map(view_, &ObjectiveChart::mapRequested);
    QSignalSpy save(view_, &ObjectiveChart::saveRequested);
    QSignalSpy copy(view_, &ObjectiveChart::copyRequested);
    menu->actions()[0]->trigger();
    menu->actions()[2]->trigger();
    menu->actions()[3]->trigger();
    menu->actions()[3]->trigger();
    QCOMPARE(map.count(), 1);
    QCOMPARE(save.count(), 1);
    QCOMPARE(copy.count(), 2);
    menu->hide();
  }

  // The gradient fills the control to its edges: white in the bottom-left corner, teal in the
  // top-right one, and no band of another colour along any side.
  void backgroundFillsTheControl_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("the window's 465 x 250") << QSize(465, 250);
    QTest::newRow("larger") << QSize(700, 420);
  }
  void backgroundFillsTheControl() {
    QFETCH(QSize, size);
    showChart(size);
    settle(*view_);
    const QImage image = view_->grab().toImage();
    const int w = image.width() - 1, h = image.height() - 1;
    auto near = [](QColor a, QColor b) {
      return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
             std::abs(a.blue() - b.blue()) <= 12;
    };
    const QColor teal(0x00, 0x80, 0x80);
    QVERIFY2(near(image.pixelColor(0, h), Qt::white), qPrintable(image.pixelColor(0, h).name()));
    QVERIFY2(near(image.pixelColor(w, 0), teal), qPrintable(image.pixelColor(w, 0).name()));
    // The other two corners lie halfway along the gradient, and so does the centre of every
    // edge's neighbour: a grey band would show at the edges as a different colour from one
    // pixel further in along the gradient.
    const QColor half(0x80, 0xC0, 0xC0);
    QVERIFY2(near(image.pixelColor(0, 0), half), qPrintable(image.pixelColor(0, 0).name()));
    QVERIFY2(near(image.pixelColor(w, h), half), qPrintable(image.pixelColor(w, h).name()));
    const QColor panelGrey = view_->palette().color(QPalette::Window);
    for (const QPoint p : {QPoint(0, h / 2), QPoint(w, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h),
                           QPoint(3, 3), QPoint(w - 3, h - 3)})
      QVERIFY2(image.pixelColor(p) != panelGrey,
               qPrintable(QStringLiteral("%1,%2 shows the panel's grey").arg(p.x()).arg(p.y())));
  }

  void refillAfterZoomShowsAllPoints() {
    showChart();
    QLineSeries* s = view_->series1();
    fill(*view_, s, kCubic);
    QRectF left = view_->chart()->plotArea();
    left.setWidth(left.width() / 3);
    view_->chart()->zoomIn(left);
    QVERIFY(view_->chart()->isZoomed());

    view_->clear(s);
    fill(*view_, s, {5.0, 4.0, 3.5, 3.25, 3.125});
    QVERIFY(!view_->chart()->isZoomed());
    QCOMPARE(view_->chart()->animationOptions(), QChart::NoAnimation);
    QCOMPARE(checkMarks(*view_, s), QString());
  }
};

QTEST_MAIN(TestObjectiveChart)
#include "test_objectivechart.moc"
