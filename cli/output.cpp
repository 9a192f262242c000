// SPDX-License-Identifier: MIT
#include "cli/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/exit_status.h"
#include "runtime/filewrite.h"

namespace cli {

// Carries the program's output from a stream buffer to a file descriptor and remembers the first
// failure. Small writes gather in buffer_; full buffers and large blocks go through Drain, which
// repeats partial and interrupted writes until every byte is out or error_ is set. Nothing clears
// error_ again, so Drain writes no more after a failure, and FinishOutput, called after the last
// output, can still turn it into the exit status.
bool FdStreamBuf::Drain(const char* data, std::size_t size) {
  while (size > 0 && error_ == 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return error_ == 0;
}

int FdStreamBuf::sync() {
  const bool ok = Drain(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_, buffer_ + sizeof buffer_);
  return ok ? 0 : -1;
}

FdStreamBuf::int_type FdStreamBuf::overflow(int_type c) {
  if (sync() != 0) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  // For eof, which asks only for a flush, this gives some other value, as returning eof itself
  // would report a failure.
  return traits_type::not_eof(c);
}

std::streamsize FdStreamBuf::xsputn(const char* s, std::streamsize n) {
  if (error_ != 0) return 0;
  const std::size_t size = static_cast<std::size_t>(n);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(size));
    return n;
  }
  if (sync() != 0) return 0;
  // A block of 65536 bytes or more skips the buffer; the sync above has already sent the older
  // bytes, which keeps the order.
  if (size >= sizeof buffer_) return Drain(s, size) ? n : 0;
  std::memcpy(pptr(), s, size);
  pbump(static_cast<int>(size));
  return n;
}

bool FdStreamBuf::Probe() {
  if (error_ == 0 && ::write(fd_, buffer_, 0) < 0) error_ = errno;
  return error_ == 0;
}

bool CanWrite(std::ostream& stream) {
  if (auto* buffer = dynamic_cast<FdStreamBuf*>(stream.rdbuf()); buffer && !buffer->Probe()) {
    stream.setstate(std::ios::badbit);
  }
  return stream.good();
}

std::string WriteFailure(std::ostream& stream) {
  if (const auto* buffer = dynamic_cast<const FdStreamBuf*>(stream.rdbuf());
      buffer && buffer->error() != 0) {
    return runtime::ErrorText(buffer->error());
  }
  return "the stream refused the output";
}

int FinishOutput(int status, std::ostream& out, std::ostream& err) {
  out.flush();
  if (!out) {
    err << "minimizer-cli: write error: standard output: " << WriteFailure(out) << '\n';
    status = kExitWriteError;
  }
  err.flush();
  return err ? status : kExitWriteError;
}

void HoldStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // Going upwards matters: open returns the lowest free descriptor, so it normally lands on fd
    // itself and dup2 is not needed.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

bool ProgressFits(int outFd, int errFd) {
  if (::isatty(errFd) != 1) return false;
  if (::isatty(outFd) != 1) return true;
  struct stat out {
  }, err{};
  if (::fstat(outFd, &out) != 0 || ::fstat(errFd, &err) != 0) return false;
  return out.st_rdev != err.st_rdev;
}

}  // namespace cli
