// SPDX-License-Identifier: MIT
// minimizer-pictures.so: takes the run as plain data into its own copy of the engine's
// results and hands it to the command line's picture writer, which draws the pictures in
// memory and writes their bytes under the names exactly as given (no conversion of the name
// to text and back).
#include "cli/picture_module.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cli/pictures.h"
#include "engine/descent.h"
#include "plot/run.h"

namespace {

engine::IterationRecord Record(const MinimizerPictureIteration& r) {
  return {r.move,      r.step,        r.halvings,    r.d,
          r.grad_norm, r.trial_count, r.first_trial, r.stored_trials};
}

// The run into this module's engine, whose results the plot library reads.
void LoadRun(const MinimizerPictureRun& run) {
  engine::ResetState();
  engine::VarCount = run.var_count;
  for (int k = 0; k < 2; ++k) {
    engine::StartPoint[k] = run.start[k];
    engine::RangeLow[k] = run.low[k];
    engine::RangeHigh[k] = run.high[k];
    engine::X[k] = run.outside[k];
    engine::Iterations.firstRejected[k] = run.first_rejected[k];
  }
  engine::StepFactor = run.step_factor;
  engine::TrialStep = run.trial_step;
  engine::Tolerance = run.tolerance;
  engine::PointLimit = run.point_limit;
  engine::CheckRange = run.check_range != 0;
  engine::Trajectory.assign(engine::MaxPoints, engine::TrajectoryPoint{});
  for (int j = 0; j <= run.last_point && j < engine::MaxPoints; ++j) {
    for (int e = 0; e < 3; ++e) engine::Trajectory[j][e] = run.trajectory[3 * j + e];
  }
  engine::LastPoint = run.last_point;
  engine::InRange = run.in_range != 0;
  engine::IterationLog& log = engine::Iterations;
  log.hasRejected = run.has_rejected != 0;
  log.count = std::min(run.iteration_count, static_cast<int>(log.records.size()));
  for (int i = 0; i < log.count; ++i) log.records[i] = Record(run.iterations[i]);
  for (int t = 0; t < run.trial_count; ++t) {
    const MinimizerPictureTrial& trial = run.trials[t];
    engine::Vector x{};
    x[0] = trial.x[0];
    x[1] = trial.x[1];
    log.trials.push_back({x, trial.step, trial.value, trial.d, trial.accepted != 0});
  }
  if (run.has_stalled) log.stalled = Record(run.stalled);
  engine::Stop = static_cast<engine::StopReason>(run.stop);
}

void WriteAll(const MinimizerPictureRun& run) {
  std::vector<cli::pictures::Picture> pictures;
  if (run.map_path) pictures.push_back({.chart = cli::pictures::Chart::Map, .path = run.map_path});
  if (run.values_path) {
    pictures.push_back({.chart = cli::pictures::Chart::Values, .path = run.values_path});
  }
  LoadRun(run);
  cli::pictures::Write(plot::RunFromEngine(run.function), pictures);
}

void Tell(const std::string& text, char* message, size_t size) {
  if (size == 0) return;
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(message, text.data(), length);
  message[length] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int minimizer_pictures_write(
    const MinimizerPictureRun* run, char* message, size_t size) {
  Tell("", message, size);
  if (!run || run->abi != MINIMIZER_PICTURES_ABI) {
    Tell("the picture module does not match this program", message, size);
    return 2;
  }
  try {
    WriteAll(*run);
    return 0;
  } catch (const cli::WriteError& e) {
    Tell(e.what(), message, size);
    return cli::kExitWriteError;
  } catch (const std::exception& e) {
    Tell(e.what(), message, size);
    return 2;
  }
}
