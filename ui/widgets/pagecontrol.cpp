// SPDX-License-Identifier: MIT
#include "ui/widgets/pagecontrol.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Keeps a row of toggle buttons, a stack of pages and the current index in step. Tabs, pages and
// button ids share one numbering, the position in pages_, so a click's id leads straight to its
// page. Clicks and shortcuts go through pressTab(), which switches the page and then signals; code
// goes through setCurrentIndex(), which only switches. Geometry is set by hand: layoutTabs() runs
// after a change of tabs, text or size, and records the height that pageRect() builds on.
constexpr int kTabPadding = 8;  // blank on either side of a tab's text
constexpr int kMinTabWidth = 40;
constexpr int kPageMargin = 4;

}  // namespace

PageControl::PageControl(QWidget* parent)
    : QWidget(parent),
      group_(new QButtonGroup(this)),
      stack_(new QStackedWidget(this)),
      empty_(new QWidget) {
  setAutoFillBackground(true);
  stack_->setObjectName("pages");
  empty_->setObjectName("noPage");
  stack_->setAccessibleName(tr("Страницы"));
  empty_->setAccessibleName(tr("Нет страницы"));
  // The stack takes ownership of empty_, which was made without a parent. As the first widget in
  // the stack it stays current while pages are added, until showPage() picks one.
  stack_->addWidget(empty_);
  stack_->setCurrentWidget(empty_);
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::idClicked, this, &PageControl::pressTab);

  auto* nextPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  // Qt usually reports Shift+Tab as Backtab, so going back needs both key sequences.
  auto* previousPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
  auto* previousPage2 = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
  for (QShortcut* s : {nextPage, previousPage, previousPage2})
    s->setContext(Qt::WidgetWithChildrenShortcut);
  connect(nextPage, &QShortcut::activated, this, [this] {
    if (count() > 0) pressTab(current_ < 0 ? 0 : (current_ + 1) % count());
  });
  auto previous = [this] {
    // Adding count() - 1 steps back without a negative remainder: from tab 0 of 3, (0 + 2) % 3
    // gives 2. With no page shown, it starts at the last tab.
    if (count() > 0) pressTab(current_ < 0 ? count() - 1 : (current_ + count() - 1) % count());
  };
  connect(previousPage, &QShortcut::activated, this, previous);
  connect(previousPage2, &QShortcut::activated, this, previous);
}

int PageControl::addTab(QWidget* page, const QString& text) {
  const int index = count();
  auto* tab = new QToolButton(this);
  tab->setObjectName(QStringLiteral("tab%1").arg(index));
  tab->setCheckable(true);
  tab->setAutoRaise(true);
  tab->setFocusPolicy(Qt::TabFocus);
  tab->setText(text);
  tab->setAccessibleDescription(tab->objectName());
  group_->addButton(tab, index);
  stack_->addWidget(page);
  pages_.push_back({page, tab});
  // Only the very first tab opens its page by itself, and without tabPressed(). Later ones leave a
  // chosen "no page" state alone.
  if (current_ < 0 && index == 0) showPage(0);
  layoutTabs();
  // A child added to a parent already on screen stays hidden until it is shown.
  tab->show();
  return index;
}

int PageControl::indexOf(const QWidget* page) const {
  for (int i = 0; i < count(); ++i)
    if (pages_[i].widget == page) return i;
  return -1;
}

QWidget* PageControl::widget(int index) const {
  return index >= 0 && index < count() ? pages_[index].widget : nullptr;
}

QString PageControl::tabText(int index) const {
  return index >= 0 && index < count() ? pages_[index].tab->text() : QString();
}

void PageControl::setTabText(int index, const QString& text) {
  if (index < 0 || index >= count()) return;
  pages_[index].tab->setText(text);
  layoutTabs();
}

QToolButton* PageControl::tabButton(int index) const {
  return index >= 0 && index < count() ? pages_[index].tab : nullptr;
}

void PageControl::setCurrentIndex(int index) { showPage(index); }

void PageControl::showPage(int index) {
  if (index < 0 || index >= count()) {
    current_ = -1;
    stack_->setCurrentWidget(empty_);
    // An exclusive group keeps one button checked: let go of it to mark no tab.
    group_->setExclusive(false);
    for (const Page& p : pages_) p.tab->setChecked(false);
    group_->setExclusive(true);
    return;
  }
  current_ = index;
  stack_->setCurrentWidget(pages_[index].widget);
  // The exclusive group unchecks the previous tab. setChecked() does not raise idClicked, so this
  // cannot loop back into pressTab().
  pages_[index].tab->setChecked(true);
}

void PageControl::pressTab(int index) {
  // The page changes first, so handlers of tabPressed() already read the new currentIndex().
  showPage(index);
  emit tabPressed(index);
}

QRect PageControl::pageRect() const {
  const int top = tabsHeight_ + kTabSpacing;
  // With one row of tabs the top is 21 + 3 = 24, so a 400 x 300 control gives its pages 392 x 272.
  return QRect(kPageMargin, top, width() - 2 * kPageMargin, height() - top - kPageMargin);
}

void PageControl::resizeEvent(QResizeEvent*) { layoutTabs(); }

// The tabs run left to right and wrap onto a new row when a row is full.
void PageControl::layoutTabs() {
  const QFontMetrics metrics(font());
  int x = 0;
  int y = 0;
  for (const Page& p : pages_) {
    const int w =
        std::max(kMinTabWidth, metrics.horizontalAdvance(p.tab->text()) + 2 * kTabPadding);
    // The x > 0 test keeps a tab wider than the control on the row it starts, instead of leaving
    // an empty row before it.
    if (x > 0 && x + w > width()) {
      x = 0;
      y += kTabHeight + kTabSpacing;
    }
    p.tab->setGeometry(x, y, w, kTabHeight);
    x += w + kTabSpacing;
  }
  // Must be set before pageRect() is called, which reads it: two rows give 24 + 21 = 45.
  tabsHeight_ = y + kTabHeight;
  stack_->setGeometry(pageRect());
}
