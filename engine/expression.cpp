// SPDX-License-Identifier: MIT
#include "engine/expression.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/formula_ops.h"
#include "runtime/exceptions.h"

namespace engine {

namespace ops = formula_ops;

// Builds and simplifies the expression graph and evaluates its one-argument functions. Every
// builder ends in Make, which returns the index of an equal node or appends a new one, so
// comparing two indices compares whole subexpressions. The simplifying builders call each other as
// they strip negations and merge constants, and fall back to a plain node when no rule applies.
// Constants are folded with the checked operations, and a fold that faults leaves the operation in
// the graph.
bool IsBinary(Op op) { return op >= Op::Add && op <= Op::Max && op != Op::PowInt; }

long double FunctionValue(Op f, long double a) {
  constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
  switch (f) {
    case Op::Sin:
      return std::sin(a);
    case Op::Cos:
      return std::cos(a);
    case Op::Tan:
      return std::tan(a);
    case Op::Atan:
      return std::atan(a);
    case Op::Asin:
      return std::asin(a);
    case Op::Acos:
      return std::acos(a);
    case Op::Sinh:
      return std::sinh(a);
    case Op::Cosh:
      return std::cosh(a);
    case Op::Tanh:
      return std::tanh(a);
    case Op::Exp:
      return std::exp(a);
    case Op::Ln:
      return std::log(a);
    case Op::Lg:
      return std::log10(a);
    case Op::Sqrt:
      return std::sqrt(a);
    case Op::Abs:
      return std::fabs(a);
    case Op::Sign:
      return a == 0.0L ? kNaN : a > 0.0L ? 1.0L : -1.0L;
    case Op::Step:
      return a == 0.0L ? kNaN : a > 0.0L ? 1.0L : 0.0L;
    default:
      return kNaN;
  }
}

// Tests the argument first and then takes the value from FunctionValue, so the checked and
// unchecked results cannot drift apart.
long double ApplyFunction(Op f, long double a) {
  switch (f) {
    case Op::Asin:
    case Op::Acos:
      // Written as a negated comparison so that NaN, for which every ordering is false, is
      // rejected too.
      if (!(std::fabs(a) <= 1.0L)) throw runtime::EInvalidOp();
      break;
    case Op::Ln:
    case Op::Lg:
      if (a < 0.0L) throw runtime::EInvalidOp();
      if (a == 0.0L) throw runtime::EZeroDivide();
      break;
    case Op::Sqrt:
      return runtime::SquareRoot(a);
    case Op::Sign:
    case Op::Step:
      if (a == 0.0L) throw runtime::EInvalidOp();
      break;
    case Op::Sinh:
    case Op::Cosh:
    case Op::Exp:
      // Finite arguments can still give a result beyond the extended range, so here the result is
      // checked instead of the argument.
      return runtime::CheckExtended(FunctionValue(f, a));
    default:
      // Relies on the enum order: everything declared before Sin is not a function of one
      // argument.
      if (f < Op::Sin) throw runtime::EInvalidOp();
      break;
  }
  return FunctionValue(f, a);
}

std::size_t Expression::KeyHash::operator()(const Key& k) const {
  std::size_t h = static_cast<std::size_t>(k.op);
  // Going through unsigned turns an absent operand, -1, into 32 one bits without sign extension.
  // The mixing depends on order, so a - b and b - a normally hash apart.
  for (const std::uint64_t part : {static_cast<std::uint64_t>(static_cast<unsigned>(k.a)),
                                   static_cast<std::uint64_t>(static_cast<unsigned>(k.b)),
                                   static_cast<std::uint64_t>(static_cast<unsigned>(k.n)),
                                   k.mantissa, static_cast<std::uint64_t>(k.exponent)}) {
    h ^= part + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  }
  return h;
}

int Expression::Make(const ExprNode& node) {
  // The 80 bits of an x87 value: 64 of significand, then sign and exponent (the rest of the
  // object is padding). The bits tell 0 from -0, which compare equal.
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &node.value, 10);
  Key key{node.op, node.a, node.b, node.n, 0, 0};
  std::memcpy(&key.mantissa, bytes, 8);
  std::memcpy(&key.exponent, bytes + 8, 2);
  // size() is the index the node will get if it is new, so the push must follow directly to keep
  // index_ and nodes_ in step. A second request for the same constant inserts nothing and returns
  // the first index.
  const auto [it, inserted] = index_.try_emplace(key, size());
  if (inserted) nodes_.push_back(node);
  return it->second;
}

int Expression::Const(long double value) { return Make({Op::Const, -1, -1, 0, value}); }

int Expression::Var(int index) { return Make({Op::Var, -1, -1, index, 0.0L}); }

int Expression::Node(Op op, int a, int b, int n) { return Make({op, a, b, n, 0.0L}); }

bool Expression::IsConst(int i, long double value) const {
  // Compares by value, so -0 matches 0 here although Make stores them as two nodes.
  return nodes_[i].op == Op::Const && nodes_[i].value == value;
}

