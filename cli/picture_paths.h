// SPDX-License-Identifier: MIT
// The picture file names as the command line gives them, taken as bytes: whether two names
// lead to the same file (the same path spelt another way, a symbolic or a hard link), which
// would leave only one of the two pictures. Which kind a name asks for: runtime/picturename.h.
#pragma once

#include <string>

namespace cli {

// Whether writing a and b would write one and the same file. Existing files are the same when
// they are the same inode; a name that does not exist yet is its directory's inode and the
// last part of the name; symbolic links are followed as runtime::FollowLinks follows them.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace cli
