// SPDX-License-Identifier: MIT
#include "ui/widgets/listbox.h"

#include <QStyledItemDelegate>

namespace {

// Gives a list rows of a set height: the delegate keeps the width of the usual size hint and
// replaces its height with the list's itemHeight(), read afresh at each call.
class FixedHeightDelegate : public QStyledItemDelegate {
 public:
  explicit FixedHeightDelegate(ListBox* list) : QStyledItemDelegate(list), list_(list) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(list_->itemHeight());
    return size;
  }

 private:
  const ListBox* list_;
};

}  // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new FixedHeightDelegate(this));
  setUniformItemSizes(true);
}

void ListBox::setItemHeight(int height) {
  itemHeight_ = height;
  // The view keeps the positions from its last layout, so rows move to the new height only when
  // laid out again.
  doItemsLayout();
}

void ListBox::addLine(const QString& text) { addItem(text); }

QStringList ListBox::lines() const {
  QStringList result;
  for (int i = 0; i < count(); ++i) result << item(i)->text();
  return result;
}
