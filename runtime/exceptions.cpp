// SPDX-License-Identifier: MIT
#include "runtime/exceptions.h"

namespace runtime {

EConvertError::EConvertError(std::string_view text)
    : Exception("'" + std::string(text) + "' is not a valid floating point value") {}

}  // namespace runtime
