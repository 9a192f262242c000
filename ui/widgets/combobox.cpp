// SPDX-License-Identifier: MIT
#include "ui/widgets/combobox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  setMaxVisibleItems(10);
  connect(this, &QComboBox::activated, this, [this] {
    if (!enterPressed_) emit changed();
  });
  connect(lineEdit(), &QLineEdit::textEdited, this, &ComboBox::changed);
}

void ComboBox::setText(const QString& text) {
  const QSignalBlocker block(this);
  setEditText(text);
}

int ComboBox::itemIndex() const {
  return findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void ComboBox::setItemIndex(int index) {
  const QSignalBlocker block(this);
  if (index >= 0 && index < count()) {
    setCurrentIndex(index);
    setEditText(itemText(index));
    return;
  }
  const QString keep = itemIndex() >= 0 ? QString() : currentText();
  setCurrentIndex(-1);
  setEditText(keep);
}

void ComboBox::addEntry(const QString& text) {
  const QSignalBlocker block(this);
  const QString field = currentText();
  const int current = currentIndex();
  addItem(text);
  // Qt chooses the first entry added to an empty list and shows it in the field.
  setCurrentIndex(current);
  setEditText(field);
}

void ComboBox::clearEntries() {
  const QSignalBlocker block(this);
  const QString field = currentText();
  clear();
  setCurrentIndex(-1);
  setEditText(field);
}

// Return in the field re-picks a matching entry in Qt; here it changes nothing.
void ComboBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  enterPressed_ = enter;
  QComboBox::keyPressEvent(event);
  enterPressed_ = false;
}
