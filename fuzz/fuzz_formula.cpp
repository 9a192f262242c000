// SPDX-License-Identifier: MIT
// A formula's reading, value and exact gradient on arbitrary text (the first byte picks the
// decimal separator): the text is a formula or a FormulaError whose position lies within the
// text (at most one character a byte) or just past it and whose message carries that position; a
// formula evaluates at every probe point to a finite double or one of the three floating-point
// faults, and its gradient has a finite value or none, never an exception. The value and the
// gradient (by the fast path where it can) are the checked programs' own, bit for bit, faults
// included.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "engine/derivative.h"
#include "engine/formula.h"
#include "engine/formula_parser.h"
#include "engine/program.h"
#include "runtime/exceptions.h"
#include "runtime/fpu.h"

namespace {

using fuzzcheck::Check;
using fuzzcheck::Escaped;
using fuzzcheck::Fail;

constexpr engine::Vector kProbes[] = {
    {0, 0, 0, 0, 0},         {1, -1, 0, 0, 0},          {0.5, 2, 0, 0, 0},
    {-3, 1e10, 0, 0, 0},     {1e-300, -1e300, 0, 0, 0}, {-0.0, 5e-324, 0, 0, 0},
    {1e154, 1e154, 0, 0, 0}, {1e5, -12000, 0, 0, 0},    {-710, 0.999999, 0, 0, 0},
};

std::string Bits(double value) { return std::to_string(std::bit_cast<std::uint64_t>(value)); }

// The bits of a value, or the fault's message.
template <typename F>
std::string Outcome(F&& evaluate) {
  try {
    return Bits(evaluate());
  } catch (const runtime::EMathError& e) {
    return e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char separator = data[0] & 1 ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string where = "formula \"" + Escaped(text) + "\" with '" + separator + "'";
  try {
    const engine::Formula formula(text, separator);
    Check(formula.varCount() == 1 || formula.varCount() == 2, where + ": variable count");
    engine::Expression e;
    const engine::ParsedFormula parsed = engine::ParseFormula(text, separator, e);
    const int root[] = {parsed.root};
    const engine::Program value = engine::Program::Compile(e, root, false);
    const int partials[] = {engine::Derivative(e, parsed.root, 0),
                            engine::Derivative(e, parsed.root, 1)};
    const engine::Program gradient = engine::Program::Compile(e, partials, true);
    for (const engine::Vector& x : kProbes) {
      try {
        Check(std::isfinite(formula.Value(x)), where + ": a value that is not finite");
      } catch (const runtime::EMathError&) {
      }
      Check(Outcome([&] { return formula.Value(x); }) ==
                Outcome([&] { return runtime::StoreDouble(value.Run(x)); }),
            where + ": the value is not the checked program's");
      std::string checked = "none";
      try {
        long double d1 = 0;
        const long double d2 = gradient.Run(x, &d1);
        checked = Bits(runtime::StoreDouble(d1)) + " " + Bits(runtime::StoreDouble(d2));
      } catch (const runtime::EMathError&) {
      }
      const auto g = formula.ExactGradient(x);
      if (g) {
        Check(std::isfinite((*g)[0]) && std::isfinite((*g)[1]), where + ": gradient not finite");
      }
      const std::string fast = g ? Bits((*g)[0]) + " " + Bits((*g)[1]) : "none";
      Check(fast == checked, where + ": the gradient is not the checked program's");
    }
  } catch (const engine::FormulaError& e) {
    Check(e.position() >= 1 && e.position() <= static_cast<int>(text.size()) + 1,
          where + ": position " + std::to_string(e.position()));
    const std::string prefix = "Ошибка в формуле (символ " + std::to_string(e.position()) + "): ";
    Check(std::string_view(e.what()).substr(0, prefix.size()) == prefix,
          where + ": message \"" + Escaped(e.what()) + "\"");
  } catch (const std::exception& e) {
    Fail(where + ": threw \"" + Escaped(e.what()) + "\"");
  }
  return 0;
}
