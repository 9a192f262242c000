// SPDX-License-Identifier: MIT
// The options of the replay's animation (--animation, --fps, --frames) and of the surface
// (--surface, --view), checked before the run: nothing is drawn or written for a request that
// cannot be met.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "cli/companion.h"

namespace cli {

inline constexpr double kDefaultFps = 2;
// The surface's view when none is given, in degrees: from the front left, above.
inline constexpr std::array<double, 2> kDefaultView{-35, 40};

// Frames a second of --fps (0.5 ... 50), kDefaultFps without it; throws BadInput.
double ReadFps(const Options& o);
// "AZIMUTH,ELEVATION" in degrees, the elevation from -90 to 90; kDefaultView without --view.
std::array<double, 2> ReadView(const Options& o);

// Throws BadInput: an --animation that is not .gif, --fps without a picture that moves, --view
// without --surface, a --frames DIR that is not a directory or already holds frames ("frame-"
// digits ".png"), so that none is overwritten. `given` tells whether an option is on the command
// line.
void CheckMotion(const Options& o, const std::function<bool(const char*)>& given);

}  // namespace cli
