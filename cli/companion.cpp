// SPDX-License-Identifier: MIT
#include "cli/companion.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/compare.h"
#include "cli/csv.h"
#include "cli/input.h"
#include "cli/motion_options.h"
#include "cli/notices.h"
#include "cli/output.h"
#include "cli/picture_paths.h"
#include "cli/sweep.h"
#include "engine/descent.h"
#include "engine/run.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "runtime/picturename.h"

#ifndef MINIMIZER_VERSION
// Stands in when the build defines no version. It has to be a string literal, because the answer
// to --version is put together by joining adjacent literals.
#define MINIMIZER_VERSION "unknown"
#endif

namespace cli {

namespace {

// Goes before warnings and error messages. The trace and the status lines are written without it.
constexpr const char* kPrefix = "minimizer-cli: ";

constexpr const char* kUsage =
    "Usage: minimizer-cli [OPTION]...\n"
    "Minimizes a test function of two variables by the gradient method with step\n"
    "halving and writes the points of the run; --sweep runs a grid of settings.\n"
    "Numbers use '.' as the decimal separator. When an option is given more than\n"
    "once, the last one counts; --help and --version win over every other word.\n";

// The texts after the list of the options. Every line fits 80 columns.
constexpr const char* kFooter = R"(
Output:
  stdout  the points 0 ... L of the run: a table whose last point carries the
          window's mark, or with --format csv the columns point,x1,x2,value,
          each number written so that it reads back to the same double.
  stderr  the full-store warning ("minimizer-cli: warning: Предел превышен
          ...", the store of 100 points filled up and the run kept points
          0 ... 99), the --trace lines, then the status line
            last_point=L in_range=true|false store_full=true|false stop=REASON
          REASON: tolerance (gradient norm below p), range (the next point left
          the interval), limit (point N reached), store_full (100 points),
          stalled (no halving could move the point any more) or hessian
          (newton: the second differences are not positive definite).
  --trace   one line an iteration: move, Step, halvings, d, gradient norm,
            the exact gradient at the point it moved from (exact_grad=G1;G2,
            or exact_grad=undefined); a stalled one is "stalled move=...".
  --trials  also every trial under its iteration: its point, Step, value, d,
            accepted or rejected.
  --limit N takes any number, as the window's field does; a move can reach
            only a whole N from 1 to 99, so any other N (but -1) sets no limit
            and is named in a warning.

Formulas (--formula FORMULA; of --function and --formula the last one counts):
  x1 and x2 (also X1, X2); A, B, C, D = 1, 2, 3, 4; pi, e; numbers with '.'
  and an exponent (1.5E-3); + - * / ^ (^ binds to the right, -x1^2 is
  -(x1^2)); parentheses; sin cos tan asin acos atan sinh cosh tanh exp ln lg
  sqrt abs, min(a; b) and max(a; b) (also with ','); an optional leading U=;
  blanks between any two tokens; names in any case. At most 10000 characters
  nested at most 200 deep. Computed in extended precision as the test
  functions are: their texts typed in their order of operations give the
  same runs. Example: --formula '(1-x1)^2+100*(x2-x1^2)^2'

Rules (--rule NAME for a run, a trace, pictures and a sweep; --compare for a
table of several, with --format csv the header
rule,iterations,evaluations,halvings,stop,x1,x2,value,grad_norm):
  halving    the window's rule: X - s*D, s halved while U is above U(XPrev)
  fixed      X - h*D, always taken
  armijo     s = h, halved while U(X - s*D) > U(X) - s/2*|D|^2 (at most 64)
  steepest   s minimising U(X - s*D): a bracket from h, then golden section
  heavyball  X - h*D + B*(X - XPrev), B from --momentum (default 0.5)
  conjugate  Fletcher-Reeves directions, s by the steepest rule's search
  newton     X - H^-1*D, H from second differences with step g
  Each run counts its iterations, its evaluations of U and its halvings. In
  a comparison a fault or a full store ends only its own row (stop
  invalid_op, zero_divide, overflow or store_full; a fault's row has no
  point); the status line is runs=N faults=F. --compare all names every
  rule; --trace, --trials, --rule and --sweep do not go with --compare.

Sweep (--sweep NAME=FROM:TO:STEP, NAME one of step, trial, tolerance,
start_x1, start_x2, limit; repeatable, at most 10000000 runs in all):
  Runs every point of the grid, the first sweep varying slowest, and writes
  the CSV header (the swept names, then last_point,stop,x1,x2,value,grad_norm)
  and one row a run: the last stored point, its value and the gradient norm
  at it. The values are FROM + i*STEP, rounded once, up to TO (TO itself when
  within 1e-9 of a step). A floating-point fault ends only its own row (stop
  invalid_op, zero_divide or overflow, no numbers). The status line is
  runs=N faults=F. The pictures, --trace, --trials and --format table do not
  go with --sweep.

Animation and surface:
  --animation FILE.gif: one frame an iteration (0 ... the last), the map with
  the path as far as the iteration and its lines under it, --fps frames a
  second (default 2), the last frame two seconds, looping. --frames DIR: the
  same frames as DIR/frame-000.png ...; refused when DIR holds such files.
  --surface FILE: U over the map in 3-D with the path, seen from --view
  AZIMUTH,ELEVATION degrees (default -35,40).

Exit status:
  0  done (a sweep also when some rows ended by a fault)
  1  a floating-point fault ended the run; its message is on stderr
  2  bad input: an unreadable number, an unknown option, a wrong count, a bad
     picture name, two pictures of one file, a --frames DIR holding frames,
     no picture module; nothing is written
  3  write error on stdout, stderr or a picture file, whatever the reason:
     "minimizer-cli: write error: ..."; no picture is left half-written

Examples:
  minimizer-cli --function 2 --format csv > squares.csv
  minimizer-cli --high 0.9 1 --trace --map map.svg --values values.png
  minimizer-cli --function 2 --step 1.5 --animation squares.gif
  minimizer-cli --function 1 --surface mixed.png --view 30,45
  minimizer-cli --sweep step=0.1:1:0.1 --sweep start_x1=-1:0:0.25 > sweep.csv
  minimizer-cli --function 2 --step 1.5 --compare all --map compare.png

The manual page minimizer-cli(1) tells more.
)";

// The problem of the options; throws BadInput for a number that cannot be read. `warning` gets
// the warning for a limit that no move can reach, else an empty text.
engine::Problem ProblemOf(const Options& o, std::string& warning) {
  // The initialisers are evaluated in the order written, so when several numbers are unreadable
  // the error names the first of them in the order start, low, high, step, trial, tolerance,
  // limit. An absent --limit becomes -1, the value for no limit.
  engine::Problem problem{
      .function = o.function,
      .varCount = o.vars,
      .start = {ReadNumber("--start", o.start[0]), ReadNumber("--start", o.start[1])},
      .low = {ReadNumber("--low", o.low[0]), ReadNumber("--low", o.low[1])},
      .high = {ReadNumber("--high", o.high[0]), ReadNumber("--high", o.high[1])},
      .stepFactor = ReadNumber("--step", o.step),
      .trialStep = ReadNumber("--trial", o.trial),
      .tolerance = ReadNumber("--tolerance", o.tolerance),
      .pointLimit = o.limit ? ReadNumber("--limit", *o.limit) : -1.0,
      .checkRange = !o.noRangeCheck};
  // Cleared first, so that the caller finds an empty text unless the test below fills it.
  warning.clear();
  // A limit other than -1 can only have come from the option, so the text of o.limit may be read
  // inside this branch.
  if (problem.pointLimit != -1.0 && !engine::LimitReachable(problem.pointLimit)) {
    warning = "warning: --limit " + *o.limit +
              " sets no limit: no move number can reach it (give 1 ... 99, or -1)";
  }
  return problem;
}

// The warning for a swept limit that no move can reach, else an empty text.
std::string SweptLimitWarning(const std::vector<Sweep>& sweeps) {
  // An unreachable limit is a warning and not an error, since such runs simply go on without a
  // limit. The search ends at the first value found, so one line covers the whole sweep. With
  // limit=98:101:1 the values 98 and 99 pass, 100 is named, and 101 is not looked at.
  for (const Sweep& sweep : sweeps) {
    if (sweep.setting != SweptSetting::Limit) continue;
    for (std::int64_t i = 0; i < sweep.count; ++i) {
      const double limit = sweep.Value(i);
      if (limit != -1.0 && !engine::LimitReachable(limit)) {
        return "warning: --sweep limit: " + RoundTrip(limit) +
               " and any other value that no move number can reach set no limit";
      }
    }
  }
  return "";
}

// The number format of the table and the trace lines. The CSV rows do not go through here, since
// they must read back to the same double.
std::string Show(double value) { return runtime::FloatToStr(value, kSeparator); }

// The marks the results view puts under the last point.
std::string LastPointMark(const engine::Run& run) {
  return run.inRange ? "Минимум" : "Минимум; Следующая точка в диапозон не входит";
}

// Fixes the layout that WriteTable relies on: index 0 is x1, 1 is x2 and 2 is the value, whatever
// the number of coordinates in use.
engine::TrajectoryPoint Record(const engine::RunPoint& p) { return {p.at.x1, p.at.x2, p.value}; }

// The loop includes last(), so a run whose last point is 4 gives five rows, 0 to 4. The text is
// gathered first and goes out in one write; WriteOut then checks the stream.
void WriteCsv(std::ostream& out, const engine::Run& run) {
  std::string text = "point,x1,x2,value\n";
  for (int j = 0; j <= run.last(); ++j) {
    text += std::to_string(j);
    text += ',';
    AppendPointFields(text, Record(run.points[j]), run.varCount);
    text += '\n';
  }
  out << text;
}

// Columns as wide as their longest text and two blanks; the last point's value is followed by
// its mark, the other values end their line.
void WriteTable(std::ostream& out, const engine::Run& run) {
  const int vars = run.varCount;
  // Row 0 holds the headings, so they take part in the width count like any other row, and point j
  // stands in row j + 1.
  std::vector<std::array<std::string, 4>> rows{{"point", "x1", "x2", "value"}};
  for (int j = 0; j <= run.last(); ++j) {
    const engine::TrajectoryPoint p = Record(run.points[j]);
    // A coordinate not in use leaves an empty cell rather than none, so the value stays in the
    // fourth column for every setting of --vars.
    rows.push_back(
        {std::to_string(j), vars > 0 ? Show(p[0]) : "", vars > 1 ? Show(p[1]) : "", Show(p[2])});
  }
  std::array<std::size_t, 4> width{};
  for (const auto& row : rows) {
    for (std::size_t k = 0; k < row.size(); ++k) width[k] = std::max(width[k], row[k].size());
  }
  std::string text;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The test r > 0 keeps the heading from being taken for the last point if there are no points
    // under it.
    const bool marked = r == rows.size() - 1 && r > 0;
    // The marked row pads its value as a fourth cell, so that the mark starts past the widest
    // value. The other rows pad three cells and append the value bare, which leaves no blanks at
    // their ends.
    const std::size_t cells = marked ? 4 : 3;
    for (std::size_t k = 0; k < cells; ++k) {
      text += rows[r][k];
      // The longest text of a column gets exactly two blanks after it. In the first column the
      // heading "point" sets the width 5, so the cell "0" is followed by 5 + 2 - 1 = 6 blanks.
      text.append(width[k] + 2 - rows[r][k].size(), ' ');
    }
    text += marked ? LastPointMark(run) : rows[r][3];
    text += '\n';
  }
  out << text;
}

