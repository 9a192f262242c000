// SPDX-License-Identifier: MIT
#include "runtime/exceptions.h"

namespace runtime {

namespace {

std::string ConvertMessage(std::string_view text) {
  std::string message;
  // The added quotes and wording take 38 characters, so 40 spare bytes let the appends run without
  // growing the string again.
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  return message;
}

}  // namespace

EConvertError::EConvertError(std::string_view text) : Exception(ConvertMessage(text)) {}

}  // namespace runtime
