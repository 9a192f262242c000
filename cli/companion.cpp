// SPDX-License-Identifier: MIT
#include "cli/companion.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <sstream>

#include "cli/input.h"
#include "cli/output.h"
#include "cli/picture_paths.h"
#include "cli/sweep.h"
#include "engine/descent.h"
#include "engine/run.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"

#ifndef MINIMIZER_VERSION
#define MINIMIZER_VERSION "unknown"
#endif

namespace cli {

namespace {

constexpr const char* kPrefix = "minimizer-cli: ";

constexpr const char* kDescription =
    "Minimizes a test function of two variables by the gradient method with step halving.\n"
    "Numbers use '.' as the decimal separator. When an option is given more than once, the\n"
    "last one counts.";

constexpr const char* kFooter = R"(Output:
  stdout  the run's points 0 ... L: a table (the last point marked as the window marks it)
          or, with --format csv, the columns point,x1,x2,value, each number written so that
          it reads back to the same double.
  stderr  the full-store warning, the --trace lines, then the status line
            last_point=L in_range=true|false store_full=true|false stop=REASON
          REASON is why the run ended: tolerance (gradient norm below p), range (the next
          point left the interval), limit (point N reached), store_full (100 points), or
          stalled (halving could no longer move the point). The CSV keeps its four columns;
          the stop reason is on the status line.
  --trace   one line per iteration: move, Step, halvings, d, gradient norm; an iteration
            that stalled is the line "stalled move=...". --trials adds every trial of the
            iteration under its line: its point, Step, value, d, accepted or rejected.
  --sweep NAME=FROM:TO:STEP  (NAME: step, trial, tolerance, start_x1, start_x2, limit;
          repeatable) runs every point of the grid in one process, the first sweep varying
          slowest, and writes CSV: the swept names, then last_point,stop,x1,x2,value,grad_norm,
          one row a run. Values FROM + i*STEP up to TO (TO itself included, within 1e-9 of a
          step); at most 10000000 runs. A floating-point fault ends only its own row (stop
          invalid_op, zero_divide or overflow, no numbers). The status line is
          runs=N faults=F. --map, --values, --trace, --trials and --format table do not go
          with --sweep.

  --limit N takes any number, as the window's field "Кол-во точек" does; a move can reach
          only a whole N from 1 to 99, so any other N sets no limit, as -1 does, and is
          named in a warning on stderr.

Exit status:
  0  done (a sweep also when some rows ended by a fault)
  1  floating-point fault; its message on stderr
  2  bad input: an unreadable number, an unknown option, a wrong count, a picture that
     cannot be made; nothing is written
  3  write error on stdout, stderr or a picture file ("minimizer-cli: write error: ...")

Examples:
  minimizer-cli --function 2 --format csv > squares.csv
  minimizer-cli --high 0.9 1 --trace --map map.svg --values values.png
  minimizer-cli --sweep step=0.1:1:0.1 --sweep start_x1=-1:0:0.25 > sweep.csv
)";

struct Problem {
  std::string limitWarning;  // empty when the limit is one that a move can reach
};

void LoadProblem(const Options& o, Problem& problem) {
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
  // The window takes any number for the limit; the run stops only at a move number equal to
  // it, 1 ... 99 (the store is full at 100).
  const double limit = engine::PointLimit;
  if (limit != -1.0 && !engine::LimitReachable(limit)) {
    problem.limitWarning = std::string(kPrefix) + "warning: --limit " + *o.limit +
                           " sets no limit: no move number can reach it (give 1 ... 99, or -1)";
  }
}

std::string Show(double value) { return runtime::FloatToStr(value, kSeparator); }

// The marks the results view puts under the last point.
std::string LastPointMark() {
  return engine::InRange ? "Минимум" : "Минимум; Следующая точка в диапозон не входит";
}

void WriteCsv(std::ostream& out, int vars) {
  std::string text = "point,x1,x2,value\n";
  for (int j = 0; j <= engine::LastPoint; ++j) {
    const engine::TrajectoryPoint& p = engine::Trajectory[j];
    text += std::to_string(j);
    text += ',';
    AppendPointFields(text, p, vars);
    text += '\n';
  }
  out << text;
}

// Columns as wide as their longest text and two blanks; the last point's value is followed by
// its mark, the other values end their line.
void WriteTable(std::ostream& out, int vars) {
  std::vector<std::array<std::string, 4>> rows{{"point", "x1", "x2", "value"}};
  for (int j = 0; j <= engine::LastPoint; ++j) {
    const engine::TrajectoryPoint& p = engine::Trajectory[j];
    rows.push_back(
        {std::to_string(j), vars > 0 ? Show(p[0]) : "", vars > 1 ? Show(p[1]) : "", Show(p[2])});
  }
  std::array<std::size_t, 4> width{};
  for (const auto& row : rows) {
    for (std::size_t k = 0; k < row.size(); ++k) width[k] = std::max(width[k], row[k].size());
  }
  std::string text;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const bool marked = r == rows.size() - 1 && r > 0;
    const std::size_t cells = marked ? 4 : 3;
    for (std::size_t k = 0; k < cells; ++k) {
      text += rows[r][k];
      text.append(width[k] + 2 - rows[r][k].size(), ' ');
    }
    text += marked ? LastPointMark() : rows[r][3];
    text += '\n';
  }
  out << text;
}

