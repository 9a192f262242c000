// SPDX-License-Identifier: MIT
#include "ui/mapview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "plot/axes.h"
#include "plot/compare.h"
#include "plot/legend.h"
#include "plot/map.h"
#include "plot/maplevels.h"
#include "plot/path.h"
#include "plot/replaymap.h"
#include "plot/style.h"
#include "plot/view.h"
#include "ui/form1.h"

namespace {

// Draws in two layers: a cached pixmap with the map and paths, and over it the replay of the
// current step, painted anew at each paint event. A change to the lower layer goes through
// invalidate(), which drops the pixmap; update() alone keeps it. Zooming, panning and showing the
// whole or the path all end in setViewRect, which also decides whether later resizes refit the
// view. Painting works in layout pixels and the mouse in widget pixels, so positions are divided
// by scale_ on the way in.
constexpr double kPointReach = 7;      // how near the cursor must come to a point to tell it
constexpr double kComparedMark = 6.5;  // the other runs' point of the iteration shown
constexpr double kPaleLevels = 0.45;   // the level lines' opacity behind compared runs
// The level lines are computed over the whole map widened by this share of its span on each
// side, so that panning and a larger window still find lines.
constexpr long double kLevelSlack = 0.25L;

}  // namespace

MapView::MapView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);    // for the points' tooltips
  setMinimumSize(320, 280);  // with the key above it, a plot at least 150 pixels high
  // Qt then erases no background before paintEvent, so the pixmap has to cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

MapView::~MapView() = default;

QRectF MapView::plotArea(QSize size) const {
  return run_ ? plot::ReplayPlotArea(*run_, size) : QRectF(QPointF(0, 0), size);
}

void MapView::setRun(std::shared_ptr<const engine::Run> run) {
  // Assigned first, because plotArea and wholeRect below read run_.
  run_ = std::move(run);
  levels_.reset();
  colors_.clear();
  curve_.reset();
  step_ = plot::ReplayStep{};
  iteration_ = 0;
  highlight_ = {};
  zoomed_ = false;
  grown_.reset();
  // The growing mode outlives a change of run; the new path begins with point 0 alone.
  if (growing_ && run_) grown_ = plot::PathUpTo(*run_, 0);
  compared_.clear();
  // A raw pointer to one of the runs just released, so it is cleared with them.
  described_ = nullptr;
  grownCompared_.clear();
  curveCompared_.clear();
  if (run_) {
    const plot::Run& r = *run_;
    plot::ReplaySamples samples = plot::SampleReplay(r, plotArea(layoutSize()), kLevelSlack);
    levels_ = std::move(samples.levels);
    colors_ = std::move(samples.colors);
    curve_ = std::move(samples.curve);
    extent_ = r.varCount == 1 ? plot::CurveExtent(r) : plot::MapExtent(r);
    ++levelComputations_;
  }
  // Needs the new extent_; without a run it is the default rectangle.
  view_ = wholeRect();
  invalidate();
}

plot::DataRect MapView::wholeRect() const {
  if (!run_) return {};
  return plot::FitMap(extent_, plotArea(layoutSize()));
}

void MapView::setCompared(std::vector<ui::ShownRun> runs, const engine::Run* described) {
  compared_ = std::move(runs);
  described_ = described;
  growCompared();
  if (!zoomed_) view_ = wholeRect();  // the legend comes or goes
  invalidate();
}

// Rebuilds both copies in the order of compared_, because comparedViews finds them by the same
// index. It has to run after each change of compared_, of growing_, or of the iteration while
// growing.
void MapView::growCompared() {
  grownCompared_.clear();
  curveCompared_.clear();
  for (const ui::ShownRun& shown : compared_) {
    if (curve_) curveCompared_.push_back(plot::CurveRun(*shown.run));
    if (!growing_) continue;
    // The reference into curveCompared_ is used before the next push_back, which could move the
    // elements.
    const engine::Run& whole = curve_ ? curveCompared_.back() : *shown.run;
    grownCompared_.push_back(plot::PathUpTo(whole, iteration_));
  }
}

void MapView::setStep(const plot::ReplayStep& step, int iteration) {
  step_ = step;
  // A negative number means that the replay's iteration is the step's own.
  iteration_ = iteration < 0 ? step.k : iteration;
  if (growing_ && run_) {
    // The window's own run grows to the step's k, the compared ones to iteration_, which may be
    // larger.
    grown_ = plot::PathUpTo(*run_, step_.k);
    growCompared();
    invalidate();
  } else {
    // With the whole path drawn, the lower layer doesn't depend on the step and the pixmap stays
    // valid.
    update();
  }
}

