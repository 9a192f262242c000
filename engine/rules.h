// SPDX-License-Identifier: MIT
// The step rules a run can follow. Every rule keeps the halving run's skeleton (the store of
// MaxPoints points, the difference quotient at X with step g, the range test of the candidate,
// the move, the tolerance test at the new point, the point limit and the full store); only
// the choice of the candidate differs.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/problem.h"

namespace engine {

enum class Rule { Halving, Fixed, Armijo, Steepest, HeavyBall, Conjugate, Newton };
inline constexpr std::array<Rule, 7> AllRules{Rule::Halving,  Rule::Fixed,     Rule::Armijo,
                                              Rule::Steepest, Rule::HeavyBall, Rule::Conjugate,
                                              Rule::Newton};

// "halving" "fixed" "armijo" "steepest" "heavyball" "conjugate" "newton"
const char* RuleName(Rule rule);
// "Дробление шага" "Постоянный шаг" "Правило Армихо" "Наискорейший спуск" "Тяжёлый шарик"
// "Сопряжённые градиенты" "Метод Ньютона"
const char* RuleTitle(Rule rule);
std::optional<Rule> RuleFromName(std::string_view name);

struct RuleOptions {
  double momentum = 0.5;  // β of the heavy ball, 0 <= β < 1
};
// Whether `momentum` is a β the heavy ball accepts.
bool MomentumAllowed(double momentum);

struct Run;

// One run of `rule` on `problem`. Never throws a floating-point fault and never calls the
// warning hook: a fault ends the run with stop InvalidOp, ZeroDivide or Overflow, its text in
// faultMessage and the points stored so far; a full store ends it with StoreFull.
Run Descend(const Problem& problem, Rule rule = Rule::Halving, const RuleOptions& options = {});

// The window's and the companion's single run: Descend, then the full-store warning through
// the hook, the module-level results (Trajectory, LastPoint, InRange, GradNorm, Iterations,
// Stop) filled from the run, and a fault rethrown as the exception that made it.
Run RunDescent(const Problem& problem, Rule rule = Rule::Halving, const RuleOptions& options = {});
// The record of the last RunDescent, also when it rethrew a fault (an empty run before the first).
const Run& LastRun();

}  // namespace engine

#include "engine/run.h"  // NOLINT: Run, defined after the names it uses