void WriteIteration(std::ostream& err, const char* lead, const engine::IterationRecord& r,
                    bool trials) {
  err << lead << "move=" << r.move << " step=" << Show(r.step) << " halvings=" << r.halvings
      << " d=" << Show(r.d) << " grad_norm=" << Show(r.gradNorm) << '\n';
  if (!trials) return;
  const auto stored = engine::Iterations.TrialsOf(r);
  for (std::size_t k = 0; k < stored.size(); ++k) {
    int number = static_cast<int>(k) + 1;
    if (k + 1 == stored.size() && r.storedTrials < r.trialCount) {
      err << "  ... " << r.trialCount - r.storedTrials << " trials not kept\n";
      number = r.trialCount;
    }
    const engine::TrialRecord& t = stored[k];
    err << "  trial=" << number << " x1=" << Show(t.x[0]) << " x2=" << Show(t.x[1])
        << " step=" << Show(t.step) << " value=" << Show(t.value) << " d=" << Show(t.d) << ' '
        << (t.accepted ? "accepted" : "rejected") << '\n';
  }
}

void WriteTrace(std::ostream& err, bool trials) {
  for (int i = 0; i < engine::Iterations.count; ++i) {
    WriteIteration(err, "", engine::Iterations.records[i], trials);
  }
  if (engine::Iterations.stalled)
    WriteIteration(err, "stalled ", *engine::Iterations.stalled, trials);
}

// The checks of the picture names that need no drawing: a name, a known kind, two files.
void CheckPictures(const Options& o, bool mapGiven, bool valuesGiven) {
  const auto check = [](const char* option, const std::string& path) {
    if (path.empty()) throw BadInput(std::string(option) + ": the file name is empty");
    if (KindOf(path) == PictureKind::Unknown) {
      throw BadInput(std::string(option) + ": '" + path + "' is neither a .png nor an .svg file");
    }
  };
  if (mapGiven) check("--map", o.mapPath);
  if (valuesGiven) check("--values", o.valuesPath);
  if (mapGiven && valuesGiven && SameFile(o.mapPath, o.valuesPath)) {
    throw BadInput("--map '" + o.mapPath + "' and --values '" + o.valuesPath +
                   "' are the same file: one picture would replace the other");
  }
}

void CheckSweepCompanions(const Options& o, const CLI::App& app) {
  for (const char* option : {"--map", "--values", "--trace", "--trials"}) {
    if (app.count(option) > 0) {
      throw BadInput(std::string("--sweep writes one CSV row a run: ") + option +
                     " does not go with it");
    }
  }
  if (o.format != "csv" && app.count("--format") > 0) {
    throw BadInput("--sweep writes CSV: --format " + o.format + " does not go with it");
  }
}

// Every line of a message gets the program's prefix.
void Report(std::ostream& err, const std::string& message) {
  std::istringstream lines(message);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) err << kPrefix << line << '\n';
  }
}

