// SPDX-License-Identifier: MIT
// A formula that cannot be read: the position (in characters from 1, one past the last for
// the end of the text) and what() as the error box shows it,
// "Ошибка в формуле (символ N): <what was expected>."
#pragma once

#include <string>

#include "runtime/exceptions.h"

namespace engine {

class FormulaError : public runtime::Exception {
 public:
  FormulaError(int position, const std::string& reason);
  int position() const noexcept { return position_; }
  const std::string& reason() const noexcept { return reason_; }

 private:
  int position_;
  std::string reason_;
};

}  // namespace engine
