// SPDX-License-Identifier: MIT
// The cost of a run against the bare cost of its objective evaluations, and of one number
// conversion each way.
#include <benchmark/benchmark.h>

#include "engine/descent.h"
#include "engine/rules.h"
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

// How many objective evaluations a run makes: those the run counts (the difference gradient,
// the trials, the start point's value) and one per stored point in the final pass.
long long Evaluations() { return engine::LastRun().cost.evaluations + (engine::LastPoint + 1); }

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

// The seven rules of a comparison on the default problem of each test function.
void BM_CompareAllRules(benchmark::State& state) {
  const engine::Problem problem = testing_problem::DefaultProblem(static_cast<int>(state.range(0)));
  long long evaluations = 0;
  for (auto _ : state) {
    evaluations = 0;
    for (const engine::Rule rule : engine::AllRules) {
      const engine::Run run = engine::Descend(problem, rule);
      evaluations += run.cost.evaluations;
      benchmark::DoNotOptimize(run.points.data());
    }
  }
  state.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_CompareAllRules)->DenseRange(0, 2)->ArgName("function");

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
