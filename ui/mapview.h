// SPDX-License-Identifier: MIT
// The descent map's view: it computes the level lines of the run's function once per run (or
// its curve, for a run of one coordinate), keeps the data rectangle it shows, and draws
// through the plot library: the map's layers as a cached pixmap until the view, its size or
// the run or what the main window chose changes (the chosen point and range lie under the
// path), and over them the replay (plot/replay.h) of the iteration being shown, so that a step
// repaints only the replay. The replay's key stands above the plot, in rows that depend on the
// width alone: the plot's rectangle never changes while stepping. The wheel zooms round the
// cursor, a drag pans, a double click shows the whole map again; hovering over a point of the
// path tells its number, coordinates and value, a click on it chooses it.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <memory>
#include <optional>

#include "plot/compare.h"
#include "plot/curve.h"
#include "plot/frame.h"
#include "plot/levelmap.h"
#include "plot/replay.h"
#include "ui/widgets/shownrun.h"

class MapView : public QWidget {
  Q_OBJECT

 public:
  explicit MapView(QWidget* parent = nullptr);
  ~MapView() override;

  // A new run: its level lines (or its curve) are computed here, the whole map is in view,
  // no iteration, no point and no range are chosen. nullptr shows nothing.
  void setRun(std::shared_ptr<const engine::Run> run);
  const engine::Run* run() const { return run_.get(); }

  // The runs compared on this map (none: the run alone, as ever), each in its own style, and
  // the one whose iteration the replay draws with its trials (nullptr: the run's own). Every
  // compared run is stepped with the replay: its point of the iteration shown is marked, and
  // "Путь до итерации" grows them all.
  void setCompared(std::vector<ui::ShownRun> runs, const engine::Run* described);
  const std::vector<ui::ShownRun>& compared() const { return compared_; }
  const engine::Run* described() const { return described_ ? described_ : run_.get(); }

  // The iteration shown: `step` of the described run, `iteration` the replay's number, which
  // the compared runs follow as far as each has iterations (step.k when not given).
  void setStep(const plot::ReplayStep& step, int iteration = -1);
  int iteration() const { return iteration_; }
  const plot::ReplayStep& step() const { return step_; }
  // "Путь до итерации": the path only as far as the iteration shown has made it (points
  // 0 ... k), growing as the replay steps; the start's circle and the last point's star stay.
  void setGrowing(bool on);
  bool growing() const { return growing_; }
  // The run whose path is drawn: the whole run, or its part up to the iteration shown.
  const engine::Run* pathRun() const { return grown_ ? &*grown_ : run_.get(); }
  void choosePoint(int k);                // -1: none
  void chooseRange(int first, int last);  // first > last: none
  int chosenPoint() const { return highlight_.point; }
  std::pair<int, int> chosenRange() const { return {highlight_.first, highlight_.last}; }

  // The data the view shows (x1 across; x2, or the value for one coordinate, up) and the
  // whole map's at the current size.
  plot::DataRect viewRect() const { return view_; }
  plot::DataRect wholeRect() const;
  void setViewRect(const plot::DataRect& rect);
  void showWhole();
  // The view that holds the path's points (and the candidate that left the interval), fitted
  // to the view as the whole map is: a path far smaller than its interval comes into sight.
  plot::DataRect pathRect() const;
  void showPath();
  bool zoomed() const { return zoomed_; }
  // Zoom by `factor` (> 1 closer) round a pixel of the view.
  void zoomAt(QPointF pixel, double factor);

  // Text, marks and lines grow with a large window, for a projector: the view draws a picture
  // of layoutSize() = size() / textScale() scaled up by textScale() (at least 1). Frames and
  // pictures are in the picture's pixels; pointAt() and zoomAt() take the widget's.
  void setTextScale(double scale);
  double textScale() const { return scale_; }
  QSize layoutSize() const;

  // The frame of the view's data in a picture of `size` (the plot area inside the axes).
  plot::Frame frameFor(QSize size) const;
  // The current view into any paint device of `size`: what the window shows, for saving.
  void paintPicture(QPainter& painter, QSize size) const;
  // The same view at iteration k with the path as far as k has made it ("Путь до итерации"),
  // whatever the view shows now: a frame of the window's animation.
  void paintFrame(QPainter& painter, QSize size, int k) const;

  // The level lines of the run (none for one coordinate), and how many times level lines or
  // curves were computed since construction: once per run.
  const plot::LevelMap* levelMap() const { return levels_ ? &*levels_ : nullptr; }
  int levelComputations() const { return levelComputations_; }

  // The point of the path drawn within a few pixels of `pixel` (the nearest), or -1; what
  // hovering over point k tells: "точка k: x1 = …, x2 = …, U = …".
  int pointAt(QPointF pixel) const;
  QString pointTip(int k) const;
  // Where the Steps' labels of the iteration shown were placed when it was last painted.
  const std::vector<QRectF>& stepLabels() const { return stepLabels_; }
  // The bounds of the level labels the map under the replay wrote when it was last painted.
  const std::vector<QRectF>& levelLabels() const { return levelLabels_; }

 signals:
  void viewChanged();
  // The user clicked point k of the path.
  void pointClicked(int k);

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
  // The picture under the replay; `levelLabels` receives the level labels' bounds it wrote,
  // which the replay's Step labels keep clear of.
  void paintBase(QPainter& painter, const plot::Frame& frame, QSize size,
                 std::vector<QRectF>& levelLabels, const plot::Run* path = nullptr) const;
  void paintReplay(QPainter& painter, const plot::Frame& frame, int k,
                   const std::vector<QRectF>& levelLabels,
                   std::vector<QRectF>* labels = nullptr) const;
  void invalidate();
  void growCompared();
  std::vector<plot::RunView> comparedViews() const;
  void paintCompared(QPainter& painter, const plot::Frame& frame) const;

  std::shared_ptr<const engine::Run> run_;
  std::optional<plot::LevelMap> levels_;
  std::vector<QColor> colors_;
  std::optional<plot::Curve> curve_;
  plot::DataRect extent_;  // what the whole map must hold
  plot::ReplayStep step_;
  int iteration_ = 0;
  plot::Highlight highlight_;
  plot::DataRect view_;
  bool zoomed_ = false;  // the view is the user's, not the whole map
  QPixmap base_;         // the picture under the replay for the current view and size
  bool baseValid_ = false;
  std::vector<QRectF> levelLabels_;  // written on base_
  QPointF dragFrom_;
  plot::DataRect dragView_;
  bool dragging_ = false;
  bool dragged_ = false;  // the press moved the view: no click
  std::vector<QRectF> stepLabels_;
  int levelComputations_ = 0;
  bool growing_ = false;
  double scale_ = 1;
  std::optional<engine::Run> grown_;  // the path up to the iteration shown, while growing
  std::vector<ui::ShownRun> compared_;
  const engine::Run* described_ = nullptr;  // one of compared_, or nullptr
  std::vector<engine::Run> grownCompared_;  // compared_ up to the iteration shown, while growing
  std::vector<engine::Run> curveCompared_;  // compared_ along the curve, for one coordinate
};