// The exact gradient at X, the point an iteration moved from: "G1;G2", or "undefined" where the
// derivative has no value there.
std::string ExactGradientText(const engine::Run& run, int from) {
  // Clamping keeps the index between 0 and the last stored point, so a move number past the stored
  // points uses the last one.
  const engine::XY x = run.points[std::clamp(from, 0, run.last())].at;
  const std::optional<engine::Gradient> exact = run.function.Exact({x.x1, x.x2, 0, 0, 0});
  if (!exact) return "undefined";
  return Show((*exact)[0]) + ";" + Show((*exact)[1]);
}

// Writes one iteration line and, when trials is set, its trials below it. The lead tells a stalled
// iteration from one that moved. Move m started from point m - 1, which is why the exact gradient
// is taken there and not at the point reached.
void WriteIteration(std::ostream& err, const char* lead, const engine::IterationRecord& r,
                    const engine::Run& run, bool trials) {
  err << lead << "move=" << r.move << " step=" << Show(r.step) << " halvings=" << r.halvings
      << " d=" << Show(r.d) << " grad_norm=" << Show(r.gradNorm)
      << " exact_grad=" << ExactGradientText(run, r.move - 1) << '\n';
  if (!trials) return;
  const auto stored = run.iterations.TrialsOf(r);
  for (std::size_t k = 0; k < stored.size(); ++k) {
    int number = static_cast<int>(k) + 1;
    // When fewer trials were stored than made, the last stored entry is the final trial, so it
    // takes the number trialCount and the gap is announced before it. With 12 trials and 5 stored,
    // the lines are 1 to 4, then "... 7 trials not kept" for 5 to 11, then trial 12.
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

void WriteTrace(std::ostream& err, const engine::Run& run, bool trials) {
  const engine::IterationLog& log = run.iterations;
  // The count in the log bounds the loop, not the size of the records. The stalled iteration is
  // kept apart from them and comes last, because no further move follows it.
  for (int i = 0; i < log.count; ++i) WriteIteration(err, "", log.records[i], run, trials);
  if (log.stalled) WriteIteration(err, "stalled ", *log.stalled, run, trials);
}

// The checks of the picture names that need no drawing: a name, a known kind, two files.
void CheckPictures(const Options& o, const std::function<bool(const char*)>& given) {
  // The empty name is tested first, so that it gets its own message instead of the one about an
  // unknown picture kind.
  const auto check = [](const char* option, const std::string& path) {
    if (path.empty()) throw BadInput(std::string(option) + ": the file name is empty");
    const runtime::PictureKind kind = runtime::PictureKindOf(path);
    if (kind != runtime::PictureKind::Png && kind != runtime::PictureKind::Svg) {
      throw BadInput(std::string(option) + ": " + runtime::NotAPictureText(path));
    }
  };
  // Asks whether the option was given, not whether its path is filled: --map with an empty name
  // must reach the check and be refused, where a test of the path would pass over it in silence.
  if (given("--map")) check("--map", o.mapPath);
  if (given("--values")) check("--values", o.valuesPath);
  if (given("--surface")) check("--surface", o.surfacePath);
  CheckMotion(o, given);
  // The options that write a single file. --frames is absent because it names a directory.
  const std::pair<const char*, const std::string*> files[] = {{"--map", &o.mapPath},
                                                              {"--values", &o.valuesPath},
                                                              {"--animation", &o.animationPath},
                                                              {"--surface", &o.surfacePath}};
  for (std::size_t a = 0; a < std::size(files); ++a) {
    // Starting at a + 1 compares each pair once and no file with itself: four options make six
    // pairs.
    for (std::size_t b = a + 1; b < std::size(files); ++b) {
      const auto& [first, firstPath] = files[a];
      const auto& [second, secondPath] = files[b];
      // Both options must be given before the paths are compared, since the path of an option left
      // out is just an empty default.
      if (given(first) && given(second) && SameFile(*firstPath, *secondPath)) {
        throw BadInput(std::string(first) + " '" + *firstPath + "' and " + second + " '" +
                       *secondPath + "' are the same file: one picture would replace the other");
      }
    }
  }
}

// Every line of a message gets the program's prefix.
void Report(std::ostream& err, const std::string& message) {
  // A message may hold several lines. Each gets its own prefix and empty ones are dropped, so "a",
  // a blank line and "b" come out as two lines.
  std::istringstream lines(message);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) err << kPrefix << line << '\n';
  }
}