void MapView::setGrowing(bool on) {
  growing_ = on;
  grown_.reset();
  if (on && run_) grown_ = plot::PathUpTo(*run_, step_.k);
  growCompared();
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
  // Setting exactly the whole rectangle clears the flag, so the view follows resizes again after
  // showWhole.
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
  // At scale 2 a widget 1440 pixels wide is laid out as 720; the floor of 1 keeps the size from
  // becoming empty.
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
  // No result leaves the view as it is.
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
                        std::vector<QRectF>& levelLabels, const plot::Run* path) const {
  // The comparing branch writes no level labels, so bounds from an earlier picture must not linger
  // and push the Step labels aside.
  levelLabels.clear();
  if (!run_) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    return;
  }
  if (compared_.empty()) {
    std::vector<plot::LevelLabel> painted;
    plot::PaintReplayBase(painter, frame, size, *run_,
                          {.levels = levels_ ? &*levels_ : nullptr,
                           .colors = &colors_,
                           .curve = curve_ ? &*curve_ : nullptr,
                           .path = path ? path : pathRun(),
                           .highlight = highlight_,
                           .onePolyline = !zoomed_,
                           .decimal = form1::DecimalSeparator,
                           .painted = &painted});
    levelLabels = plot::LabelBounds(painted);
    return;
  }
  // Several runs: each in its style over pale level lines, the legend naming the runs.
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.save();
  painter.setClipRect(frame.area);
  paintCompared(painter, frame);
  // Ends the clipping before the axes, whose labels lie outside the plot area.
  painter.restore();
  if (curve_) {
    plot::PaintFittedAxes(painter, frame, QStringLiteral("x1"), QStringLiteral("U"),
                          form1::DecimalSeparator);
  } else {
    plot::PaintMapAxes(painter, frame, form1::DecimalSeparator);
  }
  // The legend takes the strip right of the plot, 14 pixels from it and 8 from the picture's edge.
  if (plot::ReplayLegendWidth(*run_, size) > 0) {
    const double left = frame.area.right() + 14;
    plot::PaintRunsLegend(painter, comparedViews(), left, frame.area.top(),
                          size.width() - left - 8);
  }
  plot::PaintReplayKey(painter, *run_, plot::ReplayKeyRect(*run_, size), highlight_);
}

void MapView::paintReplay(QPainter& painter, const plot::Frame& frame, int k,
                          const std::vector<QRectF>& levelLabels,
                          std::vector<QRectF>* labels) const {
  if (!run_) return;
  if (!compared_.empty()) {
    // Every other run's point of the iteration shown, marked in its style.
    painter.save();
    painter.setClipRect(frame.area);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<plot::RunView> views = comparedViews();
    for (size_t i = 0; i < views.size(); ++i) {
      const plot::RunView& view = views[i];
      // The described run is left to PaintIteration below. It is recognised by the pointer in
      // compared_, since view.run may point to a grown or curve copy.
      if (compared_[i].run.get() == described() || view.run->points.empty()) continue;
      // A shorter run waits at its end: with last() 5 and iteration 9 it is marked at point 5.
      const plot::RunPoint& p =
          view.run->points[static_cast<size_t>(std::min(iteration_, view.run->last()))];
      const QPointF data = plot::MapPoint(*view.run, p.at.x1, p.at.x2, p.value);
      plot::PaintRunMarker(painter, frame.ToPixel(data.x(), data.y()), view.shape, view.color,
                           view.faded, kComparedMark);
    }
    painter.restore();
  }
  std::vector<QRectF> placed =
      plot::PaintIteration(painter, frame, *described(), k, form1::DecimalSeparator, levelLabels);
  // paintEvent alone asks for the labels, so saving a picture doesn't change stepLabels().
  if (labels) *labels = std::move(placed);
}

