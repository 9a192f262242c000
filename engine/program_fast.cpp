// SPDX-License-Identifier: MIT
// A program's fast path. Its instructions are fused: a leaf operand (a constant, a variable, a
// slot, x², x³, k·x, k·x², x·y or k - x) is folded into the operation that takes it, so that the
// cubic is four instructions; they run in a switch over the compact instruction array (which
// lets the compiler keep t in a register of the x87 stack), without the check after every
// operation. An addition, subtraction or multiplication, a negation, x² and x³ keep an infinite
// or NaN operand non-finite, so only the operations that can lose one (a division's
// denominator, a power, min and max, a function, x^0 and a negative integer power) look at
// their operands, and the result once it is rounded to double. Where RunFast says true, no
// operation of Run would have thrown and every value is Run's, bit for bit: the same
// operations in the same order on the same extended values.
#include <bit>
#include <cmath>
#include <vector>

#include "engine/formula_ops.h"
#include "engine/program.h"

namespace engine {

namespace {

// A test build turns the operand watch off, to show that the equivalence tests catch it.
#ifdef ENGINE_UNWATCHED_FAST_PATH
constexpr bool kWatch = false;
#else
constexpr bool kWatch = true;
#endif

// Neither infinite nor NaN: inf - inf and NaN - NaN are NaN, which equals nothing.
inline bool IsFinite(long double a) { return a - a == 0.0L; }

enum class Leaf : std::uint8_t {
  Const,
  Var,
  Slot,
  Square,        // x²
  Cube,          // x³
  ScaledVar,     // k·x
  ScaledSquare,  // k·x²
  Product,       // x·y
  Complement,    // k - x
};
enum class Action : std::uint8_t { Set, Push, Add, Sub, Mul, Div };
constexpr int kLeaves = 9;
constexpr int kActions = 6;

// The leaf codes are action * kLeaves + leaf; the operations on the stack follow them.
enum class Other : std::uint8_t {
  LastLeaf = kActions * kLeaves - 1,
#define MINIMIZER_ENUMERATOR(name) name,
  MINIMIZER_STACK_CODES(MINIMIZER_ENUMERATOR)
#undef MINIMIZER_ENUMERATOR
      Square,
  ScaledSquare,  // k·t²
  Cube,
  PowInt,
  Function,
  End,
};

constexpr std::uint8_t LeafCode(Action a, Leaf l) {
  return static_cast<std::uint8_t>(static_cast<int>(a) * kLeaves + static_cast<int>(l));
}
constexpr std::uint8_t OtherCode(Other o) { return static_cast<std::uint8_t>(o); }
static_assert(OtherCode(Other::Spill) == kActions * kLeaves, "the stack codes follow the leaves");

struct FusedInstruction {
  long double k = 0.0L;  // the constant of Const, ScaledVar and ScaledSquare
  std::int32_t i = 0;    // variable, slot, exponent or Op of a function
  std::int32_t j = 0;    // the second variable of Product
  std::uint8_t code = 0;

