// SPDX-License-Identifier: MIT
#include "ui/surfaceview.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "engine/run.h"
#include "plot/map.h"
#include "plot/replaymap.h"
#include "plot/view.h"
#include "ui/form1.h"
#include "ui/guard.h"

namespace {

// Turns a run into a surface picture, and key, wheel and mouse input into a new orientation. The
// setters change state, drop what has gone stale and ask for a repaint; paintEvent samples the
// mesh only if one is needed and missing, so several changes between two paints cost one sampling.
// The mesh depends on the run and the rectangle, the grown path on the run and the iteration, and
// neither on the orientation, so a turn reuses both. User changes of view all end in
// setOrientation.
constexpr double kDragDegrees = 0.5;  // per pixel dragged

}  // namespace

SurfaceView::SurfaceView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(320, 280);
  // With this attribute Qt does not clear the widget before a paint, so paintPicture must fill it
  // all, which its white fillRect does ahead of any early return.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setObjectName(QStringLiteral("SurfaceView"));
  setAccessibleName(QStringLiteral("Поверхность"));
  describe();
}

SurfaceView::~SurfaceView() = default;

void SurfaceView::setRun(std::shared_ptr<const engine::Run> run, const plot::DataRect& rect) {
  run_ = std::move(run);
  mesh_.reset();
  rect_ = rect;
  iteration_ = 0;
  // The iteration is back at 0, so a growing path restarts from there; growing_ itself outlives
  // the change of run.
  grown_.reset();
  if (run_ && growing_) grown_ = plot::PathUpTo(*run_, 0);
  describe();
  update();
}

void SurfaceView::setRect(const plot::DataRect& rect) {
  // An equal rectangle keeps the mesh, so repeated calls cost no new sampling.
  if (rect == rect_) return;
  rect_ = rect;
  mesh_.reset();
  update();
}

void SurfaceView::setIteration(int k) {
  if (k == iteration_) return;
  iteration_ = k;
  if (run_ && growing_) grown_ = plot::PathUpTo(*run_, k);
  describe();
  update();
}

void SurfaceView::setGrowing(bool on) {
  growing_ = on;
  // Cleared first: with growing off, or without a run, pathRun() then falls back to run_.
  grown_.reset();
  if (run_ && on) grown_ = plot::PathUpTo(*run_, iteration_);
  update();
}

// Points into grown_ or run_, so the result is good only until the next setRun, setIteration or
// setGrowing; null without a run.
const engine::Run* SurfaceView::pathRun() const { return grown_ ? &*grown_ : run_.get(); }

void SurfaceView::setOrientation(const plot::Orientation& orientation) {
  // Compared after Held(), so a request that comes back as the present orientation neither
  // repaints nor emits, and a listener that sets the same view again cannot loop.
  const plot::Orientation held = orientation.Held();
  if (held == orientation_) return;
  orientation_ = held;
  describe();
  update();
  emit orientationChanged();
}

void SurfaceView::turn(double azimuth, double elevation) {
  plot::Orientation o = orientation_;
  o.azimuth += azimuth;
  o.elevation += elevation;
  setOrientation(o);
}

void SurfaceView::zoomBy(double factor) {
  plot::Orientation o = orientation_;
  o.zoom *= factor;
  setOrientation(o);
}

void SurfaceView::topView() { setOrientation({0, 90, orientation_.zoom}); }

void SurfaceView::resetView() { setOrientation(kFirstView); }

// The text is built from run_, orientation_ and iteration_, so whoever changes one of them must
// call this afterwards.
void SurfaceView::describe() {
  if (!run_) {
    setAccessibleDescription(QStringLiteral("Нет пуска: поверхность появится после «Пуск»."));
  } else if (run_->varCount == 1) {
    setAccessibleDescription(plot::OneVariableNote());
  } else {
    setAccessibleDescription(
        plot::SurfaceDescription(*run_, orientation_, iteration_, form1::DecimalSeparator));
  }
}

// paintPicture repeats these margins for its own size, so change both together. The minimum
// widget, 320 by 280, leaves 160 by 188.
QRectF SurfaceView::surfaceArea() const { return QRectF(rect()).adjusted(80, 36, -80, -56); }

