// SPDX-License-Identifier: MIT
// Targets of a file write for the tests of the writer and of the program: the kinds of file
// made in the working directory by one-line steps, and the directory's entries to compare
// before and after a write.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tests::targets {

namespace fs = std::filesystem;

// The user the permission bits bind when the tests run as root.
inline constexpr uid_t kNobody = 65534;

inline bool IsRoot() { return ::geteuid() == 0; }

// For a child process of a test run as root: nobody, with no supplementary groups.
inline bool BecomeNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// One step of making the directory: "file NAME" (0644, bytes "old NAME"), "dir NAME",
// "fifo NAME", "socket NAME", "device NAME" (a character device, needs root),
// "link NAME TARGET", "hard NAME TARGET", "chmod NAME MODE"; "root STEP" makes it as root.
inline std::string MakeTarget(const std::string& step) {
  std::istringstream words(step);
  std::string what, name, other;
  words >> what;
  if (what == "root") words >> what;
  words >> name >> other;
  const auto fail = [&](const char* why) { return step + ": " + why + ": " + strerror(errno); };
  if (what == "file") {
    std::ofstream(name, std::ios::binary) << "old " << name;
    if (::chmod(name.c_str(), 0644) != 0) return fail("chmod");
  } else if (what == "dir") {
    if (::mkdir(name.c_str(), 0755) != 0) return fail("mkdir");
  } else if (what == "fifo") {
    if (::mkfifo(name.c_str(), 0644) != 0) return fail("mkfifo");
  } else if (what == "socket") {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (!bound) return fail("bind");
  } else if (what == "device") {
    if (::mknod(name.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
      return errno == EPERM ? "skip: mknod is not allowed here" : fail("mknod");
    }
  } else if (what == "link") {
    if (::symlink(other.c_str(), name.c_str()) != 0) return fail("symlink");
  } else if (what == "hard") {
    if (::link(other.c_str(), name.c_str()) != 0) return fail("link");
  } else if (what == "chmod") {
    if (::chmod(name.c_str(), static_cast<mode_t>(std::stoul(other, nullptr, 8))) != 0) {
      return fail("chmod");
    }
  } else {
    return step + ": no such step";
  }
  return "";
}

// What the directory holds, entry by entry, symbolic links not followed.
struct Entry {
  mode_t mode;
  uid_t owner;
  gid_t group;
  nlink_t links;
  ino_t inode;
  std::string bytes;  // of a regular file; a link's target
  bool operator==(const Entry&) const = default;
};

using Tree = std::map<std::string, Entry>;

inline Entry EntryOf(const fs::path& path) {
  struct stat info;
  ::lstat(path.c_str(), &info);
  Entry entry{info.st_mode, info.st_uid, info.st_gid, info.st_nlink, info.st_ino, ""};
  if (S_ISREG(info.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    entry.bytes = bytes.str();
  } else if (S_ISLNK(info.st_mode)) {
    entry.bytes = fs::read_symlink(path).string();
  }
  return entry;
}

inline Tree TreeOf(const fs::path& dir) {
  Tree tree{{".", EntryOf(dir)}};
  for (const auto& item : fs::recursive_directory_iterator(dir)) {
    tree[item.path().lexically_relative(dir).string()] = EntryOf(item.path());
  }
  return tree;
}

// Runs `job` in a child process in `dir`, as nobody when `unprivileged` and the tests run as
// root. Returns what the job returned, or how the child ended otherwise.
inline std::string InChild(bool unprivileged, const fs::path& dir,
                           const std::function<std::string()>& job) {
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(channel[0]);
    std::string result;
    if (unprivileged && IsRoot() && !BecomeNobody()) {
      result = "cannot become nobody";
    } else if (::chdir(dir.c_str()) != 0) {
      result = "cannot enter the directory";
    } else {
      try {
        result = job();
      } catch (const std::exception& e) {
        result = std::string("exception: ") + e.what();
      }
    }
    const ssize_t written = ::write(channel[1], result.data(), result.size());
    ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  ::close(channel[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return result;
}

// Makes the targets in `dir` step by step, as the user of the case (steps "root ..." and
// "device ..." as root). Returns "" when made, "skip: <why>" when the case cannot be made
// here, else what failed.
inline std::string MakeTargets(const std::vector<std::string>& steps, bool unprivileged,
                               const fs::path& dir) {
  for (const std::string& step : steps) {
    const bool asRoot = step.rfind("root ", 0) == 0 || step.rfind("device ", 0) == 0;
    if (asRoot && !IsRoot()) return "skip: '" + step + "' needs root";
    const std::string made =
        InChild(unprivileged && !asRoot, dir, [&] { return MakeTarget(step); });
    if (!made.empty()) return made;
  }
  return "";
}

}  // namespace tests::targets
