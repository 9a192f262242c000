// SPDX-License-Identifier: MIT
#include "cli/companion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/descent.h"

namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result RunCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = cli::Run(args, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.push_back("");
  return fields;
}

TEST(Companion, CsvReadsBackToTheEngineDoublesExactly) {
  const Result r = RunCli({"--function", "2", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 25u);  // header and points 0 ... 23
  EXPECT_EQ(lines[0], "point,x1,x2,value");
  // The run in the engine is the same one: compare every field with its record.
  for (int j = 0; j <= engine::LastPoint; ++j) {
    const std::vector<std::string> f = Fields(lines[j + 1]);
    ASSERT_EQ(f.size(), 4u) << lines[j + 1];
    EXPECT_EQ(std::stoi(f[0]), j);
    EXPECT_EQ(std::strtod(f[1].c_str(), nullptr), engine::Trajectory[j][0]);
    EXPECT_EQ(std::strtod(f[2].c_str(), nullptr), engine::Trajectory[j][1]);
    EXPECT_EQ(std::strtod(f[3].c_str(), nullptr), engine::Trajectory[j][2]);
  }
  EXPECT_EQ(Lines(r.err).back(), "last_point=23 in_range=true store_full=false");
}

TEST(Companion, CoordinatesBeyondVarsAreEmptyFields) {
  const Result r = RunCli({"--function", "2", "--vars", "1", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> f = Fields(Lines(r.out)[1]);
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[1], "-0.5");
  EXPECT_EQ(f[2], "");
  EXPECT_EQ(f[3], "1.25");
}

struct StatusCase {
  const char* name;
  std::vector<std::string> args;
  std::string status;
  bool warned;
};

class CompanionStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(CompanionStatus, LineOnStderrAndExitZero) {
  const StatusCase& c = GetParam();
  const Result r = RunCli(c.args);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> err = Lines(r.err);
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.back(), c.status);
  EXPECT_EQ(r.err.find("Предел превышен ...точек более 100 ..измените шаг") != std::string::npos,
            c.warned);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CompanionStatus,
    testing::Values(
        StatusCase{"cubic_defaults", {}, "last_point=13 in_range=true store_full=false", false},
        StatusCase{"mixed_defaults",
                   {"--function", "1"},
                   "last_point=16 in_range=true store_full=false",
                   false},
        StatusCase{"store_full",
                   {"--function", "2", "--step", "0.01"},
                   "last_point=99 in_range=true store_full=true",
                   true},
        StatusCase{"range_exit",
                   {"--high", "0.9", "1"},
                   "last_point=6 in_range=false store_full=false",
                   false},
        StatusCase{"range_check_off",
                   {"--high", "0.9", "1", "--no-range-check"},
                   "last_point=13 in_range=true store_full=false",
                   false},
        StatusCase{
            "point_limit", {"--limit", "1"}, "last_point=1 in_range=true store_full=false", false},
        StatusCase{"negative_start",
                   {"--function", "1", "--start", "-1.5", "1", "--low", "-3", "-3", "--high", "3",
                    "3", "--step", "0.7"},
                   "last_point=7 in_range=true store_full=false",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Companion, TableMarksTheLastPointAsTheResultsViewDoes) {
  const Result inside = RunCli({"--function", "2"});
  ASSERT_EQ(inside.status, 0);
  const std::vector<std::string> lines = Lines(inside.out);
  EXPECT_NE(lines.back().find("Минимум"), std::string::npos);
  EXPECT_EQ(lines.back().rfind("23", 0), 0u);
  EXPECT_NE(lines.back().find("-0.00295147905179327"), std::string::npos) << lines.back();
  EXPECT_EQ(lines[lines.size() - 2].find("Минимум"), std::string::npos);

  const Result outside = RunCli({"--high", "0.9", "1"});
  EXPECT_NE(Lines(outside.out).back().find("Следующая точка в диапозон не входит"),
            std::string::npos);
}

TEST(Companion, TraceGivesOneLinePerIterationBeforeTheStatus) {
  const Result r = RunCli({"--function", "2", "--step", "1.5", "--trace"});
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> err = Lines(r.err);
  ASSERT_EQ(err.size(), 9u);  // 8 moves and the status line
  EXPECT_EQ(err[0].rfind("move=1 step=0.75 halvings=1 d=", 0), 0u) << err[0];
  // At (0.25, 0.25) the gradient is (0.5, 0.5): its norm is sqrt(0.5).
  EXPECT_NE(err[0].find(" grad_norm=0.70710678118656"), std::string::npos) << err[0];
  EXPECT_EQ(err[7].rfind("move=8 step=0.75 halvings=0 ", 0), 0u) << err[7];
}

struct FailureCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string message;  // a part of what stderr must say
};

class CompanionFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(CompanionFailures, MessageOnStderrNothingOnStdout) {
  const FailureCase& c = GetParam();
  const Result r = RunCli(c.args);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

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
        FailureCase{"zero_trial_step", {"--trial", "0"}, 1, "Invalid floating point operation"},
        FailureCase{"overflow", {"--step", "1e103"}, 1, "Floating point overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
