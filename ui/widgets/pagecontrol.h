// SPDX-License-Identifier: MIT
// A page control whose tabs are flat toggle buttons above the pages. Unlike QTabWidget it can
// show no page at all: an index outside 0 ... count() - 1 shows an empty area and marks no tab,
// while the tabs stay and can be pressed. A tab press (or Ctrl+Tab, Ctrl+Shift+Tab) shows its
// page and emits tabPressed(); setCurrentIndex() from code emits nothing. The interface is
// QTabWidget's where the two overlap, so that the form description can hold the pages.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

class QButtonGroup;
class QStackedWidget;
class QToolButton;

class PageControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex)

 public:
  static constexpr int kTabHeight = 21;
  static constexpr int kTabSpacing = 3;

  explicit PageControl(QWidget* parent = nullptr);

  int addTab(QWidget* page, const QString& text);
  int count() const { return static_cast<int>(pages_.size()); }
  int indexOf(const QWidget* page) const;
  QWidget* widget(int index) const;
  QString tabText(int index) const;
  void setTabText(int index, const QString& text);
  QToolButton* tabButton(int index) const;

  // -1 while no page is shown.
  int currentIndex() const { return current_; }
  QWidget* currentWidget() const { return widget(current_); }
  void setCurrentIndex(int index);

  // Where the pages stand, in the control's coordinates.
  QRect pageRect() const;

 signals:
  void tabPressed(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showPage(int index);
  void pressTab(int index);
  void layoutTabs();

  struct Page {
    QWidget* widget;
    QToolButton* tab;
  };
  std::vector<Page> pages_;
  QButtonGroup* group_;
  QStackedWidget* stack_;
  QWidget* empty_;
  int current_ = -1;
  int tabsHeight_ = kTabHeight;
};
