// SPDX-License-Identifier: MIT
// The exit statuses of minimizer-cli, one for each kind of ending.
#pragma once

namespace cli {

inline constexpr int kExitDone = 0;        // the run or the sweep ended; help, version
inline constexpr int kExitFault = 1;       // a floating-point fault ended the run
inline constexpr int kExitBadInput = 2;    // the command line asked for what cannot be done
inline constexpr int kExitWriteError = 3;  // stdout, stderr or a picture could not be written

}  // namespace cli
