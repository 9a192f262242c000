// SPDX-License-Identifier: MIT
// A drop-down with an editable text field, whose list and field behave as the window's
// handlers expect: changed() comes only from the user (a pick from the list or an edit of the
// field), never from code; the chosen position is the entry whose text equals the field
// exactly, else -1; emptying the list or adding to it leaves the field's text alone.
#pragma once

#include <QComboBox>
#include <QString>

class ComboBox : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)

 public:
  explicit ComboBox(QWidget* parent = nullptr);

  QString text() const { return currentText(); }
  void setText(const QString& text);  // the field only; the list is not searched

  // The chosen position: the first entry whose text equals the field's, else -1.
  int itemIndex() const;
  // An entry's position shows its text; -1 empties the field if an entry was chosen and
  // otherwise leaves it as it is.
  void setItemIndex(int index);

  void addEntry(const QString& text);  // chooses nothing, keeps the field
  void clearEntries();                 // keeps the field's text

 signals:
  void changed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
