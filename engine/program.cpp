// SPDX-License-Identifier: MIT
#include "engine/program.h"

#include <algorithm>

#include "engine/formula_ops.h"

namespace engine {

class Program::Compiler {
 public:
  Compiler(const Expression& e, bool shared, Program& p)
      : e_(e), shared_(shared), p_(p), slot_(shared ? e.size() : 0, -1) {}

  // How often each node is an operand within the roots' graph (roots count once each).
  void CountUses(std::span<const int> roots) {
    uses_.assign(e_.size(), 0);
    std::vector<int> pending;
    const auto reach = [&](int i) {
      if (uses_[i]++ == 0) pending.push_back(i);
    };
    for (const int root : roots) reach(root);
    while (!pending.empty()) {
      const ExprNode& n = e_[pending.back()];
      pending.pop_back();
      if (n.a >= 0) reach(n.a);
      if (n.b >= 0) reach(n.b);
    }
  }

  void Emit(int root) {
    std::vector<Work> work{{root, Stage::Visit}};
    while (!work.empty()) {
      const Work w = work.back();
      work.pop_back();
      const ExprNode& n = e_[w.node];
      if (w.stage != Stage::Visit) {
        Finish(w);
        continue;
      }
      if (n.op == Op::Const) {
        Add(Code::PushConst, Constant(n.value));
      } else if (n.op == Op::Var) {
        Add(Code::PushVar, n.n);
      } else if (shared_ && slot_[w.node] >= 0) {
        Add(Code::Load, slot_[w.node]);
      } else if (n.op == Op::Add || n.op == Op::Sub || n.op == Op::Mul || n.op == Op::Div) {
        if (e_.IsLeaf(n.b)) {
          work.push_back({w.node, Stage::RightLeaf});
          work.push_back({n.a, Stage::Visit});
        } else if ((n.op == Op::Add || n.op == Op::Mul) && e_.IsLeaf(n.a)) {
          // Addition and multiplication commute exactly in floating point.
          work.push_back({w.node, Stage::LeftLeaf});
          work.push_back({n.b, Stage::Visit});
        } else {
          work.push_back({w.node, Stage::Stack});
          work.push_back({n.b, Stage::Visit});
          work.push_back({n.a, Stage::Visit});
        }
      } else {
        work.push_back({w.node, Stage::Stack});
        if (n.b >= 0) work.push_back({n.b, Stage::Visit});
        work.push_back({n.a, Stage::Visit});
      }
    }
  }

  void Finish() {
    // The stack's greatest height.
    int height = 0;
    for (const Instruction& in : p_.code_) {
      switch (in.code) {
        case Code::PushConst:
        case Code::PushVar:
        case Code::Load:
          p_.depth_ = std::max(p_.depth_, ++height);
          break;
        case Code::Add:
        case Code::Sub:
        case Code::Mul:
        case Code::Div:
        case Code::Pow:
        case Code::Min:
        case Code::Max:
          --height;
          break;
        default:
          break;
      }
    }
  }

 private:
  enum class Stage : std::uint8_t { Visit, Stack, RightLeaf, LeftLeaf };
  struct Work {
    int node;
    Stage stage;
  };

  void Add(Code code, int arg) { p_.code_.push_back({code, arg}); }

  int Constant(long double value) {
    p_.constants_.push_back(value);
    return static_cast<int>(p_.constants_.size()) - 1;
  }

  static Code StackCode(Op op) {
    switch (op) {
      case Op::Neg:
        return Code::Neg;
      case Op::Add:
        return Code::Add;
      case Op::Sub:
        return Code::Sub;
      case Op::Mul:
        return Code::Mul;
      case Op::Div:
        return Code::Div;
      case Op::Pow:
        return Code::Pow;
      case Op::Min:
        return Code::Min;
      case Op::Max:
        return Code::Max;
      case Op::PowInt:
        return Code::PowInt;
      default:
        return Code::Function;
    }
  }

  static Code LeafCode(Op op, bool variable) {
    switch (op) {
      case Op::Add:
        return variable ? Code::AddVar : Code::AddConst;
      case Op::Sub:
        return variable ? Code::SubVar : Code::SubConst;
      case Op::Mul:
        return variable ? Code::MulVar : Code::MulConst;
      default:
        return variable ? Code::DivVar : Code::DivConst;
    }
  }

