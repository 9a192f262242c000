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
        Push(Code::SetConst, Constant(n.value));
      } else if (n.op == Op::Var) {
        Push(Code::SetVar, n.n);
      } else if (shared_ && slot_[w.node] >= 0) {
        Push(Code::SetSlot, slot_[w.node]);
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

 private:
  enum class Stage : std::uint8_t { Visit, Stack, RightLeaf, LeftLeaf };
  struct Work {
    int node;
    Stage stage;
  };

  void Add(Code code, int arg) { p_.code_.push_back({code, arg}); }

  // set: the Set* code; Push* and Push* follow it in the same order.
  void Push(Code set, int arg) {
    if (height_ >= 2) Add(Code::Spill, 0);
    Add(height_ == 0 ? set : static_cast<Code>(static_cast<int>(set) + 3), arg);
    p_.depth_ = std::max(p_.depth_, ++height_);
  }

  void Binary(Code code) {
    Add(code, 0);
    if (--height_ >= 2) Add(Code::Restore, 0);
  }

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
      if (IsBinary(n.op)) {
        Binary(code);
      } else if (code == Code::PowInt) {
        if (n.n == 2) {
          Add(Code::Square, 0);
        } else if (n.n == 3) {
          Add(Code::Cube, 0);
        } else if (n.n != 1) {
          Add(code, n.n);
        }
      } else {
        Add(code, code == Code::Function ? static_cast<int>(n.op) : 0);
      }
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
  int height_ = 0;
};

Program Program::Compile(const Expression& e, std::span<const int> roots, bool shared) {
  Program p;
  Compiler compiler(e, shared, p);
  if (shared) compiler.CountUses(roots);
  for (const int root : roots) compiler.Emit(root);
  p.results_ = static_cast<int>(roots.size());
  p.Fuse();
  return p;
}

long double Program::Run(const Vector& x, long double* first) const {
  namespace ops = formula_ops;
  const double* const v = x.data();
  Scratch scratch(*this);
  long double* const s = scratch.stack();
  long double* const slot = scratch.slot();
  const long double* const k = constants_.data();
  long double t = 0.0L;
  long double u = 0.0L;
  int sp = 0;
  for (const Instruction& in : code_) {
    switch (in.code) {
      case Code::SetConst:
        t = k[in.arg];
        break;
      case Code::SetVar:
        t = v[in.arg];
        break;
      case Code::SetSlot:
        t = slot[in.arg];
        break;
      case Code::PushConst:
        u = t;
        t = k[in.arg];
        break;
      case Code::PushVar:
        u = t;
        t = v[in.arg];
        break;
      case Code::PushSlot:
        u = t;
        t = slot[in.arg];
        break;
      case Code::Spill:
        s[sp++] = u;
        break;
      case Code::Restore:
        u = s[--sp];
        break;
      case Code::Store:
        slot[in.arg] = t;
        break;
      case Code::Neg:
        t = -t;
        break;
      case Code::Add:
        t = ops::Add(u, t);
        break;
      case Code::Sub:
        t = ops::Subtract(u, t);
        break;
      case Code::Mul:
        t = ops::Multiply(u, t);
        break;
      case Code::Div:
        t = ops::Divide(u, t);
        break;
      case Code::Pow:
        t = ops::Power(u, t);
        break;
      case Code::Min:
        t = ops::Minimum(u, t);
        break;
      case Code::Max:
        t = ops::Maximum(u, t);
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
      case Code::Square:
        t = ops::Multiply(t, t);
        break;
      case Code::Cube:
        // x*(x*x): a square beyond the extended range stays infinite in the product.
        t = ops::Multiply(t, t * t);
        break;
      case Code::PowInt:
        t = ops::IntegerPower(t, in.arg);
        break;
      case Code::Function:
        t = ApplyFunction(static_cast<Op>(in.arg), t);
        break;
    }
  }
  if (first) *first = u;
  return t;
}

}  // namespace engine
