// SPDX-License-Identifier: MIT
// engine::Function: a built-in index and the student's formula side by side. The built-in
// functions' texts typed as formulas give whole runs bit for bit equal to the built-ins'
// (points, values, every iteration and trial, the stop reason, a fault where the built-in
// faults), over a table of problems and a grid of start points.
#include "engine/function.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/descent.h"
#include "runtime/exceptions.h"
#include "tests/default_problem.h"

namespace {

using engine::Function;

// Everything a run leaves, as bits.
std::string Outcome(const Function& f) {
  // The text built here is compared whole, so two runs match only if every stored figure does;
  // gtest then prints the differing lines by point, move and trial.
  std::ostringstream out;
  // Doubles go out as their 64-bit patterns, so the comparison separates +0 from -0 and catches a
  // difference in the last bit that decimal printing could round away.
  const auto bits = [&](double v) { out << std::bit_cast<std::uint64_t>(v) << ' '; };
  try {
    // A fault is thrown only after the module-level results are filled, so the code below the
    // catch reads them the same way for a finished and a faulted run.
    engine::RunDescent(f);
    out << "stop " << engine::StopName(engine::Stop);
  } catch (const runtime::EMathError& e) {
    out << "fault " << e.what();
  }
  out << " last " << engine::LastPoint << " in " << engine::InRange << " norm ";
  bits(engine::GradNorm);
  // LastPoint is an index, hence the inclusive bound; the size check keeps the loop inside the
  // vector whatever LastPoint holds.
  for (int j = 0; j <= engine::LastPoint && j < static_cast<int>(engine::Trajectory.size()); ++j) {
    out << "\npoint " << j << ": ";
    for (const double v : engine::Trajectory[j]) bits(v);
  }
  for (int i = 0; i < engine::Iterations.count; ++i) {
    const engine::IterationRecord& r = engine::Iterations.records[i];
    out << "\nmove " << r.move << " halvings " << r.halvings << " trials " << r.trialCount << ": ";
    bits(r.step);
    bits(r.d);
    bits(r.gradNorm);
  }
  for (const engine::TrialRecord& t : engine::Iterations.trials) {
    out << "\ntrial " << t.accepted << ": ";
    bits(t.x[0]);
    bits(t.x[1]);
    bits(t.step);
    bits(t.value);
    bits(t.d);
  }
  // Written only when a stall record exists, so a stall in just one of the two runs makes the
  // texts differ.
  if (engine::Iterations.stalled) out << "\nstalled at " << engine::Iterations.stalled->move;
  return out.str();
}

struct Problem {
  const char* name;
  // Called after the defaults are loaded and before the start point is set, so a StartPoint
  // assigned here would be overwritten by the grid.
  std::function<void()> changes;  // on top of the default problem
};

// The last two rows are there to fault. With coordinates near 1e103 the cube is about 1e309,
// beyond the double maximum of about 1.8e308, while squares near 1e206 still fit; near 1e160 the
// squares overflow too, at about 1e320.
const Problem kProblems[] = {
    {"defaults", [] {}},
    {"h_1_5", [] { engine::StepFactor = 1.5; }},
    {"h_0_01_store_full", [] { engine::StepFactor = 0.01; }},
    {"limit_3", [] { engine::PointLimit = 3; }},
    {"wide_h_0_7",
     [] {
       engine::RangeLow = {-3, -3, 0, 0, 0};
       engine::RangeHigh = {3, 3, 0, 0, 0};
       engine::StepFactor = 0.7;
     }},
    {"wide_h_1_5_stalls",
     [] {
       engine::RangeLow = {-100, -100, 0, 0, 0};
       engine::RangeHigh = {100, 100, 0, 0, 0};
       engine::StepFactor = 1.5;
     }},
    {"unchecked_g_tiny",
     [] {
       engine::CheckRange = false;
       engine::TrialStep = 1e-9;
     }},
    {"cubic_overflows_h_1e103", [] { engine::StepFactor = 1e103; }},
    {"every_function_overflows_h_1e160", [] { engine::StepFactor = 1e160; }},
};

struct RunCase {
  const char* name;
  // Converts implicitly to a Function when passed to Outcome.
  int builtIn;
  const char* text;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class WholeRuns : public testing::TestWithParam<RunCase> {
 protected:
  // Settings and results are module-level, so they are reset even when an ASSERT leaves the test
  // early.
  void TearDown() override { engine::ResetState(); }
};

TEST_P(WholeRuns, OfTheTypedTextAreTheBuiltInsBitForBit) {
  const RunCase& c = GetParam();
  const Function typed = Function::Typed(c.text, '.');
  int runs = 0;
  int faults = 0;
  for (const Problem& problem : kProblems) {
    // x1 runs from -0.8 to 0.8 and x2 from -0.85 to 0.95; the 0.05 shift keeps x2 off zero.
    for (int i = -4; i <= 4; ++i) {
      for (int j = -4; j <= 4; ++j) {
        engine::ResetState();
        testing_problem::LoadDefaultProblem();
        problem.changes();
        engine::StartPoint = {i * 0.2, j * 0.225 + 0.05, 0, 0, 0};
        const std::string expected = Outcome(c.builtIn);
        // Relies on Outcome writing "fault" first when the run throws; the bool adds 0 or 1.
        faults += expected.rfind("fault", 0) == 0;
        // The typed run follows the built-in one with no reset between them, so it also depends on
        // RunDescent leaving the problem settings unchanged.
        ASSERT_EQ(Outcome(typed), expected)
            << problem.name << " from (" << i * 0.2 << "; " << j * 0.225 + 0.05 << ")";
        ++runs;
      }
    }
  }
  // 9 rows of kProblems times 9 x 9 starts, 729 runs; a new row must change the 9 here.
  EXPECT_EQ(runs, 9 * 81);
  // Without a fault in the table, the claim that both sides fault alike would go untested for this
  // function.
  EXPECT_GT(faults, 0) << "the table reaches the built-in's overflow";
}

INSTANTIATE_TEST_SUITE_P(Identity, WholeRuns,
                         testing::Values(RunCase{"cubic_typed", 0, "2*x2^2 + x1^3 - 3*x1 - 4*x2"},
                                         RunCase{"cubic_selector_text", 0, engine::FuncText[0]},
                                         RunCase{"mixed_typed", 1, "x1^2 + x1*x2 + x2^2"},
                                         RunCase{"mixed_selector_text", 1, engine::FuncText[1]},
                                         RunCase{"squares_typed", 2, "x1^2 + x2^2 + 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Function, AnIndexIsTheBuiltInFunction) {
  const engine::Vector x{0.5, -0.25, 0, 0, 0};
  for (int k = 0; k < engine::FuncCount; ++k) {
    const Function f = k;
    EXPECT_FALSE(f.IsFormula());
    EXPECT_EQ(f.Value(x), engine::Objective(k, x));
    EXPECT_EQ(f.Exact(x), engine::ExactGradient(k, x));
    EXPECT_EQ(f.text(), engine::FuncText[k]);
    EXPECT_EQ(f.varCount(), engine::FuncVarCount[k]);
  }
  // One past the last selector index: construction succeeds, and the absence shows as an empty
  // value, empty text and no variables.
  const Function none = 3;
  EXPECT_FALSE(none.Value(x).has_value());
  EXPECT_EQ(none.text(), "");
  EXPECT_EQ(none.varCount(), 0);
}

TEST(Function, AFormulaIsSharedByItsCopies) {
  const Function typed = Function::Typed("U = x1^2 - 2*x1", '.');
  const Function copy = typed;
  EXPECT_TRUE(copy.IsFormula());
  EXPECT_EQ(copy.formula(), typed.formula());
  EXPECT_EQ(copy.builtIn(), -1);
  EXPECT_EQ(copy.text(), "U = x1^2 - 2*x1");
  EXPECT_EQ(copy.varCount(), 1);
  // 9 - 6 = 3 and the derivative is 2*3 - 2 = 4; the 7 in x2 must affect neither, and the
  // gradient's second element is 0.
  EXPECT_EQ(copy.Value({3, 7, 0, 0, 0}), 3.0);
  EXPECT_EQ(copy.Exact({3, 7, 0, 0, 0}), (engine::Gradient{4, 0}));
  EXPECT_THROW(Function::Typed("x1 +", '.'), engine::FormulaError);
}

// A run of a formula of one variable moves x1 alone.
TEST(Function, RunsAFormulaOfOneVariable) {
  engine::ResetState();
  testing_problem::LoadDefaultProblem(1);
  engine::StartPoint = {0.5, 0, 0, 0, 0};
  // The minimum at x1 = 1 lies well inside this interval, so the run can end by tolerance rather
  // than by leaving the range.
  engine::RangeLow = {-3, 0, 0, 0, 0};
  engine::RangeHigh = {3, 0, 0, 0, 0};
  engine::RunDescent(Function::Typed("(x1-1)^2", '.'));
  EXPECT_EQ(engine::Stop, engine::StopReason::Tolerance);
  EXPECT_NEAR(engine::Trajectory[engine::LastPoint][0], 1, 0.01);
  // Exact zero, not a near one: x2 must never be moved, even by rounding.
  EXPECT_EQ(engine::Trajectory[engine::LastPoint][1], 0);
  engine::ResetState();
}

}  // namespace
