// SPDX-License-Identifier: MIT
#include "engine/program.h"

#include <algorithm>

#include "engine/formula_ops.h"

namespace engine {

// Turns an expression graph into a flat instruction list and interprets that list with checked
// arithmetic. Compile drives the Compiler, which walks each root with an explicit work stack,
// appends to the Program's code and constants and tracks the stack height as it emits; Fuse then
// derives the fast form from the finished list. Run replays the list on two registers, t for the
// top value and u for the one below. Emitter and interpreter both do arithmetic on the numbers of
// Code, so its order binds them together.
class Program::Compiler {
 public:
  Compiler(const Expression& e, bool shared, Program& p)
      : e_(e), shared_(shared), p_(p), slot_(shared ? e.size() : 0, -1) {}

  // How often each node is an operand within the roots' graph (roots count once each).
  void CountUses(std::span<const int> roots) {
    uses_.assign(e_.size(), 0);
    std::vector<int> pending;
    const auto reach = [&](int i) {
      // Operands are followed at the first reach only, so a shared subgraph is walked once while
      // each edge into it still counts: a product whose two operands are the same sum node gives
      // that node 2.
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
        // Subtraction and division can fold only a right leaf, because the folded form is t op
        // leaf.
        if (e_.IsLeaf(n.b)) {
          work.push_back({w.node, Stage::RightLeaf});
          work.push_back({n.a, Stage::Visit});
        } else if ((n.op == Op::Add || n.op == Op::Mul) && e_.IsLeaf(n.a)) {
          // Addition and multiplication commute exactly in floating point.
          work.push_back({w.node, Stage::LeftLeaf});
          work.push_back({n.b, Stage::Visit});
        } else {
          // Work is taken last in, first out: a is computed first and ends in u, b ends in t, then
          // the operation runs.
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
    // With two values held, u must go to memory before the push overwrites it. A third value gives
    // Spill, then Push*, and depth_ 3, from which Scratch reserves 3 - 2 = 1 place.
    if (height_ >= 2) Add(Code::Spill, 0);
    Add(height_ == 0 ? set : static_cast<Code>(static_cast<int>(set) + 3), arg);
    p_.depth_ = std::max(p_.depth_, ++height_);
  }

  void Binary(Code code) {
    Add(code, 0);
    // The result is in t and u is used up. From height 3 two values remain and the lower one is in
    // memory, so it is fetched back; from height 2 there is nothing to fetch.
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
        // A power of 1 emits nothing, as t already holds the result.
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
    // uses_ is filled only for a shared compile, so shared_ has to be tested first. Store copies t
    // and leaves it in place, so the first use needs no reload and the height is unchanged.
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
  // The counts must cover all roots before the first Emit, since Finish decides by them which
  // values to store.
  if (shared) compiler.CountUses(roots);
  for (const int root : roots) compiler.Emit(root);
  p.results_ = static_cast<int>(roots.size());
  p.Fuse();
  return p;
}

struct Program::Registers {
  const double* v;       // the point
  const long double* k;  // the constants
  long double* s;        // the stack beyond t and u
  long double* slot;     // the shared values
  long double t = 0.0L;
  long double u = 0.0L;
  int sp = 0;
};

void Program::Move(const Instruction& in, Registers& r) {
  switch (in.code) {
    case Code::Spill:
      r.s[r.sp++] = r.u;
      return;
    case Code::Restore:
      r.u = r.s[--r.sp];
      return;
    case Code::Store:
      r.slot[in.arg] = r.t;
      return;
    default:
      break;
  }
  // Set* or Push*, each of a constant, a variable or a slot.
  const int source = (static_cast<int>(in.code) - static_cast<int>(Code::SetConst)) % 3;
  // t moves down before the next line overwrites it. PushSlot is 5 codes after SetConst, and 5 % 3
  // = 2 selects a slot.
  if (in.code >= Code::PushConst) r.u = r.t;
  r.t = source == 0 ? r.k[in.arg] : source == 1 ? r.v[in.arg] : r.slot[in.arg];
}

long double Program::Binary(Code code, long double a, long double b) {
  namespace ops = formula_ops;
  // In the order of the codes Add to Max.
  static constexpr long double (*kOperations[])(long double, long double) = {
      ops::Add, ops::Subtract, ops::Multiply, ops::Divide, ops::Power, ops::Minimum, ops::Maximum,
  };
  // Valid for Add to Max only: the distance from Add is the table index.
  return kOperations[static_cast<int>(code) - static_cast<int>(Code::Add)](a, b);
}

long double Program::Unary(const Instruction& in, long double a) {
  namespace ops = formula_ops;
  switch (in.code) {
    case Code::Neg:
      return -a;
    case Code::Square:
      return ops::Multiply(a, a);
    case Code::Cube:
      // x*(x*x): a square beyond the extended range stays infinite in the product.
      return ops::Multiply(a, a * a);
    case Code::PowInt:
      return ops::IntegerPower(a, in.arg);
    default:  // Function
      return ApplyFunction(static_cast<Op>(in.arg), a);
  }
}

long double Program::Run(const Vector& x, long double* first) const {
  Scratch scratch(*this);
  Registers r{x.data(), constants_.data(), scratch.stack(), scratch.slot()};
  for (const Instruction& in : code_) {
    if (in.code <= Code::Store) {
      Move(in, r);
    } else if (in.code >= Code::Add && in.code <= Code::Max) {
      r.t = Binary(in.code, r.u, r.t);
    } else if (in.code >= Code::AddVar && in.code <= Code::DivConst) {
      // The four with a variable, then the four with a constant, in the order Add to Div.
      const int k = static_cast<int>(in.code) - static_cast<int>(Code::AddVar);
      // DivConst gives k = 7: 7 % 4 = 3 selects Div, and k >= 4 takes the operand from the
      // constants.
      const Code op = static_cast<Code>(static_cast<int>(Code::Add) + k % 4);
      r.t = Binary(op, r.t, k < 4 ? r.v[in.arg] : r.k[in.arg]);
    } else {
      // Neg lies between Store and Add, so it arrives here along with the codes after DivConst.
      r.t = Unary(in, r.t);
    }
  }
  // With two roots, pushing the second moved the first to u, where it stands again at the end.
  if (first) *first = r.u;
  return r.t;
}

}  // namespace engine
