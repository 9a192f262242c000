// SPDX-License-Identifier: MIT
// A typed formula's values: the language's reading (precedence, names, separators, the signs
// students type), the faults, and the built-in functions' texts bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/formula.h"
#include "engine/functions.h"
#include "runtime/exceptions.h"

namespace {

using engine::Formula;
using engine::Vector;

// Evaluates typed formulas and holds the outcome to a known one: a hand-worked value, a count of
// variables, a kind of fault, or the exact bits of a built-in function. The first three groups
// take their points from the table rows, while the identity tests run their texts over the shared
// set from IdentityPoints. There a helper turns a value or a math fault into a string, so that
// both kinds of outcome are compared in one step. Formulas are built before they are evaluated,
// which keeps parsing apart from the faults under test.
struct ValueCase {
  const char* name;
  const char* text;
  double x1 = 0, x2 = 0;
  long double expected;  // worked out by hand
  int ulps = 0;          // how far from the double nearest expected the value may be
  char separator = '.';
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class FormulaValues : public testing::TestWithParam<ValueCase> {};

TEST_P(FormulaValues, AtHandCheckedPoints) {
  const ValueCase& c = GetParam();
  const Formula formula(c.text, c.separator);
  const double value = formula.Value({c.x1, c.x2, 0, 0, 0});
  // The expectation is rounded to double once, here, so that the tolerance counts from the nearest
  // double to the true value.
  const double expected = static_cast<double>(c.expected);
  // The gap from |expected| to the next larger double. At an expected 0 this is the smallest
  // denormal and not zero.
  const double ulp = std::nextafter(std::fabs(expected), INFINITY) - std::fabs(expected);
  // With ulps left at 0 the value must equal the expected double, although -0 still passes for 0.
  // A NaN fails because the comparison is false.
  EXPECT_LE(std::fabs(value - expected), c.ulps * ulp)
      << c.text << " = " << value << ", expected " << expected;
}

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kE = 2.718281828459045235360287471352662498L;

// The rows pin one reading where two are possible: 2^3^2 is 2^9 = 512 and not 8^2 = 64, and -x1^2
// at 3 is -9. A comma is the decimal sign in min(x1;2,5) because the row sets the separator to
// ',', but it parts the arguments in max(x1, x2) where the separator is '.'. The coefficients are
// 1, 2, 3 and 4, hence 1000 + 200 + 30 + 4 = 1234. The row with 1e300 twice passes through 7e600,
// so intermediates need a range wider than double.
INSTANTIATE_TEST_SUITE_P(
    Language, FormulaValues,
    testing::Values(
        ValueCase{.name = "unary_minus_below_power", .text = "-x1^2", .x1 = 3, .expected = -9},
        ValueCase{.name = "power_right_to_left", .text = "x1*2^3^2", .x1 = 1, .expected = 512},
        ValueCase{.name = "negative_exponent", .text = "x1^-2", .x1 = 2, .expected = 0.25},
        ValueCase{.name = "negative_power_literal", .text = "-2^2+x1", .x1 = 0, .expected = -4},
        ValueCase{.name = "division_left_to_right", .text = "x1/2/2", .x1 = 8, .expected = 2},
        ValueCase{.name = "subtraction_left_to_right", .text = "x1-1-1", .x1 = 3, .expected = 1},
        ValueCase{
            .name = "sign_after_operator", .text = "x1*-x2", .x1 = 2, .x2 = 3, .expected = -6},
        ValueCase{.name = "leading_u_and_pi", .text = "U = x1 + pi", .x1 = 0, .expected = kPi},
        ValueCase{.name = "lower_u", .text = "u=x1", .x1 = 5, .expected = 5},
        ValueCase{.name = "e_to_x1", .text = "e^x1", .x1 = 1, .expected = kE},
        ValueCase{.name = "cubic_constants", .text = "A+B+C+D+x1", .x1 = 0, .expected = 10},
        ValueCase{.name = "names_in_any_case",
                  .text = "SIN(X1)+Cos(x2)+PI*b",
                  .x1 = 0,
                  .x2 = 0,
                  .expected = 1 + 2 * kPi,
                  .ulps = 1},
        ValueCase{.name = "min_semicolon", .text = "min(x1; x2)", .x1 = 1, .x2 = 2, .expected = 1},
        ValueCase{
            .name = "max_comma_with_point", .text = "max(x1, x2)", .x1 = 1, .x2 = 2, .expected = 2},
        ValueCase{
            .name = "comma_decimal", .text = "0,5*x1", .x1 = 3, .expected = 1.5, .separator = ','},
        ValueCase{.name = "comma_exponent",
                  .text = "1,5E-3*x1",
                  .x1 = 1000,
                  .expected = 1.5,
                  .ulps = 1,
                  .separator = ','},
        ValueCase{.name = "min_semicolon_comma_decimal",
                  .text = "min(x1;2,5)",
                  .x1 = 3,
                  .expected = 2.5,
                  .separator = ','},
        ValueCase{.name = "leading_separator", .text = ".25*x1", .x1 = 4, .expected = 1},
        ValueCase{.name = "exponent_plus", .text = "x1*1e+2", .x1 = 3, .expected = 300},
        ValueCase{.name = "lg", .text = "lg(x1)", .x1 = 1000, .expected = 3},
        // The letters a to d are the cubic's coefficients A to D.
        ValueCase{.name = "cubic_coefficients",
                  .text = "1000*a+100*b+10*c+d*x1",
                  .x1 = 1,
                  .expected = 1234},
        ValueCase{.name = "ln_of_e", .text = "ln(e*x1)", .x1 = 1, .expected = 1, .ulps = 1},
        ValueCase{.name = "sqrt",
                  .text = "sqrt(x1)",
                  .x1 = 2,
                  .expected = 1.414213562373095048801688724209698079L},
        ValueCase{.name = "abs", .text = "abs(x1)", .x1 = -3, .expected = 3},
        ValueCase{.name = "atan", .text = "4*atan(x1)", .x1 = 1, .expected = kPi},
        ValueCase{.name = "asin", .text = "2*asin(x1)", .x1 = 1, .expected = kPi},
        ValueCase{.name = "acos", .text = "acos(x1)", .x1 = -1, .expected = kPi},
        ValueCase{
            .name = "tan", .text = "tan(x1)", .x1 = 0.7853981633974483, .expected = 1, .ulps = 1},
        ValueCase{.name = "tanh_at_0", .text = "tanh(x1)", .x1 = 0, .expected = 0},
        ValueCase{.name = "cosh_minus_sinh",
                  .text = "cosh(x1)-sinh(x1)",
                  .x1 = 1,
                  .expected = 1 / kE,
                  .ulps = 1},
        ValueCase{.name = "exp_of_ln", .text = "exp(ln(x1))", .x1 = 5, .expected = 5, .ulps = 1},
        ValueCase{.name = "fractional_power", .text = "x1^0.5", .x1 = 9, .expected = 3},
        ValueCase{.name = "large_power_by_pow",
                  .text = "x1^100",
                  .x1 = 2,
                  .expected = 1267650600228229401496703205376.0L},
        ValueCase{.name = "negative_base_integer_power", .text = "x1^65", .x1 = -1, .expected = -1},
        ValueCase{.name = "zero_power", .text = "x1^0", .x1 = 0, .expected = 1},
        ValueCase{.name = "underflow_is_quiet", .text = "x1^-64", .x1 = 1e300, .expected = 0},
        ValueCase{.name = "negative_power_17_underflows_quietly",
                  .text = "x1^-17",
                  .x1 = 1e300,
                  .expected = 0},
        ValueCase{.name = "literal_below_the_range_is_zero",
                  .text = "1e-5000*x1 + x1",
                  .x1 = 3,
                  .expected = 3},
        ValueCase{.name = "literal_with_a_long_exponent_is_zero",
                  .text = "1e-000000000000000000000099999*x1 + x1",
                  .x1 = 3,
                  .expected = 3},
        ValueCase{.name = "intermediate_beyond_double",
                  .text = "x1*1e300*1e300/1e300/1e300",
                  .x1 = 7,
                  .expected = 7},
        // Operands three deep: the stack beyond its two values held apart.
        ValueCase{.name = "deep_products",
                  .text = "(x1+1)*((x2+2)*((x1+3)*(x2+4)))",
                  .x1 = 1,
                  .x2 = 2,
                  .expected = 192},
        ValueCase{.name = "deep_differences",
                  .text = "x1-(x2-(x1-(x2-1)))",
                  .x1 = 5,
                  .x2 = 3,
                  .expected = 5},
        ValueCase{.name = "superscripts", .text = "X1²+X2³", .x1 = 2, .x2 = 3, .expected = 31},
        ValueCase{.name = "typographic_signs",
                  .text = "x1·x2÷4 − x1×2",
                  .x1 = 2,
                  .x2 = 6,
                  .expected = -1},
        ValueCase{.name = "blanks_anywhere", .text = "\t x1 +\u00a0 1 ", .x1 = 1, .expected = 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
  const char* name;
  const char* text;
  int varCount;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class VariableCount : public testing::TestWithParam<CountCase> {};

TEST_P(VariableCount, IsTwoWhenX2OccursElseOne) {
  // The text is parsed but not evaluated, so the count depends on the text alone.
  EXPECT_EQ(Formula(GetParam().text, '.').varCount(), GetParam().varCount);
}

// x2 by itself counts as two variables, since x1 remains the first coordinate. In x1+0*X2 the
// product contributes nothing, yet X2 occurs, so the count is still 2.
INSTANTIATE_TEST_SUITE_P(Language, VariableCount,
                         testing::Values(CountCase{"x1_alone", "x1^2+1", 1},
                                         CountCase{"x2_alone", "x2", 2},
                                         CountCase{"both", "x1*x2", 2},
                                         CountCase{"x2_times_zero", "x1+0*X2", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stands for the exception types in the table, since a type cannot be stored in a row; the switch
// in the test turns it back into one.
enum class Fault { ZeroDivide, InvalidOp, Overflow };

struct FaultCase {
  const char* name;
  const char* text;
  double x1 = 0, x2 = 0;
  // Has no default of its own, and a row that left it out would get ZeroDivide, the enumerator
  // with value 0. Rows should name the fault explicitly.
  Fault fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FormulaFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(FormulaFaults, AreTheBuiltInFunctionsFaults) {
  const FaultCase& c = GetParam();
  // Built outside EXPECT_THROW, so an exception from parsing cannot pass for the expected fault of
  // the evaluation.
  const Formula formula(c.text, '.');
  const Vector x{c.x1, c.x2, 0, 0, 0};
  // EXPECT_THROW needs the type written in the source, hence one branch for each fault. A new
  // enumerator needs its own case here, or its rows would pass without evaluating anything.
  switch (c.fault) {
    case Fault::ZeroDivide:
      EXPECT_THROW(formula.Value(x), runtime::EZeroDivide);
      break;
    case Fault::InvalidOp:
      EXPECT_THROW(formula.Value(x), runtime::EInvalidOp);
      break;
    case Fault::Overflow:
      EXPECT_THROW(formula.Value(x), runtime::EOverflow);
      break;
  }
}

// The first overflow decides the fault, even when later steps would hide it: 1/exp(1e5) is an
// Overflow and not a 0, and exp(x1)-exp(x1) is not an InvalidOp from infinity minus infinity. The
// way a power is written matters too. At 1e-300, x1^17 would be 1e-5100 and underflows to 0, so
// 1/x1^17 is a ZeroDivide, while x1^-17 counts as an Overflow. x1^-16 is 1e4800, which an 80-bit
// extended value can hold but a double cannot.
INSTANTIATE_TEST_SUITE_P(
    Faults, FormulaFaults,
    testing::Values(
        FaultCase{"reciprocal_at_0", "1/x1", 0, 0, Fault::ZeroDivide},
        FaultCase{"zero_over_zero", "x2/x1", 0, 0, Fault::InvalidOp},
        FaultCase{"sqrt_of_negative", "sqrt(x1)", -1, 0, Fault::InvalidOp},
        FaultCase{"exp_beyond_range", "exp(x1)", 1e5, 0, Fault::Overflow},
        FaultCase{"exp_overflow_not_invalid", "exp(x1)-exp(x1)", 1e5, 0, Fault::Overflow},
        FaultCase{"overflow_then_reciprocal", "1/exp(x1)", 1e5, 0, Fault::Overflow},
        FaultCase{"result_beyond_double", "x1*1e308*10", 1, 0, Fault::Overflow},
        FaultCase{"ln_of_zero", "ln(x1)", 0, 0, Fault::ZeroDivide},
        FaultCase{"lg_of_zero", "lg(x1)", 0, 0, Fault::ZeroDivide},
        FaultCase{"ln_of_negative", "ln(x1)", -1, 0, Fault::InvalidOp},
        FaultCase{"lg_of_negative", "lg(x1)", -1, 0, Fault::InvalidOp},
        FaultCase{"asin_of_2", "asin(x1)", 2, 0, Fault::InvalidOp},
        FaultCase{"acos_of_minus_2", "acos(x1)", -2, 0, Fault::InvalidOp},
        FaultCase{"fractional_power_of_negative", "x1^0.5", -1, 0, Fault::InvalidOp},
        FaultCase{"negative_power_of_zero", "x1^-1", 0, 0, Fault::ZeroDivide},
        FaultCase{"fractional_negative_power_of_zero", "x1^-1.5", 0, 0, Fault::ZeroDivide},
        FaultCase{"repeated_power_beyond_range", "x1^64", 1e300, 0, Fault::Overflow},
        // A negative repeated power whose power underflowed is beyond the range itself.
        FaultCase{"negative_power_17_overflows", "x1^-17", 1e-300, 0, Fault::Overflow},
        FaultCase{"negative_power_64_overflows", "x1^-64", -1e-300, 0, Fault::Overflow},
        FaultCase{"negative_power_16_overflows_the_double", "x1^-16", 1e-300, 0, Fault::Overflow},
        FaultCase{"reciprocal_of_an_underflowed_power", "1/x1^17", 1e-300, 0, Fault::ZeroDivide},
        FaultCase{"reciprocal_of_an_overflowed_power", "1/x1^17", 1e300, 0, Fault::Overflow},
        FaultCase{"negative_power_of_zero_repeated", "x1^-17", 0, 0, Fault::ZeroDivide},
        FaultCase{"sinh_beyond_range", "sinh(x1)", 1e5, 0, Fault::Overflow},
        FaultCase{"cosh_beyond_range", "cosh(x1)", -1e5, 0, Fault::Overflow}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormulaFaults, CarryTheBuiltInFunctionsMessages) {
  try {
    Formula("1/x1", '.').Value({0, 0, 0, 0, 0});
    // Reached only if the evaluation returned. A fault of another type is not caught below and
    // fails the test on its own.
    FAIL() << "no fault";
  } catch (const runtime::EZeroDivide& e) {
    // The wording is part of the contract: the identity tests compare faults by their message, not
    // by their type.
    EXPECT_STREQ(e.what(), "Floating point division by zero");
  }
}

// The built-in functions' texts as a student types them, and the selector's own texts: each is
// the built-in function bit for bit, faults included.
struct IdentityCase {
  const char* name;
  const char* text;
  // A plain function pointer, called at the same points as the formula to supply the expected
  // outcome.
  double (*builtIn)(const Vector&);
};

void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

class BuiltInTexts : public testing::TestWithParam<IdentityCase> {};

// Points of every magnitude a run meets, and beyond: a grid, random points near the wizard's
// interval and over the double range (to the built-ins' overflow), signed zeros, denormals.
std::vector<Vector> IdentityPoints() {
  std::vector<Vector> points;
  // 17 by 17 points, x1 from -1 to 1 and x2 from -3 to 3. The steps 0.125 and 0.375 are exact in
  // binary, so the grid holds true zeros and round values.
  for (int i = -8; i <= 8; ++i) {
    for (int j = -8; j <= 8; ++j) points.push_back({i * 0.125, j * 0.375, 0, 0, 0});
  }
  // The fixed seed gives the same points on each run with a given standard library, so a failure
  // can be repeated.
  std::mt19937_64 random(20240917);
  std::uniform_real_distribution<double> near(-1.5, 1.5);
  // Decimal exponents. Those below about -308 give denormals, and the top stays finite: 10^307
  // times the largest factor, about 1.67, is still under 1.8e308.
  std::uniform_real_distribution<double> exponent(-320, 307);
  std::bernoulli_distribution negative(0.5);
  for (int k = 0; k < 4000; ++k) points.push_back({near(random), near(random), 0, 0, 0});
  for (int k = 0; k < 4000; ++k) {
    const auto any = [&] {
      // Spreads the magnitudes evenly over the exponents, which a uniform draw over the double
      // range would not do, as nearly all its points would be huge. The factor, between 1/3 and
      // 5/3 at its widest, varies the digits of the mantissa.
      const double m = std::pow(10.0, exponent(random)) * (1 + near(random) / 3);
      return negative(random) ? -m : m;
    };
    // The two calls draw from the same generator, and the braces fix their order from left to
    // right.
    points.push_back({any(), any(), 0, 0, 0});
  }
  // Two of these sit at the edge of overflow. 1e154 squared is 1e308 and fits, but twice that does
  // not, and 6e102 cubed is 2.16e308, just past the largest double. Each one is tried in the first
  // coordinate, in the second and in both.
  for (const double special : {0.0, -0.0, 5e-324, -5e-324, 1e154, 6e102, 1.7976931348623157e308}) {
    points.push_back({special, 0.5, 0, 0, 0});
    points.push_back({0.5, special, 0, 0, 0});
    points.push_back({special, special, 0, 0, 0});
  }
  return points;
}

// The value's bits, or which fault ended it.
std::string Outcome(auto&& evaluate) {
  try {
    return std::to_string(std::bit_cast<std::uint64_t>(evaluate()));
  } catch (const runtime::EMathError& e) {
    return e.what();
  }
}

TEST_P(BuiltInTexts, GiveTheBuiltInFunctionBitForBit) {
  const IdentityCase& c = GetParam();
  const Formula formula(c.text, '.');
  // The rows' texts all use x2, so a count of 1 would mean that a name was misread.
  EXPECT_EQ(formula.varCount(), 2);
  int faults = 0;
  for (const Vector& x : IdentityPoints()) {
    // The built-in runs first and sets the standard, whether it returns a value or raises a fault.
    const std::string expected = Outcome([&] { return c.builtIn(x); });
    // A value is written as a decimal number and so starts with a digit, while a fault message
    // starts with a letter. The cast is needed because std::isdigit is undefined for a negative
    // char.
    faults += !std::isdigit(static_cast<unsigned char>(expected[0]));
    // ASSERT stops at the first differing point; with more than 8000 points, an EXPECT could bury
    // it under thousands of repeats.
    ASSERT_EQ(Outcome([&] { return formula.Value(x); }), expected)
        << c.text << " at (" << x[0] << "; " << x[1] << ")";
  }
  // Without a single fault the loop would have compared values only, and the claim about faults
  // would be untested.
  EXPECT_GT(faults, 0) << "the points reach the built-in's overflow";
}

// Different spellings of one function must agree to the last bit: x1^3 with the product
// x1*(x1*x1), and a superscript two with ^2. The selector's text for the squares is left out here
// because it does not equal its built-in; it has a test of its own below.
INSTANTIATE_TEST_SUITE_P(
    Identity, BuiltInTexts,
    testing::Values(IdentityCase{"cubic_typed", "2*x2^2 + x1^3 - 3*x1 - 4*x2", engine::FuncCubic},
                    IdentityCase{"cubic_selector_text", engine::FuncText[0], engine::FuncCubic},
                    IdentityCase{"cubic_written_out", "2*(x2*x2) + x1*(x1*x1) - 3*x1 - 4*x2",
                                 engine::FuncCubic},
                    IdentityCase{"mixed_typed", "x1^2 + x1*x2 + x2^2", engine::FuncMixed},
                    IdentityCase{"mixed_selector_text", engine::FuncText[1], engine::FuncMixed},
                    IdentityCase{"squares_typed", "x1^2 + x2^2 + 1", engine::FuncSquares},
                    IdentityCase{"squares_unicode", "X1² + X2² + 1", engine::FuncSquares}),
    [](const auto& info) { return std::string(info.param.name); });

// The squares' selector text has no "+ 1": typed, it is x1^2 + x2^2, one less than the
// built-in (the window runs the built-in when the text is left exactly as the selector put it).
TEST(BuiltInTexts, TheSquaresSelectorTextIsTheSumOfSquaresWithoutOne) {
  const Formula selector(engine::FuncText[2], '.');
  // Written with products, so the check also ties the selector text's squares to plain
  // multiplication.
  const Formula sum("x1*x1 + x2*x2", '.');
  for (const Vector& x : IdentityPoints()) {
    // The comparison with the sum runs at all the points, including those that overflow, because
    // Outcome turns a fault into text.
    const std::string outcome = Outcome([&] { return selector.Value(x); });
    ASSERT_EQ(outcome, Outcome([&] { return sum.Value(x); }));
    // Below 1e3 the sum is under 2e6, where doubles lie about 2.3e-10 apart, so the added 1
    // survives and 1e-9 is a fair tolerance. At 1e8 the squares reach 1e16, where the spacing is 2
    // and the 1 can vanish. The limit also keeps out points that overflow, whose fault would
    // escape from the direct calls inside.
    if (std::fabs(x[0]) < 1e3 && std::fabs(x[1]) < 1e3) {
      ASSERT_NEAR(selector.Value(x) + 1, engine::FuncSquares(x), 1e-9);
    }
  }
}

}  // namespace
