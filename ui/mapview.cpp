// SPDX-License-Identifier: MIT
#include "ui/mapview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "plot/axes.h"
#include "plot/legend.h"
#include "plot/map.h"
#include "plot/maplevels.h"
#include "plot/path.h"
#include "plot/replaymap.h"
#include "plot/style.h"
#include "plot/view.h"
#include "ui/form1.h"

namespace {

constexpr double kPointReach = 7;  // how near the cursor must come to a point to tell it
// The level lines are computed over the whole map widened by this share of its span on each
// side, so that panning and a larger window still find lines.
constexpr long double kLevelSlack = 0.25L;

}  // namespace

MapView::MapView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);    // for the points' tooltips
  setMinimumSize(320, 280);  // with the key above it, a plot at least 150 pixels high
  setAttribute(Qt::WA_OpaquePaintEvent);
}

MapView::~MapView() = default;

QRectF MapView::plotArea(QSize size) const {
  return run_ ? plot::ReplayPlotArea(*run_, size) : QRectF(QPointF(0, 0), size);
}

void MapView::setRun(std::shared_ptr<const engine::Run> run) {
  run_ = std::move(run);
  levels_.reset();
  colors_.clear();
  curve_.reset();
  step_ = plot::ReplayStep{};
  highlight_ = {};
  zoomed_ = false;
  grown_.reset();
  if (growing_ && run_) grown_ = plot::PathUpTo(*run_, 0);
  if (run_) {
    const plot::Run& r = *run_;
    plot::ReplaySamples samples = plot::SampleReplay(r, plotArea(layoutSize()), kLevelSlack);
    levels_ = std::move(samples.levels);
    colors_ = std::move(samples.colors);
    curve_ = std::move(samples.curve);
    extent_ = r.varCount == 1 ? plot::CurveExtent(r) : plot::MapExtent(r);
    ++levelComputations_;
  }
  view_ = wholeRect();
  invalidate();
}

plot::DataRect MapView::wholeRect() const {
  if (!run_) return {};
  return plot::FitMap(extent_, plotArea(layoutSize()));
}

void MapView::setStep(const plot::ReplayStep& step) {
  step_ = step;
  if (growing_ && run_) {
    grown_ = plot::PathUpTo(*run_, step_.k);
    invalidate();
  } else {
    update();
  }
}

void MapView::setGrowing(bool on) {
  growing_ = on;
  grown_.reset();
  if (on && run_) grown_ = plot::PathUpTo(*run_, step_.k);
  invalidate();
}

void MapView::choosePoint(int k) {
  if (highlight_.point == k) return;
  highlight_.point = k;
  invalidate();  // drawn under the path
}

void MapView::chooseRange(int first, int last) {
  if (highlight_.first == first && highlight_.last == last) return;
  highlight_.first = first;
  highlight_.last = last;
  invalidate();
}

void MapView::setViewRect(const plot::DataRect& rect) {
  view_ = rect;
  zoomed_ = !(rect == wholeRect());
  invalidate();
  emit viewChanged();
}

void MapView::showWhole() { setViewRect(wholeRect()); }

void MapView::setTextScale(double scale) {
  scale = std::max(1.0, scale);
  if (scale == scale_) return;
  scale_ = scale;
  if (!zoomed_) view_ = wholeRect();
  invalidate();
}

QSize MapView::layoutSize() const {
  return QSize(std::max(1, qRound(width() / scale_)), std::max(1, qRound(height() / scale_)));
}

plot::DataRect MapView::pathRect() const {
  return run_ ? plot::PathRect(*run_, plotArea(layoutSize())) : plot::DataRect{};
}

void MapView::showPath() {
  if (run_) setViewRect(pathRect());
}

void MapView::zoomAt(QPointF pixel, double factor) {
  if (!run_) return;
  if (const auto next = frameFor(layoutSize()).ZoomedAt(pixel / scale_, factor, wholeRect()))
    setViewRect(*next);
}

