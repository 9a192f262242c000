// SPDX-License-Identifier: MIT
// Writing whole files, already encoded, as the standard file tools write them. Every file is
// checked before any is written: a name that exists and is not a regular file (a directory, a
// device node, a FIFO, a socket), a loop of symbolic links, a dangling symbolic link (cp does
// not write through one either), a file the user may not write and a new file in a directory
// the user may not write into are refused with nothing changed. Symbolic links to what exists
// are followed and kept. A new file, or a regular file with one link in a directory the user
// may write, is written to a temporary file beside it, synced to the disk and renamed over it
// (the old file's mode and owner kept), and then the directory is synced; any other file (more
// hard links, a directory the user may not write, an owner the user cannot give) is written in
// place and synced, after every temporary file is complete. So a failure changes none of the
// files given together, unless the system fails an in-place write or a rename that it has let
// through every check, and a crash after the rename leaves the new bytes, never an empty file.
// A file size limit is a failure (EFBIG), never the end of the process by SIGXFSZ.
#pragma once

#include <string>
#include <vector>

#include "runtime/exceptions.h"

namespace runtime {

struct FileBytes {
  std::string name;  // as given: relative to the working directory, bytes, not text
  std::string bytes;
};

// "cannot write 'NAME': REASON". The reason is the system's error (errno) or one of the
// writer's own refusals, told in English whatever the locale; a program that speaks another
// language words it from error() and refusal().
class EWriteError : public Exception {
 public:
  enum class Refusal {
    None,          // the system's error()
    NotRegular,    // "Not a regular file"
    DanglingLink,  // "Not writing through a dangling symbolic link"
  };
  EWriteError(std::string name, int error);
  EWriteError(std::string name, Refusal refusal);
  const std::string& name() const noexcept { return name_; }
  const std::string& reason() const noexcept { return reason_; }
  int error() const noexcept { return error_; }  // 0 for a refusal of the writer's own
  Refusal refusal() const noexcept { return refusal_; }

 private:
  std::string name_;
  int error_ = 0;
  Refusal refusal_ = Refusal::None;
  std::string reason_;
};

// The C library's English text of the error number `error` (strerror in the C locale), the
// same under every locale.
std::string ErrorText(int error);

void WriteFiles(const std::vector<FileBytes>& files);

// The file that `name` names: symbolic links followed, the last one also when its target does
// not exist (writing such a dangling link is refused, but two names of one such target are
// still one file). A loop is left where it stands; writing it fails with ELOOP.
std::string FollowLinks(std::string name);

// The directory part of a name: "." for a bare name, "/" for a name in the root.
std::string DirectoryOf(const std::string& path);

}  // namespace runtime
