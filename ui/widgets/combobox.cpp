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
  connect(this, &QComboBox::activated, this, &ComboBox::changed);
  connect(lineEdit(), &QLineEdit::textEdited, this, &ComboBox::changed);
  lineEdit()->installEventFilter(this);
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

namespace {

bool IsEnter(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// Return in the field would re-pick a matching entry in Qt (and so emit a change); here it
// changes nothing and goes on to the parent. The combo box forwards keys to its field itself,
// past any filter, so both ways in are closed.
void ComboBox::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(event)) {
    event->ignore();
    return;
  }
  QComboBox::keyPressEvent(event);
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && IsEnter(event)) {
    event->ignore();
    return true;
  }
  return QComboBox::eventFilter(watched, event);
}
