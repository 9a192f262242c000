// SPDX-License-Identifier: MIT
#include "ui/widgets/valuemarks.h"

#include <QBrush>
#include <QChart>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QXYSeries>
#include <algorithm>
#include <cmath>

#include "plot/valuemarks.h"

namespace {

// Keeps one mark per point of a series, in the series' order, and moves the marks as the chart's
// geometry changes. A point appended at the end adds one mark, while other changes to the points
// rebuild them all through refresh(). Both ways lead to place(), which maps the values to chart
// positions, hides the marks outside the plot area and lets plot::PlaceMarks arrange the boxes of
// the rest.
constexpr qreal kMarkZ = 50;  // above the series' lines and markers

}  // namespace

ValueMarks::ValueMarks(QChart* chart, QXYSeries* series, QObject* parent)
    : QObject(parent), chart_(chart), series_(series), locale_(QLocale::system()) {
  connect(series_, &QXYSeries::pointAdded, this, [this](int index) {
    // An appended point's index equals the number of marks so far: with 3 marks, index 3 is an
    // append. Index 1 would be an insertion, and pushing its mark at the back would break the
    // match between marks and points.
    if (index != count()) {
      refresh();
      return;
    }
    // Placing costs a pass over all marks: one pass after a batch of points is enough.
    marks_.push_back(make(series_->at(index)));
    // The group has no position yet, so it stays hidden until place() sets one.
    marks_.back().group->hide();
    schedulePlace();
  });
  connect(series_, &QXYSeries::pointRemoved, this, &ValueMarks::refresh);
  connect(series_, &QXYSeries::pointsRemoved, this, &ValueMarks::refresh);
  connect(series_, &QXYSeries::pointReplaced, this, &ValueMarks::refresh);
  connect(series_, &QXYSeries::pointsReplaced, this, &ValueMarks::refresh);
  connect(series_, &QXYSeries::visibleChanged, this, &ValueMarks::place);
  connect(chart_, &QChart::plotAreaChanged, this, &ValueMarks::place);
}

// The groups are items of the chart, not children of this object, so they would stay drawn if they
// were not deleted here.
ValueMarks::~ValueMarks() { removeAll(); }

void ValueMarks::setLocale(const QLocale& locale) {
  locale_ = locale;
  for (Mark& mark : marks_) mark.label->setText(plot::MarkText(mark.value.y(), locale_));
  // A new text can change the width of its box, so the boxes are arranged anew.
  place();
}

ValueMarks::Mark ValueMarks::make(const QPointF& value) {
  Mark mark{value, new QGraphicsItemGroup(chart_), nullptr, nullptr, nullptr};
  mark.group->setZValue(kMarkZ);
  mark.leader = new QGraphicsLineItem(mark.group);
  mark.leader->setPen(QPen(plot::kMarkFrame, 1));
  mark.frame = new QGraphicsRectItem(mark.group);
  mark.frame->setPen(QPen(plot::kMarkFrame, 1));
  mark.frame->setBrush(plot::kMarkFill);
  // The frame item itself stays at the group's origin and only its rectangle changes, so the
  // label's position and that rectangle share the group's coordinates.
  mark.label = new QGraphicsSimpleTextItem(mark.frame);
  mark.label->setFont(plot::MarkFont());
  mark.label->setBrush(plot::kMarkInk);
  mark.label->setText(plot::MarkText(value.y(), locale_));
  return mark;
}

void ValueMarks::removeAll() {
  // Deleting a group also deletes its child items: leader, frame and label.
  for (Mark& mark : marks_) delete mark.group;
  marks_.clear();
}

void ValueMarks::refresh() {
  removeAll();
  const QList<QPointF> points = series_->points();
  for (const QPointF& value : points) marks_.push_back(make(value));
  place();
}

void ValueMarks::schedulePlace() {
  // One queued call serves a whole batch: 500 points appended in a row cause a single placement.
  if (placePending_) return;
  placePending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // A direct place() in the meantime has cleared the flag, and the queued call then has
        // nothing to do.
        if (placePending_) place();
      },
      Qt::QueuedConnection);
}

void ValueMarks::place() {
  placePending_ = false;
  const bool visible = series_->isVisible();
  // A point outside the plot area (zoomed away) has no mark, as it has no marker.
  const QRectF area = chart_->plotArea().adjusted(-0.5, -0.5, 0.5, 0.5);
  // Both vectors grow together, so boxes[k] belongs to shownMarks[k]. The pointers stay valid
  // because marks_ is not resized during the pass.
  std::vector<plot::MarkAt> shown;
  std::vector<Mark*> shownMarks;
  for (Mark& mark : marks_) {
    const QPointF at = chart_->mapToPosition(mark.value, series_);
    mark.group->setPos(at);
    const plot::MarkAt place{.point = at, .box = plot::MarkBoxSize(mark.label->text())};
    // The half-pixel margin keeps a point on the plot's edge when mapping lands slightly outside:
    // 0.3 px beyond is shown, 0.8 px is not.
    const bool show =
        visible && std::isfinite(at.x()) && std::isfinite(at.y()) && area.contains(at);
    mark.group->setVisible(show);
    if (show) {
      shown.push_back(place);
      shownMarks.push_back(&mark);
    } else {
      // A hidden mark takes no room among the shown ones, but its box is still updated.
      setBox(mark, plot::MarkBox(place, 0));
    }
  }
  // Marks may rise above the plot area, not beyond the chart.
  const std::vector<QRectF> boxes = plot::PlaceMarks(shown, chart_->rect().top());
  for (size_t k = 0; k < boxes.size(); ++k) setBox(*shownMarks[k], boxes[k]);
}

void ValueMarks::setBox(Mark& mark, const QRectF& box) {
  // Needs the group's position set first. A box at (100, 40) with the group at (110, 80) becomes
  // (-10, -40).
  const QRectF local = box.translated(-mark.group->pos());
  mark.frame->setRect(local);
  mark.label->setPos(local.left() + plot::kMarkPadX, local.top() + plot::kMarkPadY);
  // The point is the group's origin and y grows downwards, so the leader starts a gap above the
  // point and ends at the box's lower edge.
  mark.leader->setLine(0, -plot::kLeaderGap, 0, local.bottom());
}

// Hidden marks count too, unlike in riseAbove().
qreal ValueMarks::widestBox() const {
  qreal widest = 0;
  for (const Mark& mark : marks_)
    widest = std::max(widest, plot::MarkBoxSize(mark.label->text()).width());
  return widest;
}
// With top at 50, a box starting at 38 rises 12. Added points that still wait for their placement
// are hidden and so left out.
qreal ValueMarks::riseAbove(qreal top) const {
  qreal rise = 0;
  for (int i = 0; i < count(); ++i)
    if (isShown(i)) rise = std::max(rise, top - box(i).top());
  return rise;
}

qreal ValueMarks::boxHeight() const { return plot::MarkBoxHeight(); }

QString ValueMarks::text(int i) const { return marks_.at(i).label->text(); }

QPointF ValueMarks::point(int i) const { return marks_.at(i).value; }

QRectF ValueMarks::box(int i) const {
  const Mark& mark = marks_.at(i);
  // Undoes the shift made in setBox(); rect() leaves out the width of the pen.
  return mark.group->mapRectToParent(mark.frame->rect());
}

QPointF ValueMarks::anchor(int i) const { return marks_.at(i).group->pos(); }

bool ValueMarks::isShown(int i) const { return marks_.at(i).group->isVisible(); }
