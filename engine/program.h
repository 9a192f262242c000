// SPDX-License-Identifier: MIT
// An expression compiled to a flat postfix program and run in a loop, never recursively.
// The top of the stack is kept apart from the rest, and an addition, subtraction,
// multiplication or division whose operand is a variable or a constant takes it from the
// instruction. Shared, the program computes a node reached more than once (as derivatives
// reach their formula's subexpressions) once and keeps it in a slot. Operations are those
// of formula_ops.h, in the order the expression gives.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/expression.h"
#include "engine/functions.h"

namespace engine {

class Program {
 public:
  Program() = default;
  // Roots are computed in order. Unshared, the program follows the expression as a tree.
  static Program Compile(const Expression& e, std::span<const int> roots, bool shared);

  // Leaves the value of root k in out[k]; throws EInvalidOp, EZeroDivide or EOverflow.
  void Run(const Vector& x, long double* out) const;

  int results() const { return results_; }
  int size() const { return static_cast<int>(code_.size()); }

 private:
  enum class Code : std::uint8_t {
    PushConst,
    PushVar,
    Load,
    Store,
    Neg,
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    Min,
    Max,
    AddVar,
    SubVar,
    MulVar,
    DivVar,
    AddConst,
    SubConst,
    MulConst,
    DivConst,
    PowInt,
    Function,
  };
  struct Instruction {
    Code code;
    std::int32_t arg;  // variable, constant, slot, exponent or Op of a function
  };
  class Compiler;

  std::vector<Instruction> code_;
  std::vector<long double> constants_;
  int depth_ = 0;  // values on the stack at most
  int slots_ = 0;
  int results_ = 0;
};

}  // namespace engine
