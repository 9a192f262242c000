// SPDX-License-Identifier: MIT
// Where the sweep's progress bar may be drawn: on a terminal that the rows do not go to.
#include "cli/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <vector>

namespace {

// Opens pseudo-terminals and pipes for a test that asks cli::ProgressFits about pairs of them, the
// rows' descriptor first and stderr's second; Descriptors owns whatever it hands out and closes it
// when the test ends.
class Descriptors {
 public:
  ~Descriptors() {
    for (int fd : fds_) ::close(fd);
  }
  int Terminal() {
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return -1;
    // The master is kept open though it is not returned: closing it would hang up the terminal.
    fds_.insert(fds_.end(), {master, slave});
    return slave;
  }
  int Pipe() {
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    fds_.insert(fds_.end(), {ends[0], ends[1]});
    return ends[1];
  }
  int Again(int fd) {
    // A new number for the same terminal, so comparing descriptor numbers would not be enough.
    const int copy = ::dup(fd);
    fds_.push_back(copy);
    return copy;
  }

 private:
  std::vector<int> fds_;
};

TEST(Progress, OnlyOnATerminalThatTheRowsDoNotGoTo) {
  Descriptors d;
  const int terminal = d.Terminal(), other = d.Terminal(), pipe = d.Pipe();
  ASSERT_GE(terminal, 0);
  ASSERT_GE(other, 0);
  ASSERT_GE(pipe, 0);
  EXPECT_TRUE(cli::ProgressFits(pipe, terminal)) << "rows into a pipe";
  EXPECT_TRUE(cli::ProgressFits(other, terminal)) << "rows on another terminal";
  EXPECT_FALSE(cli::ProgressFits(d.Again(terminal), terminal)) << "rows on the same terminal";
  EXPECT_FALSE(cli::ProgressFits(terminal, terminal));
  EXPECT_FALSE(cli::ProgressFits(terminal, pipe)) << "stderr not a terminal";
}

}  // namespace
