// SPDX-License-Identifier: MIT
// The step rules on the command line: --rule for a single run and a sweep, --compare as a table
// and as CSV, and the refusals of bad names and of a β outside [0, 1).
#include "engine/rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/companion.h"
#include "tests/cli/text_lines.h"
#include "tests/default_problem.h"

namespace {

using clitest::Fields;
using clitest::Lines;

using clitest::Result;
using clitest::RunCli;

// With a null end pointer nothing reports where parsing stopped: a field without a leading number,
// an empty one included, reads as 0.
double Read(const std::string& field) { return std::strtod(field.c_str(), nullptr); }

// The squares with h = 1.5: the fixed step leaves the interval at once, halving converges.
const std::vector<std::string> kSquaresWideStep{"--function", "2", "--step", "1.5"};

// The base list is taken by value, so the shared constant stays unchanged and the extra options
// follow its own.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Worked for 1 + x1² + x2² from (-0.5, -0.5), where the gradient is (-1, -1): h = 1.5 tries x = 1,
// whose value 3 is worse than 1.5, so halving takes h = 0.75 and x = 0.25. After that a move
// multiplies x by 1 - 2·0.75 = -0.5, and point 8 is the first with a gradient norm, about 0.0055,
// below the tolerance 0.01.
TEST(CompanionRule, ASingleRunFollowsTheRuleItNames) {
  const Result halving = RunCli(With(kSquaresWideStep, {"--format", "csv"}));
  const Result fixed = RunCli(With(kSquaresWideStep, {"--format", "csv", "--rule", "fixed"}));
  const Result newton = RunCli(With(kSquaresWideStep, {"--format", "csv", "--rule", "newton"}));
  // Leaving the interval is an ordinary end of a run, so the fixed rule also returns 0. The
  // assertions stop the test before back() could be called on an empty list.
  ASSERT_EQ(halving.status, 0) << halving.err;
  ASSERT_EQ(fixed.status, 0) << fixed.err;
  ASSERT_EQ(newton.status, 0) << newton.err;
  EXPECT_EQ(Lines(halving.err).back(),
            "last_point=8 in_range=true store_full=false stop=tolerance");
  EXPECT_EQ(Lines(fixed.err).back(), "last_point=0 in_range=false store_full=false stop=range");
  EXPECT_EQ(Lines(newton.err).back(), "last_point=1 in_range=true store_full=false stop=tolerance");
  // The default rule is the halving rule, bit for bit.
  EXPECT_EQ(RunCli(With(kSquaresWideStep, {"--format", "csv", "--rule", "halving"})).out,
            halving.out);
  // Newton's one step lands on the centre.
  const std::vector<std::string> last = Fields(Lines(newton.out).back());
  // Field 0 is the point's number, fields 1 and 2 its coordinates. The centre is reached although
  // h is 1.5: scaled by h, the step would end at -0.5 + 1.5·0.5 = 0.25.
  EXPECT_NEAR(Read(last[1]), 0, 1e-10);
  EXPECT_NEAR(Read(last[2]), 0, 1e-10);
}

TEST(CompanionRule, TheTraceAndTheSweepFollowTheRule) {
  // The cubic's second derivative in x1 is 6·(-0.5) = -3 at the start, so the Hessian is not
  // positive definite and the run ends without a move, still with status 0.
  const Result trace = RunCli({"--function", "0", "--rule", "newton", "--trace"});
  ASSERT_EQ(trace.status, 0) << trace.err;
  EXPECT_EQ(Lines(trace.err).back(), "last_point=0 in_range=true store_full=false stop=hessian");

  const Result sweep =
      RunCli({"--function", "2", "--rule", "fixed", "--sweep", "step=0.5:1.5:0.5"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const std::vector<std::string> rows = Lines(sweep.out);
  // Three values, 0.5, 1 and 1.5, under one header line. A sweep row starts with the swept value,
  // so the last point is field 1 and the stop reason field 2.
  ASSERT_EQ(rows.size(), 4u);
  // h = 0.5 on the squares: the fixed step lands on the centre at once; h = 1.5 leaves.
  EXPECT_EQ(Fields(rows[1])[1], "1");
  EXPECT_EQ(Fields(rows[1])[2], "tolerance");
  EXPECT_EQ(Fields(rows[3])[2], "range");
}

TEST(CompanionRule, TheMomentumIsTheHeavyBallsBeta) {
  const Result zero = RunCli({"--rule", "heavyball", "--momentum", "0", "--format", "csv"});
  const Result fixed = RunCli({"--rule", "fixed", "--format", "csv"});
  const Result half = RunCli({"--rule", "heavyball", "--format", "csv"});
  const Result given = RunCli({"--rule", "heavyball", "--momentum", "0.5", "--format", "csv"});
  ASSERT_EQ(zero.status, 0) << zero.err;
  EXPECT_EQ(zero.out, fixed.out) << "β = 0 is the fixed step";
  EXPECT_EQ(half.out, given.out) << "β is 0.5 unless given";
  // If the momentum were ignored, both equalities above would still hold; this inequality is what
  // shows that β changes the run.
  EXPECT_NE(half.out, fixed.out);
}

TEST(CompanionCompare, CsvHasARowPerRuleWithItsCost) {
  const Result r = RunCli(With(kSquaresWideStep, {"--compare", "all", "--format", "csv"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "rule,iterations,evaluations,halvings,stop,x1,x2,value,grad_norm");
  const std::vector<std::string> names{"halving",   "fixed",     "armijo", "steepest",
                                       "heavyball", "conjugate", "newton"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::vector<std::string> f = Fields(lines[i + 1]);
    ASSERT_EQ(f.size(), 9u) << lines[i + 1];
    EXPECT_EQ(f[0], names[i]);
  }
  // The costs counted by hand (tests/engine/rules_test.cpp) and where each run ended.
  EXPECT_EQ(lines[1].substr(0, lines[1].find(",-")), "halving,8,46,1,tolerance");
  // The move that left counts as an iteration, but the row shows the start, the last point kept.
  // The norm lies just above √2, so the quotients are slightly over 1 in size and the candidate
  // -0.5 + 1.5·q lands just beyond the bound 1.
  EXPECT_EQ(lines[2], "fixed,1,8,0,range,-0.5,-0.5,1.5,1.4142135623730963");
  // The cut at ",-" drops everything from the first negative coordinate on, leaving the cost
  // columns. Without a negative number find returns npos, the whole line is compared and the test
  // fails.
  EXPECT_EQ(lines[3].substr(0, lines[3].find(",-")), "armijo,4,33,8,tolerance");
  EXPECT_EQ(lines[4].substr(0, lines[4].find(",-")), "steepest,1,73,1,tolerance");
  EXPECT_EQ(Fields(lines[7])[4], "tolerance");
  // The halving row is the single run's last point, read back to the same doubles.
  const Result single = RunCli(With(kSquaresWideStep, {"--format", "csv"}));
  // The single run's line begins with the point's number and the comparison row with five other
  // columns, so x1 is field 1 here and field 5 there. The fields are compared as text, not as
  // rounded numbers.
  const std::vector<std::string> point = Fields(Lines(single.out).back());
  const std::vector<std::string> row = Fields(lines[1]);
  EXPECT_EQ(row[5], point[1]);
  EXPECT_EQ(row[6], point[2]);
  EXPECT_EQ(row[7], point[3]);
  EXPECT_EQ(Lines(r.err).back(), "runs=7 faults=0");
}

TEST(CompanionCompare, TheTableNamesItsColumnsAndTheRulesInTheOrderGiven) {
  // The reverse of the order in "all", so a table that ignored the given order would fail.
  const Result r = RunCli(With(kSquaresWideStep, {"--compare", "newton,halving"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  // The padding between headings may be any width; reading by words skips it.
  std::istringstream header(lines[0]);
  std::vector<std::string> words;
  for (std::string word; header >> word;) words.push_back(word);
  EXPECT_EQ(words, (std::vector<std::string>{"rule", "iterations", "evaluations", "halvings",
                                             "stop", "x1", "x2", "value", "grad_norm"}));
  // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
  EXPECT_EQ(lines[1].rfind("newton ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("halving ", 0), 0u) << lines[2];
  // Columns start where their headings start.
  EXPECT_EQ(lines[1].find("1 "), lines[0].find("iterations"));
  EXPECT_EQ(lines[2].find(" tolerance"), lines[0].find(" stop"));
}

TEST(CompanionCompare, AFaultOrAFullStoreEndsOnlyItsRow) {
  // The cubic with h = 1e103: every rule but Newton overflows, Newton's H is not positive
  // definite at the start.
  const Result r =
      RunCli({"--function", "0", "--step", "1e103", "--compare", "all", "--format", "csv"});
  // A single run that faults returns the fault status, while a comparison returns 0 and reports
  // the faults in its rows and its count.
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 8u);
  for (std::size_t i = 1; i <= 6; ++i) {
    const std::vector<std::string> f = Fields(lines[i]);
    EXPECT_EQ(f[4], "overflow") << lines[i];
    // The joined text is empty only if all four fields are. The last one exists because Fields
    // adds an empty field after a trailing comma.
    EXPECT_EQ(f[5] + f[6] + f[7] + f[8], "") << "a fault's row has no point: " << lines[i];
  }
  EXPECT_EQ(Fields(lines[7])[4], "hessian");
  // A stop at the Hessian is an ordinary end, so Newton's run is not among the faults.
  EXPECT_EQ(Lines(r.err).back(), "runs=7 faults=6");

  // With h = 0.001 a move shrinks x by the factor 0.998, so the hundred records are used up long
  // before the tolerance is met.
  const Result full = RunCli({"--function", "2", "--step", "0.001", "--compare", "fixed,newton"});
  ASSERT_EQ(full.status, 0) << full.err;
  EXPECT_EQ(full.err, "runs=2 faults=0\n") << "no warning box, the row says it";
  EXPECT_NE(Lines(full.out)[1].find("store_full"), std::string::npos) << full.out;
}

// The name becomes the test's suffix, so it must be unique and made of letters, digits and
// underscores. The message is a fragment to be found in the error text, not the whole of it.
struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CompanionRuleRefused : public testing::TestWithParam<RefusalCase> {};

// A refusal happens before anything is printed: standard output stays empty and the error text
// carries the program's prefix.
TEST_P(CompanionRuleRefused, WithThePrefixAndStatusTwo) {
  const RefusalCase& c = GetParam();
  const Result r = RunCli(c.args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("minimizer-cli: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

// Names are case-sensitive, and "all" stands only by itself. The momentum cases name no rule, so β
// is checked even when the default rule runs. NaN needs care: it compares false with both bounds,
// so a check for "below 0 or at least 1" would let it pass.
INSTANTIATE_TEST_SUITE_P(
    BadInput, CompanionRuleRefused,
    testing::Values(
        RefusalCase{"unknown_rule", {"--rule", "gradient"}, "--rule: 'gradient' is not a rule"},
        RefusalCase{"rule_in_capitals", {"--rule", "Newton"}, "'Newton' is not a rule"},
        RefusalCase{"unknown_in_the_list",
                    {"--compare", "fixed,nesterov"},
                    "--compare: 'nesterov' is not a rule"},
        RefusalCase{"empty_name", {"--compare", "fixed,,newton"}, "an empty rule name"},
        RefusalCase{"trailing_comma", {"--compare", "fixed,"}, "an empty rule name"},
        RefusalCase{"named_twice", {"--compare", "fixed,newton,fixed"}, "fixed is named twice"},
        RefusalCase{"all_among_names", {"--compare", "all,fixed"}, "'all' is not a rule"},
        RefusalCase{"momentum_one", {"--momentum", "1"}, "--momentum: 1 is outside [0, 1)"},
        RefusalCase{"momentum_negative", {"--momentum", "-0.1"}, "is outside [0, 1)"},
        RefusalCase{"momentum_nan", {"--momentum", "nan"}, "--momentum"},
        RefusalCase{"momentum_not_a_number",
                    {"--momentum", "0,5"},
                    "'0,5' is not a valid floating point value"},
        RefusalCase{"compare_with_sweep",
                    {"--compare", "all", "--sweep", "step=0.1:0.2:0.1"},
                    "--sweep does not go with it"},
        RefusalCase{"compare_with_trace", {"--compare", "all", "--trace"}, "--trace"},
        RefusalCase{"compare_with_rule", {"--compare", "all", "--rule", "fixed"}, "--rule"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
