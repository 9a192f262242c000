// SPDX-License-Identifier: MIT
#include "ui/widgets/valuemarks.h"

#include <QBrush>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QXYSeries>
#include <cmath>

#include "runtime/markformat.h"

namespace {

constexpr qreal kPadX = 3;    // text to frame, left and right
constexpr qreal kPadY = 1;    // text to frame, top and bottom
constexpr qreal kMarkZ = 50;  // above the series' lines and markers
const QColor kBoxFill(0xFF, 0xFF, 0xE1);
const QColor kFrameColour(0x40, 0x40, 0x40);

}  // namespace

QString ValueMarks::format(double value, const QLocale& locale) {
  // "#,##0.###": the grouping comes from the format, not from the locale's default options
  // (the C locale omits group separators unless asked).
  const char point = runtime::DecimalSeparatorFor(locale.decimalPoint().toStdString());
  return QString::fromStdString(
      runtime::FormatMark(value, point, locale.groupSeparator().toStdString()));
}

ValueMarks::ValueMarks(QChart* chart, QXYSeries* series, QObject* parent)
    : QObject(parent), chart_(chart), series_(series), locale_(QLocale::system()) {
  font_.setFamily(QStringLiteral("Liberation Sans"));
  font_.setPixelSize(11);

  connect(series_, &QXYSeries::pointAdded, this, [this](int index) {
    if (index != count()) {
      refresh();
      return;
    }
    // Placing costs a pass over all marks: one pass after a batch of points is enough.
    marks_.push_back(make(series_->at(index)));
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

ValueMarks::~ValueMarks() { removeAll(); }

void ValueMarks::setLocale(const QLocale& locale) {
  locale_ = locale;
  for (Mark& mark : marks_) mark.label->setText(format(mark.value.y(), locale_));
  place();
}

ValueMarks::Mark ValueMarks::make(const QPointF& value) {
  Mark mark{value, new QGraphicsItemGroup(chart_), nullptr, nullptr, nullptr};
  mark.group->setZValue(kMarkZ);
  mark.leader = new QGraphicsLineItem(0, -kPointGap, 0, -kArrowLength, mark.group);
  mark.leader->setPen(QPen(kFrameColour, 1));
  mark.frame = new QGraphicsRectItem(mark.group);
  mark.frame->setPen(QPen(kFrameColour, 1));
  mark.frame->setBrush(kBoxFill);
  mark.label = new QGraphicsSimpleTextItem(mark.frame);
  mark.label->setFont(font_);
  mark.label->setBrush(Qt::black);
  mark.label->setText(format(value.y(), locale_));
  return mark;
}

void ValueMarks::removeAll() {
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
  if (placePending_) return;
  placePending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (placePending_) place();
      },
      Qt::QueuedConnection);
}

void ValueMarks::place() {
  placePending_ = false;
  const bool visible = series_->isVisible();
  std::vector<QRectF> taken;  // boxes of the marks placed so far
  taken.reserve(marks_.size());
  for (Mark& mark : marks_) {
    placeOne(mark, visible, taken);
    if (mark.group->isVisible()) taken.push_back(box(static_cast<int>(&mark - marks_.data())));
  }
}

void ValueMarks::placeOne(Mark& mark, bool visible, const std::vector<QRectF>& taken) {
  const QRectF text = mark.label->boundingRect();
  const qreal w = std::ceil(text.width()) + 2 * kPadX;
  const qreal h = std::ceil(text.height()) + 2 * kPadY;
  const QPointF at = chart_->mapToPosition(mark.value, series_);
  mark.group->setPos(at);
  // A point outside the plot area (zoomed away) has no mark, as it has no marker.
  const QRectF plot = chart_->plotArea().adjusted(-0.5, -0.5, 0.5, 0.5);
  mark.group->setVisible(visible && std::isfinite(at.x()) && std::isfinite(at.y()) &&
                         plot.contains(at));

  // The box sits centred on the leader's top end. Where it would cover an earlier mark, the
  // leader grows by a box height (up to kLevels - 1 times, while the box stays inside the
  // chart); where every level is covered, the least covered one is taken.
  auto boxAt = [&](int level) { return QRectF(-w / 2, -kArrowLength - level * (h + 1) - h, w, h); };
  auto covered = [&](const QRectF& local) {
    const QRectF r = local.translated(at);
    qreal area = 0;
    for (const QRectF& other : taken) {
      const QRectF overlap = r.intersected(other);
      area += overlap.width() * overlap.height();
    }
    return area;
  };
  int best = 0;
  qreal bestArea = covered(boxAt(0));
  for (int level = 1; level < kLevels && bestArea > 0; ++level) {
    const QRectF local = boxAt(level);
    if (local.top() + at.y() < chart_->rect().top()) break;
    const qreal area = covered(local);
    if (area < bestArea) {
      best = level;
      bestArea = area;
    }
  }
  const QRectF local = boxAt(best);
  mark.frame->setRect(local);
  mark.label->setPos(local.left() + kPadX, local.top() + kPadY);
  mark.leader->setLine(0, -kPointGap, 0, local.bottom());
}

qreal ValueMarks::widestBox() const {
  qreal widest = 0;
  for (const Mark& mark : marks_)
    widest = std::max(widest, std::ceil(mark.label->boundingRect().width()) + 2 * kPadX);
  return widest;
}

qreal ValueMarks::riseAbove(qreal top) const {
  qreal rise = 0;
  for (int i = 0; i < count(); ++i)
    if (isShown(i)) rise = std::max(rise, top - box(i).top());
  return rise;
}

qreal ValueMarks::boxHeight() const { return std::ceil(QFontMetricsF(font_).height()) + 2 * kPadY; }

QString ValueMarks::text(int i) const { return marks_.at(i).label->text(); }

QPointF ValueMarks::point(int i) const { return marks_.at(i).value; }

QRectF ValueMarks::box(int i) const {
  const Mark& mark = marks_.at(i);
  return mark.group->mapRectToParent(mark.frame->rect());
}

QPointF ValueMarks::anchor(int i) const { return marks_.at(i).group->pos(); }

bool ValueMarks::isShown(int i) const { return marks_.at(i).group->isVisible(); }
