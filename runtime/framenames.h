// SPDX-License-Identifier: MIT
// The names of an animation's frames as numbered PNG files for a video tool.
#pragma once

#include <string>
#include <vector>

namespace runtime {

// "frame-000.png" ... for `count` frames, zero-padded to the digits of the last number (at
// least three).
std::vector<std::string> FrameNames(size_t count);

// Whether a file name is of that pattern: "frame-", digits, ".png".
bool IsFrameName(const std::string& name);

// The names of that pattern in the directory `dir`; throws EWriteError (filewrite.h) when the
// directory cannot be read.
std::vector<std::string> FrameFilesIn(const std::string& dir);

}  // namespace runtime
