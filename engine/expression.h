// SPDX-License-Identifier: MIT
// A formula as a graph of operations over x1, x2 and constants. Nodes live in one arena and
// are made operands first, so a node's index is above its operands'; a node equal to one made
// before is that one, so a derivative shares what it repeats. Node() keeps the operation as
// written (the value as typed); the simplifying builders (Sum ... Power) drop what adds 0 or
// multiplies by 1 and fold constants, for derivatives.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

enum class Op : std::uint8_t {
  Const,
  Var,
  Neg,
  Add,
  Sub,
  Mul,
  Div,
  Pow,     // a^b by the library's pow
  PowInt,  // a^n by repeated multiplication
  Min,
  Max,
  // Functions of one argument.
  Sin,
  Cos,
  Tan,
  Atan,
  Asin,
  Acos,
  Sinh,
  Cosh,
  Tanh,
  Exp,
  Ln,
  Lg,
  Sqrt,
  Abs,
  Sign,  // the derivative of abs: no value at 0
  Step,  // 1 above 0, 0 below, no value at 0: the derivative of min and max
};

bool IsBinary(Op op);  // Add ... Max except PowInt

// f(a) for a function of one argument, checked as formula_ops.h says.
long double ApplyFunction(Op f, long double a);
// The same value unchecked: where ApplyFunction throws, a NaN or an infinity (the library's
// value, or NaN for sign and step at 0), and ApplyFunction's value everywhere else.
long double FunctionValue(Op f, long double a);

struct ExprNode {
  Op op = Op::Const;
  int a = -1;  // operands
  int b = -1;
  int n = 0;                 // Var: 0 for x1, 1 for x2; PowInt: the exponent
  long double value = 0.0L;  // Const
};

class Expression {
 public:
  int Const(long double value);
  int Var(int index);
  int Node(Op op, int a, int b = -1, int n = 0);

  int Sum(int a, int b);
  int Difference(int a, int b);
  int Product(int a, int b);
  int Quotient(int a, int b);
  int Negation(int a);
  int Function(Op f, int a);
  int Power(int a, int n);    // a^n, repeated multiplication where n is small enough
  int PowerOf(int a, int b);  // a^b, as Power where b is an integer constant

  const ExprNode& operator[](int i) const { return nodes_[i]; }
  int size() const { return static_cast<int>(nodes_.size()); }
  bool IsConst(int i) const { return nodes_[i].op == Op::Const; }
  bool IsConst(int i, long double value) const;
  bool IsLeaf(int i) const { return nodes_[i].op == Op::Const || nodes_[i].op == Op::Var; }

 private:
  struct Key {
    Op op;
    int a, b, n;
    std::uint64_t mantissa;
    std::uint16_t exponent;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  int Make(const ExprNode& node);
  // The folded constant of node, or -1 when its evaluation faults (the fault is left for the
  // run, at every point).
  int Fold(const ExprNode& node);

  std::vector<ExprNode> nodes_;
  std::unordered_map<Key, int, KeyHash> index_;
};

}  // namespace engine
