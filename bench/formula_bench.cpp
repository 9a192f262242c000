// SPDX-License-Identifier: MIT
// A typed formula's costs: one evaluation against the built-in function of the same formula
// (the cubic, the squares) and against a hand-written extended-precision Rosenbrock (aim: at
// most 2 times), a descent run of the typed cubic against the built-in's (aim: at most 3
// times), and reading and compiling a formula of 100 characters (aim: under 50 µs). Each pair
// is measured by Google Benchmark; the ratios and the aims follow the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/descent.h"
#include "engine/formula.h"
#include "engine/function.h"
#include "engine/functions.h"
#include "runtime/fpu.h"
#include "tests/default_problem.h"

namespace {

using engine::Vector;

// The first two aims are ratios, typed time over reference time, and a ratio equal to the aim
// passes. This one is an absolute time, and the result must stay strictly below it.
constexpr double kEvaluationAim = 2;
constexpr double kRunAim = 3;
constexpr double kParseAim = 50;  // µs

// Kept out of line so that its evaluation costs a real call, as the built-in functions reached
// through a pointer do.
[[gnu::noinline]] double HandRosenbrock(const Vector& x) {
  const long double x1 = x[0];
  const long double x2 = x[1];
  const long double a = 1.0L - x1;
  const long double b = x2 - x1 * x1;
  return runtime::StoreDouble(a * a + 100.0L * (b * b));
}

const std::vector<Vector>& Points() {
  static const std::vector<Vector> points = [] {
    std::vector<Vector> p;
    // Both coordinates run from -1 to 1: i = 40 gives -1 + 3/18 = -0.83 and -1 + 40/20 = 1. As 37
    // and 41 share no factor, a pair would repeat only after 1517 steps, so the 1024 points are
    // all different.
    for (int i = 0; i < 1024; ++i) p.push_back({-1.0 + (i % 37) / 18.0, -1.0 + (i % 41) / 20.0});
    return p;
  }();
  return points;
}

// Evaluations over the points; the time is per evaluation.
template <typename F>
void Evaluate(benchmark::State& state, F f) {
  // Fetched before the timed loop, so building the points on the first call is not measured.
  const std::vector<Vector>& points = Points();
  for (auto _ : state) {
    double sum = 0;
    for (const Vector& x : points) sum += f(x);
    benchmark::DoNotOptimize(sum);
  }
  // The rate is evaluations per second, and the inversion makes it seconds per evaluation: 1000
  // iterations of 1024 points in 0.02048 s give 2e-8, shown with an SI suffix as 20n.
  state.counters["per_evaluation_ns"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(points.size()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const char* const kCubic = "2*x2^2 + x1^3 - 3*x1 - 4*x2";
const char* const kSquares = "x1^2 + x2^2 + 1";
const char* const kRosenbrock = "(1-x1)^2+100*(x2-x1^2)^2";
const char* const kParsed =
    "U = (1 - x1)^2 + 100*(x2 - x1^2)^2 + sin(x1*x2)/(1 + x1^2) - exp(-x2^2/2) + "
    "sqrt(abs(x1)) + 2*cos(x2)";

void TypedValue(benchmark::State& state, const char* text) {
  // Compiled once, outside the timing; only Value is measured.
  const engine::Formula f(text, '.');
  Evaluate(state, [&f](const Vector& x) { return f.Value(x); });
}

void BuiltIn(benchmark::State& state, double (*f)(const Vector&)) { Evaluate(state, f); }

void Run(benchmark::State& state, const engine::Function& f) {
  for (auto _ : state) {
    // Reloading is timed too, but equally for the typed and the built-in run, so it can only draw
    // their ratio towards 1.
    testing_problem::LoadDefaultProblem();
    engine::RunDescent(f);
    benchmark::DoNotOptimize(engine::LastPoint);
  }
}

void Parse(benchmark::State& state) {
  for (auto _ : state) {
    const engine::Formula f(kParsed, '.');
    benchmark::DoNotOptimize(f.varCount());
  }
}

// Keeps each benchmark's time per iteration (ns) as the console shows it.
class Recorder : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregates such as means and failed runs are left out; with repetitions the last one
      // overwrites the earlier.
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        // The adjusted time is per iteration in the run's own unit: 12 µs becomes 12 * 1e9 / 1e6 =
        // 12000 ns.
        ns[run.benchmark_name()] =
            run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const engine::Function typedCubic = engine::Function::Typed(kCubic, '.');
  benchmark::RegisterBenchmark("cubic/typed", TypedValue, kCubic);
  benchmark::RegisterBenchmark("cubic/built-in", BuiltIn, engine::FuncCubic);
  benchmark::RegisterBenchmark("squares/typed", TypedValue, kSquares);
  benchmark::RegisterBenchmark("squares/built-in", BuiltIn, engine::FuncSquares);
  benchmark::RegisterBenchmark("rosenbrock/typed", TypedValue, kRosenbrock);
  benchmark::RegisterBenchmark("rosenbrock/hand-written", BuiltIn, HandRosenbrock);
  benchmark::RegisterBenchmark("cubic run/typed", Run, typedCubic);
  benchmark::RegisterBenchmark("cubic run/built-in", Run, engine::Function(0));
  // The lookups after the run use this exact name, so it must change in all places together. The
  // unit affects only the display, since Recorder converts back to nanoseconds.
  benchmark::RegisterBenchmark("read and compile 101 characters", Parse)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);

  bool met = true;
  const auto ratio = [&](const char* name, const char* reference, double aim) {
    const std::string typed = std::string(name) + "/typed";
    const std::string other = std::string(name) + "/" + reference;
    // A pair that a command-line filter left incomplete is skipped without counting as missed.
    // Testing first also keeps operator[] from inserting a zero time.
    if (!recorder.ns.count(typed) || !recorder.ns.count(other)) return;
    const double r = recorder.ns[typed] / recorder.ns[other];
    std::printf("%-11s typed / %-13s %6.2f   aim <= %.0f: %s\n", name, reference, r, aim,
                r <= aim ? "met" : "NOT MET");
    met &= r <= aim;
  };
  std::printf("\nTyped formulas against the built-in functions\n");
  ratio("cubic", "built-in", kEvaluationAim);
  ratio("squares", "built-in", kEvaluationAim);
  ratio("rosenbrock", "hand-written", kEvaluationAim);
  ratio("cubic run", "built-in", kRunAim);
  if (recorder.ns.count("read and compile 101 characters")) {
    const double us = recorder.ns["read and compile 101 characters"] / 1000;
    std::printf("read and compile 101 characters %.1f µs   aim < %.0f µs: %s\n", us, kParseAim,
                us < kParseAim ? "met" : "NOT MET");
    met &= us < kParseAim;
  }
  benchmark::Shutdown();
  // The exit status lets a script notice a missed aim.
  return met ? 0 : 1;
}