int RunOnce(const Options& o, std::ostream& out, std::ostream& err, const PictureWriter& pictures) {
  bool storeFull = false;
  engine::SetWarningHandler([&](const std::string& text) {
    storeFull = true;
    err << text << '\n';
  });
  try {
    engine::RunDescent(o.function);
  } catch (const runtime::Exception& e) {
    engine::SetWarningHandler(nullptr);
    if (o.trace) WriteTrace(err, o.trials);
    err << kPrefix << e.message() << '\n';
    return kExitFault;
  }
  engine::SetWarningHandler(nullptr);

  if (!o.mapPath.empty() || !o.valuesPath.empty()) {
    // A table that cannot go out fails the run before any picture file changes.
    if (!CanWrite(out)) return kExitWriteError;
    try {
      pictures(o, engine::RecordRun(o.function));
    } catch (const WriteError& e) {
      err << kPrefix << "write error: " << e.what() << '\n';
      return kExitWriteError;
    } catch (const std::exception& e) {
      Report(err, e.what());
      return kExitBadInput;
    }
  }

  if (o.trace) WriteTrace(err, o.trials);
  err.flush();  // the trace before the table when both go to one terminal
  if (o.format == "csv") {
    WriteCsv(out, o.vars);
  } else {
    WriteTable(out, o.vars);
  }
  out.flush();
  if (!out) return kExitWriteError;
  err << "last_point=" << engine::LastPoint << " in_range=" << (engine::InRange ? "true" : "false")
      << " store_full=" << (storeFull ? "true" : "false")
      << " stop=" << engine::StopName(engine::Stop) << '\n';
  return kExitDone;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const PictureWriter& pictures, bool errIsTerminal) {
  Options o;
  CLI::App app{kDescription, "minimizer-cli"};
  app.footer(kFooter);
  app.set_version_flag("--version", std::string("minimizer-cli ") + MINIMIZER_VERSION,
                       "print the version and exit");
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
  app.add_option("--limit", o.limit,
                 "stop when the newest point has number N; -1: no limit (see below)")
      ->type_name("N");
  app.add_flag("--no-range-check", o.noRangeCheck, "do not test points against the interval");
  app.add_option("--format", o.format, "output format")->check(CLI::IsMember({"table", "csv"}));
  app.add_flag("--trace", o.trace, "one line per iteration on stderr");
  app.add_flag("--trials", o.trials, "--trace with every trial of each iteration");
  app.add_option("--map", o.mapPath, "level-line map with the path (.png or .svg)")
      ->type_name("FILE");
  app.add_option("--values", o.valuesPath, "chart of the objective value per point (.png or .svg)")
      ->type_name("FILE");
  app.add_option_function<std::string>(
         "--sweep", [&o](const std::string& text) { o.sweeps.push_back(text); },
         "run a grid of settings, one CSV row a run (see below)")
      ->type_name("NAME=FROM:TO:STEP");
  // Each occurrence of an option is taken as it is read, so that the last one counts and each
  // one must still be whole (two numbers for --start).
  for (CLI::Option* option : app.get_options()) option->trigger_on_parse();

  // Arguments left over are reported here: CLI11 2.1 would list them in reverse order
  // (its message joins them back to front), so they are handed to it reversed.
  app.allow_extras();
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) throw CLI::ExtrasError({extras.rbegin(), extras.rend()});
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return FinishOutput(kExitDone, out, err);
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << '\n';
    return FinishOutput(kExitDone, out, err);
  } catch (const CLI::ParseError& e) {
    Report(err, e.what());
    return FinishOutput(kExitBadInput, out, err);
  }
  o.trace = o.trace || o.trials;

  const bool mapGiven = app.count("--map") > 0, valuesGiven = app.count("--values") > 0;
  std::vector<Sweep> sweeps;
  Problem problem;
  try {
    if (!o.sweeps.empty()) {
      CheckSweepCompanions(o, app);
      for (const std::string& text : o.sweeps) {
        sweeps.push_back(ParseSweep(text));
        for (std::size_t k = 0; k + 1 < sweeps.size(); ++k) {
          if (sweeps[k].name == sweeps.back().name) {
            throw BadInput("--sweep: " + sweeps.back().name + " is swept twice");
          }
        }
      }
      SweepRuns(sweeps);
    }
    CheckPictures(o, mapGiven, valuesGiven);
    if ((mapGiven || valuesGiven) && !pictures) {
      throw BadInput("pictures are not available in this build");
    }
    LoadProblem(o, problem);
  } catch (const BadInput& e) {
    err << kPrefix << e.what() << '\n';
    return FinishOutput(kExitBadInput, out, err);
  }
  if (!problem.limitWarning.empty()) err << problem.limitWarning << '\n';
  for (const Sweep& sweep : sweeps) {
    if (sweep.setting != SweptSetting::Limit) continue;
    for (std::int64_t i = 0; i < sweep.count; ++i) {
      const double limit = sweep.Value(i);
      if (limit != -1.0 && !engine::LimitReachable(limit)) {
        err << kPrefix << "warning: --sweep limit: " << RoundTrip(limit)
            << " and any other value that no move number can reach set no limit\n";
        break;
      }
    }
  }

  if (!sweeps.empty()) {
    err.flush();
    RunSweep(sweeps, o.function, o.vars, out, err, errIsTerminal);
    return FinishOutput(kExitDone, out, err);
  }
  return FinishOutput(RunOnce(o, out, err, pictures), out, err);
}

}  // namespace cli