// The command line: the options as CLI11 reads them into Options, the texts of --help.
class CommandLine {
 public:
  CommandLine();
  // The options registered in app_ write into options_ of this very object through references. A
  // copy would go on filling the original's fields, so copying is ruled out.
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Throws BadInput with CLI11's message for what it could not read.
  void Read(const std::vector<std::string>& args);
  // Holds the defaults until Read has run; Run looks at it only after that.
  const Options& options() const { return options_; }
  // Tells an option that was typed from one left at its default, which the value alone cannot
  // show: --format table and no --format give the same Options.
  bool Given(const char* name) const { return app_.count(name) > 0; }
  std::string Help() const;

 private:
  Options options_;
  CLI::App app_{"", "minimizer-cli"};
};

CommandLine::CommandLine() {
  // A reference to the member, not to a local: the callbacks below capture it and run later,
  // during Read, when the constructor has long returned.
  Options& o = options_;
  // Help and version are answered before the options are read (see Run).
  app_.set_help_flag();
  // --function and --formula both assign o.function. As each option is handled the moment it is
  // read, the later of the two on the command line wins.
  app_.add_option_function<int>(
          "--function", [&o](int index) { o.function = index; },
          "test function: 0 cubic, 1 mixed, 2 squares (default 0)")
      ->type_name("N")
      ->check(CLI::Validator([](std::string& text) { return FunctionNumberError(text); }, ""));
  app_.add_option_function<std::string>(
          "--formula",
          [&o](const std::string& text) {
            // A formula that does not parse is turned into a CLI11 error, so that it takes the
            // same way through the handler in Read as the other unreadable arguments and ends as
            // BadInput.
            try {
              o.function = engine::Function::Typed(text, '.');
            } catch (const engine::FormulaError& e) {
              throw CLI::ValidationError("--formula", e.what());
            }
          },
          "your own function of x1 and x2 (see Formulas)")
      ->type_name("FORMULA");
  // CLI11 adds a check's description to the type name of the option. The empty description keeps
  // the range out of it, so that the help shows just N.
  app_.add_option("--vars", o.vars, "coordinates in use, 0 to 2 (default 2)")
      ->type_name("N")
      ->check(CLI::Range(0, 2).description(""));
  // Exactly two words are taken. Without allow_extra_args(false) the option could go on collecting
  // words after the pair. The numbers stay text here and are converted by ReadNumber in ProblemOf,
  // as are those of the other numeric settings held as strings.
  app_.add_option("--start", o.start, "start point (default -0.5 -0.5)")
      ->type_name("X1 X2")
      ->expected(2)
      ->allow_extra_args(false);
  app_.add_option("--low", o.low, "lower ends of the search interval (default -1 -1)")
      ->type_name("L1 L2")
      ->expected(2)
      ->allow_extra_args(false);
  app_.add_option("--high", o.high, "upper ends of the search interval (default 1 1)")
      ->type_name("H1 H2")
      ->expected(2)
      ->allow_extra_args(false);
  app_.add_option("--step", o.step, "step coefficient h (default 0.1)")->type_name("H");
  app_.add_option("--trial", o.trial, "trial step g of the difference quotient (default 0.01)")
      ->type_name("G");
  app_.add_option("--tolerance", o.tolerance, "tolerance p of the gradient norm (default 0.01)")
      ->type_name("P");
  // Bound to an optional, so that a missing limit can be told from one that was typed; the warning
  // about an unreachable limit quotes the typed text.
  app_.add_option("--limit", o.limit, "stop at the point numbered N; -1: no limit (default)")
      ->type_name("N");
  app_.add_flag("--no-range-check", o.noRangeCheck, "do not test points against the interval");
  app_.add_option("--format", o.format, "the points as a table (the default) or as CSV")
      ->type_name("table|csv")
      ->check(CLI::IsMember({"table", "csv"}).description(""));
  app_.add_flag("--trace", o.trace, "one line per iteration on stderr");
  app_.add_flag("--trials", o.trials, "--trace and every trial of each iteration");
  // The pictures: each file's name as given.
  const std::tuple<const char*, std::string*, const char*, const char*> pictures[] = {
      {"--map", &o.mapPath, "level-line map with the path (.png or .svg)", "FILE"},
      {"--values", &o.valuesPath, "chart of the value per point (.png or .svg)", "FILE"},
      {"--animation", &o.animationPath, "the replay as an animated GIF, one frame an iteration",
       "FILE.gif"},
      {"--frames", &o.framesDir, "the replay's frames as frame-000.png ... into DIR", "DIR"},
      {"--surface", &o.surfacePath, "the surface of U in 3-D with the path (.png or .svg)",
       "FILE"}};
  // The table is local, but each option is bound to the Options field its pointer leads to, and
  // that field lives as long as the parser.
  for (const auto& [name, path, description, argument] : pictures) {
    app_.add_option(name, *path, description)->type_name(argument);
  }
  app_.add_option("--fps", o.fps, "frames a second of --animation and --frames (default 2)")
      ->type_name("N");
  app_.add_option("--view", o.view, "the surface seen from AZIMUTH,ELEVATION degrees (-35,40)")
      ->type_name("A,E");
  // Appends where the other options overwrite, so every --sweep counts and their order is kept;
  // the first one varies slowest.
  app_.add_option_function<std::string>(
          "--sweep", [&o](const std::string& text) { o.sweeps.push_back(text); },
          "run a grid of settings, one CSV row a run (see Sweep)")
      ->type_name("NAME=FROM:TO:STEP");
  // ---- The step rules ----
  app_.add_option_function<std::string>(
          "--rule", [&o](const std::string& name) { o.rule = ParseRule("--rule", name); },
          "the step rule (see Rules; default halving)")
      ->type_name("NAME");
  // Taken as text here; the range 0 <= B < 1 is checked by ParseMomentum once the whole line has
  // been read.
  app_.add_option("--momentum", o.momentum, "beta of the heavy ball, 0 <= B < 1 (default 0.5)")
      ->type_name("B");
  // Assigns the whole list, so a second --compare replaces the first instead of adding to it.
  app_.add_option_function<std::string>(
          "--compare", [&o](const std::string& names) { o.compare = ParseRuleList(names); },
          "one run per rule, a row each (see Rules)")
      ->type_name("NAME,NAME,...|all");
  // ---- end of the step rules ----
  // Each occurrence of an option is taken as it is read, so that the last one counts and each
  // one must still be whole (two numbers for --start).
  for (CLI::Option* option : app_.get_options()) option->trigger_on_parse();
  // Arguments left over are reported by Read.
  app_.allow_extras();
}

