// SPDX-License-Identifier: MIT
#include "engine/rules.h"

#include <utility>

#include "runtime/exceptions.h"

namespace engine {

namespace {

struct RuleNames {
  Rule rule;
  const char* name;
  const char* title;
};

constexpr std::array<RuleNames, AllRules.size()> kNames{{
    {Rule::Halving, "halving", "Дробление шага"},
    {Rule::Fixed, "fixed", "Постоянный шаг"},
    {Rule::Armijo, "armijo", "Правило Армихо"},
    {Rule::Steepest, "steepest", "Наискорейший спуск"},
    {Rule::HeavyBall, "heavyball", "Тяжёлый шарик"},
    {Rule::Conjugate, "conjugate", "Сопряжённые градиенты"},
    {Rule::Newton, "newton", "Метод Ньютона"},
}};

const RuleNames& NamesOf(Rule rule) { return kNames[static_cast<std::size_t>(rule)]; }

// TEMPORARY until the rules' own step choices land: every rule runs the halving run on the
// module-level data, which it sets from `problem` and restores afterwards.
class ModuleProblemScope {
 public:
  explicit ModuleProblemScope(const Problem& p)
      : varCount_(VarCount),
        start_(StartPoint),
        low_(RangeLow),
        high_(RangeHigh),
        h_(StepFactor),
        g_(TrialStep),
        p_(Tolerance),
        limit_(PointLimit),
        check_(CheckRange),
        handler_(ReplaceWarningHandler(nullptr)) {
    VarCount = p.varCount;
    StartPoint = {p.start.x1, p.start.x2, 0, 0, 0};
    RangeLow = {p.low.x1, p.low.x2, 0, 0, 0};
    RangeHigh = {p.high.x1, p.high.x2, 0, 0, 0};
    StepFactor = p.stepFactor;
    TrialStep = p.trialStep;
    Tolerance = p.tolerance;
    PointLimit = p.pointLimit;
    CheckRange = p.checkRange;
  }
  ~ModuleProblemScope() {
    VarCount = varCount_;
    StartPoint = start_;
    RangeLow = low_;
    RangeHigh = high_;
    StepFactor = h_;
    TrialStep = g_;
    Tolerance = p_;
    PointLimit = limit_;
    CheckRange = check_;
    ReplaceWarningHandler(std::move(handler_));
  }
  ModuleProblemScope(const ModuleProblemScope&) = delete;
  ModuleProblemScope& operator=(const ModuleProblemScope&) = delete;

 private:
  int varCount_;
  Vector start_, low_, high_;
  double h_, g_, p_, limit_;
  bool check_;
  WarningHandler handler_;
};

}  // namespace

const char* RuleName(Rule rule) { return NamesOf(rule).name; }
const char* RuleTitle(Rule rule) { return NamesOf(rule).title; }

std::optional<Rule> RuleFromName(std::string_view name) {
  for (const RuleNames& n : kNames) {
    if (name == n.name) return n.rule;
  }
  return std::nullopt;
}

bool MomentumAllowed(double momentum) { return momentum >= 0 && momentum < 1; }

Run Descend(const Problem& problem, Rule rule, const RuleOptions& options) {
  Run run;
  StopReason fault = StopReason::Tolerance;
  std::string message;
  {
    ModuleProblemScope scope(problem);
    try {
      RunDescent(problem.function);
    } catch (const runtime::EInvalidOp& e) {
      fault = StopReason::InvalidOp;
      message = e.what();
    } catch (const runtime::EZeroDivide& e) {
      fault = StopReason::ZeroDivide;
      message = e.what();
    } catch (const runtime::EOverflow& e) {
      fault = StopReason::Overflow;
      message = e.what();
    }
    run = RecordRun(problem.function);
  }
  run.rule = rule;
  run.options = options;
  if (!message.empty()) {
    run.stop = fault;
    run.faultMessage = message;
  }
  run.cost.iterations = run.iterations.count;
  return run;
}

Run RunDescent(const Problem& problem, Rule rule, const RuleOptions& options) {
  Run run = Descend(problem, rule, options);
  // TEMPORARY: the halving run Descend made has left the module-level results as they are.
  if (run.stop == StopReason::StoreFull) {
    WarningHandler hook = ReplaceWarningHandler(nullptr);
    if (hook) hook(StoreFullWarning);
    ReplaceWarningHandler(std::move(hook));
  }
  switch (run.stop) {
    case StopReason::InvalidOp:
      throw runtime::EInvalidOp();
    case StopReason::ZeroDivide:
      throw runtime::EZeroDivide();
    case StopReason::Overflow:
      throw runtime::EOverflow();
    default:
      break;
  }
  return run;
}

}  // namespace engine
