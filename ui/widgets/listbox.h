// SPDX-License-Identifier: MIT
// A list of text lines with a fixed line height, as the window's lists are designed.
#pragma once

#include <QListWidget>
#include <QStringList>

class ListBox : public QListWidget {
  Q_OBJECT
  Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

 public:
  explicit ListBox(QWidget* parent = nullptr);

  int itemHeight() const { return itemHeight_; }
  void setItemHeight(int height);

  void addLine(const QString& text);
  QStringList lines() const;

 private:
  int itemHeight_ = 13;
};
