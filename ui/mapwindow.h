// SPDX-License-Identifier: MIT
// "Карта спуска": a separate, non-modal window of the main window that draws the last run on
// the level lines of its function and replays it iteration by iteration. It follows the main
// window (a run, a failed run, a chosen point, a plotted range); closing it only hides it.
// It is built when the user first opens it.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

namespace engine {
struct Run;
}
class MapView;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

class MapWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPlayInterval = 500;  // milliseconds per iteration while playing

  explicit MapWindow(QWidget* owner);
  ~MapWindow() override;

  // Shown and brought to the front, where it stood when it was closed.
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

  MapView* view() const { return view_; }
  // What the window says instead of a map ("" while it draws one).
  QString message() const;
  QString iterationText() const;

  // "Сохранить…": the current view into a PNG or SVG file the user names.
  void SaveClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void placeBesideOwner();
  void showIteration(int k);
  void setMessage(const QString& text);
  void updateControls();

  std::shared_ptr<const engine::Run> run_;
  MapView* view_;
  QLabel* message_;
  QLabel* text_;
  QSlider* slider_;
  QToolButton* first_;
  QToolButton* previous_;
  QToolButton* next_;
  QToolButton* last_;
  QToolButton* play_;
  QPushButton* reset_;
  QPushButton* save_;
  QTimer timer_;
  std::optional<QPoint> closedAt_;  // where the window stood when it was closed
};
