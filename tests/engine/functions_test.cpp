// SPDX-License-Identifier: MIT
#include "engine/functions.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/exceptions.h"

namespace {

using engine::Objective;
using engine::Vector;

struct ValueCase {
  const char* name;
  int funcIndex;
  double x1, x2;
  double expected;
};

class ObjectiveValues : public testing::TestWithParam<ValueCase> {};

TEST_P(ObjectiveValues, AtHandCheckedPoints) {
  const ValueCase& c = GetParam();
  const Vector point{c.x1, c.x2, 0, 0, 0};
  // Allows a few units in the last place, since values such as 0.3675 = 3 * 0.35^2 have no exact
  // double. The dereference needs a valid index, as Objective returns an empty optional otherwise.
  EXPECT_DOUBLE_EQ(*Objective(c.funcIndex, point), c.expected);
  // Elements 2 ... 4 of the point are not read.
  const Vector noisy{c.x1, c.x2, 7.5, -3e100, 1e-300};
  // Exact equality is right here: both calls must do the same arithmetic, and the huge third
  // element would show at once if it were read.
  EXPECT_EQ(*Objective(c.funcIndex, noisy), *Objective(c.funcIndex, point));
}

// Expected values are worked out by hand from the formulas. For the cubic at (2, 3): 2*9 + 8 - 6 -
// 12 = 8; for the mixed function there: 4 + 6 + 9 = 19.
INSTANTIATE_TEST_SUITE_P(Functions, ObjectiveValues,
                         testing::Values(ValueCase{"cubic_start", 0, -0.5, -0.5, 3.875},
                                         ValueCase{"cubic_minimum", 0, 1, 1, -4},
                                         ValueCase{"cubic_zero", 0, -1, 1, 0},
                                         ValueCase{"cubic_2_3", 0, 2, 3, 8},
                                         ValueCase{"mixed_start", 1, -0.5, -0.5, 0.75},
                                         ValueCase{"mixed_first_move", 1, -0.35, -0.35, 0.3675},
                                         ValueCase{"mixed_2_3", 1, 2, 3, 19},
                                         ValueCase{"squares_origin_is_one", 2, 0, 0, 1},
                                         ValueCase{"squares_start", 2, -0.5, -0.5, 1.5},
                                         ValueCase{"squares_2_3", 2, 2, 3, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

// 3 and -1 are the nearest indices on either side of the valid 0 to 2; both give an empty optional
// rather than an exception.
TEST(Objective, AnIndexOutsideTheSelectorYieldsNoValue) {
  const Vector point{1, 2, 0, 0, 0};
  EXPECT_FALSE(Objective(3, point).has_value());
  EXPECT_FALSE(Objective(-1, point).has_value());
}

TEST(Objective, OverflowsOnlyWhenTheResultLeavesTheDoubleRange) {
  // x1^3 beyond the double range is fine in extended precision; only the result overflows.
  EXPECT_THROW(engine::FuncCubic({6e102, 0, 0, 0, 0}), runtime::EOverflow);
  // The pair brackets the limit of about 1.8e308: 5e102 cubed is 1.25e308 and fits, 6e102 cubed is
  // 2.16e308 and does not.
  EXPECT_NO_THROW(engine::FuncCubic({5e102, 0, 0, 0, 0}));
  // Each of the three terms is about 1e308 and fits by itself; their sum, 3e308, does not. At
  // 1e153 the sum is only 3e306.
  EXPECT_THROW(engine::FuncMixed({1e154, 1e154, 0, 0, 0}), runtime::EOverflow);
  EXPECT_NO_THROW(engine::FuncMixed({1e153, 1e153, 0, 0, 0}));
  // A single square is enough here: 2e154 squared is 4e308.
  EXPECT_THROW(engine::FuncSquares({0, 2e154, 0, 0, 0}), runtime::EOverflow);
  // Underflow is quiet.
  EXPECT_EQ(engine::FuncMixed({1e-200, 1e-200, 0, 0, 0}), 0.0);
}

TEST(FunctionTables, TextsAndVariableCounts) {
  // STREQ compares the characters; EXPECT_EQ on C strings would compare addresses.
  EXPECT_STREQ(engine::FuncText[0], "U=A*x1^3+B*x2^2-C*x1-D*x2");
  EXPECT_STREQ(engine::FuncText[1], "U=x1^2+x1*x2+x2^2");
  EXPECT_STREQ(engine::FuncText[2], "U=X1^2+X2^2");
  for (int count : engine::FuncVarCount) EXPECT_EQ(count, 2);
}

}  // namespace
