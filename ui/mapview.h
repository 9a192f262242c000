// SPDX-License-Identifier: MIT
// The drawing of the descent map: the level lines of the run's function (computed once per
// run, drawn through whatever the view shows), the search interval, the path with its
// numbered points and marks, the axes and the legend, and over them the iteration being
// replayed (X, the direction -∇, every trial labelled with its Step) and the point or range
// the main window chose. A run of one coordinate shows the function along x1 instead. The
// wheel zooms round the cursor, a drag pans, a double click shows the whole map again. The
// picture under the replay is kept as a pixmap until the view, its size or the run changes,
// so a step repaints only the replay.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <memory>
#include <optional>

#include "plot/curve.h"
#include "plot/frame.h"
#include "plot/levelmap.h"
#include "ui/mapstep.h"

class MapView : public QWidget {
  Q_OBJECT

 public:
  explicit MapView(QWidget* parent = nullptr);
  ~MapView() override;

  // A new run: its level lines (or its curve) are computed here, the whole map is in view,
  // no iteration, no point and no range are chosen. nullptr shows nothing.
  void setRun(std::shared_ptr<const engine::Run> run);
  const engine::Run* run() const { return run_.get(); }

  void setStep(const MapStep& step);
  const MapStep& step() const { return step_; }
  void choosePoint(int k);                // -1: none
  void chooseRange(int first, int last);  // first > last: none
  int chosenPoint() const { return point_; }
  std::pair<int, int> chosenRange() const { return {first_, last_}; }

  // The data the view shows (x1 across; x2, or the value for one coordinate, up) and the
  // whole map's at the current size.
  plot::DataRect viewRect() const { return view_; }
  plot::DataRect wholeRect() const;
  void setViewRect(const plot::DataRect& rect);
  void showWhole();
  bool zoomed() const { return zoomed_; }
  // Zoom by `factor` (> 1 closer) round a pixel of the view.
  void zoomAt(QPointF pixel, double factor);

  // The frame of the view's data in a picture of `size` (the plot area inside the axes).
  plot::Frame frameFor(QSize size) const;
  // The current view into any paint device of `size`: what the window shows, for saving.
  void paintPicture(QPainter& painter, QSize size) const;

  // The level lines of the run (none for one coordinate), and how many times level lines or
  // curves were computed since construction: once per run.
  const plot::LevelMap* levelMap() const { return levels_ ? &*levels_ : nullptr; }
  int levelComputations() const { return levelComputations_; }

 signals:
  void viewChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QRectF plotArea(QSize size) const;
  bool hasLegend(QSize size) const;
  QPointF place(const engine::Vector& x, double value) const;  // a trial's data point
  void paintBase(QPainter& painter, const plot::Frame& frame, QSize size) const;
  void paintReplay(QPainter& painter, const plot::Frame& frame) const;
  void invalidate();

  std::shared_ptr<const engine::Run> run_;
  std::optional<plot::LevelMap> levels_;
  std::vector<QColor> colors_;
  std::optional<plot::Curve> curve_;
  plot::DataRect extent_;  // what the whole map must hold
  MapStep step_;
  int point_ = -1;
  int first_ = 0, last_ = -1;
  plot::DataRect view_;
  bool zoomed_ = false;  // the view is the user's, not the whole map
  QPixmap base_;         // the picture under the replay for the current view and size
  bool baseValid_ = false;
  QPointF dragFrom_;
  plot::DataRect dragView_;
  bool dragging_ = false;
  int levelComputations_ = 0;
};
