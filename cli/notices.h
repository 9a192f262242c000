// SPDX-License-Identifier: MIT
// The command line's own words round a run: what a bad command line means in plain terms, a
// warning on an interval the run will not use as the user may think, and a hint at the cause
// of a fault.
#pragma once

#include <string>

#include "engine/problem.h"

namespace CLI {
class ParseError;
}

namespace cli {

// The message for an argument that CLI11 could not read: an option short of its numbers
// names them ("--start: needs 2 numbers, X1 X2"), an unknown argument points to --help;
// other messages are CLI11's own.
std::string ParseErrorText(const CLI::ParseError& error, const std::string& argumentNames);

// The text of --function that is not the number of a test function, or empty when it is one.
std::string FunctionNumberError(const std::string& text);

// One line on what in the problem the run will take as it stands (an interval whose low end
// lies above its high end, a start point outside the interval), or empty when nothing. Reads
// the coordinates in use; nothing while the range check is off.
std::string IntervalWarning(const engine::Problem& problem);

// A word on what in the problem caused a fault (a zero trial step), or empty.
std::string FaultHint(const engine::Problem& problem);

}  // namespace cli
