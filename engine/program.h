// SPDX-License-Identifier: MIT
// An expression compiled to a flat postfix program and run in a loop, never recursively.
// The top of the stack is kept apart from the rest, and an addition, subtraction,
// multiplication or division whose operand is a variable or a constant takes it from the
// instruction. Shared, the program computes a node reached more than once (as derivatives
// reach their formula's subexpressions) once and keeps it in a slot. Operations are those
// of formula_ops.h, in the order the expression gives.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/expression.h"
#include "engine/functions.h"

// The operations on the stack that both interpreters of a program know, in the order their
// codes keep: the moves that are no leaf (Spill to Store), Neg, then those on t and u.
#define MINIMIZER_STACK_CODES(X) \
  X(Spill) X(Restore) X(Store) X(Neg) X(Add) X(Sub) X(Mul) X(Div) X(Pow) X(Min) X(Max)

namespace engine {

class Program {
 public:
  Program() = default;
  // Roots are computed in order. Unshared, the program follows the expression as a tree.
  static Program Compile(const Expression& e, std::span<const int> roots, bool shared);

  // The value of the last root (of the first, for two roots, in *first); throws EInvalidOp,
  // EZeroDivide or EOverflow.
  long double Run(const Vector& x, long double* first = nullptr) const;

  // The same values as Run, rounded to double, by the fused program without Run's checks
  // (program_fast.cpp): false where a value became infinite or NaN, and then only Run can
  // say what the point's value or fault is.
  bool RunFast(const Vector& x, double& last, double* first = nullptr) const {
    if (fusedPlain_) return RunPlain(fusedCode_, x.data(), last, first);
    return RunFastWithMemory(x, last, first);
  }

  int results() const { return results_; }
  int size() const { return static_cast<int>(code_.size()); }

 private:
  // The top two values of the stack are kept apart from the rest (t and u), so that
  // only a third value goes to memory: Set* starts an empty stack, Push* moves t to u,
  // Spill moves u to memory before a push onto two values, Restore takes it back after an
  // operation that leaves two or more. Run reads the codes by their ranges, in this order: the
  // moves to Store, Neg, the operations on t and u (Add to Max), those with a variable, those
  // with a constant, then those on t alone.
  enum class Code : std::uint8_t {
    SetConst,
    SetVar,
    SetSlot,
    PushConst,
    PushVar,
    PushSlot,
#define MINIMIZER_ENUMERATOR(name) name,
    MINIMIZER_STACK_CODES(MINIMIZER_ENUMERATOR)
#undef MINIMIZER_ENUMERATOR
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
  // Run's steps: an instruction that moves a value (Set*, Push*, Spill, Restore, Store), an
  // operation on two values and one on the top value, checked as formula_ops.h says.
  struct Registers;
  static void Move(const Instruction& in, Registers& r);
  static long double Binary(Code code, long double a, long double b);
  static long double Unary(const Instruction& in, long double a);
  // The memory of one run beyond t and u: the spilled stack, then the slots.
  class Scratch {
   public:
    explicit Scratch(const Program& p) {
      const int spilled = p.depth_ > 2 ? p.depth_ - 2 : 0;
      if (spilled + p.slots_ > kLocal) heap_.resize(spilled + p.slots_);
      stack_ = heap_.empty() ? local_ : heap_.data();
      slot_ = stack_ + spilled;
    }
    long double* stack() const { return stack_; }
    long double* slot() const { return slot_; }

   private:
    static constexpr int kLocal = 32;
    long double local_[kLocal];
    std::vector<long double> heap_;
    long double* stack_;
    long double* slot_;
  };
  struct Fused;  // program_fast.cpp
  // Builds fused_ from code_.
  void Fuse();
  // RunFast for a program that spills, keeps slots or calls the library.
  bool RunFastWithMemory(const Vector& x, double& last, double* first) const;
  // The fused instructions at code to their end, with memory beyond t and u at s (the spilled
  // stack) and slot.
  static bool RunFused(const void* code, const double* v, long double* s, long double* slot,
                       double& last, double* first);
  // The same for instructions without memory, powers or functions.
  static bool RunPlain(const void* code, const double* v, double& last, double* first);

  std::vector<Instruction> code_;
  std::shared_ptr<const Fused> fused_;
  const void* fusedCode_ = nullptr;  // fused_'s instructions
  bool fusedMemory_ = false;         // some fused instruction spills or keeps a slot
  bool fusedPlain_ = false;          // no memory, no power, no function
  std::vector<long double> constants_;
  int depth_ = 0;  // values on the stack at most, t and u included
  int slots_ = 0;
  int results_ = 0;
};

}  // namespace engine
