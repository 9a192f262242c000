// SPDX-License-Identifier: MIT
// The words on why a run stopped: a fault that ended a run partway is named in Russian,
// whatever text the exception carried.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <string>

#include "engine/run.h"
#include "plot/legend.h"

namespace {

struct FaultCase {
  const char* name;
  engine::StopReason stop;
  const char* message;  // the exception's text that the run kept
  const char* says;
};

const FaultCase kFaults[] = {
    {"InvalidOp", engine::StopReason::InvalidOp, "Invalid floating point operation",
     "недопустимая операция"},
    {"ZeroDivide", engine::StopReason::ZeroDivide, "Floating point division by zero",
     "деление на ноль"},
    {"Overflow", engine::StopReason::Overflow, "Floating point overflow", "переполнение"},
};

class FaultStop : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultStop, IsNamedInRussian) {
  const FaultCase& c = GetParam();
  plot::Run run;
  run.function = 0;
  run.varCount = 2;
  run.points = {{{0, 0}, 1}, {{0.5, 0.5}, 0.5}};
  run.stop = c.stop;
  run.faultMessage = c.message;
  EXPECT_EQ(plot::StopText(run).toStdString(), c.says);
  const QString last = plot::LastPointText(run);
  EXPECT_EQ(last.toStdString(), std::string("1 — последняя точка: ") + c.says);
  EXPECT_FALSE(last.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultStop, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
