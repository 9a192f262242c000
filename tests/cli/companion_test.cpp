// SPDX-License-Identifier: MIT
#include "cli/companion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/companion.h"
#include "engine/descent.h"
#include "runtime/conversions.h"
#include "tests/cli/text_lines.h"

namespace {

using clitest::Result;
using clitest::RunCli;

using clitest::Fields;
using clitest::Lines;

// Runs the program in the test's own process, so the engine's globals still hold that run when
// RunCli returns. The check therefore needs no stored reference numbers, but it must read
// engine::Trajectory before anything starts another run.
TEST(Companion, CsvReadsBackToTheEngineDoublesExactly) {
  const Result r = RunCli({"--function", "2", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // The size is asserted before the loop indexes lines[j + 1]: with last point 23 the last index
  // used is 24, the 25th line.
  ASSERT_EQ(lines.size(), 25u);  // header and points 0 ... 23
  EXPECT_EQ(lines[0], "point,x1,x2,value");
  // The run in the engine is the same one: compare every field with its record.
  for (int j = 0; j <= engine::LastPoint; ++j) {
    const std::vector<std::string> f = Fields(lines[j + 1]);
    ASSERT_EQ(f.size(), 4u) << lines[j + 1];
    EXPECT_EQ(std::stoi(f[0]), j);
    // The comparison is exact, with no tolerance: the CSV has to carry enough digits for strtod to
    // give back the same double. A shortened number format would fail here even if the values
    // looked right.
    EXPECT_EQ(std::strtod(f[1].c_str(), nullptr), engine::Trajectory[j][0]);
    EXPECT_EQ(std::strtod(f[2].c_str(), nullptr), engine::Trajectory[j][1]);
    // Column 2 of a trajectory row is the function value, after the two coordinates.
    EXPECT_EQ(std::strtod(f[3].c_str(), nullptr), engine::Trajectory[j][2]);
  }
  // The status is taken as the last line of stderr because warnings may come before it.
  EXPECT_EQ(Lines(r.err).back(), "last_point=23 in_range=true store_full=false stop=tolerance");
}

// With one variable, x2 is left out of the value as well as out of the output: function 2 is x1^2
// + x2^2 + 1, so x1 = -0.5 gives 0.25 + 1 = 1.25. Counting the default x2 of -0.5 too would give
// 1.5.
TEST(Companion, CoordinatesBeyondVarsAreEmptyFields) {
  const Result r = RunCli({"--function", "2", "--vars", "1", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> f = Fields(Lines(r.out)[1]);
  // An unused coordinate keeps its comma. The column count stays at four whatever --vars is, so
  // readers can rely on the position of value.
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[1], "-0.5");
  EXPECT_EQ(f[2], "");
  EXPECT_EQ(f[3], "1.25");
}

// Data that the run takes as it stands, though the user may not mean it so (an inverted
// interval, a start outside it), get one warning line before the run; the run is the same.
struct StatusCase {
  const char* name;
  std::vector<std::string> args;
  // The whole last line of stderr, compared exactly, so a change in the order or spelling of its
  // fields breaks each case of this suite.
  std::string status;
  bool warned;                // the full store's warning
  // Empty means that no interval warning may appear. The default lets cases without one leave the
  // field out.
  std::string interval = {};  // the interval's warning after "minimizer-cli: warning: "
};

class CompanionStatus : public testing::TestWithParam<StatusCase> {};

// Point 0 is the start, so last_point=0 means that no move was kept.
constexpr const char* kStoppedAtTheStart =
    "last_point=0 in_range=false store_full=false stop=range";
// Used alone when the start is outside, and as the second half of a joined message when an
// interval is inverted as well.
constexpr const char* kOutsideAsGiven =
    "the start point lies outside the search interval; the run takes the data as given";

// Each case must exit with status 0: stopping at the range, at the limit, on a full store or on a
// stall is a normal end of a run, told apart only by the status line.
TEST_P(CompanionStatus, LineOnStderrAndExitZero) {
  const StatusCase& c = GetParam();
  const Result r = RunCli(c.args);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> err = Lines(r.err);
  // front() and back() below are undefined on an empty vector, so the test has to stop here if
  // stderr is empty.
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.back(), c.status);
  // The full-store warning is a line of its own with the program's prefix.
  const auto warning = std::find(err.begin(), err.end(),
                                 "minimizer-cli: warning: Предел превышен ...точек более 100 "
                                 "..измените шаг");
  // Checked in both directions: the line must be there when expected and absent otherwise.
  EXPECT_EQ(warning != err.end(), c.warned) << r.err;
  // Searches the raw text as well, so the warning is also caught when it is worded or prefixed
  // differently from the full line above.
  EXPECT_EQ(r.err.find("Предел превышен") != std::string::npos, c.warned) << r.err;
  // Both interval messages begin with "the ", while the full-store warning goes on in Russian
  // after the prefix, so this count leaves it out.
  const auto intervalWarnings = std::count_if(err.begin(), err.end(), [](const std::string& line) {
    return line.rfind("minimizer-cli: warning: the ", 0) == 0;
  });
  // An inverted interval together with a start outside it is still one line, its two parts joined
  // by a semicolon, hence a count of 1 and not 2.
  EXPECT_EQ(intervalWarnings, c.interval.empty() ? 0 : 1) << r.err;
  if (!c.interval.empty()) {
    // The warning must be the first line of stderr, ahead of the full-store warning and the
    // status.
    EXPECT_EQ(err.front(), "minimizer-cli: warning: " + c.interval);
  }
}

// An empty argument list runs the program's defaults. store_full ends at 99 because the store
// holds points 0 to 99. In the inverted case no x1 can be both at least 1 and at most -1, so the
// run cannot leave point 0. The name of each case becomes part of the test name, so names must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, CompanionStatus,
    testing::Values(
        StatusCase{"cubic_defaults",
                   {},
                   "last_point=13 in_range=true store_full=false stop=tolerance",
                   false},
        StatusCase{"mixed_defaults",
                   {"--function", "1"},
                   "last_point=16 in_range=true store_full=false stop=tolerance",
                   false},
        StatusCase{"store_full",
                   {"--function", "2", "--step", "0.01"},
                   "last_point=99 in_range=true store_full=true stop=store_full",
                   true},
        StatusCase{"range_exit",
                   {"--high", "0.9", "1"},
                   "last_point=6 in_range=false store_full=false stop=range",
                   false},
        StatusCase{"range_check_off",
                   {"--high", "0.9", "1", "--no-range-check"},
                   "last_point=13 in_range=true store_full=false stop=tolerance",
                   false},
        StatusCase{"point_limit",
                   {"--limit", "1"},
                   "last_point=1 in_range=true store_full=false stop=limit",
                   false},
        StatusCase{"negative_start",
                   {"--function", "1", "--start", "-1.5", "1", "--low", "-3", "-3", "--high", "3",
                    "3", "--step", "0.7"},
                   "last_point=7 in_range=true store_full=false stop=tolerance",
                   false},
        // Halving can no longer move X from point 2: the run ends there.
        StatusCase{"stalled",
                   {"--start", "-0.5", "1", "--low", "-100", "-100", "--high", "100", "100",
                    "--step", "1.5"},
                   "last_point=2 in_range=true store_full=false stop=stalled",
                   false},
        // Move 7 leaves the interval and reaches the limit: the interval names it.
        StatusCase{"range_at_the_limit",
                   {"--high", "0.9", "1", "--limit", "7"},
                   "last_point=6 in_range=false store_full=false stop=range",
                   false},
        StatusCase{"inverted_and_start_outside",
                   {"--low", "1", "-1", "--high", "-1", "1"},
                   kStoppedAtTheStart,
                   false,
                   std::string("the interval of x1 is inverted (1 > -1); ") + kOutsideAsGiven},
        StatusCase{
            "start_outside", {"--start", "5", "0"}, kStoppedAtTheStart, false, kOutsideAsGiven},
        // Neither the unused x2 nor an interval without its check is warned of.
        StatusCase{"unused_coordinate_is_not_checked",
                   {"--vars", "1", "--start", "0.5", "7"},
                   "last_point=7 in_range=true store_full=false stop=tolerance",
                   false},
        StatusCase{.name = "start_outside_with_the_check_off",
                   .args = {"--start", "5", "0", "--no-range-check", "--limit", "2"},
                   .status = "last_point=2 in_range=true store_full=false stop=limit",
                   .warned = false}),
    [](const auto& info) { return std::string(info.param.name); });

// The mark stands in the last row alone, and its wording depends on how the run ended: one text
// for a minimum found, another when the next point would leave the interval.
TEST(Companion, TableMarksTheLastPointAsTheResultsViewDoes) {
  const Result inside = RunCli({"--function", "2"});
  ASSERT_EQ(inside.status, 0);
  const std::vector<std::string> lines = Lines(inside.out);
  EXPECT_NE(lines.back().find("Минимум"), std::string::npos);
  // rfind with position 0 matches only at the start of the string, so the row must begin with its
  // point number, without padding.
  EXPECT_EQ(lines.back().rfind("23", 0), 0u);
  EXPECT_NE(lines.back().find("-0.00295147905179327"), std::string::npos) << lines.back();
  // The row before the last must carry no mark; otherwise a table that marked every row would
  // pass.
  EXPECT_EQ(lines[lines.size() - 2].find("Минимум"), std::string::npos);

  const Result outside = RunCli({"--high", "0.9", "1"});
  EXPECT_NE(Lines(outside.out).back().find("Следующая точка в диапозон не входит"),
            std::string::npos);
}

// For function 2 the gradient at (-0.5, -0.5) is (-1, -1). The first step of 1.5 is halved once to
// 0.75, which moves each coordinate to -0.5 + 0.75 = 0.25, the point whose gradient norm is
// checked below.
TEST(Companion, TraceGivesOneLinePerIterationBeforeTheStatus) {
  const Result r = RunCli({"--function", "2", "--step", "1.5", "--trace"});
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> err = Lines(r.err);
  ASSERT_EQ(err.size(), 9u);  // 8 moves and the status line
  EXPECT_EQ(err[0].rfind("move=1 step=0.75 halvings=1 d=", 0), 0u) << err[0];
  // At (0.25, 0.25) the gradient is (0.5, 0.5): its norm is sqrt(0.5).
  EXPECT_NE(err[0].find(" grad_norm=0.70710678118656"), std::string::npos) << err[0];
  // Move 8 still uses 0.75 with no halving: a halved step carries over to the following moves and
  // does not go back to the 1.5 given by the user.
  EXPECT_EQ(err[7].rfind("move=8 step=0.75 halvings=0 ", 0), 0u) << err[7];
}

struct FailureCase {
  const char* name;
  std::vector<std::string> args;
  // 2 when the input is rejected before a run, 1 when a floating-point fault ends it.
  int status;
  std::string message;  // a part of what stderr must say
};

class CompanionFailures : public testing::TestWithParam<FailureCase> {};

// Stdout must stay completely empty on failure, so not even a table or CSV header may be written
// before the run is known to have succeeded.
TEST_P(CompanionFailures, MessageOnStderrNothingOnStdout) {
  const FailureCase& c = GetParam();
  const Result r = RunCli(c.args);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

// The formula positions count characters from 1: in "2x1+x2" the x is character 2, and in
// "0,5*x1+x2" so is the comma. "1/(x1+0.5)+x2" divides by zero at the default start x1 = -0.5. In
// the overflow case the default cubic moves x1 to the order of 1e103, whose cube is beyond the
// largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    BadInput, CompanionFailures,
    testing::Values(
        FailureCase{"comma_is_not_the_separator",
                    {"--step", "1,5"},
                    2,
                    "'1,5' is not a valid floating point value"},
        FailureCase{"letters", {"--start", "a", "0"}, 2, "'a' is not a valid floating point value"},
        FailureCase{"beyond_double", {"--trial", "1e400"}, 2, "--trial"},
        FailureCase{"unknown_option", {"--speed", "1"}, 2, "--speed"},
        FailureCase{"one_coordinate_only", {"--start", "1"}, 2, "--start"},
        FailureCase{"function_out_of_range", {"--function", "3"}, 2, "--function"},
        FailureCase{"formula_missing_sign",
                    {"--formula", "2x1+x2"},
                    2,
                    "minimizer-cli: --formula: Ошибка в формуле (символ 2): "},
        FailureCase{"formula_comma_with_a_point", {"--formula", "0,5*x1+x2"}, 2, "(символ 2)"},
        FailureCase{
            "formula_fault", {"--formula", "1/(x1+0.5)+x2"}, 1, "Floating point division by zero"},
        FailureCase{"zero_trial_step",
                    {"--trial", "0"},
                    1,
                    "Invalid floating point operation\nminimizer-cli: the trial step g (--trial) "
                    "is 0: the difference quotient divides by it\n"},
        FailureCase{"overflow", {"--step", "1e103"}, 1, "Floating point overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Trace: the stalled iteration and every trial -------------------------------------------

const std::vector<std::string> kStall{"--start", "-0.5", "1",   "--low",  "-100", "-100",
                                      "--high",  "100",  "100", "--step", "1.5"};

// Takes args by value, so a shared list such as kStall is copied and stays unchanged. The
// additions go at the end, where they win over an earlier use of the same option.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Looks at position 0 only and does not scan the rest of the text. An empty start matches any
// text.
bool StartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

// The test functions' texts typed in their order of operations run as the test functions do,
// in a single run and in a sweep; the trace adds the exact gradient where the point started.
TEST(CompanionFormula, TheTestFunctionsTypedRunAsTheTestFunctions) {
  // The second text also covers the form with a leading "U =", which must be accepted and change
  // nothing.
  const std::vector<std::pair<const char*, const char*>> typed{
      {"0", "2*x2^2 + x1^3 - 3*x1 - 4*x2"}, {"1", "U = x1^2 + x1*x2 + x2^2"}, {"2", "x1^2+x2^2+1"}};
  for (const auto& [index, text] : typed) {
    // The three sets of options cover the CSV, the table with a changed step and upper bound, and
    // a sweep over two parameters, so both ways of evaluating a function pass through each of
    // these outputs.
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{"--format", "csv"},
          std::vector<std::string>{"--step", "0.7", "--high", "0.9", "1"},
          std::vector<std::string>{"--sweep", "step=0.1:1.5:0.2", "--sweep",
                                   "start_x1=-1:0:0.5"}}) {
      // The second run replaces the engine's state, so the two runs are compared through their
      // captured text and not through the engine's globals.
      const Result builtIn = RunCli(With({"--function", index}, more));
      const Result formula = RunCli(With({"--formula", text}, more));
      ASSERT_EQ(builtIn.status, 0) << builtIn.err;
      EXPECT_EQ(formula.status, 0) << formula.err;
      // Equality of the whole text means that the formula must agree with the built-in function to
      // the last printed digit. This is why the texts keep the order of operations: another order
      // could round differently.
      EXPECT_EQ(formula.out, builtIn.out) << text;
      EXPECT_EQ(formula.err, builtIn.err) << text;
    }
  }
}

// exact_grad belongs to the point the move started from, whereas grad_norm on the same line
// belongs to the point it reached.
TEST(CompanionFormula, TheTraceGivesTheExactGradientAtThePointMovedFrom) {
  // The squares from (-0.5, -0.5): the exact gradient there is (2*x1, 2*x2) = (-1, -1).
  const Result r = RunCli({"--formula", "x1^2+x2^2+1", "--trace"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> err = Lines(r.err);
  ASSERT_GE(err.size(), 2u);
  // ends_with also fixes the field as the last one on its line.
  EXPECT_TRUE(err[0].ends_with(" exact_grad=-1;-1")) << err[0];
  // abs has no derivative at 0: the field says so rather than faulting.
  const Result kink = RunCli({"--formula", "abs(x1)+x2^2", "--start", "0", "0.5", "--trace"});
  ASSERT_EQ(kink.status, 0) << kink.err;
  // The run itself goes on at the kink because it works with a difference quotient; only the exact
  // derivative, used for the trace, is undefined there.
  EXPECT_TRUE(Lines(kink.err)[0].ends_with(" exact_grad=undefined")) << kink.err;
}

// The stalled iteration has no point of its own: the trace numbers it move 3, yet last_point stays
// at 2.
TEST(CompanionTrace, NamesTheIterationThatStalled) {
  const Result r = RunCli(With(kStall, {"--trace"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> err = Lines(r.err);
  ASSERT_EQ(err.size(), 4u) << r.err;  // moves 1 and 2, the stalled one, the status line
  EXPECT_TRUE(StartsWith(err[0], "move=1 "));
  EXPECT_TRUE(StartsWith(err[1], "move=2 "));
  // Has to hold before the dereference below, so this is an assertion and not an expectation.
  ASSERT_TRUE(engine::Iterations.stalled);
  EXPECT_TRUE(StartsWith(
      err[2], "stalled move=3 step=" + runtime::FloatToStr(engine::Iterations.stalled->step, '.') +
                  " halvings=" + std::to_string(engine::Iterations.stalled->halvings)))
      << err[2];
  EXPECT_EQ(err[3], "last_point=2 in_range=true store_full=false stop=stalled");
}

// The trial lines under each iteration line, as the engine recorded them.
TEST(CompanionTrace, TrialsListEveryTrialUnderItsIteration) {
  const Result r = RunCli(With(kStall, {"--trials"}));
  ASSERT_EQ(r.status, 0) << r.err;
  // Copies the used part of the engine's record store, its first count entries, so the stalled
  // iteration can be appended and checked by the same loop.
  std::vector<engine::IterationRecord> records(
      engine::Iterations.records.begin(),
      engine::Iterations.records.begin() + engine::Iterations.count);
  records.push_back(*engine::Iterations.stalled);
  const std::vector<std::string> err = Lines(r.err);
  // A cursor over the stderr lines. It moves by one for each iteration line and each trial line,
  // so both the order and the number of lines are checked.
  std::size_t line = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const engine::IterationRecord& record = records[i];
    ASSERT_LT(line, err.size());
    const std::string& head = err[line++];
    // The blank after the number keeps "move=1" from matching "move=10". A search is used instead
    // of a prefix test because the stalled line begins with "stalled ".
    EXPECT_NE(head.find("move=" + std::to_string(record.move) + " "), std::string::npos);
    // Reads the engine's current trial store, so it must be called before the plain run at the end
    // replaces that store.
    const auto trials = engine::Iterations.TrialsOf(record);
    ASSERT_EQ(trials.size(), static_cast<std::size_t>(record.trialCount));  // all kept here
    // Each trial but the last was followed by a halving, the stalled iteration's too.
    EXPECT_NE(head.find(" halvings=" + std::to_string(trials.size() - 1) + " "), std::string::npos)
        << head;
    for (std::size_t k = 0; k < trials.size(); ++k) {
      const engine::TrialRecord& t = trials[k];
      // Trials are numbered from 1 within each iteration, and the numbers are formatted with '.'
      // as the separator to match the program's text.
      const std::string expected =
          "  trial=" + std::to_string(k + 1) + " x1=" + runtime::FloatToStr(t.x[0], '.') +
          " x2=" + runtime::FloatToStr(t.x[1], '.') + " step=" + runtime::FloatToStr(t.step, '.') +
          " value=" + runtime::FloatToStr(t.value, '.') + " d=" + runtime::FloatToStr(t.d, '.') +
          (t.accepted ? " accepted" : " rejected");
      ASSERT_LT(line, err.size());
      EXPECT_EQ(err[line++], expected);
      // Only the last trial of a move is accepted; the stalled iteration accepts none.
      EXPECT_EQ(t.accepted, k + 1 == trials.size() && i + 1 < records.size());
    }
  }
  // Exactly one line, the status, may be left. This catches trial lines printed beyond those
  // recorded.
  ASSERT_EQ(line + 1, err.size());
  EXPECT_EQ(err[line], "last_point=2 in_range=true store_full=false stop=stalled");
  // The plain trace has the same iteration lines and none of the trials.
  const Result plain = RunCli(With(kStall, {"--trace"}));
  EXPECT_EQ(plain.err.find("trial="), std::string::npos);
}

// 1e25 / 2^84 is about 0.52, and 84 halvings make 85 trials. The store keeps 64, so the output
// shows trials 1 to 63, a line for the 21 left out (64 to 84), and then trial 85.
TEST(CompanionTrace, TrialsBeyondTheStoreAreCountedAndTheLastOneShown) {
  // h = 1e25 takes 84 halvings before the first move of the squares.
  const Result r = RunCli({"--function", "2", "--step", "1e25", "--limit", "1", "--trials"});
  ASSERT_EQ(r.status, 0) << r.err;
  const engine::IterationRecord& record = engine::Iterations.records[0];
  // Without more trials than the store holds, the gap line would have no reason to appear and the
  // checks below would not apply.
  ASSERT_GT(record.trialCount, engine::MaxTrials);
  const std::vector<std::string> err = Lines(r.err);
  ASSERT_EQ(err.size(), 1u + engine::MaxTrials + 1 + 1);  // move, trials, gap, status
  EXPECT_TRUE(StartsWith(err[engine::MaxTrials - 1], "  trial=63 "));
  EXPECT_EQ(err[engine::MaxTrials],
            "  ... " + std::to_string(record.trialCount - engine::MaxTrials) + " trials not kept");
  // The last trial keeps its true number, 85, and not its position in the store, so the reader can
  // see how many were made.
  EXPECT_TRUE(
      StartsWith(err[engine::MaxTrials + 1], "  trial=" + std::to_string(record.trialCount) + " "));
  EXPECT_NE(err[engine::MaxTrials + 1].find(" accepted"), std::string::npos);
}

// ---- The point limit ------------------------------------------------------------------------

struct LimitCase {
  const char* name;
  // Kept as text because the warning must repeat the limit as it was typed, for example "1e9" and
  // not 1000000000.
  std::string limit;
  bool warned;  // a warning that it sets no limit
  std::string status;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to show the parameter. Without
// it a struct like this is printed as raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class CompanionLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(CompanionLimit, ValuesNoMoveCanReachWarnAndSetNoLimit) {
  const LimitCase& c = GetParam();
  const Result r = RunCli({"--limit", c.limit, "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> err = Lines(r.err);
  const std::string warning = "minimizer-cli: warning: --limit " + c.limit +
                              " sets no limit: no move number can reach it (give 1 ... 99, or -1)";
  // Comparing the equality with c.warned covers both directions: the warning must come first when
  // expected and must not come first otherwise.
  EXPECT_EQ(err.front() == warning, c.warned) << r.err;
  // One line for the status and one more for the warning if there is one, so nothing else may be
  // reported.
  EXPECT_EQ(err.size(), c.warned ? 2u : 1u) << r.err;
  EXPECT_EQ(err.back(), c.status);
  // The limit is the number given, as the window stores it.
  EXPECT_EQ(engine::LastRun().pointLimit, std::strtod(c.limit.c_str(), nullptr));
}

// The status of the default run, which ends by itself at point 13. A limit without effect must
// leave exactly this line.
const std::string kNoLimit = "last_point=13 in_range=true store_full=false stop=tolerance";

// A limit acts only when a move number equals it: 2.5 falls between moves 2 and 3 and the run
// still goes on to 13. Zero is never reached because moves are numbered from 1. "-1.0e0" and "5.0"
// show that the value counts and not its spelling, and 99 brings no warning although this run ends
// long before it.
INSTANTIATE_TEST_SUITE_P(
    Limits, CompanionLimit,
    testing::Values(
        LimitCase{"zero", "0", true, kNoLimit}, LimitCase{"fraction", "2.5", true, kNoLimit},
        LimitCase{"hundred", "100", true, kNoLimit},
        LimitCase{"beyond_the_store", "150", true, kNoLimit},
        LimitCase{"huge", "1e9", true, kNoLimit}, LimitCase{"negative", "-2", true, kNoLimit},
        LimitCase{"minus_one_and_a_bit", "-1.5", true, kNoLimit},
        LimitCase{"no_limit", "-1", false, kNoLimit},
        LimitCase{"no_limit_spelt_otherwise", "-1.0e0", false, kNoLimit},
        LimitCase{"whole", "5", false, "last_point=5 in_range=true store_full=false stop=limit"},
        LimitCase{"whole_with_a_point", "5.0", false,
                  "last_point=5 in_range=true store_full=false stop=limit"},
        LimitCase{"past_the_run", "99", false, kNoLimit}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Options given more than once -----------------------------------------------------------

struct LastWinsCase {
  const char* name;
  // Must consist of two halves with the same number of words, since the test takes the first half
  // as a run of its own: of the six words in the "start" case the first three are "--start 1 2".
  std::vector<std::string> repeated;
  std::vector<std::string> last;  // the same run given once
};

void PrintTo(const LastWinsCase& c, std::ostream* os) { *os << c.name; }

class CompanionLastWins : public testing::TestWithParam<LastWinsCase> {};

// Three runs are compared: the repeated options must give the same output as the last one alone
// and a different output from the first one alone.
TEST_P(CompanionLastWins, TheLastOneCounts) {
  const LastWinsCase& c = GetParam();
  const Result repeated = RunCli(c.repeated);
  const Result once = RunCli(c.last);
  ASSERT_EQ(repeated.status, 0) << repeated.err;
  EXPECT_EQ(repeated.out, once.out);
  EXPECT_EQ(repeated.err, once.err);
  // And it is not the run of the first one.
  const Result first = RunCli({c.repeated.begin(), c.repeated.begin() + c.repeated.size() / 2});
  // Joins both streams, so a difference in either is enough. A new case has to choose a first
  // value whose run can be told apart, or this line fails.
  EXPECT_NE(first.out + first.err, once.out + once.err);
}

// --formula and --function override each other in both orders, so together they act as one choice
// of function and not as a conflict.
INSTANTIATE_TEST_SUITE_P(
    Options, CompanionLastWins,
    testing::Values(
        LastWinsCase{"step", {"--step", "0.2", "--step", "0.3"}, {"--step", "0.3"}},
        LastWinsCase{"function", {"--function", "1", "--function", "2"}, {"--function", "2"}},
        LastWinsCase{
            "start", {"--start", "1", "2", "--start", "0.5", "0.25"}, {"--start", "0.5", "0.25"}},
        LastWinsCase{"low", {"--low", "-2", "-2", "--low", "0", "0"}, {"--low", "0", "0"}},
        LastWinsCase{"limit", {"--limit", "1", "--limit", "3"}, {"--limit", "3"}},
        LastWinsCase{"format", {"--format", "table", "--format", "csv"}, {"--format", "csv"}},
        LastWinsCase{"vars", {"--vars", "2", "--vars", "1"}, {"--vars", "1"}},
        LastWinsCase{"formula_then_function",
                     {"--formula", "x1^2+x2^2", "--function", "1"},
                     {"--function", "1"}},
        LastWinsCase{"function_then_formula",
                     {"--function", "1", "--formula", "x1^2+x2^2"},
                     {"--formula", "x1^2+x2^2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Companion, TenThousandRepeatsAreOneOption) {
  std::vector<std::string> args;
  for (int i = 0; i < 10000; ++i) {
    args.push_back("--step");
    // The last index, 9999, is odd, so the last value given is 0.2, which is the one expected
    // below.
    args.push_back(i % 2 ? "0.2" : "0.1");
  }
  const Result r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(engine::LastRun().stepFactor, 0.2);
}

// ---- Table ----------------------------------------------------------------------------------

// Where each cell of a table line begins: cells are parted by two blanks or more.
std::vector<std::size_t> CellStarts(const std::string& line) {
  // The braces make a vector with one element, 0: the first cell begins at column 0, which the
  // loop cannot find since it needs two characters before a cell.
  std::vector<std::size_t> starts{0};
  for (std::size_t k = 2; k < line.size(); ++k) {
    // A single blank does not end a cell, so a mark of several words counts as one cell.
    if (line[k] != ' ' && line[k - 1] == ' ' && line[k - 2] == ' ') starts.push_back(k);
  }
  return starts;
}

TEST(Companion, TableColumnsHoldTheirLongestValue) {
  // x1 of point 0 is shown with 22 characters, the longest that FloatToStr writes.
  const Result r =
      RunCli({"--function", "2", "--start", "-1.23456789012345e-100", "0.5", "--limit", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // The header and points 0, 1 and 2, as --limit 2 ends the run at move 2.
  ASSERT_EQ(lines.size(), 4u);
  // Two blanks on each side show that even the longest value does not touch its neighbours, which
  // would also merge two cells for CellStarts.
  EXPECT_NE(lines[1].find("  -1.23456789012345E-100  "), std::string::npos) << lines[1];
  const std::vector<std::size_t> header = CellStarts(lines[0]);
  ASSERT_EQ(header.size(), 4u) << lines[0];
  for (std::size_t j = 1; j < lines.size(); ++j) {
    std::vector<std::size_t> cells = CellStarts(lines[j]);
    // The last row has a fifth cell, the mark, without a heading above it. It is removed so that
    // the row can be compared with the header's four columns.
    if (j + 1 == lines.size()) {
      ASSERT_EQ(cells.size(), 5u) << lines[j];  // and the mark
      cells.pop_back();
    }
    EXPECT_EQ(cells, header) << lines[j];
  }
}

// ---- Checked output, help and version -------------------------------------------------------

// A stream whose every write fails, as on a full disk.
class Refusing : public std::streambuf {
 protected:
  // Both functions must refuse: single characters can arrive through overflow and longer runs
  // through xsputn. No buffer is ever set, so a write fails at once and not at a later flush.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  bool outRefused;  // else stderr refuses
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class CompanionRefused : public testing::TestWithParam<RefusedCase> {};

// Calls cli::Run directly because the test has to supply its own streams. Exactly one of the two
// refuses, and the other collects what the program still manages to say.
TEST_P(CompanionRefused, AFailedWriteIsStatusThree) {
  const RefusedCase& c = GetParam();
  Refusing refusing;
  std::ostream broken(&refusing);
  std::ostringstream working;
  std::ostream& out = c.outRefused ? broken : static_cast<std::ostream&>(working);
  std::ostream& err = c.outRefused ? static_cast<std::ostream&>(working) : broken;
  EXPECT_EQ(cli::Run(c.args, out, err), cli::kExitWriteError);
  // The message can be checked only when stdout is the broken stream. If stderr refuses, there is
  // nowhere to report it and the exit status is the only sign.
  if (c.outRefused) {
    EXPECT_NE(working.str().find("minimizer-cli: write error: standard output: "),
              std::string::npos)
        << working.str();
    // A run whose output was lost must not go on to print a status line as if it had been
    // delivered.
    EXPECT_EQ(working.str().find("last_point="), std::string::npos);
  }
}

// The last two cases would exit with 2 and 1 if their message could be written. With stderr
// refusing, the write error takes precedence over both.
INSTANTIATE_TEST_SUITE_P(
    Streams, CompanionRefused,
    testing::Values(RefusedCase{"table", {}, true}, RefusedCase{"csv", {"--format", "csv"}, true},
                    RefusedCase{"help", {"--help"}, true},
                    RefusedCase{"version", {"--version"}, true},
                    RefusedCase{"sweep", {"--sweep", "step=0.1:0.2:0.1"}, true},
                    RefusedCase{"status_line", {}, false},
                    RefusedCase{"bad_input_message", {"--step", "x"}, false},
                    RefusedCase{"fault_message", {"--trial", "0"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Help and version win over every other word, wherever they stand and whatever the others are.
struct AnswerCase {
  const char* name;
  std::vector<std::string> args;
  bool help;  // else the version
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class CompanionAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(CompanionAnswers, HelpAndVersionWinOverTheOtherWords) {
  const AnswerCase& c = GetParam();
  const Result r = RunCli(c.args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The other words must not change the answer at all, so it is compared with the output of the
  // option given alone.
  EXPECT_EQ(r.out, RunCli({c.help ? "--help" : "--version"}).out);
  // Guards against both runs being wrong in the same way: the help must begin with "Usage:" and
  // the version with the program's name.
  EXPECT_EQ(r.out.rfind(c.help ? "Usage: minimizer-cli " : "minimizer-cli ", 0), 0u) << r.out;
}

// In "--map --help" the word stands where a file name is due and is still taken as a request for
// help. When both are given, help wins over the version.
INSTANTIATE_TEST_SUITE_P(
    Words, CompanionAnswers,
    testing::Values(AnswerCase{"unknown_option_first", {"--bogus", "--help"}, true},
                    AnswerCase{"unknown_option_after", {"--help", "--bogus"}, true},
                    AnswerCase{"bad_value_after", {"--help", "--function", "9"}, true},
                    AnswerCase{"bad_value_first", {"--function", "9", "--help"}, true},
                    AnswerCase{"short_count_first", {"--start", "1", "-h"}, true},
                    AnswerCase{"unreadable_number", {"--step", "1,5", "--help"}, true},
                    AnswerCase{"as_a_file_name", {"--map", "--help"}, true},
                    AnswerCase{"with_the_version", {"--version", "--help"}, true},
                    AnswerCase{"version_and_a_bad_value", {"--function", "9", "--version"}, false},
                    AnswerCase{"version_and_a_sweep", {"--sweep", "x", "--version"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Characters, not bytes: the help holds Russian text.
std::size_t Columns(const std::string& line) {
  // In UTF-8 each byte after the first of a character has the form 10xxxxxx, so masking with 0xC0
  // gives 0x80. Leaving those bytes out counts characters: two Cyrillic letters take four bytes
  // but count as 2.
  return static_cast<std::size_t>(
      std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TEST(Companion, HelpFitsEightyColumnsAndNamesNoLibraryTypes) {
  const Result r = RunCli({"--help"});
  ASSERT_EQ(r.status, 0);
  for (const std::string& line : Lines(r.out)) {
    EXPECT_LE(Columns(line), 80u) << line;
    for (const char* type : {"INT", "TEXT", "FLOAT", "UINT", "=[", ":{", " x 2", "REQUIRED"}) {
      EXPECT_EQ(line.find(type), std::string::npos) << type << " in: " << line;
    }
  }
  // Each option once, on its own line of the list, with its argument.
  for (const char* option :
       {"  --function N ", "  --vars N ", "  --start X1 X2 ", "  --low L1 L2 ", "  --high H1 H2 ",
        "  --step H ", "  --trial G ", "  --tolerance P ", "  --limit N ", "  --no-range-check ",
        "  --format table|csv ", "  --trace ", "  --trials ", "  --map FILE ", "  --values FILE ",
        "  --sweep NAME=FROM:TO:STEP", "  -h, --help ", "  --version "}) {
    // The newline in front ties the option to the start of a line, so a mention inside a
    // description does not count. It also means that an option could not be found on the very
    // first line of the help.
    EXPECT_NE(r.out.find(std::string("\n") + option), std::string::npos) << option;
  }
  // The full-store warning is explained, not only named.
  EXPECT_NE(r.out.find("the store of 100 points filled up"), std::string::npos);
}

// The text that a roff line of the manual page shows: .B and .I join their words with blanks,
// .BI, .BR and the like alternate fonts without them; "\-" is a hyphen.
std::string Shown(const std::string& line) {
  // For example, .BI "\-\-step " H is read as the words "\-\-step " and "H", joined without a
  // blank, and becomes "--step H".
  std::istringstream in(line);
  std::string macro;
  in >> macro;
  std::vector<std::string> words;
  in >> std::ws;
  while (in.peek() != EOF) {
    std::string word;
    // A quoted word may hold blanks, including a trailing one, so it is read up to the closing
    // quote and not up to the next blank.
    if (in.peek() == '"') {
      in.get();
      std::getline(in, word, '"');
    } else {
      in >> word;
    }
    words.push_back(word);
    in >> std::ws;
  }
  std::string text;
  for (const std::string& word : words) {
    // A macro of two characters is .B or .I, whose words are parted by blanks. The alternating
    // macros have three, and their words already carry any blanks they need.
    if (!text.empty() && macro.size() == 2) text += ' ';
    text += word;
  }
  // Erases just the backslash and leaves the hyphen. Each pass removes one "\-", so the loop ends.
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// The manual page is written by hand: its OPTIONS are those of --help, with the same
// arguments, and no other.
TEST(Companion, TheManualPageListsTheOptionsOfHelp) {
  // Builds one list from the help text and one from the roff source, brings both to the same plain
  // form such as "--step H", and compares them, so an option added to one side alone is noticed.
  std::vector<std::string> help;
  const std::vector<std::string> lines = Lines(RunCli({"--help"}).out);
  auto line = std::find(lines.begin(), lines.end(), "Options:");
  ASSERT_NE(line, lines.end());
  for (++line; line != lines.end() && !line->empty(); ++line) {
    // Cuts the entry from its indent to the gap of two blanks before the description. If there is
    // no such gap, find returns npos and substr takes the rest of the line.
    if (StartsWith(*line, "  -")) help.push_back(line->substr(2, line->find("  ", 2) - 2));
  }
  std::ifstream file(MANUAL_PAGE);
  ASSERT_TRUE(file) << MANUAL_PAGE;
  std::vector<std::string> page;
  bool options = false, item = false;
  for (std::string roff; std::getline(file, roff);) {
    // Each section heading sets the flag anew, so reading stops counting at the heading after
    // OPTIONS.
    if (StartsWith(roff, ".SH")) options = roff == ".SH OPTIONS";
    if (!options) continue;
    // Tests item before the next line updates it, so it still describes the previous line. Thus
    // only a font line directly after .TP or .TQ is an option, and bold words within a description
    // are left out.
    if (item && StartsWith(roff, ".B")) page.push_back(Shown(roff));
    item = roff == ".TP" || roff == ".TQ";
  }
  // Sorting makes the order of the two lists irrelevant, while an entry that is doubled on one
  // side still shows as a difference.
  std::sort(help.begin(), help.end());
  std::sort(page.begin(), page.end());
  EXPECT_EQ(page, help);
  // Keeps the comparison from passing on two empty or badly cut lists.
  EXPECT_GE(help.size(), 18u);
}

TEST(Companion, VersionIsTheProjectVersion) {
  const Result r = RunCli({"--version"});
  EXPECT_EQ(r.status, 0);
  // EXPECTED_VERSION is joined to its neighbours by literal concatenation, so the macro has to
  // expand to a quoted string.
  EXPECT_EQ(r.out, "minimizer-cli " EXPECTED_VERSION "\n");
  EXPECT_EQ(r.err, "");
}

TEST(Companion, HelpTellsOutputsExitCodesAndExamplesThatRun) {
  const Result r = RunCli({"--help"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  for (const char* part :
       {"stop=REASON", "last_point=L in_range=true|false store_full=true|false", "runs=N faults=F",
        "  0  done", "  1  a floating-point fault", "  2  bad input", "  3  write error",
        "--limit N", "last_point,stop,x1,x2,value,grad_norm"}) {
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  }
  // The examples, each a command that the program takes (without its redirection).
  const std::vector<std::string> lines = Lines(r.out.substr(r.out.find("Examples:")));
  std::vector<std::string> examples;
  for (const std::string& line : lines) {
    // Matches the two blanks of indent as well, so examples must keep that layout in the help to
    // be run here.
    if (StartsWith(line, "  minimizer-cli ")) examples.push_back(line);
  }
  // A fixed count, so an example that the prefix no longer matches is noticed and not silently
  // skipped. It has to change when examples are added or removed.
  ASSERT_EQ(examples.size(), 6u) << r.out;
  for (const std::string& example : examples) {
    std::istringstream words(example);
    std::vector<std::string> args;
    // Splits at blanks as a shell would for plain words, without handling quotes, and stops at ">"
    // because the redirection is the shell's part and not an argument.
    for (std::string word; words >> word && word != ">";) args.push_back(word);
    // The first word is the program's name, which cli::Run does not expect among its arguments.
    args.erase(args.begin());
    std::vector<std::string> drawn;
    std::ostringstream out, err;
    // The callback given here only notes the two paths from the options and writes no file itself.
    const int status =
        cli::Run(args, out, err, [&](const cli::Options& o, std::span<const engine::Run>) {
          drawn.push_back(o.mapPath + "|" + o.valuesPath);
        });
    EXPECT_EQ(status, 0) << example << "\n" << err.str();
  }
}

}  // namespace
