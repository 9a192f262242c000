// SPDX-License-Identifier: MIT
// Writing whole files over every kind of target, each case in a child process as the user it
// needs: an unprivileged user (the tests' own, or nobody when they run as root), so that the
// permission bits bind, or root. A refused write leaves the directory exactly as it was (every
// entry's kind, mode, owner, inode and bytes); a written one changes only the bytes of its
// target, in place or by a new inode as the rule says, and leaves no temporary file.
#include "runtime/filewrite.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/runtime/targets.h"

namespace {

namespace fs = std::filesystem;
using namespace tests::targets;

enum class User {
  Self,          // whoever runs the tests
  Unprivileged,  // the tests' own user, or nobody when they run as root
  Root,          // only when the tests run as root
};

// The bytes written under `name`: more than a page, so that a small size limit stops them.
std::string BytesOf(const std::string& name) {
  std::string bytes = "new " + name + "\n";
  bytes.resize(10000, '.');
  return bytes;
}

// Runs WriteFiles(files) in a child process as InChild does, under a file size limit with
// SIGXFSZ at its default action: "written", "refused NAME: REASON", or how it failed.
std::string WriteInChild(bool unprivileged, rlim_t limit, const fs::path& dir,
                         const std::vector<runtime::FileBytes>& files) {
  return InChild(unprivileged, dir, [&] {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit size{limit, limit};
    if (limit != RLIM_INFINITY) ::setrlimit(RLIMIT_FSIZE, &size);
    try {
      runtime::WriteFiles(files);
      return std::string("written");
    } catch (const runtime::EWriteError& e) {
      return "refused " + e.name() + ": " + e.reason();
    }
  });
}

struct Landing {
  std::string path;     // in the directory, links followed
  std::string written;  // the name whose bytes it holds
};

struct TargetCase {
  const char* name = nullptr;
  std::vector<std::string> made{};
  std::vector<std::string> written{};  // the names given to one WriteFiles
  User as = User::Self;
  rlim_t limit = RLIM_INFINITY;
  // Refused: the name and the reason; the directory stays as it was.
  std::optional<std::string> refused{};
  std::string reason{};
  // Written: which paths hold which bytes afterwards, and which of them existed and keep
  // their inode (written in place); any other one that existed gets a new inode (renamed).
  std::vector<Landing> lands{};
  std::set<std::string> inPlace{};
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class WriteFiles : public testing::TestWithParam<TargetCase> {
 protected:
  void SetUp() override {
    char name[] = "/tmp/filewrite-test.XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    // Open to nobody, who makes and writes the files of an unprivileged case.
    ASSERT_EQ(::chmod(name, 0777), 0);
  }
  void TearDown() override {
    for (const auto& item : fs::recursive_directory_iterator(dir_)) {
      if (fs::is_directory(item.symlink_status())) ::chmod(item.path().c_str(), 0700);
    }
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_P(WriteFiles, ChecksEveryTargetAndChangesOnlyWhatItWrites) {
  const TargetCase& c = GetParam();
  if (c.as == User::Root && !IsRoot()) GTEST_SKIP() << "the case is root's, the tests are not";
  const bool drop = c.as == User::Unprivileged;
  const std::string made = MakeTargets(c.made, drop, dir_);
  if (made.rfind("skip: ", 0) == 0) GTEST_SKIP() << made.substr(6);
  ASSERT_EQ(made, "");
  const Tree before = TreeOf(dir_);

  std::vector<runtime::FileBytes> files;
  for (const std::string& name : c.written) files.push_back({name, BytesOf(name)});
  const std::string result = WriteInChild(drop, c.limit, dir_, files);
  const Tree after = TreeOf(dir_);

  if (c.refused) {
    EXPECT_EQ(result, "refused " + *c.refused + ": " + c.reason);
    EXPECT_TRUE(after == before) << "the directory changed";
    return;
  }
  ASSERT_EQ(result, "written");
  Tree expected = before;
  const uid_t writer = drop && IsRoot() ? kNobody : ::geteuid();
  const mode_t mask = ::umask(0);
  ::umask(mask);
  for (const Landing& landing : c.lands) {
    ASSERT_TRUE(after.contains(landing.path)) << landing.path;
    const Entry& now = after.at(landing.path);
    EXPECT_EQ(now.bytes, BytesOf(landing.written)) << landing.path;
    if (!before.contains(landing.path)) {
      EXPECT_EQ(now.mode, S_IFREG | (0666 & ~mask)) << landing.path;
      EXPECT_EQ(now.owner, writer) << landing.path;
      expected[landing.path] = now;
      continue;
    }
    Entry& old = expected[landing.path];
    EXPECT_EQ(now.inode == old.inode, c.inPlace.contains(landing.path))
        << landing.path << (c.inPlace.contains(landing.path) ? " replaced" : " not replaced");
    old.bytes = now.bytes;
    old.inode = now.inode;
  }
  // The directories that gained or lost an entry have their own bytes of nothing: equal.
  for (const auto& [path, entry] : after) {
    EXPECT_TRUE(expected.contains(path)) << "left behind: " << path;
  }
  for (const auto& [path, entry] : expected) {
    ASSERT_TRUE(after.contains(path)) << "gone: " << path;
    EXPECT_TRUE(after.at(path) == entry) << "changed: " << path;
  }
}

const TargetCase kTargets[] = {
    // Regular files, new and old.
    {.name = "new_file", .written = {"a.png"}, .lands = {{"a.png", "a.png"}}},
    {.name = "regular_file_replaced_with_its_mode",
     .made = {"file a.png", "chmod a.png 0640"},
     .written = {"a.png"},
     .lands = {{"a.png", "a.png"}}},
    {.name = "two_files",
     .made = {"file a.png"},
     .written = {"a.png", "b.svg"},
     .lands = {{"a.png", "a.png"}, {"b.svg", "b.svg"}}},
    // Not regular files.
    {.name = "directory",
     .made = {"dir a.png"},
     .written = {"a.png"},
     .refused = "a.png",
     .reason = "Is a directory"},
    {.name = "fifo",
     .made = {"fifo a.png"},
     .written = {"a.png"},
     .refused = "a.png",
     .reason = "Not a regular file"},
    {.name = "socket",
     .made = {"socket a.png"},
     .written = {"a.png"},
     .refused = "a.png",
     .reason = "Not a regular file"},
    {.name = "device_as_root",
     .made = {"device a.png"},
     .written = {"a.png"},
     .as = User::Root,
     .refused = "a.png",
     .reason = "Not a regular file"},
    {.name = "name_of_a_directory",
     .made = {"dir d"},
     .written = {"d/"},
     .refused = "d/",
     .reason = "Is a directory"},
    {.name = "new_name_of_a_directory",
     .written = {"n.png/"},
     .refused = "n.png/",
     .reason = "Is a directory"},
    // Symbolic links: followed to what they name, kept themselves.
    {.name = "link_to_a_file",
     .made = {"dir s", "file s/t.png", "link l.png s/t.png"},
     .written = {"l.png"},
     .lands = {{"s/t.png", "l.png"}}},
    {.name = "chain_of_links",
     .made = {"file t.png", "link m.png t.png", "link l.png m.png"},
     .written = {"l.png"},
     .lands = {{"t.png", "l.png"}}},
    {.name = "link_to_a_file_in_a_linked_directory",
     .made = {"dir s", "file s/t.png", "link d s", "link l.png d/t.png"},
     .written = {"l.png"},
     .lands = {{"s/t.png", "l.png"}}},
    // A link to nothing is not written through, as cp refuses it, where the target would be.
    {.name = "dangling_link",
     .made = {"dir s", "link l.png s/t.png"},
     .written = {"l.png"},
     .refused = "l.png",
     .reason = "Not writing through a dangling symbolic link"},
    {.name = "dangling_link_into_a_missing_directory",
     .made = {"link l.png missing/t.png"},
     .written = {"l.png"},
     .refused = "l.png",
     .reason = "Not writing through a dangling symbolic link"},
    {.name = "chain_of_links_to_nothing",
     .made = {"link m.png t.png", "link l.png m.png"},
     .written = {"l.png"},
     .refused = "l.png",
     .reason = "Not writing through a dangling symbolic link"},
    {.name = "dangling_absolute_link",
     .made = {"link l.png /nonexistent-minimizer-directory/t.png"},
     .written = {"l.png"},
     .refused = "l.png",
     .reason = "Not writing through a dangling symbolic link"},
    {.name = "dangling_link_second_of_two",
     .made = {"file m.png", "dir s", "link v.png s/v.png"},
     .written = {"m.png", "v.png"},
     .refused = "v.png",
     .reason = "Not writing through a dangling symbolic link"},
    {.name = "new_file_through_a_linked_directory",
     .made = {"dir s", "link d s"},
     .written = {"d/n.png"},
     .lands = {{"s/n.png", "d/n.png"}}},
    {.name = "link_to_a_directory",
     .made = {"dir d", "link l.png d"},
     .written = {"l.png"},
     .refused = "l.png",
     .reason = "Is a directory"},
    {.name = "link_to_a_fifo",
     .made = {"fifo f", "link l.png f"},
     .written = {"l.png"},
     .refused = "l.png",
     .reason = "Not a regular file"},
    {.name = "link_to_a_socket",
     .made = {"socket s", "link l.png s"},
     .written = {"l.png"},
     .refused = "l.png",
     .reason = "Not a regular file"},
    {.name = "link_to_a_device_as_root",
     .made = {"device n", "link l.png n"},
     .written = {"l.png"},
     .as = User::Root,
     .refused = "l.png",
     .reason = "Not a regular file"},
    {.name = "link_loop",
     .made = {"link a.png b.png", "link b.png a.png"},
     .written = {"a.png"},
     .refused = "a.png",
     .reason = "Too many levels of symbolic links"},
    {.name = "link_to_itself",
     .made = {"link a.png a.png"},
     .written = {"a.png"},
     .refused = "a.png",
     .reason = "Too many levels of symbolic links"},
    // Permissions as cp applies them.
    {.name = "read_only_file",
     .made = {"file a.png", "chmod a.png 0444"},
     .written = {"a.png"},
     .as = User::Unprivileged,
     .refused = "a.png",
     .reason = "Permission denied"},
    {.name = "read_only_file_as_root",
     .made = {"file a.png", "chmod a.png 0444"},
     .written = {"a.png"},
     .as = User::Root,
     .lands = {{"a.png", "a.png"}}},
    {.name = "roots_read_only_file_in_an_open_directory",
     .made = {"dir o", "chmod o 0777", "root file o/a.png", "root chmod o/a.png 0444"},
     .written = {"o/a.png"},
     .as = User::Unprivileged,
     .refused = "o/a.png",
     .reason = "Permission denied"},
    {.name = "someone_elses_writable_file_keeps_its_owner",
     .made = {"root file a.png", "root chmod a.png 0666"},
     .written = {"a.png"},
     .as = User::Unprivileged,
     .lands = {{"a.png", "a.png"}},
     .inPlace = {"a.png"}},
    {.name = "writable_file_in_a_read_only_directory",
     .made = {"dir d", "file d/a.png", "chmod d/a.png 0666", "chmod d 0555"},
     .written = {"d/a.png"},
     .as = User::Unprivileged,
     .lands = {{"d/a.png", "d/a.png"}},
     .inPlace = {"d/a.png"}},
    {.name = "new_file_in_a_read_only_directory",
     .made = {"dir d", "chmod d 0555"},
     .written = {"d/a.png"},
     .as = User::Unprivileged,
     .refused = "d/a.png",
     .reason = "Permission denied"},
    {.name = "read_only_directory_as_root",
     .made = {"dir d", "file d/a.png", "chmod d 0555"},
     .written = {"d/a.png"},
     .as = User::Root,
     .lands = {{"d/a.png", "d/a.png"}}},
    // Hard links are kept: the file is written in place.
    {.name = "hard_link",
     .made = {"file a.png", "hard b.png a.png"},
     .written = {"a.png"},
     .lands = {{"a.png", "a.png"}, {"b.png", "a.png"}},
     .inPlace = {"a.png", "b.png"}},
    // Names that lead nowhere.
    {.name = "empty_name", .written = {""}, .refused = "", .reason = "No such file or directory"},
    {.name = "missing_directory",
     .written = {"missing/a.png"},
     .refused = "missing/a.png",
     .reason = "No such file or directory"},
    {.name = "file_as_a_directory",
     .made = {"file f"},
     .written = {"f/a.png"},
     .refused = "f/a.png",
     .reason = "Not a directory"},
    // Two files: all or nothing.
    {.name = "second_of_two_a_directory",
     .made = {"dir v.png"},
     .written = {"m.png", "v.png"},
     .refused = "v.png",
     .reason = "Is a directory"},
    {.name = "first_of_two_a_fifo",
     .made = {"fifo m.png", "file v.png"},
     .written = {"m.png", "v.png"},
     .refused = "m.png",
     .reason = "Not a regular file"},
    {.name = "hard_link_beside_a_loop",
     .made = {"file a.png", "hard b.png a.png", "link l.png l.png"},
     .written = {"a.png", "l.png"},
     .refused = "l.png",
     .reason = "Too many levels of symbolic links"},
    {.name = "second_of_two_read_only",
     .made = {"file m.png", "file v.png", "chmod v.png 0444"},
     .written = {"m.png", "v.png"},
     .as = User::Unprivileged,
     .refused = "v.png",
     .reason = "Permission denied"},
    // A file size limit: refused, the process not ended by SIGXFSZ, no temporary file.
    {.name = "size_limit_new_file",
     .written = {"a.png"},
     .limit = 4096,
     .refused = "a.png",
     .reason = "File too large"},
    {.name = "size_limit_hard_link_not_half_written",
     .made = {"file a.png", "hard b.png a.png"},
     .written = {"a.png"},
     .limit = 4096,
     .refused = "a.png",
     .reason = "File too large"},
    {.name = "size_limit_two_files",
     .made = {"file m.png"},
     .written = {"m.png", "v.png"},
     .limit = 4096,
     .refused = "m.png",
     .reason = "File too large"},
};

INSTANTIATE_TEST_SUITE_P(Targets, WriteFiles, testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
