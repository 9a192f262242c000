// SPDX-License-Identifier: MIT
#include "ui/comparison.h"

#include <QStringList>
#include <stdexcept>

#include "engine/run.h"
#include "plot/legend.h"
#include "runtime/conversions.h"

namespace ui {

namespace {

// Keeps the current run, a run per checked rule on the same problem and a bounded list of earlier
// runs, and turns them into titled rows for display. A new current run moves the old one to the
// past and recomputes the checked rules; changing one rule or the momentum recomputes only the run
// concerned. An empty slot in runs_ means that rule has nothing to show. shown() pairs runs_ with
// engine::AllRules by position, so Index() must follow that order.
QString Number(double value, char decimal) {
  return QString::fromStdString(runtime::FloatToStr(value, decimal));
}

// The coordinates are separated by a semicolon because the decimal mark may be a comma, as in
// "(0,5; 1,5)".
QString Point(const engine::XY& p, int varCount, char decimal) {
  if (varCount < 2) return Number(p.x1, decimal);
  return QStringLiteral("(%1; %2)").arg(Number(p.x1, decimal), Number(p.x2, decimal));
}

}  // namespace

// The newest past run is at the front, and beyond kPastRuns the oldest drops off the back. A null
// run is accepted: the slots stay empty, and the next call adds nothing to the past.
void Comparison::setCurrent(std::shared_ptr<const engine::Run> run) {
  if (current_) {
    past_.push_front(current_);
    if (past_.size() > static_cast<size_t>(kPastRuns)) past_.pop_back();
  }
  current_ = std::move(run);
  // Clears the unchecked rules' slots too, so no run of the previous problem survives. current_
  // must already be replaced, since runRule() reads it.
  runs_ = {};
  for (const engine::Rule rule : engine::AllRules) {
    if (ruleChecked(rule)) runRule(rule);
  }
}

void Comparison::setRule(engine::Rule rule, bool on) {
  if (rule == engine::Rule::Halving) return;  // always shown
  checked_[Index(rule)] = on;
  if (on)
    runRule(rule);
  else
    runs_[Index(rule)].reset();
}

bool Comparison::ruleChecked(engine::Rule rule) const {
  return rule == engine::Rule::Halving || checked_[Index(rule)];
}

// Throws before changing anything. The new value is kept even while the heavy ball rule is off and
// is used when that rule is next run.
void Comparison::setMomentum(double momentum) {
  if (!engine::MomentumAllowed(momentum)) throw std::invalid_argument("β outside [0; 1)");
  if (momentum == options_.momentum) return;
  options_.momentum = momentum;
  if (ruleChecked(engine::Rule::HeavyBall)) runRule(engine::Rule::HeavyBall);
}

// The halving rule's run is the one of "Пуск" itself; the others are made here, from its
// problem, with nothing drawn without coordinates.
void Comparison::runRule(engine::Rule rule) {
  // A reference, emptied first, so each early return below leaves the rule without a stale run.
  std::shared_ptr<const engine::Run>& slot = runs_[Index(rule)];
  slot.reset();
  if (!current_) return;
  if (rule == engine::Rule::Halving) {
    slot = current_;
    return;
  }
  if (current_->varCount <= 0) return;
  slot = std::make_shared<const engine::Run>(engine::Descend(current_->problem(), rule, options_));
}

std::vector<ShownRun> Comparison::shown(char decimal) const {
  std::vector<ShownRun> list;
  if (!current_) return list;
  for (size_t i = 0; i < engine::AllRules.size(); ++i) {
    if (!runs_[i]) continue;
    const QString title = QString::fromUtf8(engine::RuleTitle(engine::AllRules[i]));
    // The style number is the rule's own place, not its row, so a rule keeps its style when others
    // are switched off. Past runs continue from AllRules.size().
    list.push_back({runs_[i], title, title, plot::StopText(*runs_[i]), static_cast<int>(i), false});
  }
  if (pastShown_) {
    int style = static_cast<int>(engine::AllRules.size());
    for (const auto& run : past_) {
      const QString what = Differences(*run, *current_, decimal);
      list.push_back({run, QStringLiteral("Прошлый пуск: ") + what, what, plot::StopText(*run),
                      style++, true});
    }
  }
  return list;
}

// Describes the past run by its own values where they differ from the current ones. A different
// function is named alone, without the other differences.
QString Differences(const engine::Run& past, const engine::Run& current, char decimal) {
  if (past.FunctionText() != current.FunctionText())
    return QString::fromStdString(past.FunctionText());
  QStringList what;
  const auto differs = [](const engine::XY& a, const engine::XY& b) {
    return a.x1 != b.x1 || a.x2 != b.x2;
  };
  if (past.varCount != current.varCount) what << QStringLiteral("переменных %1").arg(past.varCount);
  if (differs(past.start, current.start))
    what << QStringLiteral("старт ") + Point(past.start, past.varCount, decimal);
  if (differs(past.low, current.low) || differs(past.high, current.high)) {
    QString range = QStringLiteral("x1 ∈ [%1; %2]")
                        .arg(Number(past.low.x1, decimal), Number(past.high.x1, decimal));
    if (past.varCount > 1)
      range += QStringLiteral(", x2 ∈ [%1; %2]")
                   .arg(Number(past.low.x2, decimal), Number(past.high.x2, decimal));
    what << range;
  }
  // Compares exactly and prints the past value: h of 0.5 against a current 0.25 gives "h = 0,5"
  // with a decimal comma.
  const auto value = [&](const char* name, double a, double b) {
    if (a != b) what << QStringLiteral("%1 = %2").arg(QLatin1String(name), Number(a, decimal));
  };
  value("h", past.stepFactor, current.stepFactor);
  value("g", past.trialStep, current.trialStep);
  value("p", past.tolerance, current.tolerance);
  // A negative limit means no limit, so it is put in words instead of a number.
  if (past.pointLimit != current.pointLimit) {
    what << (past.pointLimit < 0 ? QStringLiteral("без предела точек")
                                 : QStringLiteral("NT = ") + Number(past.pointLimit, decimal));
  }
  if (past.checkRange != current.checkRange)
    what << (past.checkRange ? QStringLiteral("с проверкой диапазона")
                             : QStringLiteral("без проверки диапазона"));
  return what.isEmpty() ? QStringLiteral("те же данные") : what.join(QStringLiteral(", "));
}

}  // namespace ui