void CommandLine::Read(const std::vector<std::string>& args) {
  // CLI11 takes the arguments last first; it would list left-over ones in reverse order (its
  // message joins them back to front), so they are handed to it reversed.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app_.parse(reversed);
    const std::vector<std::string> extras = app_.remaining();
    // Thrown inside the try block on purpose: left-over words then go through the handler below
    // like any other parse error. The range is turned round again to match the reversal of the
    // arguments.
    if (!extras.empty()) throw CLI::ExtrasError({extras.rbegin(), extras.rend()});
  } catch (const CLI::ParseError& e) {
    const std::string what = e.what();
    // The text before the first colon is tried as an option name, so a message starting "--vars: "
    // finds --vars and its argument name can be used in the error text. Without a colon the whole
    // message is looked up; when nothing matches, the result is null and the argument name stays
    // empty.
    const CLI::Option* option = app_.get_option_no_throw(what.substr(0, what.find(':')));
    throw BadInput(ParseErrorText(e, option ? option->get_type_name() : ""));
  }
  // Done after parsing, so that --trials brings the trace with it wherever it stands on the line.
  options_.trace = options_.trace || options_.trials;
}

// "  --name ARGUMENT" and the description from column 23, or on a line of its own below a
// long name; the descriptions are short enough for one line of 80 columns.
std::string CommandLine::Help() const {
  constexpr std::size_t kColumn = 22;
  std::string text = kUsage;
  text += "\nOptions:\n";
  const auto add = [&text](std::string name, const std::string& description) {
    name = "  " + name;
    // The name needs two blanks before the description. "  --format table|csv" has 20 characters
    // and just fits, as 20 + 2 = 22; "  --animation FILE.gif" has 22 and gets a line of its own.
    // The name is then emptied, and the padding below turns it into 22 blanks that put the
    // description in its column.
    if (name.size() + 2 > kColumn) {
      text += name + '\n';
      name.clear();
    }
    name.resize(kColumn, ' ');
    text += name + description + '\n';
  };
  // The options appear in the order in which the constructor registers them, so moving a
  // registration moves its line in the help.
  for (const CLI::Option* option : app_.get_options()) {
    const std::string argument = option->get_type_name();
    add(option->get_name() + (argument.empty() ? "" : " " + argument), option->get_description());
  }
  // These two are not registered with CLI11, as Run answers them itself, so the loop above does
  // not list them.
  add("-h, --help", "print this help and exit");
  add("--version", "print the version and exit");
  return text + kFooter;
}