// Computes nothing: a run of several variables whose mesh has not been sampled by paintEvent gives
// a plain white picture.
void SurfaceView::paintPicture(QPainter& painter, QSize size) const {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  if (!run_ || run_->points.empty()) return;
  painter.setRenderHint(QPainter::Antialiasing);
  if (run_->varCount == 1) {
    plot::PaintMap(painter, *run_, size, form1::DecimalSeparator);
    plot::PaintSurfaceNote(painter, size, plot::OneVariableNote());
    return;
  }
  if (!mesh_) return;
  const QRectF area = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(80, 36, -80, -56);
  plot::PaintSurface(
      painter, area, *run_, *mesh_, orientation_,
      {.path = pathRun(), .iteration = iteration_, .decimal = form1::DecimalSeparator});
}

void SurfaceView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  ui::Guard(this, [&] {
    // Runs of one variable are drawn through PaintMap and never get a mesh. If Compute throws,
    // mesh_ stays empty and the count is unchanged.
    if (run_ && run_->varCount > 1 && !mesh_) {
      mesh_ = plot::SurfaceMesh::Compute(*run_, rect_);
      ++meshComputations_;
    }
    paintPicture(painter, size());
  });
}

void SurfaceView::keyPressEvent(QKeyEvent* event) {
  ui::Guard(this, [&] {
    switch (event->key()) {
      case Qt::Key_Left:
        turn(-kTurnStep, 0);
        break;
      case Qt::Key_Right:
        turn(kTurnStep, 0);
        break;
      case Qt::Key_Up:
        turn(0, kTurnStep);
        break;
      case Qt::Key_Down:
        turn(0, -kTurnStep);
        break;
      case Qt::Key_Plus:
      // On many layouts plus is Shift with this key, so zooming in works without Shift.
      case Qt::Key_Equal:
        zoomBy(kZoomStep);
        break;
      case Qt::Key_Minus:
        zoomBy(1 / kZoomStep);
        break;
      default:
        // The base class ignores the key so that a parent may have it; the return skips the
        // accept() below, which would keep it here.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
  });
}

void SurfaceView::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 for a usual notch. The power makes small steps add up: two half notches
  // multiply the zoom by 1.25^0.5 twice, the same as one notch.
  const double notches = event->angleDelta().y() / 120.0;
  ui::Guard(this, [&] {
    if (notches != 0) zoomBy(std::pow(kZoomStep, notches));
  });
  event->accept();
}

void SurfaceView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    dragFrom_ = event->position();
    // Moves are measured from this start and not from the previous event, so rounding does not
    // pile up over a long drag.
    dragStart_ = orientation_;
    setCursor(Qt::ClosedHandCursor);
  }
  event->accept();
}

void SurfaceView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const QPointF moved = event->position() - dragFrom_;
  ui::Guard(this, [&] {
    // At half a degree a pixel, 40 pixels to the right take 20 degrees off the azimuth and 40 down
    // add 20 to the elevation.
    setOrientation({dragStart_.azimuth - moved.x() * kDragDegrees,
                    dragStart_.elevation + moved.y() * kDragDegrees, dragStart_.zoom});
  });
  event->accept();
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing another button in mid-drag leaves the drag going.
  if (event->button() == Qt::LeftButton && dragging_) {
    dragging_ = false;
    unsetCursor();
  }
  event->accept();
}

SurfacePage::SurfacePage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SurfacePage"));
  view_ = new SurfaceView(this);
  top_ = new QPushButton(QStringLiteral("Вид сверху"), this);
  top_->setObjectName(QStringLiteral("SurfaceTop"));
  top_->setAccessibleName(QStringLiteral("Вид сверху"));
  top_->setAccessibleDescription(QStringLiteral("Смотреть на поверхность сверху, как на карту"));
  reset_ = new QPushButton(QStringLiteral("Сбросить"), this);
  reset_->setObjectName(QStringLiteral("SurfaceReset"));
  reset_->setAccessibleName(QStringLiteral("Сбросить вид"));
  reset_->setAccessibleDescription(
      QStringLiteral("Вернуть поворот и масштаб поверхности к начальным"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(top_);
  buttons->addWidget(reset_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
  connect(top_, &QPushButton::clicked, this,
          [this] { ui::Guard(this, [this] { view_->topView(); }); });
  connect(reset_, &QPushButton::clicked, this,
          [this] { ui::Guard(this, [this] { view_->resetView(); }); });
}
