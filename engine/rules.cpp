// SPDX-License-Identifier: MIT
#include "engine/rules.h"

namespace engine {

namespace {

// Maps each step rule to its option name and its displayed title through one table, and checks the
// heavy ball's momentum.
struct RuleNames {
  Rule rule;
  const char* name;
  const char* title;
};

// Rows must stand in the order of Rule, because NamesOf indexes by the enum's value.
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

}  // namespace

const char* RuleName(Rule rule) { return NamesOf(rule).name; }
const char* RuleTitle(Rule rule) { return NamesOf(rule).title; }

// The match is exact, case included; an unknown name gives nullopt.
std::optional<Rule> RuleFromName(std::string_view name) {
  for (const RuleNames& n : kNames) {
    if (name == n.name) return n.rule;
  }
  return std::nullopt;
}

// 0 passes and 1 does not; NaN fails the first comparison.
bool MomentumAllowed(double momentum) { return momentum >= 0 && momentum < 1; }

}  // namespace engine
