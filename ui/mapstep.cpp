// SPDX-License-Identifier: MIT
#include "ui/mapstep.h"

#include <algorithm>

#include "runtime/conversions.h"

// Builds a value that stands apart from the run: k is clamped, the start point and trials are
// copied, then the text is formatted.
MapStep MapStep::Of(const engine::Run& run, int k, char separator) {
  MapStep step;
  step.k = std::clamp(k, 0, run.IterationCount());
  // Iteration 3 starts from points[2]; 0 and 1 both give points[0]. A run without points leaves
  // `from` as constructed.
  if (!run.points.empty()) step.from = run.points[std::max(step.k - 1, 0)];
  if (step.k == 0) {
    step.text = QStringLiteral("итерация 0: начальная точка");
    return step;
  }
  // Only k >= 1 has a record, hence the return above.
  const engine::IterationRecord& record = run.Iteration(step.k);
  const auto trials = run.iterations.TrialsOf(record);
  step.trials.assign(trials.begin(), trials.end());
  const auto number = [separator](double v) {
    return QString::fromStdString(runtime::FloatToStr(v, separator));
  };
  step.text = QStringLiteral("итерация %1: шаг %2, делений шага %3, d = %4, |∇| = %5")
                  .arg(QString::fromStdString(runtime::IntToStr(step.k)), number(record.step),
                       QString::fromStdString(runtime::IntToStr(record.halvings)), number(record.d),
                       number(record.gradNorm));
  return step;
}
