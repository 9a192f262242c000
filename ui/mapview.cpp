// SPDX-License-Identifier: MIT
#include "ui/mapview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "plot/axes.h"
#include "plot/legend.h"
#include "plot/map.h"
#include "plot/maplevels.h"
#include "plot/path.h"
#include "plot/style.h"
#include "plot/ticks.h"
#include "ui/form1.h"

namespace {

constexpr double kLegendWidth = 210;
constexpr double kLegendFrom = 640;  // a view at least this wide shows the legend
// The level lines are computed over the whole map widened by this share of its span on each
// side, so that panning and a larger window still find lines.
constexpr long double kLevelSlack = 0.25L;

plot::DataRect Widened(const plot::DataRect& r, long double share) {
  using L = long double;
  const L dx = (L(r.xMax) - r.xMin) * share, dy = (L(r.yMax) - r.yMin) * share;
  return {plot::Drawable(r.xMin - dx), plot::Drawable(r.xMax + dx), plot::Drawable(r.yMin - dy),
          plot::Drawable(r.yMax + dy)};
}

}  // namespace

MapView::MapView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(320, 240);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

MapView::~MapView() = default;

QRectF MapView::plotArea(QSize size) const {
  constexpr double kLeft = 76, kTop = 14, kRight = 18, kBottom = 48;
  return plot::PlotArea(size, kLeft, kTop, kRight + (hasLegend(size) ? kLegendWidth : 0), kBottom);
}

bool MapView::hasLegend(QSize size) const {
  return run_ && run_->varCount > 1 && size.width() >= kLegendFrom;
}

void MapView::setRun(std::shared_ptr<const engine::Run> run) {
  run_ = std::move(run);
  levels_.reset();
  colors_.clear();
  curve_.reset();
  step_ = plot::ReplayStep{};
  highlight_ = {};
  zoomed_ = false;
  if (run_) {
    const plot::Run& r = *run_;
    const QRectF area = plotArea(size());
    if (r.varCount == 1) {
      const plot::DataRect x = plot::MapExtent(r);
      curve_ = plot::Curve::Compute(r.function, x.xMin, x.xMax,
                                    std::max(2, static_cast<int>(area.width() * 1.5)));
      extent_ = plot::CurveExtent(r);
    } else {
      extent_ = plot::MapExtent(r);
      const double share = 1 + 2 * static_cast<double>(kLevelSlack);
      levels_ = plot::MapLevels(r, Widened(plot::FitMap(extent_, area), kLevelSlack),
                                plot::LevelMap::Nodes(area.width() * share),
                                plot::LevelMap::Nodes(area.height() * share));
      colors_ = plot::ViridisColors(levels_->levels().size());
    }
    ++levelComputations_;
  }
  view_ = wholeRect();
  invalidate();
}

plot::DataRect MapView::wholeRect() const {
  if (!run_) return {};
  return plot::FitMap(extent_, plotArea(size()));
}

void MapView::setStep(const plot::ReplayStep& step) {
  step_ = step;
  update();
}

void MapView::choosePoint(int k) {
  highlight_.point = k;
  update();
}

void MapView::chooseRange(int first, int last) {
  highlight_.first = first;
  highlight_.last = last;
  update();
}

void MapView::setViewRect(const plot::DataRect& rect) {
  view_ = rect;
  zoomed_ = !(rect == wholeRect());
  invalidate();
  emit viewChanged();
}

void MapView::showWhole() { setViewRect(wholeRect()); }

void MapView::zoomAt(QPointF pixel, double factor) {
  if (!run_) return;
  if (const auto next = frameFor(size()).ZoomedAt(pixel, factor, wholeRect())) setViewRect(*next);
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

void MapView::paintBase(QPainter& painter, const plot::Frame& frame, QSize size) const {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  if (!run_) return;
  painter.setRenderHint(QPainter::Antialiasing);
  const plot::Run& r = *run_;
  painter.save();
  painter.setClipRect(frame.area);
  if (curve_) {
    plot::PaintCurve(painter, frame, *curve_);
    plot::PaintCurvePoints(painter, frame, r);
  } else {
    plot::PaintMapLayers(painter, frame, r, levels_ ? &*levels_ : nullptr, colors_,
                         form1::DecimalSeparator, !zoomed_);
  }
  painter.restore();
  if (curve_) {
    plot::PaintFittedAxes(painter, frame, QStringLiteral("x1"), QStringLiteral("U"),
                          form1::DecimalSeparator);
  } else {
    plot::PaintMapAxes(painter, frame, form1::DecimalSeparator);
  }
  if (hasLegend(size) && levels_) {
    const double left = frame.area.right() + 14;
    plot::PaintMapLegend(painter, r, left, frame.area.top(), size.width() - left - 8,
                         levels_->levels(), colors_, form1::DecimalSeparator);
  }
}

void MapView::paintReplay(QPainter& painter, const plot::Frame& frame) const {
  if (!run_) return;
  plot::PaintHighlight(painter, frame, *run_, highlight_);
  plot::PaintIteration(painter, frame, *run_, step_.k, form1::DecimalSeparator);
}

void MapView::paintPicture(QPainter& painter, QSize size) const {
  const plot::Frame frame = frameFor(size);
  paintBase(painter, frame, size);
  paintReplay(painter, frame);
}

void MapView::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  if (!baseValid_ || base_.size() != size() * ratio) {
    base_ = QPixmap(size() * ratio);
    base_.setDevicePixelRatio(ratio);
    QPainter painter(&base_);
    paintBase(painter, frameFor(size()), size());
    baseValid_ = true;
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, base_);
  paintReplay(painter, frameFor(size()));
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
    dragFrom_ = event->position();
    dragView_ = view_;
    setCursor(Qt::ClosedHandCursor);
  }
  event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  plot::Frame frame = frameFor(size());
  frame.data = dragView_;
  if (const auto next = frame.Panned(dragFrom_, event->position())) setViewRect(*next);
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && dragging_) {
    dragging_ = false;
    unsetCursor();
  }
  event->accept();
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) showWhole();
  event->accept();
}
