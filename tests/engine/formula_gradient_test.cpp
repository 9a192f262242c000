// SPDX-License-Identifier: MIT
// The exact gradient: against derivatives worked out by hand, against difference quotients of
// high order, and where it has no value; the built-in functions' own gradients.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/formula.h"
#include "engine/functions.h"

namespace {

using engine::Formula;
using engine::Gradient;
using engine::Vector;

// Holds the engine's exact gradients to independent results by running tables of formula texts as
// parameterized tests. A row's text is parsed with '.' as the decimal sign and asked for its
// gradient at a point whose last three coordinates are zero, since only the first two are
// differentiated. The ordinary rows and the built-in functions share Quotient and ExpectClose; the
// rows about lost digits use a purely relative bound of their own. ExactGradient reports a missing
// gradient by an empty optional, so the tests check for a value before they read the components.
constexpr long double kE = 2.718281828459045235360287471352662498L;
constexpr long double kLn2 = 0.693147180559945309417232121458176568L;
constexpr long double kLn10 = 2.302585092994045684017360242865464668L;

struct GradientCase {
  const char* name;
  const char* text;
  double x1 = 0, x2 = 0;
  // Kept in long double so that an expectation such as 8 * kLn2 is not rounded to double before
  // the comparison, where long double is the wider type.
  long double d1, d2;  // worked out by hand
};

// GoogleTest finds this overload by its name and prints the row's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const GradientCase& c, std::ostream* os) { *os << c.name; }

// The central difference of fourth order along coordinate k, with the step scaled to the point:
// truncation and rounding both far below the tolerance of the comparison.
long double Quotient(const Formula& f, Vector x, int k) {
  // The step is 1e-4 up to |x[k]| = 1 and grows with the coordinate beyond, so x1 = 10 gives 1e-3.
  // A fixed step would drown in the rounding of large coordinates.
  const double h = 1e-4 * std::fmax(1.0, std::fabs(x[k]));
  // The lambda overwrites x[k] for each sample, so the centre has to be saved first. The caller's
  // vector is untouched because x is a copy.
  const double at = x[k];
  const auto value = [&](double offset) {
    x[k] = at + offset;
    return static_cast<long double>(f.Value(x));
  };
  // For f = x the weighted sum is -2h + 8h + 8h - 2h = 12h, which the divisor turns into 1. For
  // x^3 at 0 it is -8 + 8 + 8 - 8 = 0 times h^3, so the cubic error term cancels and the error
  // left is of order h^4.
  return (-value(2 * h) + 8 * value(h) - 8 * value(-h) + value(-2 * h)) / (12.0L * h);
}

// The bound is relative above 1 and absolute below it: at 1e-15 an expected -51 may be off by
// 5.1e-14, an expected 0 by 1e-15. Small derivatives are therefore hardly tested here. A NaN
// fails, because its comparison is false.
void ExpectClose(long double actual, long double expected, double relative, const char* what) {
  const long double scale = std::fmax(1.0L, std::fabs(expected));
  EXPECT_LE(std::fabs(actual - expected), relative * scale)
      << what << ": " << static_cast<double>(actual) << " against "
      << static_cast<double>(expected);
}

class ExactGradients : public testing::TestWithParam<GradientCase> {};

TEST_P(ExactGradients, AreTheHandDerivativesAndTheDifferenceQuotients) {
  const GradientCase& c = GetParam();
  const Formula f(c.text, '.');
  const Vector x{c.x1, c.x2, 0, 0, 0};
  const std::optional<Gradient> g = f.ExactGradient(x);
  // An ASSERT and not an EXPECT, because the lines below dereference the optional.
  ASSERT_TRUE(g.has_value()) << c.text;
  ExpectClose((*g)[0], c.d1, 1e-15, "d/dx1 by hand");
  ExpectClose((*g)[1], c.d2, 1e-15, "d/dx2 by hand");
  // The looser 1e-8 leaves room for the error of the difference quotient, which also guards
  // against a slip in the hand-worked number.
  ExpectClose((*g)[0], Quotient(f, x, 0), 1e-8, "d/dx1 by differences");
  ExpectClose((*g)[1], Quotient(f, x, 1), 1e-8, "d/dx2 by differences");
}

// In the rosenbrock row at (0.5; 0.5), x2 - x1^2 is 0.25, so d1 = -2*0.5 - 400*0.5*0.25 = -51 and
// d2 = 200*0.25 = 50. A new row needs a point at least two steps away from a kink or domain edge,
// or Quotient samples across it. The rows with identical arguments show that max(x1; x1) keeps its
// gradient although its arguments tie.
INSTANTIATE_TEST_SUITE_P(
    Rules, ExactGradients,
    testing::Values(GradientCase{"cubic", "2*x2^2 + x1^3 - 3*x1 - 4*x2", 0.5, 0.25, 3 * 0.25L - 3,
                                 4 * 0.25L - 4},
                    GradientCase{"rosenbrock", "(1-x1)^2+100*(x2-x1^2)^2", 0.5, 0.5, -51, 50},
                    GradientCase{"rosenbrock_minimum", "(1-x1)^2+100*(x2-x1^2)^2", 1, 1, 0, 0},
                    GradientCase{"product_rule", "sin(x1)*x2", 0, 3, 3, 0},
                    GradientCase{"chain_rule", "exp(x1*x2)", 1, 2, 2 * kE* kE, kE* kE},
                    GradientCase{"ln_and_sqrt", "ln(x1)+sqrt(x2)", 2, 4, 0.5, 0.25},
                    GradientCase{"lg", "lg(x1)", 10, 0, 1 / (10 * kLn10), 0},
                    GradientCase{"variable_power", "x1^x2", 2, 3, 12, 8 * kLn2},
                    GradientCase{"constant_base", "2^x1", 3, 0, 8 * kLn2, 0},
                    GradientCase{"fractional_power", "x1^0.5", 4, 0, 0.25, 0},
                    GradientCase{"negative_power", "x1^-1", 2, 0, -0.25, 0},
                    GradientCase{"large_integer_power", "x1^70", 1, 0, 70, 0},
                    GradientCase{"quotient", "x1/x2", 1, 2, 0.5, -0.25},
                    GradientCase{"atan", "atan(x1)", 1, 0, 0.5, 0},
                    GradientCase{"asin", "asin(x1)", 0.6, 0, 1.25, 0},
                    GradientCase{"acos", "acos(x2)", 0, 0.6, 0, -1.25},
                    GradientCase{"tan", "tan(x1)", 0, 0, 1, 0},
                    GradientCase{"tanh", "tanh(x1)", 0, 0, 1, 0},
                    GradientCase{"sinh_cosh", "sinh(x1)+cosh(x2)", 0, 0, 1, 0},
                    GradientCase{"cos", "cos(x1)", 0, 0, 0, 0},
                    GradientCase{"abs_away_from_kink", "abs(x1-1)*x2", 3, 2, 2, 2},
                    GradientCase{"max_leads_by_the_larger", "max(x1; x2)", 1, 2, 0, 1},
                    GradientCase{"min_leads_by_the_smaller", "min(x1; x2^2)", 1, 2, 1, 0},
                    GradientCase{"negation", "-x1^2", 3, 0, -6, 0},
                    GradientCase{"max_of_identical_arguments", "max(x1; x1)", 1, 0, 1, 0},
                    GradientCase{"min_of_identical_arguments", "min(x2^2; x2^2)+x1", 1, 3, 1, 6},
                    GradientCase{"one_variable_has_no_d2", "x1^2", 3, 5, 6, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Derivatives far below 1, or of functions near their poles, to their last digits: the forms
// that cancel (1 - tanh^2, 1 - x^2) lose them.
struct PreciseCase {
  const char* name;
  const char* text;
  double x1;
  long double d1;  // to 20 digits
};

void PrintTo(const PreciseCase& c, std::ostream* os) { *os << c.name; }

class PreciseGradients : public testing::TestWithParam<PreciseCase> {};

TEST_P(PreciseGradients, KeepTheirDigits) {
  const PreciseCase& c = GetParam();
  // The second coordinate only has to be valid for the texts that add x2; its derivative is not
  // looked at.
  const std::optional<Gradient> g = Formula(c.text, '.').ExactGradient({c.x1, 0.5, 0, 0, 0});
  ASSERT_TRUE(g.has_value()) << c.text;
  // Unlike ExpectClose, this bound has no floor of 1, so a derivative of 1e-87 must still be right
  // to about 16 digits. For an expected 0 the bound is 0 and the result must be exactly zero.
  EXPECT_LE(std::fabs((*g)[0] - c.d1), 4e-16L * std::fabs(c.d1))
      << c.text << ": " << (*g)[0] << " against " << static_cast<double>(c.d1);
}

// At 20 the derivative of tanh is about 4*e^-40 = 1.7e-17, less than the spacing of doubles just
// below 1, so 1 - tanh^2 taken in double would come out as 0. At 12000 the true derivative is far
// below the smallest double, hence the expected 0.
INSTANTIATE_TEST_SUITE_P(
    NoCancellation, PreciseGradients,
    testing::Values(PreciseCase{"tanh_at_20", "tanh(x1)+x2", 20, 1.6993417021166355837e-17L},
                    PreciseCase{"tanh_at_25", "tanh(x1)+x2", 25, 7.7149993918556711321e-22L},
                    PreciseCase{"tanh_at_minus_30", "tanh(x1)", -30, 3.5026043050786081354e-26L},
                    PreciseCase{"tanh_at_100", "tanh(x1)", 100, 5.5355861069469501226e-87L},
                    PreciseCase{"tanh_beyond_exp_range", "tanh(x1)", 12000, 0},
                    PreciseCase{"asin_near_1", "asin(x1)", 0.9999999999, 70710.675195108830430L},
                    PreciseCase{"acos_near_1", "acos(x1)", 0.9999999999, -70710.675195108830430L},
                    PreciseCase{"asin_near_minus_1", "asin(x1)", -0.9999999999,
                                70710.675195108830430L}),
    [](const auto& info) { return std::string(info.param.name); });

struct UndefinedCase {
  const char* name;
  const char* text;
  double x1 = 0, x2 = 0;
  double away1 = 0, away2 = 0;  // a point near by where it has a value
};

void PrintTo(const UndefinedCase& c, std::ostream* os) { *os << c.name; }

class UndefinedGradients : public testing::TestWithParam<UndefinedCase> {};

TEST_P(UndefinedGradients, HaveNoValueAndNeverThrow) {
  const UndefinedCase& c = GetParam();
  const Formula f(c.text, '.');
  // An exception that escaped here would fail the test as well, which is how the absence of a
  // throw is checked.
  EXPECT_FALSE(f.ExactGradient({c.x1, c.x2, 0, 0, 0}).has_value()) << c.text;
  // The nearby point shows that the gradient is missing because of the point and not because of
  // the text as a whole.
  EXPECT_TRUE(f.ExactGradient({c.away1, c.away2, 0, 0, 0}).has_value()) << c.text;
}

// The last two rows fail by size, not by a kink. exp(20) is about 4.9e8, whose exponential
// overflows, while at 2 the value is only about 1618. The derivative of ln at 5e-324 is about
// 2e323, beyond the largest double, while at 1e-300 it is 1e300 and fits.
INSTANTIATE_TEST_SUITE_P(
    Kinks, UndefinedGradients,
    testing::Values(UndefinedCase{"abs_at_0", "abs(x1)", 0, 0, 0.25, 0},
                    UndefinedCase{"max_at_a_tie", "max(x1; x2)", 1, 1, 1, 1.5},
                    UndefinedCase{"min_at_a_tie", "min(x1; 1)", 1, 0, 0.75, 0},
                    UndefinedCase{"sqrt_at_0", "sqrt(x1)", 0, 0, 0.25, 0},
                    UndefinedCase{"fractional_power_at_0", "x1^0.5", 0, 0, 0.25, 0},
                    UndefinedCase{"asin_at_1", "asin(x1)", 1, 0, 0.75, 0},
                    UndefinedCase{"ln_at_0", "ln(x1)+x2", 0, 0, 0.25, 0},
                    UndefinedCase{"reciprocal_at_0", "1/x1", 0, 0, 0.25, 0},
                    UndefinedCase{"value_overflows", "exp(exp(x1))", 20, 0, 2, 0},
                    UndefinedCase{"derivative_beyond_double", "ln(x1)", 5e-324, 0, 1e-300, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The built-in functions' gradients, written by hand, and the derivatives of their typed texts.
struct BuiltInCase {
  const char* name;
  // The index handed to engine::ExactGradient; it has to name the same function as the row's text,
  // or the comparison means nothing.
  int funcIndex;
  const char* text;
};

void PrintTo(const BuiltInCase& c, std::ostream* os) { *os << c.name; }

class BuiltInGradients : public testing::TestWithParam<BuiltInCase> {};

TEST_P(BuiltInGradients, AgreeWithTheTypedTextsDerivative) {
  const BuiltInCase& c = GetParam();
  const Formula f(c.text, '.');
  // Both steps are exact in binary, so the coordinates carry no accumulated rounding. The grid is
  // 11 by 7 points, from -2 to 1.75 in each direction.
  for (double x1 = -2; x1 <= 2; x1 += 0.375) {
    for (double x2 = -2; x2 <= 2; x2 += 0.625) {
      const Vector x{x1, x2, 0, 0, 0};
      const std::optional<Gradient> builtIn = engine::ExactGradient(c.funcIndex, x);
      const std::optional<Gradient> typed = f.ExactGradient(x);
      ASSERT_TRUE(builtIn && typed);
      for (int k = 0; k < 2; ++k) {
        ExpectClose((*builtIn)[k], (*typed)[k], 1e-15, c.text);
        ExpectClose((*builtIn)[k], Quotient(f, x, k), 1e-8, c.text);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Functions, BuiltInGradients,
                         testing::Values(BuiltInCase{"cubic", 0, "2*x2^2 + x1^3 - 3*x1 - 4*x2"},
                                         BuiltInCase{"mixed", 1, "x1^2 + x1*x2 + x2^2"},
                                         BuiltInCase{"squares", 2, "x1^2 + x2^2 + 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuiltInGradients, AtHandCheckedPoints) {
  // Exact equality is possible because the results are small whole numbers: the cubic at (2; 3)
  // gives 3*4 - 3 = 9 and 4*3 - 4 = 8.
  EXPECT_EQ(engine::GradCubic({1, 1, 0, 0, 0}), (Gradient{0, 0}));
  EXPECT_EQ(engine::GradCubic({2, 3, 0, 0, 0}), (Gradient{9, 8}));
  EXPECT_EQ(engine::GradMixed({2, 3, 0, 0, 0}), (Gradient{7, 8}));
  EXPECT_EQ(engine::GradSquares({-0.5, 3, 0, 0, 0}), (Gradient{-1, 6}));
  // 3*x1^2 is 3e320 here, too large for a double, so the gradient is absent and not infinite.
  EXPECT_FALSE(engine::GradCubic({1e160, 0, 0, 0, 0}).has_value());
  // Index 3 lies past the functions in the table above and yields no value.
  EXPECT_FALSE(engine::ExactGradient(3, {0, 0, 0, 0, 0}).has_value());
}

}  // namespace
