// SPDX-License-Identifier: MIT
// The cost of a run against the bare cost of its objective evaluations, and of one number
// conversion each way.
#include <benchmark/benchmark.h>

#include "engine/descent.h"
#include "runtime/conversions.h"
#include "tests/default_problem.h"

namespace {

struct Problem {
  int funcIndex;
  double step;
};

void Load(const Problem& p) {
  engine::ResetState();
  testing_problem::LoadDefaultProblem();
  engine::StepFactor = p.step;
}

constexpr Problem kProblems[] = {{0, 0.1}, {1, 0.1}, {2, 0.1}, {2, 0.01}};

// How many objective evaluations a run makes: the difference gradient (2 per coordinate) at the
// start point and after every move, one per trial candidate, the start point's value once, and
// one per stored point in the final pass.
long long Evaluations() {
  long long trials = 0;
  for (int i = 0; i < engine::Iterations.count; ++i) {
    trials += 1 + engine::Iterations.records[i].halvings;
  }
  const long long points = engine::Iterations.count + 1;
  return points * 2 * engine::VarCount + trials + 1 + (engine::LastPoint + 1);
}

void BM_RunDescent(benchmark::State& state) {
  const Problem& p = kProblems[state.range(0)];
  Load(p);
  for (auto _ : state) {
    engine::RunDescent(p.funcIndex);
    benchmark::DoNotOptimize(engine::Trajectory.data());
  }
  state.counters["points"] = engine::LastPoint + 1;
  state.counters["evaluations"] = static_cast<double>(Evaluations());
}
BENCHMARK(BM_RunDescent)->DenseRange(0, 3)->ArgName("problem");

// A plain loop making as many objective evaluations as the run does.
void BM_ObjectiveLoop(benchmark::State& state) {
  const Problem& p = kProblems[state.range(0)];
  Load(p);
  engine::RunDescent(p.funcIndex);
  const long long count = Evaluations();
  engine::Vector x{-0.5, -0.5, 0, 0, 0};
  for (auto _ : state) {
    double sum = 0;
    for (long long i = 0; i < count; ++i) {
      x[0] += 1e-9;
      sum += *engine::Objective(p.funcIndex, x);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["evaluations"] = static_cast<double>(count);
}
BENCHMARK(BM_ObjectiveLoop)->DenseRange(0, 3)->ArgName("problem");

void BM_StrToFloat(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(runtime::StrToFloat(" -0,00295147905179327 ", ','));
}
BENCHMARK(BM_StrToFloat);

void BM_FloatToStr(benchmark::State& state) {
  double value = -0.00295147905179327;
  for (auto _ : state) {
    benchmark::DoNotOptimize(runtime::FloatToStr(value, ','));
  }
}
BENCHMARK(BM_FloatToStr);

}  // namespace

BENCHMARK_MAIN();
