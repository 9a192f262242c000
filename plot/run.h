// SPDX-License-Identifier: MIT
// The plot library draws the engine's record of a run (engine/run.h) and nothing else.
#pragma once

#include "engine/run.h"

namespace plot {

using engine::Run;
using engine::RunPoint;
using engine::XY;

}  // namespace plot
