// SPDX-License-Identifier: MIT
#include "engine/function.h"

namespace engine {

// Both methods answer from the formula when there is one, otherwise from the built-in tables after
// checking the index.
int Function::varCount() const {
  if (formula_) return formula_->varCount();
  return builtIn_ >= 0 && builtIn_ < FuncCount ? FuncVarCount[builtIn_] : 0;
}

std::string Function::text() const {
  if (formula_) return formula_->text();
  return builtIn_ >= 0 && builtIn_ < FuncCount ? FuncText[builtIn_] : "";
}

}  // namespace engine