  bool IsLeaf() const { return code < OtherCode(Other::Spill); }
  Action action() const { return static_cast<Action>(code / kLeaves); }
  Leaf leaf() const { return static_cast<Leaf>(code % kLeaves); }
};

template <Leaf L>
inline long double LeafValue(const FusedInstruction& in, const double* v, const long double* slot) {
  if constexpr (L == Leaf::Const) {
    return in.k;
  } else if constexpr (L == Leaf::Var) {
    return v[in.i];
  } else if constexpr (L == Leaf::Slot) {
    return slot[in.i];
  } else if constexpr (L == Leaf::Square) {
    const long double a = v[in.i];
    return a * a;
  } else if constexpr (L == Leaf::Cube) {
    const long double a = v[in.i];
    return a * (a * a);
  } else if constexpr (L == Leaf::ScaledVar) {
    return in.k * v[in.i];
  } else if constexpr (L == Leaf::ScaledSquare) {
    const long double a = v[in.i];
    return in.k * (a * a);
  } else if constexpr (L == Leaf::Product) {
    return static_cast<long double>(v[in.i]) * v[in.j];
  } else {
    return in.k - v[in.i];
  }
}

// t (and u) after a leaf action with the leaf's value l; false where a division's denominator
// is not finite.
template <Action A>
inline bool Apply(long double& t, long double& u, long double l) {
  if constexpr (A == Action::Set) {
    t = l;
  } else if constexpr (A == Action::Push) {
    u = t;
    t = l;
  } else if constexpr (A == Action::Add) {
    t = t + l;
  } else if constexpr (A == Action::Sub) {
    t = t - l;
  } else if constexpr (A == Action::Mul) {
    t = t * l;
  } else {
    if (kWatch && !IsFinite(l)) return false;
    t = t / l;
  }
  return true;
}

// A leaf operand taken with the unary operation or the multiplication that follows it:
// x then x² gives x², k then ·x gives k·x, k then -x gives k - x, and so on. False where the two do
// not fuse.
bool FuseLeaf(FusedInstruction& last, const FusedInstruction& next) {
  if (!last.IsLeaf() || (last.action() != Action::Set && last.action() != Action::Push)) {
    return false;
  }
  const bool scale = next.code == LeafCode(Action::Mul, Leaf::Const);
  const bool byVar = next.code == LeafCode(Action::Mul, Leaf::Var);
  Leaf fused;
  switch (last.leaf()) {
    case Leaf::Var:
      if (next.code == OtherCode(Other::Square)) {
        fused = Leaf::Square;
      } else if (next.code == OtherCode(Other::Cube)) {
        fused = Leaf::Cube;
      } else if (scale) {
        fused = Leaf::ScaledVar;
        last.k = next.k;
      } else if (byVar) {
        fused = Leaf::Product;
        last.j = next.i;
      } else {
        return false;
      }
      break;
    case Leaf::Const:
      if (byVar) {
        fused = Leaf::ScaledVar;
      } else if (next.code == LeafCode(Action::Sub, Leaf::Var)) {
        fused = Leaf::Complement;
      } else {
        return false;
      }
      last.i = next.i;
      break;
    case Leaf::Square:
      if (!scale) return false;
      fused = Leaf::ScaledSquare;
      last.k = next.k;
      break;
    default:
      return false;
  }
  last.code = LeafCode(last.action(), fused);
  return true;
}

// The leaf action of an operation on the stack's top two values, where it has one.
bool StackAction(const FusedInstruction& in, Action& action) {
  switch (static_cast<Other>(in.code)) {
    case Other::Add:
      action = Action::Add;
      return true;
    case Other::Sub:
      action = Action::Sub;
      return true;
    case Other::Mul:
      action = Action::Mul;
      return true;
    case Other::Div:
      action = Action::Div;
      return true;
    default:
      return false;
  }
}

}  // namespace

struct Program::Fused {
  std::vector<FusedInstruction> code;
};

void Program::Fuse() {
  const auto leaf = [&](Action a, Leaf l, const Instruction& in) {
    FusedInstruction f;
    f.code = LeafCode(a, l);
    if (l == Leaf::Const) {
      f.k = constants_[in.arg];
    } else {
      f.i = in.arg;
    }
    return f;
  };
  const auto other = [](Other o, int arg = 0) {
    FusedInstruction f;
    f.code = OtherCode(o);
    f.i = arg;
    return f;
  };
  const auto translate = [&](const Instruction& in) {
    switch (in.code) {
      case Code::SetConst:
        return leaf(Action::Set, Leaf::Const, in);
      case Code::SetVar:
        return leaf(Action::Set, Leaf::Var, in);
      case Code::SetSlot:
        return leaf(Action::Set, Leaf::Slot, in);
      case Code::PushConst:
        return leaf(Action::Push, Leaf::Const, in);
      case Code::PushVar:
        return leaf(Action::Push, Leaf::Var, in);
      case Code::PushSlot:
        return leaf(Action::Push, Leaf::Slot, in);
      case Code::AddVar:
        return leaf(Action::Add, Leaf::Var, in);
      case Code::SubVar:
        return leaf(Action::Sub, Leaf::Var, in);
      case Code::MulVar:
        return leaf(Action::Mul, Leaf::Var, in);
      case Code::DivVar:
        return leaf(Action::Div, Leaf::Var, in);
      case Code::AddConst:
        return leaf(Action::Add, Leaf::Const, in);
      case Code::SubConst:
        return leaf(Action::Sub, Leaf::Const, in);
      case Code::MulConst:
        return leaf(Action::Mul, Leaf::Const, in);
      case Code::DivConst:
        return leaf(Action::Div, Leaf::Const, in);
      case Code::Spill:
        return other(Other::Spill);
      case Code::Restore:
        return other(Other::Restore);
      case Code::Store:
        return other(Other::Store, in.arg);
      case Code::Neg:
        return other(Other::Neg);
      case Code::Add:
        return other(Other::Add);
      case Code::Sub:
        return other(Other::Sub);
      case Code::Mul:
        return other(Other::Mul);
      case Code::Div:
        return other(Other::Div);
      case Code::Pow:
        return other(Other::Pow);
      case Code::Min:
        return other(Other::Min);
      case Code::Max:
        return other(Other::Max);
      case Code::Square:
        return other(Other::Square);
      case Code::Cube:
        return other(Other::Cube);
      case Code::PowInt:
        return other(Other::PowInt, in.arg);
      case Code::Function:
        break;
    }
    return other(Other::Function, in.arg);
  };

  auto fused = std::make_shared<Fused>();
  std::vector<FusedInstruction>& out = fused->code;
  bool restoreDropped = false;
  for (const Instruction& in : code_) {
    if (restoreDropped) {
      // The Restore after an operation whose operand was pushed over a spilled value: the
      // fused operation leaves that value where it was.
      restoreDropped = false;
      continue;
    }
    const FusedInstruction next = translate(in);
    if (!out.empty() && FuseLeaf(out.back(), next)) continue;
    Action action;
    if (StackAction(next, action) && !out.empty() && out.back().IsLeaf() &&
        out.back().action() == Action::Push) {
      // Push L, then t = u op t: t = t op L, with u as it was.
      out.back().code = LeafCode(action, out.back().leaf());
      if (out.size() >= 2 && out[out.size() - 2].code == OtherCode(Other::Spill)) {
        out.erase(out.end() - 2);
        restoreDropped = true;
      }
      continue;
    }
    if (next.code == LeafCode(Action::Mul, Leaf::Const) && !out.empty() &&
        out.back().code == OtherCode(Other::Square)) {
      out.back().code = OtherCode(Other::ScaledSquare);
      out.back().k = next.k;
      continue;
    }
    out.push_back(next);
  }
  out.push_back(other(Other::End));
  fusedMemory_ = false;
  bool calls = false;
  for (const FusedInstruction& f : out) {
    fusedMemory_ |= f.code == OtherCode(Other::Spill) || f.code == OtherCode(Other::Store) ||
                    (f.IsLeaf() && f.leaf() == Leaf::Slot);
    calls |= f.code == OtherCode(Other::Pow) || f.code == OtherCode(Other::Function);
  }
  fusedPlain_ = !fusedMemory_ && !calls;
  fusedCode_ = out.data();
  fused_ = std::move(fused);
}

bool Program::RunFastWithMemory(const Vector& x, double& last, double* first) const {
  if (!fusedMemory_) return RunFused(fusedCode_, x.data(), nullptr, nullptr, last, first);
  Scratch scratch(*this);
  return RunFused(fusedCode_, x.data(), scratch.stack(), scratch.slot(), last, first);
}

namespace {

// The fused instructions from in to their End, with memory beyond t and u at s (the spilled
// stack) and slot. kCalls: whether a power or a function may occur, which calls the library
// (without, the loop keeps its registers without saving them).
template <bool kCalls>
bool Execute(const FusedInstruction* in, const double* v, long double* s, long double* slot,
             double& last, double* first) {
  namespace ops = formula_ops;
  long double t = 0.0L;
  long double u = 0.0L;
  const auto watch = [](long double value) { return !kWatch || IsFinite(value); };
  const auto round = [](long double value, double& stored) {
    // The double's exponent bits, all ones for an infinity or a NaN, tested as an integer.
    constexpr std::uint64_t kExponent = 0x7FF0000000000000;
    stored = static_cast<double>(value);
    return (std::bit_cast<std::uint64_t>(stored) & kExponent) != kExponent;
  };
  for (; in->code != OtherCode(Other::End); ++in) {
    switch (in->code) {
#define ENGINE_LEAF(A, L)                                                        \
  case LeafCode(Action::A, Leaf::L):                                             \
    if (!Apply<Action::A>(t, u, LeafValue<Leaf::L>(*in, v, slot))) return false; \
    break;
#define ENGINE_LEAVES(A)       \
  ENGINE_LEAF(A, Const)        \
  ENGINE_LEAF(A, Var)          \
  ENGINE_LEAF(A, Slot)         \
  ENGINE_LEAF(A, Square)       \
  ENGINE_LEAF(A, Cube)         \
  ENGINE_LEAF(A, ScaledVar)    \
  ENGINE_LEAF(A, ScaledSquare) \
  ENGINE_LEAF(A, Product)      \
  ENGINE_LEAF(A, Complement)
      ENGINE_LEAVES(Set)
      ENGINE_LEAVES(Push)
      ENGINE_LEAVES(Add)
      ENGINE_LEAVES(Sub)
      ENGINE_LEAVES(Mul)
      ENGINE_LEAVES(Div)
#undef ENGINE_LEAVES
#undef ENGINE_LEAF
      case OtherCode(Other::Spill):
        *s++ = u;
        break;
      case OtherCode(Other::Restore):
        u = *--s;
        break;
      case OtherCode(Other::Store):
        slot[in->i] = t;
        break;
      case OtherCode(Other::Neg):
        t = -t;
        break;
      case OtherCode(Other::Add):
        t = u + t;
        break;
      case OtherCode(Other::Sub):
        t = u - t;
        break;
      case OtherCode(Other::Mul):
        t = u * t;
        break;
      case OtherCode(Other::Div):
        if (!watch(t)) return false;
        t = u / t;
        break;
      case OtherCode(Other::Pow):
        if constexpr (!kCalls) __builtin_unreachable();
        if (!watch(u) || !watch(t)) return false;
        t = std::pow(u, t);
        break;
      case OtherCode(Other::Min):
        if (!watch(u) || !watch(t)) return false;
        t = ops::Minimum(u, t);
        break;
      case OtherCode(Other::Max):
        if (!watch(u) || !watch(t)) return false;
        t = ops::Maximum(u, t);
        break;
      case OtherCode(Other::Square):
        t = t * t;
        break;
      case OtherCode(Other::ScaledSquare):
        t = in->k * (t * t);
        break;
      case OtherCode(Other::Cube):
        t = t * (t * t);
        break;
      case OtherCode(Other::PowInt):
        if (in->i > 0) {
          t = ops::RepeatedProduct(t, in->i);
        } else {
          // 1/inf is IntegerPower's signed zero of an underflow; 1/0 is infinite.
          if (!watch(t)) return false;
          t = in->i == 0 ? 1.0L : 1.0L / ops::RepeatedProduct(t, in->i);
        }
        break;
      case OtherCode(Other::Function):
        if constexpr (!kCalls) __builtin_unreachable();
        if (!watch(t)) return false;
        t = FunctionValue(static_cast<Op>(in->i), t);
        break;
      default:
        __builtin_unreachable();  // Fuse makes no other code
    }
  }
  return (!first || round(u, *first)) && round(t, last);
}

}  // namespace

bool Program::RunFused(const void* code, const double* v, long double* s, long double* slot,
                       double& last, double* first) {
  return Execute<true>(static_cast<const FusedInstruction*>(code), v, s, slot, last, first);
}

bool Program::RunPlain(const void* code, const double* v, double& last, double* first) {
  return Execute<false>(static_cast<const FusedInstruction*>(code), v, nullptr, nullptr, last,
                        first);
}

}  // namespace engine
