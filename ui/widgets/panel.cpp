// SPDX-License-Identifier: MIT
#include "ui/widgets/panel.h"

#include <QChildEvent>
#include <QPainter>

namespace {

// The system colours of a bevel: light above and to the left, dark below and to the right.
const QColor kHighlight(0xFF, 0xFF, 0xFF);
const QColor kShadow(0xA0, 0xA0, 0xA0);
const QColor kBorder(0x00, 0x00, 0x00);

}  // namespace

// The single border, kept above the panel's children; it takes no input and no focus.
class PanelBorder : public QWidget {
 public:
  explicit PanelBorder(QWidget* parent) : QWidget(parent) {
    // The border covers the whole panel, so without this it would take the clicks meant for the
    // children beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setObjectName("border");
    setAccessibleName(tr("Рамка"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), kBorder);
    // QRect's bottom() and right() are the last pixel inside, so these strips need no further
    // offset.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kBorder);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), kBorder);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), kBorder);
  }
};

Panel::Panel(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void Panel::setCaption(const QString& caption) {
  caption_ = caption;
  setAccessibleName(caption);
  update();
}

void Panel::setBevelOuter(Bevel bevel) {
  bevel_ = bevel;
  update();
}

void Panel::setSingleBorder(bool on) {
  singleBorder_ = on;
  if (on && !border_) {
    border_ = new PanelBorder(this);
    // resizeEvent() only follows later size changes, so the first geometry is set here.
    border_->setGeometry(rect());
    border_->show();
  } else if (!on && border_) {
    delete border_;
    // childEvent() and resizeEvent() test this pointer, so it must not outlive the widget.
    border_ = nullptr;
  }
  update();
}

void Panel::childEvent(QChildEvent* event) {
  QWidget::childEvent(event);
  // A new child is placed on top of its siblings, so the border is raised over it again. While the
  // border itself is being constructed border_ is still null, and the call does nothing.
  if (border_ && event->added() && event->child() != border_) border_->raise();
}

void Panel::resizeEvent(QResizeEvent*) {
  if (border_) border_->setGeometry(rect());
}

QRect Panel::innerRect() const {
  int inset = singleBorder_ ? 1 : 0;
  // Space counts here although paintEvent() draws nothing for it. A 100 x 50 panel with border and
  // bevel has an inset of 2, leaving 96 x 46.
  if (bevel_ != None) ++inset;
  return rect().adjusted(inset, inset, -inset, -inset);
}

void Panel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect r = rect();
  // The border widget covers the outermost pixel, so the bevel moves in by one to stay visible.
  if (singleBorder_) r.adjust(1, 1, -1, -1);
  if (bevel_ == Raised || bevel_ == Lowered) {
    const QColor& topLeft = bevel_ == Raised ? kHighlight : kShadow;
    const QColor& bottomRight = bevel_ == Raised ? kShadow : kHighlight;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    // Painted after the light-side strips, these two take the shared corners at the bottom left
    // and top right.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
  }
  if (!caption_.isEmpty()) {
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(innerRect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
  }
}