// Compares whole words and pays no heed to their place: --help is found even where it stands as
// the argument of another option, while --help=x is not.
bool Asks(const std::vector<std::string>& args, std::initializer_list<const char*> names) {
  return std::any_of(args.begin(), args.end(), [&](const std::string& arg) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return arg == name; });
  });
}

// Writes the points or the rows to out with `write`; false when out failed.
template <typename Write, typename Runs>
bool WriteOut(std::ostream& out, Write write, const Runs& runs) {
  write(out, runs);
  // The flush comes before the test because a buffered write may fail only when it reaches the
  // file or the pipe.
  out.flush();
  return static_cast<bool>(out);
}

// ---- The step rules: what goes with --compare, its run and its rows ----
void CheckComparison(const CommandLine& line) {
  if (!line.Given("--compare")) return;
  // The first of these that was given is the one reported. --momentum is not among them, since it
  // sets the heavy ball's row in a comparison.
  for (const char* option : {"--sweep", "--rule", "--trace", "--trials"}) {
    if (line.Given(option)) {
      throw BadInput(std::string("--compare runs the rules it names, one row each: ") + option +
                     " does not go with it");
    }
  }
}

engine::RuleOptions RuleOptionsOf(const Options& o) {
  return o.momentum ? ParseMomentum(*o.momentum) : engine::RuleOptions{};
}

