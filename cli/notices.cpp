// SPDX-License-Identifier: MIT
#include "cli/notices.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <vector>

#include "runtime/conversions.h"

namespace cli {

namespace {

// Words the messages round a run from CLI11's exceptions and the problem's settings. The functions
// print nothing and share no state. From FunctionNumberError on, an empty string means that there
// is nothing to say, so the caller has to test for it.
std::string Number(double value) { return runtime::FloatToStr(value, '.'); }

}  // namespace

std::string ParseErrorText(const CLI::ParseError& error, const std::string& argumentNames) {
  const std::string what = error.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    return what + " (minimizer-cli --help lists the options)";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && !argumentNames.empty()) {
    const std::size_t colon = what.find(':');
    const std::string option = colon == std::string::npos ? std::string() : what.substr(0, colon);
    // The names are counted by the spaces between them, so they must be separated by single ones:
    // "X1 X2" has one space and gives 2.
    const std::size_t words =
        1 + static_cast<std::size_t>(std::count(argumentNames.begin(), argumentNames.end(), ' '));
    if (!option.empty()) {
      return option + ": needs " + std::to_string(words) + " numbers, " + argumentNames;
    }
  }
  return what;
}

std::string FunctionNumberError(const std::string& text) {
  if (text == "0" || text == "1" || text == "2") return {};
  if (text.empty()) return "an empty text is not a test function's number: 0, 1 or 2";
  return "'" + text + "' is not a test function's number: 0, 1 or 2";
}

std::string IntervalWarning(const engine::Problem& problem) {
  if (!problem.checkRange) return {};
  std::vector<std::string> said;
  bool outside = false;
  const double start[] = {problem.start.x1, problem.start.x2};
  const double low[] = {problem.low.x1, problem.low.x2},
               high[] = {problem.high.x1, problem.high.x2};
  // The second bound keeps k inside the two-element arrays whatever varCount holds.
  for (int k = 0; k < problem.varCount && k < 2; ++k) {
    if (low[k] > high[k]) {
      said.push_back("the interval of x" + std::to_string(k + 1) + " is inverted (" +
                     Number(low[k]) + " > " + Number(high[k]) + ")");
    }
    // No number lies inside an inverted interval, so both messages then appear: with low 5 and
    // high 1, a start of 3 is below low and counts as outside.
    outside = outside || start[k] < low[k] || start[k] > high[k];
  }
  if (outside) said.push_back("the start point lies outside the search interval");
  if (said.empty()) return {};
  std::string text;
  for (const std::string& s : said) text += (text.empty() ? "" : "; ") + s;
  return text + "; the run takes the data as given";
}

std::string FaultHint(const engine::Problem& problem) {
  if (problem.trialStep == 0) {
    return "the trial step g (--trial) is 0: the difference quotient divides by it";
  }
  return {};
}

}  // namespace cli
