// SPDX-License-Identifier: MIT
#include "ui/widgets/comparepanel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>
#include <string>

#include "runtime/conversions.h"

namespace {

// Builds the comparison controls and passes on what the user does with them as signals. It listens
// to clicked, textEdited and editingFinished, which setChecked and setText do not set off, so code
// can update the panel without a signal coming back. shown_ is the β in use: typed text replaces
// it only after typedMomentum() has accepted it, and showMomentum() writes it to the field with
// the current separator.
constexpr const char* kMomentumHint = "β тяжёлого шарика: число от 0 до 1, не включая 1";

// The accessible name says what the control is, the description what it does, in Russian
// (the object name is for the tests).
template <class W>
W* Named(W* widget, const QString& objectName, const QString& accessibleName,
         const QString& description) {
  widget->setObjectName(objectName);
  widget->setAccessibleName(accessibleName);
  widget->setAccessibleDescription(description);
  return widget;
}

}  // namespace

ComparePanel::ComparePanel(QWidget* parent) : QGroupBox(QStringLiteral("Сравнение"), parent) {
  setObjectName(QStringLiteral("ComparePanel"));
  setAccessibleName(title());
  setAccessibleDescription(QStringLiteral("Правила выбора шага и прошлые пуски на карте"));
  auto* layout = new QVBoxLayout(this);
  for (const engine::Rule rule : engine::AllRules) {
    const QString title = QString::fromUtf8(engine::RuleTitle(rule));
    auto* box = Named(new QCheckBox(title, this),
                      QStringLiteral("Rule_") + QString::fromLatin1(engine::RuleName(rule)), title,
                      QStringLiteral("Показать на карте пуск по этому правилу"));
    // Indexed by the enum's value, as ruleBox() reads it, so the values in AllRules must run from
    // 0 without gaps to fit an array of AllRules.size().
    rules_[static_cast<size_t>(rule)] = box;
    layout->addWidget(box);
    if (rule == engine::Rule::Halving) {
      box->setChecked(true);
      box->setEnabled(false);  // the run of "Пуск": always shown
      box->setToolTip(QStringLiteral("Пуск главного окна: показан всегда"));
      // Skips the connect below, so ruleClicked is never sent for this rule.
      continue;
    }
    // The rule is captured by value, since the loop variable is gone by the time of a click.
    connect(box, &QCheckBox::clicked, this, [this, rule](bool on) { emit ruleClicked(rule, on); });
  }
  momentum_ =
      Named(new QLineEdit(this), QStringLiteral("Momentum"), QStringLiteral("β тяжёлого шарика"),
            QStringLiteral("Коэффициент β тяжёлого шарика, от 0 до 1"));
  momentum_->setToolTip(QString::fromUtf8(kMomentumHint));
  auto* form = new QFormLayout;
  auto* label = new QLabel(QStringLiteral("β:"), this);
  label->setBuddy(momentum_);
  form->addRow(label, momentum_);
  layout->addLayout(form);
  past_ = Named(new QCheckBox(QStringLiteral("Прошлые пуски"), this), QStringLiteral("PastRuns"),
                QStringLiteral("Прошлые пуски"),
                QStringLiteral("Показать последние пять пусков бледнее"));
  past_->setToolTip(QStringLiteral("Последние пять пусков этого сеанса, бледнее"));
  clear_ = Named(new QPushButton(QStringLiteral("Очистить"), this), QStringLiteral("ClearPast"),
                 QStringLiteral("Очистить прошлые пуски"), QStringLiteral("Забыть прошлые пуски"));
  layout->addWidget(past_);
  layout->addWidget(clear_);
  layout->addStretch(1);
  connect(past_, &QCheckBox::clicked, this, &ComparePanel::pastClicked);
  connect(clear_, &QPushButton::clicked, this, &ComparePanel::clearClicked);
  connect(momentum_, &QLineEdit::editingFinished, this, &ComparePanel::momentumFinished);
  // The first edit after a refusal takes the warning border away, before the new text is judged.
  connect(momentum_, &QLineEdit::textEdited, this, [this] { momentum_->setStyleSheet({}); });
  showMomentum(shown_);
  setPastCount(0);
}

void ComparePanel::setDecimalSeparator(char decimal) {
  decimal_ = decimal;
  // Rewrites the field from shown_, so text typed but not yet accepted is replaced. Going from ','
  // to '.', 0,5 becomes 0.5.
  showMomentum(shown_);
}

void ComparePanel::showMomentum(double momentum) {
  shown_ = momentum;
  momentum_->setText(QString::fromStdString(runtime::FloatToStr(momentum, decimal_)));
  momentum_->setStyleSheet({});
  momentum_->setToolTip(QString::fromUtf8(kMomentumHint));
}

std::optional<double> ComparePanel::typedMomentum() const {
  try {
    // Text that makes StrToDouble throw and a number that MomentumAllowed turns down both end as
    // nullopt; the caller cannot tell them apart.
    const double beta = runtime::StrToDouble(momentum_->text().toStdString(), decimal_);
    if (engine::MomentumAllowed(beta)) return beta;
  } catch (const std::exception&) {
    // not a number: refused below
  }
  return std::nullopt;
}

// A refused β keeps its text for mending, marked, and the one in use stays.
void ComparePanel::momentumFinished() {
  const std::optional<double> beta = typedMomentum();
  if (!beta) {
    momentum_->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #D55E00; }"));
    momentum_->setToolTip(QStringLiteral("Не принято: ") + QString::fromUtf8(kMomentumHint));
    return;
  }
  // editingFinished can come again for the same text, on Enter and then on leaving the field; an
  // unchanged β is not announced twice.
  if (*beta == shown_) return;
  // Done before the signal, so a slot that calls back into the panel finds the accepted β already
  // in place.
  showMomentum(*beta);
  emit momentumEntered(*beta);
}

void ComparePanel::setPastCount(int count) {
  past_->setText(count > 0 ? QStringLiteral("Прошлые пуски (%1)").arg(count)
                           : QStringLiteral("Прошлые пуски"));
  clear_->setEnabled(count > 0);
}