// Declared ahead of its definition because RunComparison calls it first.
int DrawPictures(const Options& o, std::span<const engine::Run> runs, std::ostream& out,
                 std::ostream& err, const PictureWriter& pictures);

// A fault or a full store ends only its own row, and shows no warning: the row says it.
int RunComparison(const Options& o, const engine::Problem& problem,
                  const engine::RuleOptions& rules, std::ostream& out, std::ostream& err,
                  const PictureWriter& pictures) {
  const std::vector<engine::Run> runs = CompareRules(problem, o.compare, rules);
  // Pictures are drawn before any row goes out, so a failed picture leaves stdout empty.
  if (const int status = DrawPictures(o, runs, out, err, pictures); status != kExitDone) {
    return status;
  }
  if (!WriteOut(out, o.format == "csv" ? WriteComparisonCsv : WriteComparisonTable, runs)) {
    return kExitWriteError;
  }
  const auto faults = std::count_if(runs.begin(), runs.end(),
                                    [](const engine::Run& run) { return IsFault(run.stop); });
  err << "runs=" << runs.size() << " faults=" << faults << '\n';
  return kExitDone;
}
// ---- end of the step rules ----

// The checks that need the whole command line; throws BadInput. Returns the sweeps.
std::vector<Sweep> CheckRequest(const CommandLine& line, bool picturesAvailable) {
  const Options& o = line.options();
  std::vector<Sweep> sweeps;
  if (!o.sweeps.empty()) {
    for (const char* option :
         {"--map", "--values", "--animation", "--frames", "--surface", "--trace", "--trials"}) {
      if (line.Given(option)) {
        throw BadInput(std::string("--sweep writes one CSV row a run: ") + option +
                       " does not go with it");
      }
    }
    // The default format is "table", so the value alone would refuse every plain sweep; only a
    // format that was typed counts as a conflict.
    if (o.format != "csv" && line.Given("--format")) {
      throw BadInput("--sweep writes CSV: --format " + o.format + " does not go with it");
    }
    for (const std::string& text : o.sweeps) {
      sweeps.push_back(ParseSweep(text));
      // The new sweep is the last element, and k + 1 < size stops the loop just before it, so it
      // is compared with the earlier ones and not with itself.
      for (std::size_t k = 0; k + 1 < sweeps.size(); ++k) {
        if (sweeps[k].name == sweeps.back().name) {
          throw BadInput("--sweep: " + sweeps.back().name + " is swept twice");
        }
      }
    }
    SweepRuns(sweeps);
  }
  CheckComparison(line);
  CheckPictures(o, [&line](const char* name) { return line.Given(name); });
  // Comes after the checks of the names, so a bad picture name is reported as such even when no
  // writer is present.
  if (AsksPictures(o) && !picturesAvailable) {
    throw BadInput("pictures are not available in this build");
  }
  return sweeps;
}

