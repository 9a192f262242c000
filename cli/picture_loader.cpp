// SPDX-License-Identifier: MIT
#include "cli/picture_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <stdexcept>

#include "cli/picture_module.h"
#include "engine/descent.h"

#ifndef MINIMIZER_MODULE_DIR
#define MINIMIZER_MODULE_DIR "lib/minimizer"
#endif

namespace cli {

namespace {

constexpr const char* kModuleName = "minimizer-pictures.so";

std::string ProgramPath() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

MinimizerPicturesWrite LoadEntry() {
  static MinimizerPicturesWrite entry = nullptr;
  if (entry) return entry;
  const std::vector<std::string> candidates = PictureModuleCandidates(ProgramPath());
  std::string tried;
  for (const std::string& path : candidates) {
    if (::access(path.c_str(), F_OK) != 0) {
      tried += (tried.empty() ? "" : ", ") + path;
      continue;
    }
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
      throw std::runtime_error("cannot load the picture module: " + std::string(::dlerror()));
    entry = reinterpret_cast<MinimizerPicturesWrite>(::dlsym(module, MINIMIZER_PICTURES_ENTRY));
    if (!entry) throw std::runtime_error("the picture module " + path + " has no entry point");
    return entry;
  }
  throw std::runtime_error("pictures need the module " + std::string(kModuleName) +
                           ", which is not installed (looked at " + tried + ")");
}

void WriteWithModule(const Options& o) {
  const MinimizerPicturesWrite write = LoadEntry();
  std::vector<double> trajectory;
  for (int j = 0; j <= engine::LastPoint; ++j) {
    trajectory.insert(trajectory.end(), engine::Trajectory[j].begin(), engine::Trajectory[j].end());
  }
  const auto record = [](const engine::IterationRecord& r) {
    return MinimizerPictureIteration{r.move,     r.step,       r.halvings,   r.d,
                                     r.gradNorm, r.trialCount, r.firstTrial, r.storedTrials};
  };
  const engine::IterationLog& log = engine::Iterations;
  std::vector<MinimizerPictureIteration> iterations;
  for (int i = 0; i < log.count; ++i) iterations.push_back(record(log.records[i]));
  std::vector<MinimizerPictureTrial> trials;
  for (const engine::TrialRecord& t : log.trials) {
    trials.push_back({{t.x[0], t.x[1]}, t.step, t.value, t.d, t.accepted});
  }
  MinimizerPictureRun run{};
  run.abi = MINIMIZER_PICTURES_ABI;
  run.function = o.function;
  run.var_count = engine::VarCount;
  for (int k = 0; k < 2; ++k) {
    run.start[k] = engine::StartPoint[k];
    run.low[k] = engine::RangeLow[k];
    run.high[k] = engine::RangeHigh[k];
    run.outside[k] = engine::X[k];
    run.first_rejected[k] = log.firstRejected[k];
  }
  run.step_factor = engine::StepFactor;
  run.trial_step = engine::TrialStep;
  run.tolerance = engine::Tolerance;
  run.point_limit = engine::PointLimit;
  run.check_range = engine::CheckRange;
  run.trajectory = trajectory.data();
  run.last_point = engine::LastPoint;
  run.in_range = engine::InRange;
  run.has_rejected = log.hasRejected;
  run.iterations = iterations.data();
  run.iteration_count = static_cast<int>(iterations.size());
  run.trials = trials.data();
  run.trial_count = static_cast<int>(trials.size());
  run.has_stalled = log.stalled.has_value();
  if (log.stalled) run.stalled = record(*log.stalled);
  run.stop = static_cast<int>(engine::Stop);
  run.map_path = o.mapPath.empty() ? nullptr : o.mapPath.c_str();
  run.values_path = o.valuesPath.empty() ? nullptr : o.valuesPath.c_str();

  char message[4096];
  const int status = write(&run, message, sizeof message);
  if (status == kExitWriteError) throw WriteError(message);
  if (status != 0) throw std::runtime_error(message);
}

}  // namespace

std::vector<std::string> PictureModuleCandidates(const std::string& program) {
  const std::size_t slash = program.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : program.substr(0, slash);
  return {directory + "/../" MINIMIZER_MODULE_DIR "/" + kModuleName, directory + "/" + kModuleName};
}

PictureWriter ModulePictureWriter() { return WriteWithModule; }

}  // namespace cli
