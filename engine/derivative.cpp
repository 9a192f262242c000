// SPDX-License-Identifier: MIT
#include "engine/derivative.h"

#include <numbers>
#include <vector>

namespace engine {

namespace {

// The rules, each building the derivative of node i from its operands' derivatives da and db
// (-1 where the node has no such operand).
class Rules {
 public:
  Rules(Expression& e, int var) : e_(e), var_(var) {}

  int Of(int i, int da, int db) {
    const ExprNode node = e_[i];  // a copy: building adds nodes
    switch (node.op) {
      case Op::Const:
        return e_.Const(0);
      case Op::Var:
        return e_.Const(node.n == var_ ? 1 : 0);
      case Op::Neg:
      case Op::Add:
      case Op::Sub:
      case Op::Mul:
      case Op::Div:
        return Arithmetic(i, node, da, db);
      case Op::PowInt:
      case Op::Pow:
        return Power(i, node, da, db);
      case Op::Min:
      case Op::Max:
        return Extremum(node, da, db);
      default:
        return Function(i, node, da);
    }
  }

 private:
  int Arithmetic(int i, const ExprNode& node, int da, int db) {
    const int b = node.b;
    switch (node.op) {
      case Op::Neg:
        return e_.Negation(da);
      case Op::Add:
        return e_.Sum(da, db);
      case Op::Sub:
        return e_.Difference(da, db);
      case Op::Mul:
        return e_.Sum(e_.Product(da, b), e_.Product(node.a, db));
      default:
        // (a/b)' = (a' - (a/b) b') / b
        return e_.Quotient(e_.Difference(da, e_.Product(i, db)), b);
    }
  }

  int Power(int i, const ExprNode& node, int da, int db) {
    const int a = node.a;
    const int b = node.b;
    if (node.op == Op::PowInt) {
      return e_.Product(e_.Product(e_.Const(node.n), e_.Power(a, node.n - 1)), da);
    }
    if (e_.IsConst(db, 0)) {
      // b a^(b-1) a'
      const int lowered = e_.PowerOf(a, e_.Difference(b, e_.Const(1)));
      return e_.Product(e_.Product(b, lowered), da);
    }
    if (e_.IsConst(da, 0)) return e_.Product(e_.Product(i, e_.Function(Op::Ln, a)), db);
    // a^b (b' ln a + b a' / a)
    return e_.Product(
        i, e_.Sum(e_.Product(db, e_.Function(Op::Ln, a)), e_.Quotient(e_.Product(node.b, da), a)));
  }

  // The argument that is smaller (min) or larger (max) leads; at a tie of two different
  // arguments there is none. Of an argument and itself the derivative is the argument's.
  int Extremum(const ExprNode& node, int da, int db) {
    if (node.a == node.b) return da;
    const int aLeads =
        node.op == Op::Max ? e_.Difference(node.a, node.b) : e_.Difference(node.b, node.a);
    const int bLeads = e_.Negation(aLeads);
    return e_.Sum(e_.Product(e_.Function(Op::Step, aLeads), da),
                  e_.Product(e_.Function(Op::Step, bLeads), db));
  }

  // The derivative of a function of one argument at node i = f(a), in forms that do not
  // cancel.
  int Function(int i, const ExprNode& node, int da) {
    const int a = node.a;
    const auto one = [&] { return e_.Const(1); };
    switch (node.op) {
      case Op::Sin:
        return e_.Product(e_.Function(Op::Cos, a), da);
      case Op::Cos:
        return e_.Negation(e_.Product(e_.Function(Op::Sin, a), da));
      case Op::Tan:
        // 1 + tan^2, from the value itself
        return e_.Product(e_.Sum(one(), e_.Power(i, 2)), da);
      case Op::Atan:
        return e_.Quotient(da, e_.Sum(one(), e_.Power(a, 2)));
      case Op::Asin:
      case Op::Acos: {
        // a' / sqrt((1 - a)(1 + a)): exact near |a| = 1, where 1 - a^2 loses the digits
        const int root =
            e_.Function(Op::Sqrt, e_.Product(e_.Difference(one(), a), e_.Sum(one(), a)));
        const int q = e_.Quotient(da, root);
        return node.op == Op::Asin ? q : e_.Negation(q);
      }
      case Op::Sinh:
        return e_.Product(e_.Function(Op::Cosh, a), da);
      case Op::Cosh:
        return e_.Product(e_.Function(Op::Sinh, a), da);
      case Op::Tanh: {
        // sech^2 a = 4 w / (1 + w)^2 with w = e^(-2|a|), which is 4 / (e^a + e^-a)^2 without
        // the cancellation of 1 - tanh^2 (0 from |a| = 23) and where w only underflows
        const int w = e_.Function(Op::Exp, e_.Product(e_.Const(-2), e_.Function(Op::Abs, a)));
        const int sech2 = e_.Quotient(e_.Product(e_.Const(4), w), e_.Power(e_.Sum(one(), w), 2));
        return e_.Product(sech2, da);
      }
      case Op::Exp:
        return e_.Product(i, da);
      case Op::Ln:
        return e_.Quotient(da, a);
      case Op::Lg:
        return e_.Quotient(da, e_.Product(e_.Const(std::numbers::ln10_v<long double>), a));
      case Op::Sqrt:
        return e_.Quotient(da, e_.Product(e_.Const(2), i));
      case Op::Abs:
        return e_.Product(e_.Function(Op::Sign, a), da);
      default:
        // Sign and Step are made by derivatives only, which are not differentiated again.
        return e_.Const(0);
    }
  }

  Expression& e_;
  int var_;
};

}  // namespace

int Derivative(Expression& e, int root, int var) {
  std::vector<int> d(root + 1, -1);
  Rules rules(e, var);
  for (int i = 0; i <= root; ++i) {
    const ExprNode& node = e[i];
    const int da = node.a >= 0 ? d[node.a] : -1;
    const int db = node.b >= 0 ? d[node.b] : -1;
    d[i] = rules.Of(i, da, db);
  }
  return d[root];
}

}  // namespace engine