// Draws the pictures the options ask for; returns the exit status of a failure, or kExitDone.
int DrawPictures(const Options& o, std::span<const engine::Run> runs, std::ostream& out,
                 std::ostream& err, const PictureWriter& pictures) {
  // Also guards the call below: the writer may be null, but CheckRequest has refused every request
  // for a picture in that case.
  if (!AsksPictures(o)) return kExitDone;
  // A table that cannot go out fails the run before any picture file changes.
  if (!CanWrite(out)) return kExitWriteError;
  // WriteError is itself a std::exception, so its handler has to stand first. In the other order a
  // full disk would end with the status for bad input instead of the one for a write error.
  try {
    pictures(o, runs);
  } catch (const WriteError& e) {
    err << kPrefix << "write error: " << e.what() << '\n';
    return kExitWriteError;
  } catch (const std::exception& e) {
    Report(err, e.what());
    return kExitBadInput;
  }
  return kExitDone;
}

int RunOnce(const Options& o, const engine::Problem& problem, const engine::RuleOptions& rules,
            std::ostream& out, std::ostream& err, const PictureWriter& pictures) {
  bool storeFull = false;
  // The handler holds references to locals of this function, so it must be taken off again on each
  // way out once the descent has ended. Its call is also the sole source of store_full in the
  // status line.
  engine::SetWarningHandler([&](const std::string& text) {
    storeFull = true;
    err << kPrefix << "warning: " << text << '\n';
  });
  engine::Run run;
  try {
    run = engine::RunDescent(problem, o.rule, rules);
  } catch (const runtime::Exception& e) {
    engine::SetWarningHandler(nullptr);
    // The exception left run unassigned, so the iterations made before the fault are read from
    // engine::LastRun().
    if (o.trace) WriteTrace(err, engine::LastRun(), o.trials);
    err << kPrefix << e.message() << '\n';
    if (const std::string hint = FaultHint(problem); !hint.empty()) err << kPrefix << hint << '\n';
    return kExitFault;
  }
  engine::SetWarningHandler(nullptr);
  if (const int status = DrawPictures(o, {&run, 1}, out, err, pictures); status != kExitDone) {
    return status;
  }

  // Waits until the pictures are done, so that a failed picture shows its error without a trace
  // before it. The status line further down is written only when the points have gone out.
  if (o.trace) WriteTrace(err, run, o.trials);
  err.flush();  // the trace before the table when both go to one terminal
  if (!WriteOut(out, o.format == "csv" ? WriteCsv : WriteTable, run)) return kExitWriteError;
  err << "last_point=" << run.last() << " in_range=" << (run.inRange ? "true" : "false")
      << " store_full=" << (storeFull ? "true" : "false") << " stop=" << engine::StopName(run.stop)
      << '\n';
  return kExitDone;
}

}  // namespace

