// SPDX-License-Identifier: MIT
// The results chart: two blue line series on shared bottom/top and left/right value axes, each
// point labelled with its y value by our own marks. The axes follow the points of the active
// series, padded so that markers and marks stay inside the plot area; an empty chart shows
// 0 ... 10. A rubber band zooms in (animated). A right click opens the chart's menu: the
// descent map, everything in view again, saving the picture, copying the points; the chart
// acts on "Показать всё" itself and hands the other three to its owner by their signals.
#pragma once

#include <QChartView>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>
#include <optional>

class QAction;
class QMenu;
class ValueMarks;

class ObjectiveChart : public QChartView {
  Q_OBJECT

 public:
  explicit ObjectiveChart(QWidget* parent = nullptr);
  ~ObjectiveChart() override;

  QLineSeries* series1() const { return series1_; }
  QLineSeries* series2() const { return series2_; }

  // The chart-series operations of the window's handlers. The points and the marks' texts
  // change at once; the axes are re-ranged and the marks re-placed once per batch, when
  // control returns to the event loop (re-ranging costs a layout pass per call).
  void clear(QLineSeries* s);                      // removes every point and its mark
  void addXY(QLineSeries* s, double x, double y);  // one blue point with an empty label
  void setActive(QLineSeries* s, bool active);     // inactive: not drawn, marks hidden, points kept
  bool isActive(QLineSeries* s) const;

  // Separators of the marks and axis labels: QLocale::system() (re-read on a locale change)
  // until a locale is set here.
  void setLocale(const QLocale& locale);
  QLocale locale() const;

  QValueAxis* axisBottom() const { return bottom_; }
  QValueAxis* axisTop() const { return top_; }
  QValueAxis* axisLeft() const { return left_; }
  QValueAxis* axisRight() const { return right_; }
  const ValueMarks* marks(const QLineSeries* s) const;

  // The context menu and its actions, in the menu's order ("Карта спуска…", "Показать всё",
  // "Сохранить график…", "Копировать точки"). The menu is built at the first right click.
  QAction* mapAction() const { return mapAction_; }
  QAction* showAllAction() const { return showAllAction_; }
  QAction* saveAction() const { return saveAction_; }
  QAction* copyAction() const { return copyAction_; }
  QMenu* contextMenu() const { return menu_; }  // nullptr before the first right click

  // Every rubber-band zoom undone: the whole run in view.
  void showAll();

 signals:
  void mapRequested();
  void saveRequested();
  void copyRequested();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Qt animates a series from the geometry its new points got under the old ranges; points far
  // outside them (values of 10^12 and more) then end up drawn in the wrong place. So only the
  // zoom is animated, and every refill switches the animation off.
  void animateZoom(bool on);
  void scheduleUpdate();
  void updateRanges();
  void applyLocale();

  QLineSeries* series1_;
  QLineSeries* series2_;
  QValueAxis* bottom_;
  QValueAxis* top_;
  QValueAxis* left_;
  QValueAxis* right_;
  QAction* mapAction_;
  QAction* showAllAction_;
  QAction* saveAction_;
  QAction* copyAction_;
  QMenu* menu_ = nullptr;
  ValueMarks* marks1_;
  ValueMarks* marks2_;
  std::optional<QLocale> locale_;
  QSizeF rangedFor_;  // plot-area size the current axis ranges were padded for
  bool updatePending_ = false;
  bool ranging_ = false;  // ranges being set: their rangeChanged does not re-place the marks
};
