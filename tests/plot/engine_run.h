// SPDX-License-Identifier: MIT
// A plot test on runs of the engine: the default problem loaded before each case, the engine's
// state reset after it, and RunOf to run a function and take its record.
#pragma once

#include <gtest/gtest.h>

#include "../default_problem.h"
#include "engine/descent.h"
#include "engine/rules.h"
#include "engine/run.h"

class EngineRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetState();
    testing_problem::LoadDefaultProblem();
  }
  void TearDown() override { engine::ResetState(); }

  static engine::Run RunOf(const engine::Function& function) {
    engine::RunDescent(function);
    return engine::LastRun();
  }
};