plot::Frame MapView::frameFor(QSize size) const {
  plot::Frame frame;
  frame.area = plotArea(size);
  frame.data = view_;
  return frame;
}

void MapView::invalidate() {
  baseValid_ = false;
  update();
}

void MapView::paintBase(QPainter& painter, const plot::Frame& frame, QSize size,
                        const plot::Run* path) const {
  if (!run_) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    return;
  }
  plot::PaintReplayBase(painter, frame, size, *run_,
                        {.levels = levels_ ? &*levels_ : nullptr,
                         .colors = &colors_,
                         .curve = curve_ ? &*curve_ : nullptr,
                         .path = path ? path : pathRun(),
                         .highlight = highlight_,
                         .onePolyline = !zoomed_,
                         .decimal = form1::DecimalSeparator});
}

void MapView::paintReplay(QPainter& painter, const plot::Frame& frame, int k,
                          std::vector<QRectF>* labels) const {
  if (!run_) return;
  std::vector<QRectF> placed =
      plot::PaintIteration(painter, frame, *run_, k, form1::DecimalSeparator);
  if (labels) *labels = std::move(placed);
}

void MapView::paintPicture(QPainter& painter, QSize size) const {
  const plot::Frame frame = frameFor(size);
  paintBase(painter, frame, size);
  paintReplay(painter, frame, step_.k);
}

void MapView::paintFrame(QPainter& painter, QSize size, int k) const {
  if (!run_) return;
  const plot::Frame frame = frameFor(size);
  const engine::Run path = plot::PathUpTo(*run_, k);
  paintBase(painter, frame, size, &path);
  paintReplay(painter, frame, k);
}

int MapView::pointAt(QPointF pixel) const {
  if (!run_) return -1;
  return plot::PointAt(*run_, frameFor(layoutSize()), pixel / scale_, kPointReach / scale_);
}

QString MapView::pointTip(int k) const {
  return run_ ? plot::PointTip(*run_, k, form1::DecimalSeparator) : QString();
}

void MapView::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  if (!baseValid_ || base_.size() != size() * ratio) {
    base_ = QPixmap(size() * ratio);
    base_.setDevicePixelRatio(ratio);
    QPainter painter(&base_);
    painter.scale(scale_, scale_);
    paintBase(painter, frameFor(layoutSize()), layoutSize());
    baseValid_ = true;
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, base_);
  painter.scale(scale_, scale_);
  paintReplay(painter, frameFor(layoutSize()), step_.k, &stepLabels_);
}

void MapView::resizeEvent(QResizeEvent* event) {
  // Unzoomed, the view follows the whole map's fit to the new size.
  if (!zoomed_) view_ = wholeRect();
  baseValid_ = false;
  QWidget::resizeEvent(event);
}

void MapView::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches != 0) zoomAt(event->position(), std::pow(1.25, notches));
  event->accept();
}

void MapView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && run_) {
    dragging_ = true;
    dragged_ = false;
    dragFrom_ = event->position();
    dragView_ = view_;
    setCursor(Qt::ClosedHandCursor);
  }
  event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) {
    const int k = pointAt(event->position());
    if (k >= 0)
      QToolTip::showText(event->globalPosition().toPoint(), pointTip(k), this);
    else
      QToolTip::hideText();
    return;
  }
  if (!dragged_ && QLineF(dragFrom_, event->position()).length() < 3) return;
  dragged_ = true;
  plot::Frame frame = frameFor(layoutSize());
  frame.data = dragView_;
  if (const auto next = frame.Panned(dragFrom_ / scale_, event->position() / scale_))
    setViewRect(*next);
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && dragging_) {
    dragging_ = false;
    unsetCursor();
    if (!dragged_) {
      if (const int k = pointAt(event->position()); k >= 0) emit pointClicked(k);
    }
  }
  event->accept();
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) showWhole();
  event->accept();
}
