// SPDX-License-Identifier: MIT
// Numbers on the command line: read by the same rules as the window's fields, with '.' as the
// decimal separator. A text that is not a number is bad input (exit status 2).
#pragma once

#include <stdexcept>
#include <string>

namespace cli {

inline constexpr char kSeparator = '.';

// A message for the user, without the program's prefix.
class BadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws BadInput naming the option.
double ReadNumber(const std::string& option, const std::string& text);

}  // namespace cli
