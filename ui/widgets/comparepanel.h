// SPDX-License-Identifier: MIT
// The panel "Сравнение" of the map window: a check box per step rule ("Дробление шага" checked
// and fixed), β of the heavy ball typed with the locale's decimal separator, "Прошлые пуски"
// and "Очистить". It only reports what the user did; the window runs and draws.
#pragma once

#include <QGroupBox>
#include <array>
#include <optional>

#include "engine/rules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class ComparePanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit ComparePanel(QWidget* parent = nullptr);

  QCheckBox* ruleBox(engine::Rule rule) const { return rules_[static_cast<size_t>(rule)]; }
  QLineEdit* momentumEdit() const { return momentum_; }
  QCheckBox* pastBox() const { return past_; }
  QPushButton* clearButton() const { return clear_; }

  // The separator β is read and written with; β shown as `momentum`.
  void setDecimalSeparator(char decimal);
  void showMomentum(double momentum);
  // β as typed, when it is a number in [0; 1).
  std::optional<double> typedMomentum() const;
  // How many past runs there are: "Прошлые пуски (N)", "Очистить" enabled with some.
  void setPastCount(int count);

 signals:
  void ruleClicked(engine::Rule rule, bool on);
  // β typed and confirmed (Enter or leaving the field); a refused text is marked, not sent.
  void momentumEntered(double momentum);
  void pastClicked(bool on);
  void clearClicked();

 private:
  void momentumFinished();

  std::array<QCheckBox*, engine::AllRules.size()> rules_{};
  QLineEdit* momentum_;
  QCheckBox* past_;
  QPushButton* clear_;
  char decimal_ = ',';
  double shown_ = 0.5;
};
