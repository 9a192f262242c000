// SPDX-License-Identifier: MIT
#include "ui/mapview.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "plot/axes.h"
#include "plot/labels.h"
#include "plot/legend.h"
#include "plot/map.h"
#include "plot/markers.h"
#include "plot/path.h"
#include "plot/style.h"
#include "plot/ticks.h"
#include "runtime/conversions.h"
#include "ui/form1.h"

namespace {

const QColor kRejectedTrial(0xd0, 0x10, 0x10);
const QColor kAcceptedTrial(0x10, 0x90, 0x20);
const QColor kCurrent(0x10, 0x10, 0x10);
const QColor kChosen(0xff, 0x00, 0xc0);
const QColor kRange(0xff, 0xc8, 0x00, 0xa0);

constexpr double kArrowPixels = 56;
constexpr double kLegendWidth = 210;
constexpr double kLegendFrom = 640;  // a view at least this wide shows the legend
constexpr double kTrialRadius = 4.5;
// The level lines are computed over the whole map widened by this share of its span on each
// side, so that panning and a larger window still find lines.
constexpr long double kLevelSlack = 0.25L;
constexpr long double kMost = DBL_MAX / 2;  // no end of a view lies beyond this

// The pixel of a data point when it lies in (or near) the area; none when it is far off or
// beyond what a pixel can be.
std::optional<QPointF> Visible(const plot::Frame& frame, QPointF data) {
  const auto segment = frame.Clip(data, data, 0.5);
  if (!segment) return std::nullopt;
  return segment->p1();
}

plot::DataRect Widened(const plot::DataRect& r, long double share) {
  using L = long double;
  const L dx = (L(r.xMax) - r.xMin) * share, dy = (L(r.yMax) - r.yMin) * share;
  auto fit = [](L v) { return static_cast<double>(std::clamp(v, -kMost, kMost)); };
  return {fit(r.xMin - dx), fit(r.xMax + dx), fit(r.yMin - dy), fit(r.yMax + dy)};
}

QString StepText(double step) {
  return QString::fromStdString(runtime::FloatToStr(step, form1::DecimalSeparator));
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
  const double legend = hasLegend(size) ? kLegendWidth : 0;
  return QRectF(kLeft, kTop, std::max(40.0, size.width() - kLeft - kRight - legend),
                std::max(40.0, size.height() - kTop - kBottom));
}

bool MapView::hasLegend(QSize size) const {
  return run_ && run_->varCount > 1 && size.width() >= kLegendFrom;
}

void MapView::setRun(std::shared_ptr<const engine::Run> run) {
  run_ = std::move(run);
  levels_.reset();
  colors_.clear();
  curve_.reset();
  step_ = MapStep{};
  point_ = -1;
  first_ = 0;
  last_ = -1;
  zoomed_ = false;
  if (run_) {
    const plot::Run& r = *run_;
    const QRectF area = plotArea(size());
    if (r.varCount == 1) {
      const plot::DataRect x = plot::MapExtent(r);
      curve_ = plot::Curve::Compute(r.function, x.xMin, x.xMax,
                                    std::max(2, static_cast<int>(area.width() * 1.5)));
      extent_ = plot::CurveExtent(r, *curve_);
    } else {
      extent_ = plot::MapExtent(r);
      const double share = 1 + 2 * static_cast<double>(kLevelSlack);
      levels_ =
          plot::LevelMap::Compute(r.function, Widened(plot::FitMap(extent_, area), kLevelSlack),
                                  plot::LevelMap::Nodes(area.width() * share),
                                  plot::LevelMap::Nodes(area.height() * share), plot::kMapLevels);
      colors_ = plot::LevelColors(levels_->levels().size());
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

void MapView::setStep(const MapStep& step) {
  step_ = step;
  update();
}

void MapView::choosePoint(int k) {
  point_ = k;
  update();
}

void MapView::chooseRange(int first, int last) {
  first_ = first;
  last_ = last;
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
  if (!run_ || !(factor > 0) || !std::isfinite(factor)) return;
  const plot::Frame frame = frameFor(size());
  const QPointF at = frame.ToData(pixel);
  const plot::DataRect whole = wholeRect();
  using L = long double;
  // One axis: the span scaled by 1/factor, kept between a millionth of the whole map's (or
  // what doubles still tell apart) and four times it, the point under the cursor kept still.
  auto scaled = [factor](double lo, double hi, double centre, double wholeLo, double wholeHi) {
    const L wholeSpan = L(wholeHi) - wholeLo;
    const L least = std::max({wholeSpan * 1e-6L, std::fabs(L(centre)) * 1e-13L, 1e-300L});
    const L span = std::clamp((L(hi) - lo) / factor, least, std::min(wholeSpan * 4, kMost));
    const L share = (L(centre) - lo) / (L(hi) - lo);
    const L newLo = std::clamp(centre - share * span, -kMost, kMost - span);
    return std::pair<double, double>(static_cast<double>(newLo), static_cast<double>(newLo + span));
  };
  plot::DataRect next = view_;
  std::tie(next.xMin, next.xMax) = scaled(view_.xMin, view_.xMax, at.x(), whole.xMin, whole.xMax);
  std::tie(next.yMin, next.yMax) = scaled(view_.yMin, view_.yMax, at.y(), whole.yMin, whole.yMax);
  if (next.xMin < next.xMax && next.yMin < next.yMax) setViewRect(next);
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

QPointF MapView::place(const engine::Vector& x, double value) const {
  if (run_ && run_->varCount == 1) return QPointF(x[0], value);
  return QPointF(x[0], x[1]);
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
    if (levels_) levels_->Paint(painter, frame, colors_, 1.2);
    plot::PaintInterval(painter, frame, r);
    plot::PaintPath(painter, frame, r, !zoomed_);
    plot::PaintMarkers(painter, frame, r);
    plot::PaintPointNumbers(painter, plot::PlacePointNumbers(r, frame), r.last());
  }
  painter.restore();
  if (curve_) {
    const plot::Ticks x = plot::NiceTicks(frame.data.xMin, frame.data.xMax, 8);
    const plot::Ticks y = plot::NiceTicks(frame.data.yMin, frame.data.yMax, 6);
    plot::PaintAxes(painter, frame, x, y, plot::ChooseTickStyle({&x}), plot::ChooseTickStyle({&y}),
                    QStringLiteral("x1"), QStringLiteral("U"), form1::DecimalSeparator);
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
  const plot::Run& r = *run_;
  painter.save();
  painter.setClipRect(frame.area);
  painter.setRenderHint(QPainter::Antialiasing);
  auto pointAt = [&](int k) {
    const plot::RunPoint& p = r.points[k];
    return r.varCount == 1 ? QPointF(p.at.x1, p.value) : QPointF(p.at.x1, p.at.x2);
  };

  // The range the explorer plotted: a broad band under its part of the path.
  if (first_ >= 0 && first_ <= last_) {
    std::vector<QPointF> points;
    for (int k = first_; k <= std::min(last_, r.last()); ++k) points.push_back(pointAt(k));
    QPainterPath band;
    if (points.size() == 1) points.push_back(points.front());
    frame.AddPolyline(band, points.data(), points.size(), 0.5);
    painter.setPen(QPen(kRange, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(band);
  }
  if (point_ >= 0 && point_ <= r.last()) {
    if (const auto p = Visible(frame, pointAt(point_))) {
      painter.setPen(QPen(kChosen, 2.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(*p, 12, 12);
    }
  }

  // The iteration: X, the direction -∇ as an arrow, the trials with their steps.
  const QPointF fromData = r.varCount == 1 ? QPointF(step_.from.at.x1, step_.from.value)
                                           : QPointF(step_.from.at.x1, step_.from.at.x2);
  const std::optional<QPointF> x = Visible(frame, fromData);
  if (step_.k > 0 && !step_.trials.empty()) {
    // Every trial lies on the ray X - Step·∇: the first one (the longest step) gives the
    // direction, on the screen, as long as its pixel can be told.
    const engine::TrialRecord& first = step_.trials.front();
    if (x) {
      const QPointF firstData = place(first.x, first.value);
      const QPointF towards = frame.ToPixel(firstData.x(), firstData.y()) - *x;
      const double length = std::hypot(towards.x(), towards.y());
      if (length > 0 && std::isfinite(length)) {
        const QPointF unit = towards / length;
        const QPointF tip = *x + unit * kArrowPixels;
        const QPointF side(-unit.y(), unit.x());
        painter.setPen(QPen(kCurrent, 2));
        painter.drawLine(*x, tip - unit * 6);
        painter.setBrush(kCurrent);
        painter.drawPolygon(QPolygonF{tip, tip - unit * 11 + side * 5, tip - unit * 11 - side * 5});
      }
    }
    const QFont font = plot::PictureFont(12);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    plot::LabelRoom room(frame.area);
    std::vector<std::pair<QPointF, const engine::TrialRecord*>> shown;
    for (const engine::TrialRecord& trial : step_.trials)
      if (const auto p = Visible(frame, place(trial.x, trial.value)))
        shown.emplace_back(*p, &trial);
    for (const auto& [p, trial] : shown) room.Take(plot::Around(p, kTrialRadius));
    if (x) room.Take(plot::Around(*x, 7));
    // The accepted trial is labelled first, then the rejected ones in their order.
    std::stable_partition(shown.begin(), shown.end(),
                          [](const auto& s) { return s.second->accepted; });
    for (const auto& [p, trial] : shown) {
      const QColor colour = trial->accepted ? kAcceptedTrial : kRejectedTrial;
      painter.setPen(QPen(colour, 2));
      painter.setBrush(Qt::white);
      painter.drawEllipse(p, kTrialRadius, kTrialRadius);
      const QString text = StepText(trial->step);
      const QSizeF size(metrics.horizontalAdvance(text) + 2, metrics.height());
      if (const auto box = plot::PlaceLabel(room, p, kTrialRadius, size)) {
        room.Take(*box);
        painter.drawText(*box, Qt::AlignCenter, text);
      }
    }
  }
  if (x) {
    painter.setPen(QPen(kCurrent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(*x - QPointF(6, 6), QSizeF(12, 12)));
  }
  painter.restore();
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
  const QPointF from = frame.ToData(dragFrom_);
  const QPointF to = frame.ToData(event->position());
  using L = long double;
  const L dx = L(from.x()) - to.x(), dy = L(from.y()) - to.y();
  auto fit = [](L v) { return static_cast<double>(std::clamp(v, -kMost, kMost)); };
  const plot::DataRect next{fit(dragView_.xMin + dx), fit(dragView_.xMax + dx),
                            fit(dragView_.yMin + dy), fit(dragView_.yMax + dy)};
  if (next.xMin < next.xMax && next.yMin < next.yMax) setViewRect(next);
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
