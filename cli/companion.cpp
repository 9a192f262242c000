// SPDX-License-Identifier: MIT
#include "cli/companion.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "engine/descent.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"

namespace cli {

namespace {

constexpr char kSeparator = '.';

// A number given on the command line, read by the same rules as the window's fields.
class BadNumber : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

double ReadNumber(const std::string& option, const std::string& text) {
  try {
    return runtime::StrToDouble(text, kSeparator);
  } catch (const runtime::EOverflow&) {
    throw BadNumber(option + ": '" + text + "' is beyond the range of a double");
  } catch (const runtime::Exception& e) {
    throw BadNumber(option + ": " + e.message());
  }
}

void LoadProblem(const Options& o) {
  engine::ResetState();
  engine::VarCount = o.vars;
  for (int k = 0; k < 2; ++k) {
    engine::StartPoint[k] = ReadNumber("--start", o.start[k]);
    engine::RangeLow[k] = ReadNumber("--low", o.low[k]);
    engine::RangeHigh[k] = ReadNumber("--high", o.high[k]);
  }
  engine::StepFactor = ReadNumber("--step", o.step);
  engine::TrialStep = ReadNumber("--trial", o.trial);
  engine::Tolerance = ReadNumber("--tolerance", o.tolerance);
  engine::PointLimit = o.limit ? ReadNumber("--limit", *o.limit) : -1.0;
  engine::CheckRange = !o.noRangeCheck;
}

// Shortest text that reads back to the same double.
std::string RoundTrip(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string Show(double value) { return runtime::FloatToStr(value, kSeparator); }

// The marks the results view puts under the last point.
std::string LastPointMark() {
  return engine::InRange ? "Минимум" : "Минимум; Следующая точка в диапозон не входит";
}

void WriteCsv(std::ostream& out, int vars) {
  out << "point,x1,x2,value\n";
  for (int j = 0; j <= engine::LastPoint; ++j) {
    const engine::TrajectoryPoint& p = engine::Trajectory[j];
    out << j << ',' << (vars > 0 ? RoundTrip(p[0]) : "") << ',' << (vars > 1 ? RoundTrip(p[1]) : "")
        << ',' << RoundTrip(p[2]) << '\n';
  }
}

void WriteTable(std::ostream& out, int vars) {
  constexpr int kPoint = 6, kNumber = 22;
  out << std::left << std::setw(kPoint) << "point" << std::setw(kNumber) << "x1"
      << std::setw(kNumber) << "x2"
      << "value\n";
  for (int j = 0; j <= engine::LastPoint; ++j) {
    const engine::TrajectoryPoint& p = engine::Trajectory[j];
    std::ostringstream line;
    line << std::left << std::setw(kPoint) << j << std::setw(kNumber)
         << (vars > 0 ? Show(p[0]) : "") << std::setw(kNumber) << (vars > 1 ? Show(p[1]) : "");
    if (j == engine::LastPoint) {
      line << std::setw(kNumber) << Show(p[2]) << LastPointMark();
    } else {
      line << Show(p[2]);
    }
    out << line.str() << '\n';
  }
}

void WriteTrace(std::ostream& err) {
  for (int i = 0; i < engine::Iterations.count; ++i) {
    const engine::IterationRecord& r = engine::Iterations.records[i];
    err << "move=" << r.move << " step=" << Show(r.step) << " halvings=" << r.halvings
        << " d=" << Show(r.d) << " grad_norm=" << Show(r.gradNorm) << '\n';
  }
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const PictureWriter& pictures) {
  Options o;
  CLI::App app{
      "Minimizes a test function of two variables by the gradient method with step halving.\n"
      "Numbers use '.' as the decimal separator.",
      "minimizer-cli"};
  app.option_defaults()->always_capture_default();
  app.add_option("--function", o.function, "0 cubic, 1 mixed, 2 squares")->check(CLI::Range(0, 2));
  app.add_option("--vars", o.vars, "number of coordinates in use")->check(CLI::Range(0, 2));
  app.add_option("--start", o.start, "start point X1 X2")
      ->type_name("NUMBER")
      ->expected(2)
      ->allow_extra_args(false);
  app.add_option("--low", o.low, "lower ends of the search interval L1 L2")
      ->type_name("NUMBER")
      ->expected(2)
      ->allow_extra_args(false);
  app.add_option("--high", o.high, "upper ends of the search interval H1 H2")
      ->type_name("NUMBER")
      ->expected(2)
      ->allow_extra_args(false);
  app.add_option("--step", o.step, "step coefficient h")->type_name("NUMBER");
  app.add_option("--trial", o.trial, "trial step g of the difference quotient")
      ->type_name("NUMBER");
  app.add_option("--tolerance", o.tolerance, "tolerance p of the gradient norm")
      ->type_name("NUMBER");
  app.add_option("--limit", o.limit, "stop when the newest point has this number")->type_name("N");
  app.add_flag("--no-range-check", o.noRangeCheck, "do not test points against the interval");
  app.add_option("--format", o.format, "output format")->check(CLI::IsMember({"table", "csv"}));
  app.add_flag("--trace", o.trace, "one line per iteration on stderr");
  app.add_option("--map", o.mapPath, "level-line map with the path (.png or .svg)")
      ->type_name("FILE");
  app.add_option("--values", o.valuesPath, "chart of the objective value per point (.png or .svg)")
      ->type_name("FILE");

  // Arguments left over are reported here: CLI11 2.1 would list them in reverse order
  // (its message joins them back to front), so they are handed to it reversed.
  app.allow_extras();
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) throw CLI::ExtrasError({extras.rbegin(), extras.rend()});
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    app.exit(e, err, err);
    return 2;
  }

  if ((!o.mapPath.empty() || !o.valuesPath.empty()) && !pictures) {
    err << "minimizer-cli: pictures are not available in this build\n";
    return 2;
  }

  bool storeFull = false;
  try {
    LoadProblem(o);
  } catch (const BadNumber& e) {
    err << "minimizer-cli: " << e.what() << '\n';
    return 2;
  }
  engine::SetWarningHandler([&](const std::string& text) {
    storeFull = true;
    err << text << '\n';
  });
  try {
    engine::RunDescent(o.function);
  } catch (const runtime::Exception& e) {
    engine::SetWarningHandler(nullptr);
    if (o.trace) WriteTrace(err);
    err << "minimizer-cli: " << e.message() << '\n';
    return 1;
  }
  engine::SetWarningHandler(nullptr);

  if (pictures && (!o.mapPath.empty() || !o.valuesPath.empty())) {
    try {
      pictures(o);
    } catch (const std::exception& e) {
      err << "minimizer-cli: " << e.what() << '\n';
      return 2;
    }
  }

  if (o.trace) WriteTrace(err);
  if (o.format == "csv") {
    WriteCsv(out, o.vars);
  } else {
    WriteTable(out, o.vars);
  }
  err << "last_point=" << engine::LastPoint << " in_range=" << (engine::InRange ? "true" : "false")
      << " store_full=" << (storeFull ? "true" : "false") << '\n';
  return 0;
}

}  // namespace cli
