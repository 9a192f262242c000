// SPDX-License-Identifier: MIT
// What reaches the disk before a written file takes its name: this test program defines fsync
// and rename itself, so the writer's calls come here, are recorded with the paths they touch
// and passed on to the C library (or, for one case, failed).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/filewrite.h"

namespace {

namespace fs = std::filesystem;

// Checks the order in which WriteFiles syncs and renames. While recording is set, the two replaced
// functions append a line to calls for each call they get. The fixture empties this shared state
// and enters a fresh directory, Write turns recording on around one WriteFiles, and Calls replaces
// the parts that vary so that a test can compare the whole list. A test sets failSyncOf in its
// body, since SetUp clears it.
bool recording = false;
std::vector<std::string> calls;  // "fsync PATH", "rename FROM TO"
std::string failSyncOf;          // a path part whose fsync fails with EIO

std::string PathOf(int fd) {
  char path[PATH_MAX];
  const ssize_t length =
      ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  // readlink doesn't terminate its result, so the length bounds the string.
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "?";
}

template <class Function>
Function Next(const char* name) {
  // RTLD_NEXT skips the definitions in this program; a plain lookup could find them again and
  // recurse.
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto next = Next<int (*)(int)>("fsync");
  if (recording) {
    const std::string path = PathOf(fd);
    // Recorded before the failure check, so a sync made to fail is listed too.
    calls.push_back("fsync " + path);
    // Every path contains the empty string, so without the first test an unset failSyncOf would
    // fail every sync.
    if (!failSyncOf.empty() && path.find(failSyncOf) != std::string::npos) {
      errno = EIO;
      return -1;
    }
  }
  return next(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  // The names are kept as passed, hence relative here, while the fsync lines hold the absolute
  // path read from /proc.
  if (recording) calls.push_back(std::string("rename ") + from + " " + to);
  return next(from, to);
}

namespace {

class FileSync : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/filesync-test.XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    // Paths from /proc have their links resolved; dir_ must match them or Calls couldn't shorten
    // them to "D".
    dir_ = fs::canonical(name);
    fs::create_directory(dir_ / "a");
    fs::create_directory(dir_ / "b");
    saved_ = fs::current_path();
    fs::current_path(dir_);
    calls.clear();
    failSyncOf.clear();
  }
  void TearDown() override {
    recording = false;
    // Leaves the directory before it is removed; the working directory belongs to the whole
    // process.
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }

  // WriteFiles with its calls recorded; "" when written, else the error's message.
  std::string Write(const std::vector<runtime::FileBytes>& files) {
    recording = true;
    std::string result;
    try {
      runtime::WriteFiles(files);
    } catch (const runtime::EWriteError& e) {
      result = e.what();
    }
    recording = false;
    return result;
  }

  // The recorded calls with the test's directory written "D" and a temporary file's random
  // part "XXXXXX".
  std::vector<std::string> Calls() const {
    std::vector<std::string> shown;
    for (std::string call : calls) {
      for (std::size_t at; (at = call.find(dir_.string())) != std::string::npos;) {
        call.replace(at, dir_.string().size(), "D");
      }
      // Only a temporary name has a dot after ".png", so in "rename a/.m.png.Ab12Cd a/m.png" just
      // the six characters after that dot change.
      for (std::size_t at = 0; (at = call.find(".png.", at)) != std::string::npos; at += 5) {
        call.replace(at + 5, 6, "XXXXXX");
      }
      shown.push_back(call);
    }
    return shown;
  }

  fs::path dir_, saved_;
};

// Syncing first keeps a crash from leaving the final name on incomplete bytes; syncing the
// directory makes the rename itself last.
TEST_F(FileSync, ATemporaryFileIsSyncedBeforeItsRenameAndTheDirectoryAfter) {
  ASSERT_EQ(Write({{"a/m.png", "map"}}), "");
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "fsync D/a/.m.png.XXXXXX",
                         "rename a/.m.png.XXXXXX a/m.png",
                         "fsync D/a",
                     }));
}

// With every sync done before the first rename, a failed sync can still leave all targets
// untouched. Directory a receives two files but is synced once.
TEST_F(FileSync, TwoFilesAreBothSyncedBeforeEitherIsRenamed) {
  std::ofstream(dir_ / "b" / "v.png") << "old";
  ASSERT_EQ(Write({{"a/m.png", "map"}, {"b/v.png", "values"}, {"a/n.png", "next"}}), "");
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "fsync D/a/.m.png.XXXXXX",
                         "fsync D/b/.v.png.XXXXXX",
                         "fsync D/a/.n.png.XXXXXX",
                         "rename a/.m.png.XXXXXX a/m.png",
                         "rename b/.v.png.XXXXXX b/v.png",
                         "rename a/.n.png.XXXXXX a/n.png",
                         "fsync D/a",
                         "fsync D/b",
                     }));
}

TEST_F(FileSync, AFileWrittenInPlaceIsSyncedAndNoDirectoryIs) {
  std::ofstream(dir_ / "a" / "m.png") << "old";
  // A rename would part the two names of this file, so it is written in place, and no directory
  // entry changes.
  fs::create_hard_link(dir_ / "a" / "m.png", dir_ / "b" / "other.png");
  ASSERT_EQ(Write({{"a/m.png", "map"}}), "");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"fsync D/a/m.png"}));
}

TEST_F(FileSync, AFailedSyncIsAWriteErrorAndChangesNothing) {
  std::ofstream(dir_ / "a" / "m.png") << "old";
  // Matches the temporary file only; the target's own path has no dot before "m.png".
  failSyncOf = "/.m.png.";
  EXPECT_EQ(Write({{"a/m.png", "map"}, {"b/v.png", "values"}}),
            "cannot write 'a/m.png': Input/output error");
  // The list ends at the failure: nothing is renamed and the second file is never synced.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"fsync D/a/.m.png.XXXXXX"}));
  std::ifstream in(dir_ / "a" / "m.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "a"), {}), 1) << "a temporary file left";
  EXPECT_TRUE(fs::is_empty(dir_ / "b"));
}

}  // namespace
