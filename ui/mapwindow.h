// SPDX-License-Identifier: MIT
// "Карта спуска": a separate, non-modal window of the main window that draws the last run on
// the level lines of its function and replays it iteration by iteration. It follows the main
// window (a run, a failed run, a chosen point, a plotted range) and a click on a point of the
// path chooses that point in the main window; closing it only hides it. It is built when the
// user first opens it, beside the main window.
//
// The replay's keys work wherever the focus is in the window: Left and Right step, Home and
// End go to the first and the last iteration, Space plays and pauses; Enter presses the
// focused button. The iteration's two lines stand in a box of fixed height under the slider,
// as high as the longest description of the run needs at the window's width, so that the map
// keeps its place while stepping.
#pragma once

#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "plot/replay.h"

namespace engine {
struct Run;
}
class MapCompare;
namespace ui {
class Comparison;
}
class MapView;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QTabBar;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class SurfacePage;
class SurfaceView;

namespace ui {

// Where a window of frame size between `least` and `preferred` opens beside the frame `owner`
// on the available `screen`: right of it, else left of it (as wide as the room there allows,
// down to `least`), else below or above it; where no side has room but the screen holds both
// at their sizes, the owner moves aside (`owner` then holds its new top-left). Over the owner
// only when the screen cannot hold both.
struct Placement {
  QRect window;  // the frame
  QPoint owner;  // the owner's frame's top-left, moved or not
};
Placement PlaceBeside(const QRect& screen, const QRect& owner, QSize preferred, QSize least);

}  // namespace ui

class MapWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPlayInterval = 500;  // milliseconds per iteration at first
  // The play speeds offered, in iterations a second.
  static constexpr double kPlaySpeeds[] = {0.5, 1, 2, 4, 8};

  // `comparison` holds the runs it compares, the main window's: it lives longer than the map.
  MapWindow(QWidget* owner, ui::Comparison& comparison);
  ~MapWindow() override;

  // Shown and brought to the front: the first time beside the main window, afterwards where it
  // stood when it was closed.
  void open();

  // A new run: drawn whole, back at iteration 0, nothing chosen. Nothing to draw without
  // coordinates (a run before any was entered).
  void showRun(std::shared_ptr<const engine::Run> run);
  // The run failed: the map is emptied and says why.
  void showFault(const QString& message);
  // The main window chose a point (-1: none) or plotted the range first ... last.
  void choosePoint(int k);
  void chooseRange(int first, int last);

  int iteration() const;
  int iterationCount() const;
  void setIteration(int k);
  bool playing() const { return timer_.isActive(); }
  void setPlaying(bool on);
  // Iterations a second while playing: one of kPlaySpeeds.
  double playSpeed() const;
  void setPlaySpeed(double perSecond);
  int playInterval() const { return timer_.interval(); }

  MapView* view() const { return view_; }
  // "Сравнить правила", its panel and table; the tabs "Карта", "Поверхность" and
  // "Сходимость" (the comparison's convergence charts); whether the surface is shown, and the
  // surface's view.
  MapCompare* compare() const { return compare_; }
  QTabWidget* tabs() const { return tabs_; }
  QTabBar* tabBar() const;
  bool surfaceShown() const;
  void showSurface(bool on);
  SurfaceView* surface() const;
  // What the window says instead of a map ("" while it draws one).
  QString message() const;
  // The iteration's description: its first line, then X and the new point.
  QString iterationText() const;
  // The exact gradient at X beside the difference quotients of the iteration shown.
  QString gradientText() const;

  // "Сохранить…": into a PNG or SVG file the user names, the run's title (its function and
  // settings) with the iteration's description over the current view (the surface as it is
  // turned, on its tab); or "Анимация GIF": the replay of every iteration over the current
  // view at the play speed.
  void SaveClick();
  // The animation's frames: the view at each iteration with "Путь до итерации" on and the
  // iteration's lines under it; and the GIF of them into `path`.
  std::vector<QImage> animationFrames() const;
  void saveAnimation(const QString& path) const;
  // The picture SaveClick writes: its size, and the painting of it.
  QSize pictureSize() const;
  void paintSavedPicture(QPainter& painter, QSize size) const;

 signals:
  // The user clicked point k of the path.
  void pointChosen(int k);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The window's parts, built top to bottom: a new part is a new function and a line in the
  // constructor.
  void buildMapArea(QVBoxLayout* layout);
  QHBoxLayout* buildStepRow();
  void buildIterationText(QVBoxLayout* layout);
  QHBoxLayout* buildViewRow();
  void setTabOrders();
  void connectControls();
  bool replayKey(QKeyEvent* event);
  void placeBesideOwner();
  void showIteration(int k);
  void setMessage(const QString& text);
  void updateControls();
  void fitIterationText();
  void fitIterationText(int width);    // the labels' width inside their margins
  plot::ReplayStep shownStep() const;  // of the iteration shown
  // The run the iteration's lines describe: the one chosen in "Итоги", else the run's own.
  const engine::Run& described() const;
  void compareChanged();
  void fitComparison(bool on);

  std::shared_ptr<const engine::Run> run_;
  MapView* view_;
  ui::Comparison& comparison_;
  MapCompare* compare_;
  QTabWidget* tabs_;
  QWidget* mapPage_;
  SurfacePage* surface_;
  QLabel* message_;
  QLabel* text_;
  QLabel* gradients_;  // the exact gradient beside the difference quotients, under text_
  QSlider* slider_;
  QToolButton* first_;
  QToolButton* previous_;
  QToolButton* next_;
  QToolButton* last_;
  QToolButton* play_;
  QComboBox* speed_;
  QPushButton* reset_;
  QPushButton* path_;
  QCheckBox* growing_;
  QPushButton* save_;
  QTimer timer_;
  int textWidth_ = -1;                    // the width the text's box was fitted to
  double textPointSize_ = 0;              // the text's size at scale 1
  std::optional<QPoint> closedAt_;        // where the window stood when it was closed
  std::optional<QSize> beforeComparing_;  // the size the comparison grew the window from
  QSize comparisonRoom_{0, 0};            // what it grew by
};
