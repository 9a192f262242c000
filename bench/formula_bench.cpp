// SPDX-License-Identifier: MIT
// A typed formula's costs: one evaluation against the built-in function of the same formula
// (the cubic, the squares) and against a hand-written extended-precision Rosenbrock, a descent
// run of the typed cubic against the built-in's (aims: at most 3 times), and reading and
// compiling a formula of 100 characters (aim: under 50 µs).
// Each measurement is made seven times, the two in turn, and the median taken.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/descent.h"
#include "engine/formula.h"
#include "engine/function.h"
#include "engine/functions.h"
#include "runtime/fpu.h"
#include "tests/default_problem.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector;

constexpr double kEvaluationAim = 3;
constexpr double kParseAim = 50;  // µs

[[gnu::noinline]] double HandRosenbrock(const Vector& x) {
  const long double x1 = x[0];
  const long double x2 = x[1];
  const long double a = 1.0L - x1;
  const long double b = x2 - x1 * x1;
  return runtime::StoreDouble(a * a + 100.0L * (b * b));
}

std::vector<Vector> Points() {
  std::vector<Vector> points;
  for (int i = 0; i < 1024; ++i) {
    points.push_back({-1.0 + (i % 37) / 18.0, -1.0 + (i % 41) / 20.0, 0, 0, 0});
  }
  return points;
}

// Nanoseconds per evaluation over the points.
double PerEvaluation(const std::function<double(const Vector&)>& f,
                     const std::vector<Vector>& points) {
  constexpr int kRounds = 200;
  volatile double sink = 0;
  const auto t0 = Clock::now();
  for (int r = 0; r < kRounds; ++r) {
    double sum = 0;
    for (const Vector& x : points) sum += f(x);
    sink = sink + sum;
  }
  const std::chrono::duration<double, std::nano> elapsed = Clock::now() - t0;
  return elapsed.count() / (kRounds * static_cast<double>(points.size()));
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool Compare(const char* name, const std::function<double(const Vector&)>& typed,
             const std::function<double(const Vector&)>& reference, const char* referenceName) {
  const std::vector<Vector> points = Points();
  std::vector<double> a, b;
  PerEvaluation(typed, points);  // warm the caches
  PerEvaluation(reference, points);
  for (int k = 0; k < 7; ++k) {
    a.push_back(PerEvaluation(typed, points));
    b.push_back(PerEvaluation(reference, points));
  }
  const double ratio = Median(a) / Median(b);
  std::printf("%-12s typed %8.1f ns, %-24s %8.1f ns: ratio %.2f (aim <= %.0f) %s\n", name,
              Median(a), referenceName, Median(b), ratio, kEvaluationAim,
              ratio <= kEvaluationAim ? "met" : "NOT MET");
  return ratio <= kEvaluationAim;
}

}  // namespace

int main() {
  const engine::Formula cubic("2*x2^2 + x1^3 - 3*x1 - 4*x2", '.');
  const engine::Formula squares("x1^2 + x2^2 + 1", '.');
  const engine::Formula rosenbrock("(1-x1)^2+100*(x2-x1^2)^2", '.');
  const auto value = [](const engine::Formula& f) {
    return [&f](const Vector& x) { return f.Value(x); };
  };
  bool met = true;
  met &= Compare("cubic", value(cubic), engine::FuncCubic, "built-in");
  met &= Compare("squares", value(squares), engine::FuncSquares, "built-in");
  met &= Compare("rosenbrock", value(rosenbrock), HandRosenbrock, "hand-written long double");

  // Runs of the default problem, timed as evaluations over one "point" each.
  const engine::Function typedCubic = engine::Function::Typed("2*x2^2 + x1^3 - 3*x1 - 4*x2", '.');
  const auto run = [](const engine::Function& f) {
    return [f](const Vector&) {
      testing_problem::LoadDefaultProblem();
      engine::RunDescent(f);
      return static_cast<double>(engine::LastPoint);
    };
  };
  met &= Compare("cubic run", run(typedCubic), run(0), "built-in run");

  const std::string text =
      "U = (1 - x1)^2 + 100*(x2 - x1^2)^2 + sin(x1*x2)/(1 + x1^2) - exp(-x2^2/2) + "
      "sqrt(abs(x1)) + 2*cos(x2)";
  std::vector<double> times;
  for (int k = 0; k < 7; ++k) {
    constexpr int kParses = 2000;
    const auto t0 = Clock::now();
    for (int i = 0; i < kParses; ++i) {
      const engine::Formula f(text, '.');
      if (f.varCount() != 2) return 2;
    }
    const std::chrono::duration<double, std::micro> elapsed = Clock::now() - t0;
    times.push_back(elapsed.count() / kParses);
  }
  const double parse = Median(times);
  std::printf("reading and compiling %zu characters, value and gradient: %.1f µs (aim < %.0f) %s\n",
              text.size(), parse, kParseAim, parse < kParseAim ? "met" : "NOT MET");
  met &= parse < kParseAim;
  return met ? 0 : 1;
}
