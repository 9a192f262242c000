// SPDX-License-Identifier: MIT
// What the map window compares with the run of the last "Пуск": the runs of the other step
// rules from the same problem, made at once when their rule is checked and again at every
// "Пуск", and the last kPastRuns runs of "Пуск" in the session. The run of "Пуск" is the halving
// rule's and always shown. A rule's run that faults or fills the store ends only that run: it
// throws nothing and shows no box, its stop says why.
#pragma once

#include <QString>
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "engine/rules.h"
#include "ui/widgets/shownrun.h"

namespace ui {

class Comparison {
 public:
  static constexpr int kPastRuns = 5;

  // The run of a new "Пуск" (nullptr: a failed one): the one before joins the past runs, the
  // checked rules run again from its problem.
  void setCurrent(std::shared_ptr<const engine::Run> run);
  const std::shared_ptr<const engine::Run>& current() const { return current_; }

  // A checked rule runs at once; the halving rule is always checked.
  void setRule(engine::Rule rule, bool on);
  bool ruleChecked(engine::Rule rule) const;
  // β of the heavy ball (0 <= β < 1, else refused by std::invalid_argument); its run is made
  // again when it is checked.
  void setMomentum(double momentum);
  double momentum() const { return options_.momentum; }

  void setPastShown(bool on) { pastShown_ = on; }
  bool pastShown() const { return pastShown_; }
  int pastCount() const { return static_cast<int>(past_.size()); }
  void clearPast() { past_.clear(); }

  // Every run shown, the rules in AllRules' order, then the past runs, newest first; the
  // texts' numbers with `decimal`. Empty without a current run.
  std::vector<ShownRun> shown(char decimal) const;

 private:
  static size_t Index(engine::Rule rule) { return static_cast<size_t>(rule); }
  void runRule(engine::Rule rule);

  std::shared_ptr<const engine::Run> current_;
  std::array<std::shared_ptr<const engine::Run>, engine::AllRules.size()> runs_{};
  std::array<bool, engine::AllRules.size()> checked_{true};
  engine::RuleOptions options_;
  std::deque<std::shared_ptr<const engine::Run>> past_;  // newest first
  bool pastShown_ = false;
};

// What a past run's problem has that the current one's has not, "h = 1,5, p = 0,001", or the
// function's text when the function differs; "те же данные" when nothing differs.
QString Differences(const engine::Run& past, const engine::Run& current, char decimal);

}  // namespace ui
