// SPDX-License-Identifier: MIT
// --compare: one run of each named rule on the same problem, written as one row a rule, as a
// table or as CSV with the header
//   rule,iterations,evaluations,halvings,stop,x1,x2,value,grad_norm
// (the last stored point, its value and the gradient norm at it; a run that a fault ended
// names the fault and has no point).
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "engine/rules.h"

namespace cli {

// The rules of --compare's argument: names joined by ',', or "all" for every rule in order.
// Throws BadInput for an unknown name, an empty one or a name given twice.
std::vector<engine::Rule> ParseRuleList(const std::string& text);
// The rule of --rule NAME; throws BadInput for an unknown name.
engine::Rule ParseRule(const std::string& option, const std::string& name);
// The heavy ball's β of --momentum B; throws BadInput for a text that is not a number or a β
// outside [0, 1).
engine::RuleOptions ParseMomentum(const std::string& text);

std::vector<engine::Run> CompareRules(const engine::Problem& problem,
                                      std::span<const engine::Rule> rules,
                                      const engine::RuleOptions& options);

void WriteComparisonCsv(std::ostream& out, std::span<const engine::Run> runs);
void WriteComparisonTable(std::ostream& out, std::span<const engine::Run> runs);

}  // namespace cli
