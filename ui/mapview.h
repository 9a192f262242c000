// SPDX-License-Identifier: MIT
// The drawing of the descent map: the level lines of the run's function (computed once per
// run), the search interval, the path with its numbered points and marks, and over them the
// iteration being replayed (X, the direction -∇, every trial labelled with its Step) and the
// point or range the main window chose. The wheel zooms round the cursor, a drag pans, a
// double click shows the whole map again. The picture under the replay is kept as a pixmap
// until the view, its size or the run changes, so a step repaints only the replay.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <memory>

#include "ui/mapframe.h"
#include "ui/mapstep.h"

struct MapRun;

class MapView : public QWidget {
  Q_OBJECT

 public:
  explicit MapView(QWidget* parent = nullptr);
  ~MapView() override;

  // A new run: its level lines are computed here, the whole map is in view, no iteration,
  // no point and no range are chosen. nullptr shows nothing.
  void setRun(std::shared_ptr<const MapRun> run);
  const MapRun* run() const { return run_.get(); }

  void setStep(const MapStep& step);
  const MapStep& step() const { return step_; }
  void choosePoint(int k);                // -1: none
  void chooseRange(int first, int last);  // first > last: none
  int chosenPoint() const { return point_; }
  std::pair<int, int> chosenRange() const { return {first_, last_}; }

  // The data the view shows (x1 across, x2 or the value up) and the whole map's.
  MapDataRect viewRect() const { return view_; }
  MapDataRect wholeRect() const { return whole_; }
  void setViewRect(const MapDataRect& rect);
  void showWhole();
  // Zoom by `factor` (> 1 closer) round a pixel of the view.
  void zoomAt(QPointF pixel, double factor);

  // The frame of the view's data in a picture of `size` (the plot area inside the axes).
  MapFrame frameFor(QSize size) const;
  // The current view into any paint device of `size`: what the window shows, for saving.
  void paintPicture(QPainter& painter, QSize size) const;

  // How many times level lines were computed since construction (once per run).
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
  struct Levels;
  void paintBase(QPainter& painter, const MapFrame& frame, QSize size) const;
  void paintReplay(QPainter& painter, const MapFrame& frame) const;
  void invalidate();

  std::shared_ptr<const MapRun> run_;
  std::unique_ptr<Levels> levels_;
  MapStep step_;
  int point_ = -1;
  int first_ = 0, last_ = -1;
  MapDataRect whole_;
  MapDataRect view_;
  QPixmap base_;  // the picture under the replay for the current view and size
  bool baseValid_ = false;
  QPointF dragFrom_;
  MapDataRect dragView_;
  bool dragging_ = false;
  int levelComputations_ = 0;
};