// --fps and --view do not count, as they only shape a picture that another option asks for.
bool AsksPictures(const Options& o) {
  return !o.mapPath.empty() || !o.valuesPath.empty() || !o.animationPath.empty() ||
         !o.framesDir.empty() || !o.surfacePath.empty();
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const PictureWriter& pictures, bool progress) {
  CommandLine line;
  // Looked for in the raw words before anything is parsed, so an error elsewhere on the line
  // cannot keep the user from the help.
  if (Asks(args, {"--help", "-h"})) {
    out << line.Help();
    return FinishOutput(kExitDone, out, err);
  }
  if (Asks(args, {"--version"})) {
    out << "minimizer-cli " MINIMIZER_VERSION "\n";
    return FinishOutput(kExitDone, out, err);
  }

  std::vector<Sweep> sweeps;
  // Starts with one element because ProblemOf fills warnings[0] through a reference. The later
  // push_back calls may move the elements, which does no harm as ProblemOf has returned by then.
  std::vector<std::string> warnings(1);
  engine::Problem problem;
  engine::RuleOptions rules;
  try {
    // The order decides which error is reported when there are several: first unreadable words,
    // then options that do not go together, then the momentum, then the numbers of the problem.
    // Warnings are only gathered here, so bad input shows its error without them.
    line.Read(args);
    sweeps = CheckRequest(line, pictures != nullptr);
    rules = RuleOptionsOf(line.options());
    problem = ProblemOf(line.options(), warnings[0]);
    warnings.push_back(SweptLimitWarning(sweeps));
    if (const std::string interval = IntervalWarning(problem); !interval.empty())
      warnings.push_back("warning: " + interval);
  } catch (const BadInput& e) {
    Report(err, e.what());
    return FinishOutput(kExitBadInput, out, err);
  }
  for (const std::string& warning : warnings) {
    if (!warning.empty()) err << kPrefix << warning << '\n';
  }

  const Options& o = line.options();
  // The order of this test and the next one does not matter to the result, since CheckComparison
  // has refused --compare together with --sweep.
  if (!o.compare.empty()) {
    return FinishOutput(RunComparison(o, problem, rules, out, err, pictures), out, err);
  }
  if (sweeps.empty()) return FinishOutput(RunOnce(o, problem, rules, out, err, pictures), out, err);
  // The warnings go out before the sweep starts, as it streams its rows while it runs.
  err.flush();
  const bool written = RunSweep(sweeps, problem, o.rule, rules, out, err, progress);
  return FinishOutput(written ? kExitDone : kExitWriteError, out, err);
}

}  // namespace cli
