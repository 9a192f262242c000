// SPDX-License-Identifier: MIT
// Sweeps: the values of one sweep, and a grid whose every row is the run that the same
// settings give on their own.
#include "cli/sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/companion.h"
#include "cli/csv.h"
#include "engine/descent.h"
#include "tests/cli/text_lines.h"

namespace {

struct ValuesCase {
  const char* name;
  std::string text;
  std::vector<double> values;
};

void PrintTo(const ValuesCase& c, std::ostream* os) { *os << c.name; }

class SweepValues : public testing::TestWithParam<ValuesCase> {};

TEST_P(SweepValues, RunFromFromToToWithToIncluded) {
  const ValuesCase& c = GetParam();
  const cli::Sweep sweep = cli::ParseSweep(c.text);
  ASSERT_EQ(sweep.count, static_cast<std::int64_t>(c.values.size()));
  for (std::int64_t i = 0; i < sweep.count; ++i) {
    EXPECT_EQ(sweep.Value(i), c.values[i]) << "value " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, SweepValues,
    testing::Values(
        // 0.1 + 2·0.1 rounds to 0.30000000000000004: that is TO, and TO is what is run.
        ValuesCase{"tenths", "step=0.1:0.3:0.1", {0.1, 0.2, 0.3}},
        ValuesCase{"tenths_from_zero", "step=0:0.3:0.1", {0, 0.1, 0.2, 0.3}},
        ValuesCase{"quarters", "start_x1=-1:0:0.25", {-1, -0.75, -0.5, -0.25, 0}},
        ValuesCase{"downwards", "trial=1:0:-0.5", {1, 0.5, 0}},
        // Counted from its own FROM: 0.3 - 0.1 is not the 0.2 of 0.1 + 0.1.
        ValuesCase{
            "downwards_from_its_own_start", "step=0.3:0.1:-0.1", {0.3, 0.19999999999999998, 0.1}},
        ValuesCase{"to_between_two_values", "tolerance=0:0.95:0.25", {0, 0.25, 0.5, 0.75}},
        ValuesCase{"one_value", "limit=5:5:1", {5}},
        ValuesCase{"step_longer_than_the_range", "start_x2=1:2:3", {1}},
        ValuesCase{"short_of_to_by_more_than_the_slack",
                   "step=0:0.3:0.1000001",
                   {0, 0.1000001, 0.2000002}},
        ValuesCase{"whole_numbers", "limit=1:4:1", {1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each value is FROM + i·STEP rounded once: computed here exactly in quadruple precision (the
// product and the sum of these need fewer than 113 bits) and rounded to double.
TEST(Sweep, ValuesAreTheExactSumRoundedOnce) {
  const cli::Sweep sweep = cli::ParseSweep("start_x1=0.1:100000:0.7");
  ASSERT_EQ(sweep.count, 142858);
  int off = 0;
  for (std::int64_t i = 0; i + 1 < sweep.count; ++i) {
    const __float128 exact =
        static_cast<__float128>(sweep.from) + static_cast<__float128>(i) * sweep.step;
    if (sweep.Value(i) != static_cast<double>(exact)) ++off;
  }
  EXPECT_EQ(off, 0);
}

TEST(Sweep, TheNamesKeepTheirOrder) {
  const cli::Sweep sweep = cli::ParseSweep("start_x2=0:1:1");
  EXPECT_EQ(sweep.name, "start_x2");
  EXPECT_EQ(sweep.setting, cli::SweptSetting::StartX2);
  EXPECT_EQ(cli::SweepHeader({sweep, cli::ParseSweep("limit=1:2:1")}),
            "start_x2,limit,last_point,stop,x1,x2,value,grad_norm\n");
}

TEST(Sweep, RunsAreCappedAtTenMillion) {
  EXPECT_EQ(cli::SweepRuns({cli::ParseSweep("step=1:10000:1"), cli::ParseSweep("trial=1:1000:1")}),
            10'000'000);
  EXPECT_THROW(
      cli::SweepRuns({cli::ParseSweep("step=1:10000:1"), cli::ParseSweep("trial=1:1001:1")}),
      std::runtime_error);
}

using clitest::Fields;
using clitest::Lines;

// The row that the settings of one grid point give as a run of their own: its CSV's last
// point, the stop reason and gradient norm of that run, or the fault.
std::string SingleRow(const std::vector<std::string>& base, const std::string& swept,
                      const std::vector<std::string>& extra) {
  std::vector<std::string> args = base;
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.end(), {"--format", "csv"});
  std::ostringstream out, err;
  const int status = cli::Run(args, out, err);
  if (status == cli::kExitFault) {
    const std::string message = err.str();
    const char* stop = message.find("overflow") != std::string::npos           ? "overflow"
                       : message.find("division by zero") != std::string::npos ? "zero_divide"
                                                                               : "invalid_op";
    return swept + "," + stop + ",,,,";
  }
  EXPECT_EQ(status, 0) << err.str();
  const std::vector<std::string> point = Fields(Lines(out.str()).back());
  const std::string stop = engine::StopName(engine::Stop);
  // The gradient norm at that point: a run from it with h = 0 moves onto it once and reports
  // the norm there.
  args.insert(args.end(),
              {"--start", point[1].empty() ? "0" : point[1], point[2].empty() ? "0" : point[2],
               "--step", "0", "--limit", "1", "--no-range-check"});
  std::ostringstream stay, stayErr;
  EXPECT_EQ(cli::Run(args, stay, stayErr), 0) << stayErr.str();
  return swept + point[0] + "," + stop + "," + point[1] + "," + point[2] + "," + point[3] + "," +
         cli::RoundTrip(engine::GradNorm);
}

struct GridCase {
  const char* name;
  std::vector<std::string> base;                 // options besides the sweeps
  std::vector<std::string> sweeps;               // NAME=FROM:TO:STEP
  std::vector<std::string> options;              // the option that each swept name sets
  std::vector<std::vector<std::string>> values;  // the values of each sweep, as text
  int faults;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class SweepGrid : public testing::TestWithParam<GridCase> {};

TEST_P(SweepGrid, EveryRowIsTheRunOfItsSettingsAlone) {
  const GridCase& c = GetParam();
  std::vector<std::string> args = c.base;
  for (const std::string& sweep : c.sweeps) args.insert(args.end(), {"--sweep", sweep});
  std::ostringstream out, err;
  ASSERT_EQ(cli::Run(args, out, err), 0) << err.str();
  const std::vector<std::string> rows = Lines(out.str());

  // The expected rows: the first sweep varies slowest.
  std::vector<std::string> expected;
  std::vector<std::size_t> index(c.values.size(), 0);
  for (;;) {
    std::string swept;
    std::vector<std::string> extra;
    for (std::size_t k = 0; k < index.size(); ++k) {
      const std::string& value = c.values[k][index[k]];
      swept += value + ",";
      extra.push_back(c.options[k]);
      extra.push_back(value);
    }
    expected.push_back(SingleRow(c.base, swept, extra));
    std::size_t k = index.size();
    while (k > 0 && ++index[k - 1] == c.values[k - 1].size()) index[--k] = 0;
    if (k == 0) break;
  }
  ASSERT_EQ(rows.size(), expected.size() + 1) << out.str();
  for (std::size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(rows[r + 1], expected[r]);
  EXPECT_EQ(Lines(err.str()).back(),
            "runs=" + std::to_string(expected.size()) + " faults=" + std::to_string(c.faults));
}

INSTANTIATE_TEST_SUITE_P(Grids, SweepGrid,
                         testing::Values(GridCase{"step_by_trial",
                                                  {},
                                                  {"step=0.1:0.3:0.1", "trial=0.01:0.03:0.01"},
                                                  {"--step", "--trial"},
                                                  {{"0.1", "0.2", "0.3"}, {"0.01", "0.02", "0.03"}},
                                                  0},
                                         GridCase{"every_stop",
                                                  {"--function", "2"},
                                                  {"limit=5:100:95", "step=0.01:1.01:0.5"},
                                                  {"--limit", "--step"},
                                                  {{"5", "100"}, {"0.01", "0.51", "1.01"}},
                                                  0},
                                         GridCase{"tolerance_of_the_mixed_one_variable",
                                                  {"--function", "1", "--vars", "1"},
                                                  {"tolerance=0.1:0.001:-0.0495"},
                                                  {"--tolerance"},
                                                  {{"0.1", "0.0505", "0.001"}},
                                                  0},
                                         GridCase{"faults_end_their_own_rows",
                                                  {},
                                                  {"trial=0:0.01:0.01", "step=1e102:1e103:9e102"},
                                                  {"--trial", "--step"},
                                                  {{"0", "0.01"}, {"1e+102", "1e+103"}},
                                                  3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sweep, RowsOfTheStallAndTheRangeNameTheirStop) {
  std::ostringstream out, err;
  ASSERT_EQ(cli::Run({"--low", "-100", "-100", "--high", "100", "100", "--sweep", "start_x2=1:1:1",
                      "--sweep", "step=1.5:1.5:1", "--sweep", "limit=-1:2:3"},
                     out, err),
            0);
  EXPECT_EQ(Fields(Lines(out.str())[1])[3], "2");
  EXPECT_EQ(Fields(Lines(out.str())[1])[4], "stalled");
  std::ostringstream out2, err2;
  ASSERT_EQ(cli::Run({"--sweep", "start_x1=-0.5:-0.5:1", "--high", "0.9", "1"}, out2, err2), 0);
  EXPECT_EQ(Fields(Lines(out2.str())[1])[2], "range");
}

// grad_norm is the norm at the row's point, also when the run stopped at a point it did not
// store: h = 0.3 leaves the interval at the first move, so the row's point is the start
// (-0.5, -0.5), where the difference gradient of the cubic with g = 0.01 is
// (3·x1² - 3 + g², 4·x2 - 4) = (-2.2499, -6).
TEST(Sweep, TheGradientNormIsTheOneAtTheRowsPoint) {
  std::ostringstream out, err;
  ASSERT_EQ(cli::Run({"--sweep", "step=0.3:0.3:1"}, out, err), 0) << err.str();
  const std::vector<std::string> row = Fields(Lines(out.str())[1]);
  ASSERT_EQ(row.size(), 7u) << out.str();
  EXPECT_EQ(row[1], "0");
  EXPECT_EQ(row[2], "range");
  EXPECT_EQ(row[3], "-0.5");
  EXPECT_EQ(row[4], "-0.5");
  EXPECT_NEAR(std::stod(row[6]), std::hypot(2.2499, 6.0), 1e-9) << row[6];
}

}  // namespace