// The compared runs, as far as the replay has grown them, each in the style the table and the
// chart give it.
std::vector<plot::RunView> MapView::comparedViews() const {
  std::vector<plot::RunView> views;
  for (size_t i = 0; i < compared_.size(); ++i) {
    const ui::ShownRun& shown = compared_[i];
    const ui::RunStyle style = ui::RunStyleOf(shown.style);
    // The grown copy comes first, as it was already made from the curve copy where there is one.
    // The views hold pointers into these vectors and are valid only until growCompared runs again.
    const engine::Run* run = growing_ && i < grownCompared_.size() ? &grownCompared_[i]
                             : curve_                              ? &curveCompared_[i]
                                                                   : shown.run.get();
    views.push_back({run, style.color, style.shape, style.dash, shown.past, shown.legend});
  }
  return views;
}

// Comparing, the level lines stand back (paler) behind the runs' colours; the interval and the
// main window's choice stay; every run drawn over them, the start once.
void MapView::paintCompared(QPainter& painter, const plot::Frame& frame) const {
  const plot::Run& r = *run_;
  if (curve_) {
    plot::PaintCurve(painter, frame, *curve_);
  } else if (levels_) {
    // A copy, so that colors_ keeps its full strength for the run shown alone.
    std::vector<QColor> pale = colors_;
    for (QColor& c : pale) c.setAlphaF(kPaleLevels);
    levels_->Paint(painter, frame, pale, 1.0);
    plot::PaintInterval(painter, frame, r);
  }
  plot::PaintHighlight(painter, frame, r, highlight_);
  const std::vector<plot::RunView> views = comparedViews();
  plot::PaintRuns(painter, frame, views);
}

void MapView::paintPicture(QPainter& painter, QSize size) const {
  const plot::Frame frame = frameFor(size);
  // A local list, because levelLabels_ belongs to the cached pixmap.
  std::vector<QRectF> levelLabels;
  paintBase(painter, frame, size, levelLabels);
  paintReplay(painter, frame, step_.k, levelLabels);
}

void MapView::paintFrame(QPainter& painter, QSize size, int k) const {
  if (!run_) return;
  const plot::Frame frame = frameFor(size);
  // Must outlive paintBase, which takes it by pointer.
  const engine::Run path = plot::PathUpTo(*run_, k);
  std::vector<QRectF> levelLabels;
  paintBase(painter, frame, size, levelLabels, &path);
  paintReplay(painter, frame, k, levelLabels);
}

int MapView::pointAt(QPointF pixel) const {
  if (!run_) return -1;
  // The reach stays 7 pixels on the screen: at scale 2 it is 3.5 in the layout.
  return plot::PointAt(*run_, frameFor(layoutSize()), pixel / scale_, kPointReach / scale_);
}

QString MapView::pointTip(int k) const {
  return run_ ? plot::PointTip(*run_, k, form1::DecimalSeparator) : QString();
}

void MapView::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  // The pixmap is held in device pixels, so a move to a screen with another ratio redraws it too.
  if (!baseValid_ || base_.size() != size() * ratio) {
    base_ = QPixmap(size() * ratio);
    base_.setDevicePixelRatio(ratio);
    QPainter painter(&base_);
    painter.scale(scale_, scale_);
    paintBase(painter, frameFor(layoutSize()), layoutSize(), levelLabels_);
    baseValid_ = true;
  }
  QPainter painter(this);
  // Drawn before scaling, because the pixmap already contains scale_.
  painter.drawPixmap(0, 0, base_);
  painter.scale(scale_, scale_);
  paintReplay(painter, frameFor(layoutSize()), step_.k, levelLabels_, &stepLabels_);
}

void MapView::resizeEvent(QResizeEvent* event) {
  // Unzoomed, the view follows the whole map's fit to the new size.
  if (!zoomed_) view_ = wholeRect();
  // Needed for a zoomed view as well: its data stay, but the plot area changes.
  baseValid_ = false;
  QWidget::resizeEvent(event);
}

void MapView::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 for a usual wheel notch: 240 zooms by 1.25² = 1.5625, -120 by 0.8.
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
  // Movement under 3 pixels still counts as a click; once passed, the drag goes on even back near
  // its start.
  if (!dragged_ && QLineF(dragFrom_, event->position()).length() < 3) return;
  dragged_ = true;
  plot::Frame frame = frameFor(layoutSize());
  // The shift is measured from the press, so it applies to the view of that moment; applied to the
  // current view, successive moves would add up.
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
  // Qt sends this event in place of the second press, so dragging_ stays false and the second
  // release emits no pointClicked.
  if (event->button() == Qt::LeftButton) showWhole();
  event->accept();
}
