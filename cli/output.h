// SPDX-License-Identifier: MIT
// Checked output: the program's streams write to their file descriptors through a buffer that
// keeps the reason of the first failed write, so that a full disk or a closed descriptor ends
// the program with a message and exit status 3 instead of passing unnoticed.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <streambuf>
#include <string>

namespace cli {

class FdStreamBuf : public std::streambuf {
 public:
  explicit FdStreamBuf(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  ~FdStreamBuf() override { sync(); }
  FdStreamBuf(const FdStreamBuf&) = delete;
  FdStreamBuf& operator=(const FdStreamBuf&) = delete;
  int error() const { return error_; }  // errno of the first failed write, 0 while none
  // Whether the descriptor takes writes at all: a write of no bytes fails on a closed or
  // read-only one (EBADF), kept as the first failed write.
  bool Probe();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Drain(const char* data, std::size_t size);
  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

// Why writes to a stream failed: the system's reason for an FdStreamBuf, else a general one.
std::string WriteFailure(std::ostream& stream);

// Whether output to `stream` can arrive at all, asked before the program writes any file: a
// stream on a closed descriptor fails now (a full disk shows only when written to).
bool CanWrite(std::ostream& stream);

// Flushes out and err. A failed write on out is reported on err as
// "minimizer-cli: write error: standard output: <reason>"; either failure turns status into
// kExitWriteError.
int FinishOutput(int status, std::ostream& out, std::ostream& err);

// Makes sure that descriptors 0, 1 and 2 are taken, so that no file opened later becomes the
// standard output: a closed one is taken by /dev/null opened for reading only, on which every
// write fails with EBADF just as on the closed descriptor.
void HoldStandardDescriptors();

// Whether a progress bar may be drawn on errFd: it is a terminal, and outFd is not that same
// terminal, where the bar would run into the rows written between its redraws.
bool ProgressFits(int outFd, int errFd);

}  // namespace cli
