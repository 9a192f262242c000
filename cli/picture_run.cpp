// SPDX-License-Identifier: MIT
#include "cli/picture_run.h"

#include <algorithm>
#include <array>

#include "cli/motion_options.h"

namespace cli {

namespace {

// Carries a run over a plain C struct and back: FlatRun copies the engine's record into its own
// vectors and strings and points the struct at them, and Unflatten builds a new engine::Run from
// that struct. Flat and Record are a pair, as are Put and Plane, so a field added to one side
// needs its match on the other. Optional parts travel as a flag beside a value. The struct from
// FlatRun::get is valid only while that FlatRun lives.
MinimizerPictureIteration Flat(const engine::IterationRecord& r) {
  return {.move = r.move,
          .step = r.step,
          .halvings = r.halvings,
          .d = r.d,
          .grad_norm = r.gradNorm,
          .trial_count = r.trialCount,
          .first_trial = r.firstTrial,
          .stored_trials = r.storedTrials,
          .gradient = {r.gradient[0], r.gradient[1]}};
}

// Only two gradient coordinates come back, since Flat carries no more.
engine::IterationRecord Record(const MinimizerPictureIteration& r) {
  return {.move = r.move,
          .step = r.step,
          .halvings = r.halvings,
          .d = r.d,
          .gradNorm = r.grad_norm,
          .trialCount = r.trial_count,
          .firstTrial = r.first_trial,
          .storedTrials = r.stored_trials,
          .gradient = {r.gradient[0], r.gradient[1]}};
}

// Taking the array by reference to exactly two elements makes a wrong length a compile error.
void Put(double (&to)[2], engine::XY from) {
  to[0] = from.x1;
  to[1] = from.x2;
}

engine::XY Plane(const double (&from)[2]) { return {from[0], from[1]}; }

engine::Vector Space(const double (&from)[2]) { return {from[0], from[1], 0, 0, 0}; }

}  // namespace

FlatRun::FlatRun(const engine::Run& run, const Options& pictures)
    : formula_(run.function.IsFormula() ? run.function.text() : ""), pictures_(pictures) {
  for (const engine::RunPoint& p : run.points) points_.push_back({{p.at.x1, p.at.x2}, p.value});
  const engine::IterationLog& log = run.iterations;
  // Only the first count entries of records are in use; the rest of that storage is not sent.
  for (int i = 0; i < log.count; ++i) iterations_.push_back(Flat(log.records[i]));
  for (const engine::TrialRecord& t : log.trials) {
    trials_.push_back({.x = {t.x[0], t.x[1]},
                       .step = t.step,
                       .value = t.value,
                       .d = t.d,
                       .accepted = t.accepted ? 1 : 0});
  }
  MinimizerPictureRun& f = flat_;
  f.abi = MINIMIZER_PICTURES_ABI;
  f.function = run.function.builtIn();
  // A null formula is what tells Unflatten to use the built-in function number instead. The
  // pointer leads into the member copy, so it does not depend on the caller's run staying alive.
  f.formula = run.function.IsFormula() ? formula_.c_str() : nullptr;
  f.var_count = run.varCount;
  Put(f.start, run.start);
  Put(f.low, run.low);
  Put(f.high, run.high);
  f.step_factor = run.stepFactor;
  f.trial_step = run.trialStep;
  f.tolerance = run.tolerance;
  f.point_limit = run.pointLimit;
  f.check_range = run.checkRange;
  // The pointers are taken only after the vectors are full, because a later push_back could move
  // the elements and leave them dangling.
  f.points = points_.data();
  f.point_count = static_cast<int>(points_.size());
  f.in_range = run.inRange;
  f.has_outside = run.outside.has_value();
  // Without an outside point the pair keeps the zeros of flat_{}; readers must test has_outside,
  // as 0, 0 is also a real point.
  if (run.outside) Put(f.outside, *run.outside);
  f.stop = static_cast<int>(run.stop);
  f.iterations = iterations_.data();
  f.iteration_count = static_cast<int>(iterations_.size());
  f.trials = trials_.data();
  f.trial_count = static_cast<int>(trials_.size());
  f.has_stalled = log.stalled.has_value();
  if (log.stalled) f.stalled = Flat(*log.stalled);
  f.has_rejected = log.firstRejected.has_value();
  if (log.firstRejected) {
    f.first_rejected[0] = (*log.firstRejected)[0];
    f.first_rejected[1] = (*log.firstRejected)[1];
  }
  // Takes the path by reference and is called on the members of pictures_: c_str() of a temporary
  // copy would dangle as soon as the lambda returned. An empty path becomes null.
  const auto name = [](const std::string& path) { return path.empty() ? nullptr : path.c_str(); };
  f.map_path = name(pictures_.mapPath);
  f.values_path = name(pictures_.valuesPath);
  f.animation_path = name(pictures_.animationPath);
  f.frames_dir = name(pictures_.framesDir);
  f.fps = ReadFps(pictures_);
  f.surface_path = name(pictures_.surfacePath);
  const std::array<double, 2> view = ReadView(pictures_);
  f.view[0] = view[0];
  f.view[1] = view[1];
}

engine::Run Unflatten(const MinimizerPictureRun& f) {
  // Any non-null formula wins over the function number. Typed may throw here, before anything else
  // of the run is built.
  engine::Run run{.function = f.formula ? engine::Function::Typed(f.formula, '.')
                                        : engine::Function(f.function),
                  .varCount = f.var_count,
                  .start = Plane(f.start),
                  .low = Plane(f.low),
                  .high = Plane(f.high),
                  .stepFactor = f.step_factor,
                  .trialStep = f.trial_step,
                  .tolerance = f.tolerance,
                  .pointLimit = f.point_limit,
                  .checkRange = f.check_range != 0,
                  .points = {},
                  .inRange = f.in_range != 0,
                  .outside = std::nullopt,
                  .stop = static_cast<engine::StopReason>(f.stop),
                  .iterations = {}};
  for (int j = 0; j < f.point_count; ++j) {
    run.points.push_back({Plane(f.points[j].x), f.points[j].value});
  }
  // The rebuilt run has at least one point: with none sent, the start stands in with the value 0,
  // which is not a computed value.
  if (run.points.empty()) run.points.push_back({run.start, 0});
  if (f.has_outside) run.outside = Plane(f.outside);
  engine::IterationLog& log = run.iterations;
  // The records are assigned by index and not appended, so the count is held to the room there is:
  // a negative count gives 0, and entries beyond the last slot are dropped.
  log.count = std::clamp(f.iteration_count, 0, static_cast<int>(log.records.size()));
  for (int i = 0; i < log.count; ++i) log.records[i] = Record(f.iterations[i]);
  for (int t = 0; t < f.trial_count; ++t) {
    const MinimizerPictureTrial& trial = f.trials[t];
    log.trials.push_back({.x = Space(trial.x),
                          .step = trial.step,
                          .value = trial.value,
                          .d = trial.d,
                          .accepted = trial.accepted != 0});
  }
  if (f.has_stalled) log.stalled = Record(f.stalled);
  if (f.has_rejected) log.firstRejected = Space(f.first_rejected);
  return run;
}

}  // namespace cli
