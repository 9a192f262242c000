// SPDX-License-Identifier: MIT
#include "engine/derivative.h"

#include <numbers>
#include <vector>

namespace engine {

int Derivative(Expression& e, int root, int var) {
  std::vector<int> d(root + 1, -1);
  for (int i = 0; i <= root; ++i) {
    const ExprNode node = e[i];  // a copy: building adds nodes
    const int a = node.a;
    const int b = node.b;
    const auto da = [&] { return d[a]; };
    const auto db = [&] { return d[b]; };
    int result = -1;
    switch (node.op) {
      case Op::Const:
        result = e.Const(0);
        break;
      case Op::Var:
        result = e.Const(node.n == var ? 1 : 0);
        break;
      case Op::Neg:
        result = e.Negation(da());
        break;
      case Op::Add:
        result = e.Sum(da(), db());
        break;
      case Op::Sub:
        result = e.Difference(da(), db());
        break;
      case Op::Mul:
        result = e.Sum(e.Product(da(), b), e.Product(a, db()));
        break;
      case Op::Div:
        // (a/b)' = (a' - (a/b) b') / b
        result = e.Quotient(e.Difference(da(), e.Product(i, db())), b);
        break;
      case Op::PowInt:
        result = e.Product(e.Product(e.Const(node.n), e.Power(a, node.n - 1)), da());
        break;
      case Op::Pow:
        if (e.IsConst(db(), 0)) {
          // b a^(b-1) a'
          const int lowered = e.PowerOf(a, e.Difference(b, e.Const(1)));
          result = e.Product(e.Product(b, lowered), da());
        } else if (e.IsConst(da(), 0)) {
          result = e.Product(e.Product(i, e.Function(Op::Ln, a)), db());
        } else {
          // a^b (b' ln a + b a' / a)
          result = e.Product(
              i, e.Sum(e.Product(db(), e.Function(Op::Ln, a)), e.Quotient(e.Product(b, da()), a)));
        }
        break;
      case Op::Min:
      case Op::Max: {
        // The argument that is smaller (min) or larger (max) leads; at a tie there is none.
        const int aLeads = node.op == Op::Max ? e.Difference(a, b) : e.Difference(b, a);
        const int bLeads = e.Negation(aLeads);
        result = e.Sum(e.Product(e.Function(Op::Step, aLeads), da()),
                       e.Product(e.Function(Op::Step, bLeads), db()));
        break;
      }
      case Op::Sin:
        result = e.Product(e.Function(Op::Cos, a), da());
        break;
      case Op::Cos:
        result = e.Negation(e.Product(e.Function(Op::Sin, a), da()));
        break;
      case Op::Tan:
        // 1 + tan^2, from the value itself
        result = e.Product(e.Sum(e.Const(1), e.Power(i, 2)), da());
        break;
      case Op::Atan:
        result = e.Quotient(da(), e.Sum(e.Const(1), e.Power(a, 2)));
        break;
      case Op::Asin:
      case Op::Acos: {
        const int root1 = e.Function(Op::Sqrt, e.Difference(e.Const(1), e.Power(a, 2)));
        const int q = e.Quotient(da(), root1);
        result = node.op == Op::Asin ? q : e.Negation(q);
        break;
      }
      case Op::Sinh:
        result = e.Product(e.Function(Op::Cosh, a), da());
        break;
      case Op::Cosh:
        result = e.Product(e.Function(Op::Sinh, a), da());
        break;
      case Op::Tanh:
        result = e.Product(e.Difference(e.Const(1), e.Power(i, 2)), da());
        break;
      case Op::Exp:
        result = e.Product(i, da());
        break;
      case Op::Ln:
        result = e.Quotient(da(), a);
        break;
      case Op::Lg:
        result = e.Quotient(da(), e.Product(e.Const(std::numbers::ln10_v<long double>), a));
        break;
      case Op::Sqrt:
        result = e.Quotient(da(), e.Product(e.Const(2), i));
        break;
      case Op::Abs:
        result = e.Product(e.Function(Op::Sign, a), da());
        break;
      case Op::Sign:
      case Op::Step:
        // Made by derivatives only, which are not differentiated again.
        result = e.Const(0);
        break;
    }
    d[i] = result;
  }
  return d[root];
}

}  // namespace engine
