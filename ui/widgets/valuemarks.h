// SPDX-License-Identifier: MIT
// The value marks of one series: a boxed text with each point's y value ("#,##0.###") on a
// leader of kArrowLength above the point, lengthened where the box would cover an earlier
// mark. The marks are items of the chart drawn over the lines and keep only point values:
// every placement maps them through QChart::mapToPosition again, never from cached pixels.
#pragma once

#include <QFont>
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
  static constexpr qreal kArrowLength = 22;  // leader from the point to the mark's box
  static constexpr qreal kPointGap = 3;      // leader starts this far above the point
  static constexpr int kLevels = 3;          // heights a mark may rise to, to clear its neighbours

  // The mark text (runtime::FormatMark) with the locale's group separator and its decimal
  // point when that is one ASCII character.
  static QString format(double value, const QLocale& locale);

  ValueMarks(QChart* chart, QXYSeries* series, QObject* parent = nullptr);
  ~ValueMarks() override;

  void setLocale(const QLocale& locale);
  const QLocale& locale() const { return locale_; }
  const QFont& font() const { return font_; }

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
  void placeOne(Mark& mark, bool visible, const std::vector<QRectF>& taken);

  QChart* chart_;
  QXYSeries* series_;
  QLocale locale_;
  QFont font_;
  std::vector<Mark> marks_;
  bool placePending_ = false;
};
