// SPDX-License-Identifier: MIT
// Hostile arguments: every one is refused before the run with a message on stderr that names
// what was wrong, exit status 2, and nothing on stdout (no table, no status line).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/companion.h"

namespace {

using Args = std::vector<std::string>;

// Passes lists of arguments to cli::Run inside the test process and checks the returned status and
// what reached the two string streams. The one TEST_P body holds the checks, and the suites below
// it only supply tables of HostileCase rows, so a new case is a new row. A row's message is looked
// for inside the first line of stderr: it may be a whole sentence from NotANumber or BeyondDouble,
// or no more than an option's name where the exact wording is left open.
struct HostileCase {
  // Ends up in the test's name through the lambda that closes each suite, so it must be unique
  // within its suite and hold only letters, digits and underscores. Two suites may share a name,
  // as "step" does in EmptyValues and MissingValues.
  const char* name;
  // Starts with the first option: the program's own name is not in front, unlike in argv.
  Args args;
  std::string message;  // what the first line of stderr must contain
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HostileCase. Without it a failing case would be described by a dump of the object's bytes. The
// name alone also keeps values of 5000 digits and lists of 20002 arguments out of the report.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// n copies of the given arguments, one after the other.
Args Repeated(const Args& unit, int n) {
  // Each turn adds the whole unit, so an option stays in front of its value: two strings and n =
  // 10000 give 20000. With n at 0 or below the result is empty.
  Args args;
  for (int i = 0; i < n; ++i) args.insert(args.end(), unit.begin(), unit.end());
  return args;
}

// The text goes between the quotes as it was typed, with blanks, tabs and bytes that are not UTF-8
// left alone; an empty one leaves ''. The option part may be longer than an option's name: a bad
// number inside a sweep is expected under "--sweep step", which gives "minimizer-cli: --sweep
// step: '0,1' is not a valid floating point value".
std::string NotANumber(const std::string& option, const std::string& text) {
  return "minimizer-cli: " + option + ": '" + text + "' is not a valid floating point value";
}

// For a text that is written as a number but is too large for a double, whose range ends near
// 1.8e308: 1e999 and -1e309 belong here. Having two helpers makes each row say which of the two
// refusals it expects, since the same option can give either.
std::string BeyondDouble(const std::string& option, const std::string& text) {
  return "minimizer-cli: " + option + ": '" + text + "' is beyond the range of a double";
}

// About 7.8e4999, past even the 80-bit extended format, which ends near 1.2e4932. Its row expects
// the text to be called no number at all, whereas 400 nines, near 1e400, are expected to be
// reported as beyond a double.
const std::string kLongDigits(5000, '7');

// Has no state or set-up: it ties the parameter type to the test body, so that every suite below
// runs the same checks under its own prefix.
class HostileArguments : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileArguments, AreRefusedWithAMessageAndExitTwo) {
  const HostileCase& c = GetParam();
  std::ostringstream out, err;
  const int status = cli::Run(c.args, out, err);
  const std::string text = err.str();
  EXPECT_EQ(status, 2) << text;
  // A refusal must not leave a partial table in a pipe, so even a lone newline on stdout fails the
  // case.
  EXPECT_EQ(out.str(), "");
  // Has to stop the test, not just record a failure: back() on an empty string in the next check
  // is undefined.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  // Should there be no newline, find gives npos and substr takes the whole text, so the search
  // below still works. Keeping to the first line means that a message buried under other output
  // does not count.
  const std::string firstLine = text.substr(0, text.find('\n'));
  EXPECT_NE(firstLine.find(c.message), std::string::npos) << text;
  // Refused before the run: neither the status line nor the full-store warning.
  EXPECT_EQ(text.find("last_point="), std::string::npos) << text;
  EXPECT_EQ(text.find("move="), std::string::npos) << text;
  EXPECT_EQ(text.find("runs="), std::string::npos) << text;
  // Every line of the message is the program's.
  std::istringstream lines(text);
  // getline drops the newline that ends the text without yielding an extra empty line after it. A
  // blank line in the middle would be seen, and would fail for want of the prefix.
  for (std::string line; std::getline(lines, line);) {
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test that does not scan the rest of a long line: 0 when the prefix is there, npos
    // otherwise.
    EXPECT_EQ(line.rfind("minimizer-cli: ", 0), 0u) << line;
  }
}

// An empty text is a value that was given, unlike the absent ones in MissingValues, and must not
// be read as 0 or as the default. The rows with numbers expect the whole sentence; "blanks_only"
// expects its three blanks back inside the quotes, so the text may not be trimmed before it is
// reported. In the options that take two numbers the empty one stands first, second or in both
// places.
INSTANTIATE_TEST_SUITE_P(
    EmptyValues, HostileArguments,
    testing::Values(HostileCase{"step", {"--step", ""}, NotANumber("--step", "")},
                    HostileCase{"trial", {"--trial", ""}, NotANumber("--trial", "")},
                    HostileCase{"tolerance", {"--tolerance", ""}, NotANumber("--tolerance", "")},
                    HostileCase{"limit", {"--limit", ""}, NotANumber("--limit", "")},
                    HostileCase{"first_start", {"--start", "", "0"}, NotANumber("--start", "")},
                    HostileCase{"second_low", {"--low", "0", ""}, NotANumber("--low", "")},
                    HostileCase{"both_high", {"--high", "", ""}, NotANumber("--high", "")},
                    HostileCase{"blanks_only", {"--step", "   "}, NotANumber("--step", "   ")},
                    HostileCase{"function", {"--function", ""}, "--function"},
                    HostileCase{"vars", {"--vars", ""}, "--vars"},
                    HostileCase{"format", {"--format", ""}, "--format"},
                    HostileCase{"after_equals", {"--step="}, "--step"}),
    [](const auto& info) { return std::string(info.param.name); });

// A number has to be readable to its last character, so "0.1x" may not pass as 0.1, nor "0x10" as
// 0. In "equals_inside" the option ends at the first equals sign and the value is all of "0.1=2".
// Where an option takes two numbers, the bad one stands beside a good 0 or 1, and the message must
// quote the bad one.
INSTANTIATE_TEST_SUITE_P(
    UnreadableNumbers, HostileArguments,
    testing::Values(
        HostileCase{"comma", {"--step", "0,1"}, NotANumber("--step", "0,1")},
        HostileCase{"letters", {"--trial", "abc"}, NotANumber("--trial", "abc")},
        HostileCase{"cyrillic", {"--tolerance", "ноль"}, NotANumber("--tolerance", "ноль")},
        HostileCase{"not_utf8", {"--step", "\xff\xfe"}, NotANumber("--step", "\xff\xfe")},
        HostileCase{"leading_tab", {"--trial", "\t0.01"}, NotANumber("--trial", "\t0.01")},
        HostileCase{"trailing_tab", {"--trial", "0.01\t"}, NotANumber("--trial", "0.01\t")},
        HostileCase{"blank_inside", {"--step", "0. 1"}, NotANumber("--step", "0. 1")},
        HostileCase{"double_sign", {"--step", "--5"}, NotANumber("--step", "--5")},
        HostileCase{"sign_alone", {"--start", "-", "0"}, NotANumber("--start", "-")},
        HostileCase{"two_points", {"--low", "1.2.3", "0"}, NotANumber("--low", "1.2.3")},
        HostileCase{"exponent_alone", {"--high", "0", "e5"}, NotANumber("--high", "e5")},
        HostileCase{"hex", {"--step", "0x10"}, NotANumber("--step", "0x10")},
        HostileCase{"infinity", {"--step", "inf"}, NotANumber("--step", "inf")},
        HostileCase{"nan", {"--tolerance", "nan"}, NotANumber("--tolerance", "nan")},
        HostileCase{"trailing_letter", {"--step", "0.1x"}, NotANumber("--step", "0.1x")},
        HostileCase{"equals_inside", {"--step=0.1=2"}, NotANumber("--step", "0.1=2")},
        HostileCase{"limit_with_comma", {"--limit", "1,5"}, NotANumber("--limit", "1,5")},
        HostileCase{"exponent_past_500", {"--step", "1e5000"}, NotANumber("--step", "1e5000")},
        HostileCase{"beyond_extended", {"--step", kLongDigits}, NotANumber("--step", kLongDigits)},
        HostileCase{"beyond_double", {"--limit", "1e999"}, BeyondDouble("--limit", "1e999")},
        HostileCase{
            "beyond_double_negative", {"--high", "1", "-1e309"}, BeyondDouble("--high", "-1e309")},
        HostileCase{"beyond_double_by_digits",
                    {"--trial", std::string(400, '9')},
                    BeyondDouble("--trial", std::string(400, '9'))}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the arguments end, or another option begins, before the value came. In "low_at_the_end" the
// --start before it is complete, so the message has to name --low.
INSTANTIATE_TEST_SUITE_P(
    MissingValues, HostileArguments,
    testing::Values(
        HostileCase{"step", {"--step"}, "--step"}, HostileCase{"start", {"--start"}, "--start"},
        HostileCase{"low_at_the_end", {"--start", "1", "2", "--low"}, "--low"},
        HostileCase{"function", {"--function"}, "--function"},
        HostileCase{"format", {"--format"}, "--format"},
        HostileCase{"limit", {"--limit"}, "--limit"}, HostileCase{"map", {"--map"}, "--map"},
        // The next option is taken for the missing number and refused as one.
        HostileCase{
            "option_instead_of_value", {"--step", "--trial"}, NotANumber("--step", "--trial")}),
    [](const auto& info) { return std::string(info.param.name); });

// The last of a repeated option counts, but each one must still be whole.
INSTANTIATE_TEST_SUITE_P(
    RepeatedOptions, HostileArguments,
    testing::Values(
        HostileCase{"start_short_the_first_time",
                    {"--start", "1", "--start", "2", "3"},
                    "--start: needs 2 numbers, X1 X2"},
        HostileCase{"start_short_the_last_time",
                    {"--start", "1", "2", "--start", "3"},
                    "--start: needs 2 numbers, X1 X2"},
        HostileCase{"step_missing_the_last_time", {"--step", "0.1", "--step"}, "--step"},
        HostileCase{
            "unreadable_last", {"--step", "0.1", "--step", "0,2"}, NotANumber("--step", "0,2")},
        HostileCase{
            "function_out_of_range_last", {"--function", "1", "--function", "5"}, "--function"},
        HostileCase{"ten_thousand_steps_then_a_comma",
                    [] {
                      // The lambda is called on the spot because a row needs the finished list as
                      // an expression. The 20000 strings put here are all valid.
                      Args args = Repeated({"--step", "0.1"}, 10000);
                      // The only bad value comes last, as string 20002, so it is found only if the
                      // whole list is gone through and the last --step is the one that is read.
                      args.insert(args.end(), {"--step", "1,5"});
                      return args;
                    }(),
                    NotANumber("--step", "1,5")}),
    [](const auto& info) { return std::string(info.param.name); });

// Names are judged by their text, and the suite creates none of these files. "dir.png/" has the
// right ending only in its directory part, with no file name after the slash. "./a.svg" and
// "a.svg" differ as strings, so comparing the texts alone would let the second picture overwrite
// the first. In "empty_last" the good name given earlier does not make up for the empty one.
INSTANTIATE_TEST_SUITE_P(
    PictureNames, HostileArguments,
    testing::Values(
        HostileCase{"empty_map", {"--map", ""}, "minimizer-cli: --map: the file name is empty"},
        HostileCase{
            "empty_values", {"--values", ""}, "minimizer-cli: --values: the file name is empty"},
        HostileCase{"empty_after_equals", {"--map="}, "--map"},
        HostileCase{"empty_last", {"--map", "a.png", "--map", ""}, "--map: the file name is empty"},
        HostileCase{"no_extension",
                    {"--map", "map"},
                    "minimizer-cli: --map: 'map' is neither a .png nor an .svg file"},
        HostileCase{"jpeg", {"--values", "v.jpg"}, "--values: 'v.jpg' is neither"},
        HostileCase{"extension_alone_in_a_directory", {"--values", "dir.png/"}, "neither"},
        HostileCase{"same_name",
                    {"--map", "a.png", "--values", "a.png"},
                    "minimizer-cli: --map 'a.png' and --values 'a.png' are the same file"},
        HostileCase{"same_file_spelt_twice",
                    {"--map", "./a.svg", "--values", "a.svg"},
                    "are the same file"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Sweeps, HostileArguments,
    testing::Values(
        HostileCase{"no_equals", {"--sweep", "step"}, "--sweep: 'step' is not NAME=FROM:TO:STEP"},
        HostileCase{"two_parts", {"--sweep", "step=0.1:0.2"}, "is not NAME=FROM:TO:STEP"},
        HostileCase{"four_parts", {"--sweep", "step=0.1:0.2:0.1:5"}, "is not NAME=FROM:TO:STEP"},
        HostileCase{"empty", {"--sweep", ""}, "--sweep: '' is not NAME=FROM:TO:STEP"},
        HostileCase{"unknown_name",
                    {"--sweep", "speed=1:2:1"},
                    "--sweep: 'speed' cannot be swept (one of step, trial, tolerance, start_x1, "
                    "start_x2, limit)"},
        HostileCase{"wrong_case", {"--sweep", "Step=1:2:1"}, "'Step' cannot be swept"},
        HostileCase{
            "comma_in_a_value", {"--sweep", "step=0,1:1:0.1"}, NotANumber("--sweep step", "0,1")},
        HostileCase{"empty_step", {"--sweep", "trial=0.1:1:"}, NotANumber("--sweep trial", "")},
        HostileCase{"beyond_double",
                    {"--sweep", "limit=1:1e999:1"},
                    BeyondDouble("--sweep limit", "1e999")},
        HostileCase{"step_zero", {"--sweep", "step=0.1:1:0"}, "--sweep step: STEP is 0"},
        HostileCase{"away_from_to",
                    {"--sweep", "step=1:0:0.1"},
                    "--sweep step: STEP 0.1 leads away from TO"},
        HostileCase{"too_many_values",
                    {"--sweep", "start_x1=0:1:1e-8"},
                    "--sweep start_x1: more than 10000000 values"},
        HostileCase{"too_many_runs",
                    {"--sweep", "step=0.001:1:0.001", "--sweep", "trial=0.001:1:0.001", "--sweep",
                     "tolerance=1:11:1"},
                    "--sweep: more than 10000000 runs in all"},
        HostileCase{"swept_twice",
                    {"--sweep", "step=0.1:0.2:0.1", "--sweep", "step=1:2:1"},
                    "--sweep: step is swept twice"},
        HostileCase{"with_map",
                    {"--sweep", "step=0.1:0.2:0.1", "--map", "m.png"},
                    "--sweep writes one CSV row a run: --map does not go with it"},
        HostileCase{"with_values",
                    {"--values", "v.svg", "--sweep", "step=0.1:0.2:0.1"},
                    "--values does not go with it"},
        HostileCase{"with_trace",
                    {"--sweep", "step=0.1:0.2:0.1", "--trace"},
                    "--trace does not go with it"},
        HostileCase{"with_trials",
                    {"--sweep", "step=0.1:0.2:0.1", "--trials"},
                    "--trials does not go with it"},
        HostileCase{"as_a_table",
                    {"--sweep", "step=0.1:0.2:0.1", "--format", "table"},
                    "--sweep writes CSV: --format table does not go with it"},
        HostileCase{"bad_option_besides",
                    {"--sweep", "step=0.1:0.2:0.1", "--trial", "x"},
                    NotANumber("--trial", "x")}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole numbers just past or far past what an int holds: -2147483649 is one below the least 32-bit
// value, and the twenty nines do not fit in 64 bits either. "1.0" is refused although it equals a
// valid number, because the text must be an integer's.
INSTANTIATE_TEST_SUITE_P(
    HugeCounts, HostileArguments,
    testing::Values(
        HostileCase{"function_beyond_int", {"--function", "99999999999999999999"}, "--function"},
        // 2^32 + 2: a conversion that wrapped would take it for 2.
        HostileCase{"vars_that_would_wrap", {"--vars", "4294967298"}, "--vars"},
        HostileCase{"function_below_int", {"--function", "-2147483649"}, "--function"},
        HostileCase{"function_as_a_real",
                    {"--function", "1.0"},
                    "--function: '1.0' is not a test function's number: 0, 1 or 2"},
        HostileCase{"function_empty",
                    {"--function", ""},
                    "--function: an empty text is not a test function's number: 0, 1 or 2"},
        HostileCase{
            "start_with_no_value_before_an_option", {"--start", "--step", "0.1"}, "--start"},
        HostileCase{"thousand_start_coordinates",
                    [] {
                      Args args{"--start"};
                      // Two of the thousand numbers belong to --start; the other 998 have no
                      // option to go to and are reported as leftovers.
                      for (int i = 0; i < 1000; ++i) args.push_back("1");
                      return args;
                    }(),
                    "not expected"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names must match in full and in case, so "--ste" is not taken for --step. What the unknown
// option drags along is listed with it, and the sentence follows the count: "arguments were" for
// "--speed 1", "argument was" for "-s" alone. A double dash does not make what follows it
// acceptable.
INSTANTIATE_TEST_SUITE_P(
    UnknownOptions, HostileArguments,
    testing::Values(
        HostileCase{
            "long", {"--speed", "1"}, "The following arguments were not expected: --speed 1"},
        HostileCase{"wrong_case", {"--Step", "0.1"}, "--Step 0.1"},
        HostileCase{"abbreviated", {"--ste", "0.1"}, "--ste 0.1"},
        HostileCase{"short", {"-s"}, "The following argument was not expected: -s"},
        HostileCase{"dash_alone", {"-"}, "not expected: -"},
        HostileCase{"positional", {"pos"}, "not expected: pos"},
        HostileCase{"after_double_dash", {"--", "0.1"}, "-- 0.1"},
        HostileCase{"in_the_middle", {"--step", "0.1", "--bogus", "--trial", "0.01"}, "--bogus"},
        HostileCase{"flag_with_a_word", {"--no-range-check=maybe"}, "--no-range-check"},
        HostileCase{
            "points_to_help", {"--bogus"}, "--bogus (minimizer-cli --help lists the options)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Too few numbers are reported under the option's name, too many by what is left over: of "1 2 3
// 4" after --high the first two are used and "3 4" remains. The values for --function and --vars
// lie just outside the valid ones, such as -1 and 3, or are not integers.
INSTANTIATE_TEST_SUITE_P(
    WrongCounts, HostileArguments,
    testing::Values(HostileCase{"one_start_coordinate", {"--start", "1"}, "--start"},
                    HostileCase{"three_start_coordinates", {"--start", "1", "2", "3"}, "3"},
                    HostileCase{
                        "one_low_end_then_option", {"--low", "1", "--step", "0.1"}, "--low"},
                    HostileCase{"four_high_ends", {"--high", "1", "2", "3", "4"}, "3 4"},
                    HostileCase{"function_3", {"--function", "3"}, "--function"},
                    HostileCase{"function_negative", {"--function", "-1"}, "--function"},
                    HostileCase{"function_fraction", {"--function", "1.5"}, "--function"},
                    HostileCase{"vars_3", {"--vars", "3"}, "--vars"},
                    HostileCase{"vars_negative", {"--vars", "-1"}, "--vars"},
                    HostileCase{"vars_as_real", {"--vars", "2.0"}, "--vars"},
                    HostileCase{"unknown_format", {"--format", "xml"}, "--format"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
