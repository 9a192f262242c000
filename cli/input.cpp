// SPDX-License-Identifier: MIT
#include "cli/input.h"

#include "runtime/conversions.h"
#include "runtime/exceptions.h"

namespace cli {

// Reads an option's text and turns both kinds of reader exception into BadInput, so that callers
// handle one type whose message names the option.
double ReadNumber(const std::string& option, const std::string& text) {
  try {
    return runtime::StrToDouble(text, kSeparator);
  } catch (const runtime::EOverflow&) {
    throw BadInput(option + ": '" + text + "' is beyond the range of a double");
  } catch (const runtime::Exception& e) {
    throw BadInput(option + ": " + e.message());
  }
}

}  // namespace cli
