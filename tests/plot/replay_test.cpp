// SPDX-License-Identifier: MIT
// The iteration's gradient line under the map: the exact gradient at X from the function's
// derivative beside the difference quotients the run moved along, for a built-in function and
// a typed one, and the words for a point where the derivative has no value.
#include "plot/replay.h"

#include <gtest/gtest.h>

#include "engine/descent.h"
#include "engine/run.h"
#include "engine_run.h"
#include "runtime/conversions.h"

namespace {

class ReplayGradients : public EngineRunTest {
 protected:
  static QString Number(double value) {
    return QString::fromStdString(runtime::FloatToStr(value, ','));
  }
};

TEST_F(ReplayGradients, ExactBesideTheDifferenceQuotientsOfTheIteration) {
  // The squares from (-0,5; -0,5): their gradient there is exactly 2·X = (-1; -1); the
  // quotient with g = 0,01 is off in its last digits, which the line shows as the run has them.
  engine::StepFactor = 1.5;
  const engine::Run run = RunOf(2);
  ASSERT_GE(run.IterationCount(), 2);
  const engine::IterationRecord& first = run.Iteration(1);
  EXPECT_NE(first.gradient[0], -1.0);
  EXPECT_EQ(plot::ReplayStep::Of(run, 1, ',').gradients,
            QStringLiteral("в X: точный ∇ = (-1; -1), разностный ∇ = (%1; %2)")
                .arg(Number(first.gradient[0]), Number(first.gradient[1])));
  // Iteration 0 shows the start's, the gradient the first iteration left it by.
  EXPECT_EQ(plot::ReplayStep::Of(run, 0, ',').gradients,
            plot::ReplayStep::Of(run, 1, ',').gradients);
  // Iteration 2 starts from point 1, (0,25; 0,25) up to the run's last digits.
  const engine::IterationRecord& second = run.Iteration(2);
  const std::optional<engine::Gradient> exact =
      engine::Function(2).Exact({run.points[1].at.x1, run.points[1].at.x2, 0, 0, 0});
  ASSERT_TRUE(exact);
  EXPECT_EQ(plot::ReplayStep::Of(run, 2, '.').gradients.toStdString(),
            "в X: точный ∇ = (" + runtime::FloatToStr((*exact)[0], '.') + "; " +
                runtime::FloatToStr((*exact)[1], '.') + "), разностный ∇ = (" +
                runtime::FloatToStr(second.gradient[0], '.') + "; " +
                runtime::FloatToStr(second.gradient[1], '.') + ")");
}

TEST_F(ReplayGradients, NamesAPointWhereTheDerivativeHasNoValue) {
  // abs(x1) has no derivative at x1 = 0: the line says so and still shows the quotients.
  engine::StartPoint = {0, 0.5, 0, 0, 0};
  const engine::Run run = RunOf(engine::Function::Typed("abs(x1) + x2^2", '.'));
  ASSERT_GE(run.IterationCount(), 1);
  const engine::IterationRecord& first = run.Iteration(1);
  EXPECT_EQ(plot::ReplayStep::Of(run, 1, ',').gradients,
            QStringLiteral("в X: точный ∇ не определён, разностный ∇ = (%1; %2)")
                .arg(Number(first.gradient[0]), Number(first.gradient[1])));
}

TEST_F(ReplayGradients, OfOneCoordinateHasOneComponent) {
  engine::VarCount = 1;
  const engine::Run run = RunOf(engine::Function::Typed("(x1 - 0.25)^2", '.'));
  ASSERT_GE(run.IterationCount(), 1);
  EXPECT_EQ(plot::ReplayStep::Of(run, 1, ',').gradients,
            QStringLiteral("в X: точный ∇ = (-1,5), разностный ∇ = (%1)")
                .arg(Number(run.Iteration(1).gradient[0])));
}

}  // namespace
