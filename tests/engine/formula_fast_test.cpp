// SPDX-License-Identifier: MIT
// The fast path of a formula's programs against the checked program alone: the same value bit
// for bit or the same fault, for the value and the exact gradient, over formulas that reach
// every fused instruction and every operation that can lose an infinity or a NaN, at points
// that fault and points that do not. The same table, built with the fast path's operand watch
// turned off (the -unwatched test), must find the formulas whose faults the watch alone keeps.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/derivative.h"
#include "engine/formula.h"
#include "engine/formula_parser.h"
#include "engine/program.h"
#include "runtime/exceptions.h"
#include "runtime/fpu.h"

namespace {

using engine::Formula;
using engine::Vector;

#ifdef ENGINE_UNWATCHED_FAST_PATH
constexpr bool kWatched = false;
#else
constexpr bool kWatched = true;
#endif

struct FastCase {
  const char* name;
  const char* text;
  // An operation of the formula can turn a non-finite value finite at some of the points:
  // without the watch, the fast path gives a value where the checked program faults.
  bool lossy = false;
};

void PrintTo(const FastCase& c, std::ostream* os) { *os << c.name; }

std::vector<Vector> Points() {
  std::vector<Vector> points;
  const double specials[] = {0.0,     -0.0,   5e-324,   -5e-324, 1e-300,
                             -1e-300, 0.5,    1.0,      -1.0,    2.0,
                             -3.0,    1e154,  -1e154,   1e300,   -1e300,
                             1e5,     -1e5,   12000,    -12000,  1.7976931348623157e308,
                             -1e308,  1e-160, 0.999999, 710,     -710};
  for (const double a : specials) {
    for (const double b : specials) points.push_back({a, b, 0, 0, 0});
  }
  for (const double special :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    points.push_back({special, 1, 0, 0, 0});
    points.push_back({1, special, 0, 0, 0});
  }
  std::mt19937_64 random(20270103);
  std::uniform_real_distribution<double> near(-2, 2);
  std::uniform_real_distribution<double> exponent(-320, 307);
  std::bernoulli_distribution negative(0.5);
  for (int k = 0; k < 1500; ++k) points.push_back({near(random), near(random), 0, 0, 0});
  for (int k = 0; k < 1500; ++k) {
    const auto any = [&] {
      const double m = std::pow(10.0, exponent(random)) * (1 + near(random) / 3);
      return negative(random) ? -m : m;
    };
    points.push_back({any(), any(), 0, 0, 0});
  }
  return points;
}

// The bits of the values, or which fault (or no value) it was.
std::string Outcome(auto&& evaluate) {
  try {
    std::string bits;
    for (const double value : evaluate())
      bits += std::to_string(std::bit_cast<std::uint64_t>(value)) + " ";
    return bits;
  } catch (const runtime::EMathError& e) {
    return e.what();
  }
}

class FastPath : public testing::TestWithParam<FastCase> {};

TEST_P(FastPath, GivesTheCheckedProgramsValuesAndFaults) {
  const FastCase& c = GetParam();
  const Formula formula(c.text, '.');
  // The formula's two programs, compiled as the formula compiles them, run checked alone.
  engine::Expression e;
  const engine::ParsedFormula parsed = engine::ParseFormula(c.text, '.', e);
  const int value[] = {parsed.root};
  const engine::Program checkedValue = engine::Program::Compile(e, value, false);
  const int partials[] = {engine::Derivative(e, parsed.root, 0),
                          engine::Derivative(e, parsed.root, 1)};
  const engine::Program checkedGradient = engine::Program::Compile(e, partials, true);

  int mismatches = 0;
  int faults = 0;
  int values = 0;
  std::string first;
  for (const Vector& x : Points()) {
    const std::string checked =
        Outcome([&] { return std::vector<double>{runtime::StoreDouble(checkedValue.Run(x))}; });
    const std::string fast = Outcome([&] { return std::vector<double>{formula.Value(x)}; });
    std::string checkedD = "none";
    try {
      long double d1 = 0;
      const long double d2 = checkedGradient.Run(x, &d1);
      checkedD = Outcome([&] {
        return std::vector<double>{runtime::StoreDouble(d1), runtime::StoreDouble(d2)};
      });
      if (!std::isdigit(static_cast<unsigned char>(checkedD[0]))) checkedD = "none";
    } catch (const runtime::EMathError&) {
    }
    const auto exact = formula.ExactGradient(x);
    const std::string fastD = exact ? Outcome([&] {
      return std::vector<double>{(*exact)[0], (*exact)[1]};
    })
                                    : "none";
    (std::isdigit(static_cast<unsigned char>(checked[0])) ? values : faults)++;
    if (fast != checked || fastD != checkedD) {
      if (mismatches++ == 0) {
        first = "at (" + std::to_string(x[0]) + "; " + std::to_string(x[1]) + "): value " + fast +
                " against " + checked + ", gradient " + fastD + " against " + checkedD;
      }
    }
  }
  EXPECT_GT(values, 0);
  EXPECT_GT(faults, 0) << "the points reach the formula's faults";
  if (kWatched) {
    EXPECT_EQ(mismatches, 0) << c.text << ", first " << first;
  } else if (c.lossy) {
    EXPECT_GT(mismatches, 0) << c.text << ": the unwatched fast path went unnoticed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, FastPath,
    testing::Values(
        // The fused leaves: k*x2^2, x1^3, k*x1, x1*x2, the stack beyond two values.
        FastCase{"cubic", "2*x2^2 + x1^3 - 3*x1 - 4*x2"}, FastCase{"squares", "x1^2 + x2^2 + 1"},
        FastCase{"rosenbrock", "(1-x1)^2+100*(x2-x1^2)^2"},
        FastCase{"products", "x1*x2 - 3*x1^2*x2 + x2*x1^3/7 - x1/x2"},
        FastCase{"deep_stack", "(x1+1)*((x2+2)*((x1+3)*((x2+4)*(x1-(x2-(x1*x2))))))"},
        FastCase{"beyond_the_local_stack",
                 "x1-(x2-(x1-(x2-(x1-(x2-(x1-(x2-(x1-(x2-(x1-(x2-(x1-(x2-(x1-(x2-(x1-(x2-(x1-("
                 "x2-(x1-(x2-(x1-(x2-(x1-(x2-(x1-(x2-(x1-(x2-(x1-(x2-(x1-(x2-(x1*x2)))))))))))))"
                 ")))))))))))))))))))))"},
        FastCase{"quotients", "x1/x2 + 1/x1 - x2/(x1-1)"},
        FastCase{"powers_repeated", "x1^7 - x2^-3 + x1^-17 + x2^64 - x1^-64"},
        FastCase{"functions",
                 "sin(x1)*cos(x2) + tan(x1) + atan(x2) + sinh(x1)/cosh(x2) + tanh(x1)"},
        FastCase{"domains", "sqrt(x1) + ln(x2) - lg(x1) + asin(x2) + acos(x1/4) + abs(x2)"},
        FastCase{"power", "abs(x1)^x2 + x2^0.5"},
        FastCase{"shared_gradient", "sin(x1*x2)/(1+x1^2) - exp(-x2^2/2) + sqrt(abs(x1))"},
        FastCase{"kinks", "abs(x1) + max(x1; x2) - min(x2; 1)"},
        // An infinity that a following operation loses: only the watch keeps the fault.
        FastCase{"division_loses_infinity", "1/exp(x1) + x2", true},
        FastCase{"division_by_infinite_variable", "x2/x1 + x2"},
        FastCase{"min_loses_infinity", "min(exp(x1); 1) + x2", true},
        FastCase{"max_loses_infinity", "max(-exp(x1); x2)", true},
        FastCase{"function_loses_infinity", "atan(exp(x1)) + tanh(exp(x2))", true},
        FastCase{"exp_loses_infinity", "exp(-exp(x1)) + x2", true},
        FastCase{"power_loses_infinity", "0.5^exp(x1) + x2", true},
        FastCase{"zeroth_power_loses_infinity", "exp(x1)^0 + x2", true},
        FastCase{"negative_power_loses_infinity", "exp(x1)^-2 + x2", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
