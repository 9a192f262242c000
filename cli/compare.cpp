// SPDX-License-Identifier: MIT
#include "cli/compare.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "cli/csv.h"
#include "cli/input.h"
#include "runtime/conversions.h"

namespace cli {

namespace {

// The order is bound to the indices in Cells, and the length sizes the rows of both writers. A new
// column needs its cell at the same place there.
constexpr std::array<const char*, 9> kColumns{
    "rule", "iterations", "evaluations", "halvings", "stop", "x1", "x2", "value", "grad_norm"};

std::string KnownRules() {
  std::string names;
  for (const engine::Rule rule : engine::AllRules) {
    names += names.empty() ? "" : ", ";
    names += engine::RuleName(rule);
  }
  return names;
}

// The cells of one row; `number` writes a double.
template <typename Number>
std::array<std::string, kColumns.size()> Cells(const engine::Run& run, Number number) {
  // Fills the first five cells; the other four start empty. A row ended by a fault therefore still
  // has nine fields, and its CSV line keeps all its commas.
  std::array<std::string, kColumns.size()> cells{
      engine::RuleName(run.rule), std::to_string(run.cost.iterations),
      std::to_string(run.cost.evaluations), std::to_string(run.cost.halvings),
      engine::StopName(run.stop)};
  if (engine::IsFault(run.stop)) return cells;  // a fault leaves no point to report
  const engine::RunPoint& last = run.points.back();
  // A coordinate not in use stays an empty cell, so the value keeps its place at index 7.
  if (run.varCount > 0) cells[5] = number(last.at.x1);
  if (run.varCount > 1) cells[6] = number(last.at.x2);
  cells[7] = number(last.value);
  cells[8] = number(run.iterations.NormAt(run.last()));
  return cells;
}

}  // namespace

engine::Rule ParseRule(const std::string& option, const std::string& name) {
  if (const std::optional<engine::Rule> rule = engine::RuleFromName(name)) return *rule;
  throw BadInput(option + ": '" + name + "' is not a rule (" + KnownRules() + ")");
}

std::vector<engine::Rule> ParseRuleList(const std::string& text) {
  // Only the whole text "all" has this meaning; inside a list it is looked up as a rule name like
  // any other.
  if (text == "all") return {engine::AllRules.begin(), engine::AllRules.end()};
  std::vector<engine::Rule> rules;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = text.find(',', begin);
    // With no comma left, the count npos takes the rest of the text. For "halving,newton" the
    // comma is at 7, so the first name is characters 0 to 6 and the next search begins at 8.
    const std::string name = text.substr(begin, comma == std::string::npos ? comma : comma - begin);
    // Catches an empty text, a doubled comma and a comma at either end. After a last comma, begin
    // equals the length of the text, where substr gives an empty string.
    if (name.empty()) throw BadInput("--compare: an empty rule name in '" + text + "'");
    const engine::Rule rule = ParseRule("--compare", name);
    if (std::find(rules.begin(), rules.end(), rule) != rules.end()) {
      throw BadInput("--compare: " + name + " is named twice");
    }
    rules.push_back(rule);
    if (comma == std::string::npos) return rules;
    begin = comma + 1;
  }
}

engine::RuleOptions ParseMomentum(const std::string& text) {
  const double beta = ReadNumber("--momentum", text);
  if (!engine::MomentumAllowed(beta)) {
    throw BadInput("--momentum: " + text + " is outside [0, 1): give 0 <= B < 1");
  }
  return {.momentum = beta};
}

std::vector<engine::Run> CompareRules(const engine::Problem& problem,
                                      std::span<const engine::Rule> rules,
                                      const engine::RuleOptions& options) {
  std::vector<engine::Run> runs;
  runs.reserve(rules.size());
  // The runs keep the order in which the rules were named, and so do the rows. A fault is recorded
  // in the stop reason of its run, where Cells and the count of faults find it.
  for (const engine::Rule rule : rules) runs.push_back(engine::Descend(problem, rule, options));
  return runs;
}

void WriteComparisonCsv(std::ostream& out, std::span<const engine::Run> runs) {
  std::string text;
  // The text is empty only before the first heading, which is how the comma in front of it is left
  // out.
  for (const char* column : kColumns) text += std::string(text.empty() ? "" : ",") + column;
  text += '\n';
  for (const engine::Run& run : runs) {
    const auto cells = Cells(run, [](double value) { return RoundTrip(value); });
    for (std::size_t k = 0; k < cells.size(); ++k) text += (k ? "," : "") + cells[k];
    text += '\n';
  }
  out << text;
}

void WriteComparisonTable(std::ostream& out, std::span<const engine::Run> runs) {
  // Row 0 is made at once for the headings, so that they count towards the column widths.
  std::vector<std::array<std::string, kColumns.size()>> rows(1);
  std::copy(kColumns.begin(), kColumns.end(), rows[0].begin());
  for (const engine::Run& run : runs) {
    rows.push_back(Cells(run, [](double value) { return runtime::FloatToStr(value, kSeparator); }));
  }
  std::array<std::size_t, kColumns.size()> width{};
  for (const auto& row : rows) {
    for (std::size_t k = 0; k < row.size(); ++k) width[k] = std::max(width[k], row[k].size());
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t k = 0; k < row.size(); ++k) {
      line += row[k];
      if (k + 1 < row.size()) line.append(width[k] + 2 - row[k].size(), ' ');
    }
    // Cuts the blanks that padding leaves when the last cells are empty, as in a row ended by a
    // fault.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + '\n';
  }
  out << text;
}

}  // namespace cli
