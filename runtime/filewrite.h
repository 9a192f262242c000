// SPDX-License-Identifier: MIT
// Writing whole files, already encoded, as the standard file tools write them. Every file is
// checked before any is written: a name that exists and is not a regular file (a directory, a
// device node, a FIFO, a socket), a loop of symbolic links, a file the user may not write and a
// new file in a directory the user may not write into are refused with nothing changed.
// Symbolic links are followed and kept. A new file, or a regular file with one link in a
// directory the user may write, is written to a temporary file beside it and renamed over it
// (the old file's mode and owner kept); any other file (more hard links, a directory the user
// may not write, an owner the user cannot give) is written in place, after every temporary
// file is complete. So a failure changes none of the files given together, unless the system
// fails an in-place write or a rename that it has let through every check. A file size limit
// is a failure (EFBIG), never the end of the process by SIGXFSZ.
#pragma once

#include <string>
#include <vector>

#include "runtime/exceptions.h"

namespace runtime {

struct FileBytes {
  std::string name;  // as given: relative to the working directory, bytes, not text
  std::string bytes;
};

// "cannot write 'NAME': REASON"; the reason is the system's (strerror) or "Not a regular file".
class EWriteError : public Exception {
 public:
  EWriteError(std::string name, std::string reason);
  const std::string& name() const noexcept { return name_; }
  const std::string& reason() const noexcept { return reason_; }

 private:
  std::string name_, reason_;
};

void WriteFiles(const std::vector<FileBytes>& files);

// The name that writing `name` writes: symbolic links followed, the last one also when its
// target does not exist yet (the link is kept and its target gets the file). A loop is left
// where it stands; writing it fails with ELOOP.
std::string FollowLinks(std::string name);

// The directory part of a name: "." for a bare name, "/" for a name in the root.
std::string DirectoryOf(const std::string& path);

}  // namespace runtime
