// SPDX-License-Identifier: MIT
// The value marks of one series, drawn as items of the chart over its lines, with the look and
// the placement of plot/valuemarks.h: every shown point's value in a box on a leader above it.
// The marks keep only point values: every placement maps them through QChart::mapToPosition
// again, never from cached pixels.
#pragma once

#include <QLocale>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class QChart;
class QGraphicsItemGroup;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QXYSeries;

class ValueMarks : public QObject {
  Q_OBJECT

 public:
  ValueMarks(QChart* chart, QXYSeries* series, QObject* parent = nullptr);
  ~ValueMarks() override;

  void setLocale(const QLocale& locale);
  const QLocale& locale() const { return locale_; }

  // Rebuilds the marks from the series' points and places them.
  void refresh();
  // Places the existing marks again (after a plot-area, range or visibility change). An added
  // point gets its mark and text at once, its place when control returns to the event loop
  // (or at the next place()).
  void place();

  // Width of the widest mark box, and the height of a box, in pixels.
  qreal widestBox() const;
  qreal boxHeight() const;
  // How far the highest shown box reaches above `top` (0 when none does).
  qreal riseAbove(qreal top) const;

  int count() const { return static_cast<int>(marks_.size()); }
  QString text(int i) const;
  QPointF point(int i) const;   // the point's value (x, y) the mark belongs to
  QRectF box(int i) const;      // the mark's box in chart coordinates
  QPointF anchor(int i) const;  // where the leader meets the point, in chart coordinates
  bool isShown(int i) const;

 private:
  struct Mark {
    QPointF value;
    QGraphicsItemGroup* group;
    QGraphicsLineItem* leader;
    QGraphicsRectItem* frame;
    QGraphicsSimpleTextItem* label;
  };

  Mark make(const QPointF& value);
  void removeAll();
  void schedulePlace();
  void setBox(Mark& mark, const QRectF& box);  // box in the chart's coordinates

  QChart* chart_;
  QXYSeries* series_;
  QLocale locale_;
  std::vector<Mark> marks_;
  bool placePending_ = false;
};