int Expression::Fold(const ExprNode& node) {
  // Reads the operands as constants without checking, so callers must test them with IsConst
  // first.
  const auto value = [&](int i) { return nodes_[i].value; };
  try {
    switch (node.op) {
      case Op::Neg:
        return Const(-value(node.a));
      case Op::Add:
        return Const(ops::Add(value(node.a), value(node.b)));
      case Op::Sub:
        return Const(ops::Subtract(value(node.a), value(node.b)));
      case Op::Mul:
        return Const(ops::Multiply(value(node.a), value(node.b)));
      case Op::Div:
        return Const(ops::Divide(value(node.a), value(node.b)));
      case Op::Pow:
        return Const(ops::Power(value(node.a), value(node.b)));
      case Op::PowInt:
        return Const(ops::IntegerPower(value(node.a), node.n));
      default:
        return Const(ApplyFunction(node.op, value(node.a)));
    }
  } catch (const runtime::EMathError&) {
    return -1;
  }
}

int Expression::Sum(int a, int b) {
  if (IsConst(a, 0)) return b;
  if (IsConst(b, 0)) return a;
  if (IsConst(a) && IsConst(b)) {
    if (const int folded = Fold({Op::Add, a, b}); folded >= 0) return folded;
  }
  // Adding -u becomes subtracting u, and Difference does the reverse. Each hop removes one
  // negation, so the mutual calls end: -x1 + x2 becomes x2 - x1.
  if (nodes_[b].op == Op::Neg) return Difference(a, nodes_[b].a);
  if (nodes_[a].op == Op::Neg) return Difference(b, nodes_[a].a);
  return Node(Op::Add, a, b);
}

int Expression::Difference(int a, int b) {
  if (IsConst(b, 0)) return a;
  if (IsConst(a, 0)) return Negation(b);
  // Equal indices mean the same subexpression, so x1 - x1 becomes 0 without looking at its
  // structure.
  if (a == b) return Const(0);
  if (IsConst(a) && IsConst(b)) {
    if (const int folded = Fold({Op::Sub, a, b}); folded >= 0) return folded;
  }
  if (nodes_[b].op == Op::Neg) return Sum(a, nodes_[b].a);
  return Node(Op::Sub, a, b);
}

int Expression::Product(int a, int b) {
  if (IsConst(a, 0) || IsConst(b, 0)) return Const(0);
  if (IsConst(a, 1)) return b;
  if (IsConst(b, 1)) return a;
  if (IsConst(a, -1)) return Negation(b);
  if (IsConst(b, -1)) return Negation(a);
  // Moving a lone constant to the front leaves only one shape for the merge below to recognise.
  if (IsConst(b) && !IsConst(a)) std::swap(a, b);
  if (IsConst(a)) {
    if (IsConst(b)) {
      if (const int folded = Fold({Op::Mul, a, b}); folded >= 0) return folded;
    } else if (nodes_[b].op == Op::Mul && IsConst(nodes_[b].a)) {
      // c1 * (c2 * u) = (c1 * c2) * u
      if (const int folded = Fold({Op::Mul, a, nodes_[b].a}); folded >= 0) {
        // Calling Product again lets the merged constant simplify further: 2 * (3 * x1) becomes 6
        // * x1, and 0.5 * (2 * x1) becomes x1.
        return Product(folded, nodes_[b].b);
      }
    }
  }
  // Signs move outward, where Negation cancels pairs: (-u) * (-v) ends as u * v.
  if (nodes_[a].op == Op::Neg) return Negation(Product(nodes_[a].a, b));
  if (nodes_[b].op == Op::Neg) return Negation(Product(a, nodes_[b].a));
  return Node(Op::Mul, a, b);
}

int Expression::Quotient(int a, int b) {
  if (IsConst(a, 0)) return Const(0);
  if (IsConst(b, 1)) return a;
  if (IsConst(a) && IsConst(b)) {
    if (const int folded = Fold({Op::Div, a, b}); folded >= 0) return folded;
  }
  if (nodes_[a].op == Op::Neg) return Negation(Quotient(nodes_[a].a, b));
  return Node(Op::Div, a, b);
}

int Expression::Negation(int a) {
  // Negating the constant itself keeps it visible to the IsConst rules of the other builders.
  if (IsConst(a)) return Const(-nodes_[a].value);
  if (nodes_[a].op == Op::Neg) return nodes_[a].a;
  return Node(Op::Neg, a);
}

int Expression::Function(Op f, int a) {
  if (IsConst(a)) {
    if (const int folded = Fold({f, a}); folded >= 0) return folded;
  }
  return Node(f, a);
}

int Expression::Power(int a, int n) {
  if (n == 0) return Const(1);
  if (n == 1) return a;
  if (n > formula_ops::MaxRepeatedPower || n < -formula_ops::MaxRepeatedPower) {
    // This does not loop, because PowerOf applies the same bound and sends back only exponents
    // within it.
    return PowerOf(a, Const(n));
  }
  if (IsConst(a)) {
    if (const int folded = Fold({Op::PowInt, a, -1, n}); folded >= 0) return folded;
  }
  return Node(Op::PowInt, a, -1, n);
}

int Expression::PowerOf(int a, int b) {
  if (IsConst(b)) {
    const long double n = nodes_[b].value;
    // The bound is tested before the cast to int, and NaN fails the first comparison. An exponent
    // of 2 goes to Power, while 0.5 stays a library power.
    if (n == std::trunc(n) && std::fabs(n) <= formula_ops::MaxRepeatedPower) {
      return Power(a, static_cast<int>(n));
    }
    if (IsConst(a)) {
      if (const int folded = Fold({Op::Pow, a, b}); folded >= 0) return folded;
    }
  }
  return Node(Op::Pow, a, b);
}

}  // namespace engine
