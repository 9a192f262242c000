// SPDX-License-Identifier: MIT
// An up-down selector: two arrow buttons that step an integer position between minimum and
// maximum, wrapping past either end when wrap is set. clicked() comes after the position has
// changed; setting the position from code emits nothing. A focused up-down steps with the
// arrow keys as its buttons do.
#pragma once

#include <QWidget>

class QToolButton;

class UpDown : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(int position READ position WRITE setPosition)
  Q_PROPERTY(bool wrap READ wrap WRITE setWrap)
  Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)

 public:
  // Next raises the position (right or upper arrow), Previous lowers it.
  enum Button { Next, Previous };
  Q_ENUM(Button)

  explicit UpDown(QWidget* parent = nullptr);

  int minimum() const { return min_; }
  void setMinimum(int value);
  int maximum() const { return max_; }
  void setMaximum(int value);
  int position() const { return position_; }
  void setPosition(int value);  // clamped to minimum ... maximum
  bool wrap() const { return wrap_; }
  void setWrap(bool on) { wrap_ = on; }
  Qt::Orientation orientation() const { return orientation_; }
  void setOrientation(Qt::Orientation orientation);

  QToolButton* button(Button which) const { return which == Next ? next_ : previous_; }

  // One press of an arrow: steps the position, then emits clicked().
  void press(Button which);

 signals:
  void clicked(UpDown::Button button);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutButtons();

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  bool wrap_ = false;
  Qt::Orientation orientation_ = Qt::Vertical;
  QToolButton* next_;
  QToolButton* previous_;
};