  void Finish(const Work& w) {
    const ExprNode& n = e_[w.node];
    if (w.stage == Stage::Stack) {
      const Code code = StackCode(n.op);
      const int arg = code == Code::PowInt     ? n.n
                      : code == Code::Function ? static_cast<int>(n.op)
                                               : 0;
      Add(code, arg);
    } else {
      const ExprNode& leaf = e_[w.stage == Stage::RightLeaf ? n.b : n.a];
      const bool variable = leaf.op == Op::Var;
      Add(LeafCode(n.op, variable), variable ? leaf.n : Constant(leaf.value));
    }
    if (shared_ && uses_[w.node] > 1) {
      slot_[w.node] = p_.slots_++;
      Add(Code::Store, slot_[w.node]);
    }
  }

  const Expression& e_;
  bool shared_;
  Program& p_;
  std::vector<int> slot_;
  std::vector<int> uses_;
};

Program Program::Compile(const Expression& e, std::span<const int> roots, bool shared) {
  Program p;
  Compiler compiler(e, shared, p);
  if (shared) compiler.CountUses(roots);
  for (const int root : roots) compiler.Emit(root);
  compiler.Finish();
  p.results_ = static_cast<int>(roots.size());
  return p;
}

void Program::Run(const Vector& x, long double* out) const {
  namespace ops = formula_ops;
  const long double v[2] = {x[0], x[1]};
  // s[0] receives the empty top of the stack at the first push; slots follow the stack.
  constexpr int kLocal = 64;
  long double local[kLocal];
  std::vector<long double> heap;
  long double* s = local;
  if (depth_ + 1 + slots_ > kLocal) {
    heap.resize(depth_ + 1 + slots_);
    s = heap.data();
  }
  long double* const slot = s + depth_ + 1;
  const long double* const k = constants_.data();
  long double t = 0.0L;
  int sp = 0;
  for (const Instruction& in : code_) {
    switch (in.code) {
      case Code::PushConst:
        s[sp++] = t;
        t = k[in.arg];
        break;
      case Code::PushVar:
        s[sp++] = t;
        t = v[in.arg];
        break;
      case Code::Load:
        s[sp++] = t;
        t = slot[in.arg];
        break;
      case Code::Store:
        slot[in.arg] = t;
        break;
      case Code::Neg:
        t = -t;
        break;
      case Code::Add:
        t = ops::Add(s[--sp], t);
        break;
      case Code::Sub:
        t = ops::Subtract(s[--sp], t);
        break;
      case Code::Mul:
        t = ops::Multiply(s[--sp], t);
        break;
      case Code::Div:
        t = ops::Divide(s[--sp], t);
        break;
      case Code::Pow:
        t = ops::Power(s[--sp], t);
        break;
      case Code::Min:
        t = ops::Minimum(s[--sp], t);
        break;
      case Code::Max:
        t = ops::Maximum(s[--sp], t);
        break;
      case Code::AddVar:
        t = ops::Add(t, v[in.arg]);
        break;
      case Code::SubVar:
        t = ops::Subtract(t, v[in.arg]);
        break;
      case Code::MulVar:
        t = ops::Multiply(t, v[in.arg]);
        break;
      case Code::DivVar:
        t = ops::Divide(t, v[in.arg]);
        break;
      case Code::AddConst:
        t = ops::Add(t, k[in.arg]);
        break;
      case Code::SubConst:
        t = ops::Subtract(t, k[in.arg]);
        break;
      case Code::MulConst:
        t = ops::Multiply(t, k[in.arg]);
        break;
      case Code::DivConst:
        t = ops::Divide(t, k[in.arg]);
        break;
      case Code::PowInt:
        t = ops::IntegerPower(t, in.arg);
        break;
      case Code::Function:
        t = ApplyFunction(static_cast<Op>(in.arg), t);
        break;
    }
  }
  out[results_ - 1] = t;
  for (int r = results_ - 2; r >= 0; --r) out[r] = s[--sp];
}

}  // namespace engine
