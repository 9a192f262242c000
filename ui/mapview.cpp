// SPDX-License-Identifier: MIT
#include "ui/mapview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "runtime/conversions.h"
#include "ui/form1.h"
#include "ui/maprun.h"

namespace {

const QColor kRejectedTrial(0xd0, 0x10, 0x10);
const QColor kAcceptedTrial(0x10, 0x90, 0x20);
const QColor kCurrent(0x10, 0x10, 0x10);
const QColor kChosen(0xff, 0x00, 0xc0);
const QColor kRange(0xff, 0xc8, 0x00, 0xa0);

constexpr double kArrowPixels = 56;
constexpr double kFarPixels = 1e5;  // farther off the view, a mark or segment is left out

bool Near(QPointF p, const QRectF& area) {
  return std::isfinite(p.x()) && std::isfinite(p.y()) &&
         area.adjusted(-kFarPixels, -kFarPixels, kFarPixels, kFarPixels).contains(p);
}

QPointF Pixel(const MapFrame& frame, const engine::Vector& v) { return frame.ToPixel(v[0], v[1]); }

}  // namespace

struct MapView::Levels {};

MapView::MapView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(240, 180);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

MapView::~MapView() = default;

void MapView::setRun(std::shared_ptr<const MapRun> run) {
  run_ = std::move(run);
  levels_.reset();
  step_ = MapStep{};
  point_ = -1;
  first_ = 0;
  last_ = -1;
  whole_ = MapDataRect{};
  if (run_) {
    ++levelComputations_;
    levels_ = std::make_unique<Levels>();
  }
  view_ = whole_;
  invalidate();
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

void MapView::setViewRect(const MapDataRect& rect) {
  view_ = rect;
  invalidate();
  emit viewChanged();
}

void MapView::showWhole() { setViewRect(whole_); }

void MapView::zoomAt(QPointF pixel, double factor) {
  const MapFrame frame = frameFor(size());
  const QPointF at = frame.ToData(pixel);
  const long double f = 1.0L / factor;
  auto scaled = [&](double lo, double hi, double centre, double wholeLo, double wholeHi) {
    const long double wholeSpan = static_cast<long double>(wholeHi) - wholeLo;
    long double span = (static_cast<long double>(hi) - lo) * f;
    // Between a millionth of the whole map (or what double can still tell apart) and four
    // times it, and never wider than double can hold.
    const long double least = std::max({wholeSpan * 1e-6L, std::fabs(centre) * 1e-13L, 1e-300L});
    span = std::clamp(span, least, std::min(wholeSpan * 4, static_cast<long double>(DBL_MAX) / 2));
    const long double share =
        (centre - static_cast<long double>(lo)) / (hi - static_cast<long double>(lo));
    long double newLo = centre - share * span;
    newLo = std::clamp(newLo, -static_cast<long double>(DBL_MAX) / 2,
                       static_cast<long double>(DBL_MAX) / 2 - span);
    return std::pair<double, double>(static_cast<double>(newLo), static_cast<double>(newLo + span));
  };
  MapDataRect next = view_;
  std::tie(next.xMin, next.xMax) = scaled(view_.xMin, view_.xMax, at.x(), whole_.xMin, whole_.xMax);
  std::tie(next.yMin, next.yMax) = scaled(view_.yMin, view_.yMax, at.y(), whole_.yMin, whole_.yMax);
  if (next.xMin < next.xMax && next.yMin < next.yMax) setViewRect(next);
}

MapFrame MapView::frameFor(QSize size) const {
  MapFrame frame;
  frame.area = QRectF(56, 12, std::max(size.width() - 68, 10), std::max(size.height() - 44, 10));
  frame.data = view_;
  return frame;
}

void MapView::invalidate() {
  baseValid_ = false;
  update();
}

void MapView::paintBase(QPainter& painter, const MapFrame& frame, QSize size) const {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(frame.area);
  if (!run_) return;
  painter.save();
  painter.setClipRect(frame.area);
  painter.setPen(QPen(QColor(0xd6, 0x27, 0x28), 2));
  for (size_t i = 1; i < run_->points.size(); ++i) {
    const QPointF a = frame.ToPixel(run_->points[i - 1][0], run_->points[i - 1][1]);
    const QPointF b = frame.ToPixel(run_->points[i][0], run_->points[i][1]);
    if (Near(a, frame.area) && Near(b, frame.area)) painter.drawLine(a, b);
  }
  painter.restore();
}

void MapView::paintReplay(QPainter& painter, const MapFrame& frame) const {
  if (!run_) return;
  painter.save();
  painter.setClipRect(frame.area);
  painter.setRenderHint(QPainter::Antialiasing);
  // The range the explorer plotted: a broad band under its part of the path.
  if (first_ <= last_ && first_ >= 0) {
    QPainterPath band;
    bool open = false;
    for (int i = first_; i <= std::min(last_, run_->lastPoint); ++i) {
      const QPointF p = frame.ToPixel(run_->points[i][0], run_->points[i][1]);
      if (!Near(p, frame.area)) {
        open = false;
        continue;
      }
      if (open)
        band.lineTo(p);
      else
        band.moveTo(p);
      open = true;
    }
    painter.setPen(QPen(kRange, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(band);
  }
  if (point_ >= 0 && point_ <= run_->lastPoint) {
    const QPointF p = frame.ToPixel(run_->points[point_][0], run_->points[point_][1]);
    if (Near(p, frame.area)) {
      painter.setPen(QPen(kChosen, 2.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(p, 11, 11);
    }
  }
  // The iteration: X, the direction -∇ as an arrow, the trials with their steps.
  const QPointF x = Pixel(frame, step_.from);
  if (step_.k > 0 && !step_.trials.empty()) {
    const engine::TrialRecord& first = step_.trials.front();
    const QPointF towards = Pixel(frame, first.x) - x;
    const double length = std::hypot(towards.x(), towards.y());
    if (Near(x, frame.area) && length > 0 && std::isfinite(length)) {
      const QPointF unit = towards / length;
      const QPointF tip = x + unit * kArrowPixels;
      const QPointF side(-unit.y(), unit.x());
      painter.setPen(QPen(kCurrent, 2));
      painter.drawLine(x, tip);
      QPolygonF head{tip, tip - unit * 10 + side * 5, tip - unit * 10 - side * 5};
      painter.setBrush(kCurrent);
      painter.drawPolygon(head);
    }
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), -1));
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (const engine::TrialRecord& trial : step_.trials) {
      const QPointF p = Pixel(frame, trial.x);
      if (!Near(p, frame.area)) continue;
      const QColor colour = trial.accepted ? kAcceptedTrial : kRejectedTrial;
      painter.setPen(QPen(colour, 2));
      painter.setBrush(Qt::white);
      painter.drawEllipse(p, 4.5, 4.5);
      painter.drawText(p + QPointF(7, -6), QString::fromStdString(runtime::FloatToStr(
                                               trial.step, form1::DecimalSeparator)));
    }
  }
  if (Near(x, frame.area)) {
    painter.setPen(QPen(kCurrent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(x - QPointF(6, 6), QSizeF(12, 12)));
  }
  painter.restore();
}

void MapView::paintPicture(QPainter& painter, QSize size) const {
  const MapFrame frame = frameFor(size);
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
  baseValid_ = false;
  QWidget::resizeEvent(event);
}

void MapView::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches != 0 && run_) zoomAt(event->position(), std::pow(1.25, notches));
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
  MapFrame frame = frameFor(size());
  frame.data = dragView_;
  const QPointF from = frame.ToData(dragFrom_);
  const QPointF to = frame.ToData(event->position());
  const long double dx = static_cast<long double>(from.x()) - to.x();
  const long double dy = static_cast<long double>(from.y()) - to.y();
  MapDataRect next = dragView_;
  const long double limit = static_cast<long double>(DBL_MAX) / 2;
  next.xMin = static_cast<double>(std::clamp(dragView_.xMin + dx, -limit, limit));
  next.xMax = static_cast<double>(std::clamp(dragView_.xMax + dx, -limit, limit));
  next.yMin = static_cast<double>(std::clamp(dragView_.yMin + dy, -limit, limit));
  next.yMax = static_cast<double>(std::clamp(dragView_.yMax + dy, -limit, limit));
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
