// SPDX-License-Identifier: MIT
// The tab "Поверхность" of the map window: the surface of the run's function over the map's
// view in three dimensions (plot/surface.h) with the path and the replay's iteration on it.
// Dragging and the arrow keys turn it (Left and Right round the vertical, Up and Down up and
// down), the wheel and + and − zoom; "Вид сверху" looks straight down and "Сбросить" goes back
// to the first view. The mesh is sampled once per run and view of the map; a turn repaints
// the surface alone. For a run of one coordinate the tab shows the curve as the map does and
// says so. Its accessible description tells the function, the view and the current
// iteration's point and U.
#pragma once

#include <QPushButton>
#include <QWidget>
#include <memory>
#include <optional>

#include "engine/run.h"
#include "plot/frame.h"
#include "plot/projection.h"
#include "plot/surface.h"

class SurfaceView : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kTurnStep = 5;     // degrees per arrow key
  static constexpr double kZoomStep = 1.25;  // per key or wheel notch
  static constexpr plot::Orientation kFirstView{-35, 40, 1};

  explicit SurfaceView(QWidget* parent = nullptr);
  ~SurfaceView() override;

  // A new run (nullptr: none) over the map's data rectangle; the view stays as it is.
  void setRun(std::shared_ptr<const engine::Run> run, const plot::DataRect& rect);
  // The map's view moved: the surface follows it.
  void setRect(const plot::DataRect& rect);
  void setIteration(int k);
  int iteration() const { return iteration_; }
  // "Путь до итерации": the path as far as the iteration shown has made it.
  void setGrowing(bool on);

  const plot::Orientation& orientation() const { return orientation_; }
  void setOrientation(const plot::Orientation& orientation);
  void turn(double azimuth, double elevation);
  void zoomBy(double factor);
  void topView();
  void resetView();

  // The mesh drawn, for the tests; none without a run of two coordinates.
  const plot::SurfaceMesh* mesh() const { return mesh_ ? &*mesh_ : nullptr; }
  int meshComputations() const { return meshComputations_; }
  // The surface's room in the widget.
  QRectF surfaceArea() const;
  void paintPicture(QPainter& painter, QSize size) const;

 signals:
  void orientationChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void describe();
  const engine::Run* pathRun() const;

  std::shared_ptr<const engine::Run> run_;
  plot::DataRect rect_;
  std::optional<plot::SurfaceMesh> mesh_;
  int meshComputations_ = 0;
  int iteration_ = 0;
  bool growing_ = false;
  std::optional<engine::Run> grown_;
  plot::Orientation orientation_ = kFirstView;
  bool dragging_ = false;
  QPointF dragFrom_;
  plot::Orientation dragStart_;
};

// The tab's page: the view and its two buttons under it.
class SurfacePage : public QWidget {
  Q_OBJECT

 public:
  explicit SurfacePage(QWidget* parent = nullptr);
  SurfaceView* view() const { return view_; }
  QPushButton* topButton() const { return top_; }
  QPushButton* resetButton() const { return reset_; }

 private:
  SurfaceView* view_;
  QPushButton* top_;
  QPushButton* reset_;
};
