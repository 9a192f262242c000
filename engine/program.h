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

  // The value of the last root (of the first, for two roots, in *first); throws EInvalidOp,
  // EZeroDivide or EOverflow.
  long double Run(const Vector& x, long double* first = nullptr) const;

  int results() const { return results_; }
  int size() const { return static_cast<int>(code_.size()); }

 private:
  // The top two values of the stack are kept apart from the rest (t and u), so that
  // only a third value goes to memory: Set* starts an empty stack, Push* moves t to u,
  // Spill moves u to memory before a push onto two values, Restore takes it back after an
  // operation that leaves two or more.
  enum class Code : std::uint8_t {
    SetConst,
    SetVar,
    SetSlot,
    PushConst,
    PushVar,
    PushSlot,
    Spill,
    Restore,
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
    Square,
    Cube,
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
  int depth_ = 0;  // values on the stack at most, t and u included
  int slots_ = 0;
  int results_ = 0;
};

}  // namespace engine
