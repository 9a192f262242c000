// SPDX-License-Identifier: MIT
#include "ui/widgets/updown.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

// Steps an integer position with two arrow buttons and lays those buttons out. Mouse clicks and
// arrow keys meet in press(), the one place here that steps the position and emits clicked(). The
// setters clamp instead, so minimum <= position <= maximum holds after each of them, and press()
// relies on that.
UpDown::UpDown(QWidget* parent)
    : QWidget(parent), next_(new QToolButton(this)), previous_(new QToolButton(this)) {
  setFocusPolicy(Qt::StrongFocus);
  for (QToolButton* b : {next_, previous_}) {
    // Focus stays on the UpDown itself, whose keyPressEvent() handles the arrow keys.
    b->setFocusPolicy(Qt::NoFocus);
    // A held button emits clicked() repeatedly, and each repeat is a full press().
    b->setAutoRepeat(true);
  }
  next_->setObjectName("next");
  previous_->setObjectName("previous");
  next_->setAccessibleName(tr("Больше"));
  previous_->setAccessibleName(tr("Меньше"));
  connect(next_, &QToolButton::clicked, this, [this] { press(Next); });
  connect(previous_, &QToolButton::clicked, this, [this] { press(Previous); });
  setOrientation(Qt::Vertical);
}

void UpDown::setMinimum(int value) {
  min_ = value;
  // A minimum above the maximum drags the maximum along: with 0 ... 100, setMinimum(150) leaves
  // 150 ... 150 and position 150. This must precede std::clamp, which requires min_ <= max_.
  max_ = std::max(max_, min_);
  position_ = std::clamp(position_, min_, max_);
}

void UpDown::setMaximum(int value) {
  max_ = value;
  min_ = std::min(min_, max_);
  position_ = std::clamp(position_, min_, max_);
}

void UpDown::setPosition(int value) { position_ = std::clamp(value, min_, max_); }

void UpDown::setOrientation(Qt::Orientation orientation) {
  orientation_ = orientation;
  const bool horizontal = orientation == Qt::Horizontal;
  next_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
  previous_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
  layoutButtons();
}

void UpDown::press(Button which) {
  if (which == Next) {
    if (position_ < max_)
      ++position_;
    else if (wrap_)
      position_ = min_;
  } else {
    if (position_ > min_)
      --position_;
    else if (wrap_)
      position_ = max_;
  }
  // Emitted even when the position stayed put at an end without wrap.
  emit clicked(which);
}

void UpDown::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
      press(Next);
      break;
    case Qt::Key_Down:
    case Qt::Key_Left:
      press(Previous);
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

void UpDown::resizeEvent(QResizeEvent*) { layoutButtons(); }

void UpDown::layoutButtons() {
  const int w = width();
  const int h = height();
  if (orientation_ == Qt::Horizontal) {
    previous_->setGeometry(0, 0, w / 2, h);
    // Next takes the odd pixel: a width of 25 splits into 12 and 13.
    next_->setGeometry(w / 2, 0, w - w / 2, h);
  } else {
    next_->setGeometry(0, 0, w, h / 2);
    previous_->setGeometry(0, h / 2, w, h - h / 2);
  }
}
