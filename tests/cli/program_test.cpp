// SPDX-License-Identifier: MIT
// The program as a shell starts it: which libraries a run maps, what reaches a full disk or a
// closed descriptor, picture files under names that are bytes, links and spellings of one
// file, and output that no locale changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/companion.h"
#include "cli/pictures.h"
#include "tests/runtime/targets.h"

namespace {

namespace fs = std::filesystem;

// Where Start sends one of the child's streams. File is a capture file that Start reads back. Full
// is /dev/full, where a write fails with "No space left on device". Closed leaves no descriptor at
// all, so a write fails with "Bad file descriptor". With Full and Closed the text is lost and the
// matching member of Ended is "".
enum class Sink { File, Full, Closed };

// Everything Start applies to the child before it runs the program. The defaults give an ordinary
// run with both streams captured, so a test sets only what it is about.
struct Launch {
  std::vector<std::string> args;
  std::vector<std::string> env;  // NAME=VALUE added to the test's environment
  Sink out = Sink::File;
  Sink err = Sink::File;
  rlim_t fileSizeLimit = RLIM_INFINITY;  // with SIGXFSZ at its default action
  // When the tests run as an ordinary user this changes nothing: the permission bits bind that
  // user already.
  bool unprivileged = false;             // as nobody when the tests run as root
  // Start changes into the test's directory before execv, which searches no PATH, so this must be
  // an absolute path or one relative to that directory.
  std::string program = MINIMIZER_CLI;
};

Launch With(std::vector<std::string> args) {
  Launch launch;
  launch.args = std::move(args);
  return launch;
}

// What Start saw of a run. Besides the program's own statuses, 126 means the child could not enter
// the directory or become nobody, and 127 that execv failed.
struct Ended {
  int status = -1;  // exit status, or -1 when killed by a signal
  std::string out, err;
};

// Reads a file as raw bytes, so pictures survive unchanged. A file that is missing or cannot be
// opened gives "", the same as an empty one, so a test that must tell them apart needs another
// check.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a fresh directory under /tmp, which is also the working directory of the runs
// that Start makes. Relative names in the arguments therefore land in dir_, where Files, Targets
// and Slurp look for them.
class Program : public testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char name[] = "/tmp/minimizer-cli-test.XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    ASSERT_EQ(::chmod(name, 0777), 0);  // open to nobody, for the unprivileged cases
  }
  void TearDown() override {
    // Some cases leave directories at mode 0555, from which an ordinary user can remove nothing,
    // so every directory gets its owner's bits back first. The iterator hands out a directory
    // before it opens it, so the chmod comes in time for the descent. symlink_status keeps links
    // out: chmod would follow a link and change its target.
    for (const auto& item : fs::recursive_directory_iterator(dir_)) {
      if (fs::is_directory(item.symlink_status())) ::chmod(item.path().c_str(), 0700);
    }
    fs::remove_all(dir_);
    // The copy stands outside dir_, so it has to be removed separately. The path is empty in tests
    // that never asked for it.
    if (!copy_.empty()) fs::remove_all(copy_);
  }

  // The program that nobody runs: the build's own may stand in a folder that only its owner
  // can enter (a checkout in /root or in a mktemp -d), so it and its picture module are copied
  // into a directory of their own that nobody may enter, the module beside the program where
  // the program looks for it. "" when `program` names a copy that nobody can run, else why
  // not.
  std::string ProgramForNobody(std::string& program) {
    // The copy is made once per test. copy_ is set as soon as the directory exists, so TearDown
    // removes a half-made copy too when a later step fails.
    if (copy_.empty()) {
      char name[] = "/tmp/minimizer-cli-program.XXXXXX";
      if (::mkdtemp(name) == nullptr) return std::string("mkdtemp: ") + std::strerror(errno);
      copy_ = name;
      std::error_code error;
      fs::create_directory(copy_ / "bin", error);
      const fs::path module = PICTURE_MODULE;
      // Each step runs only if the one before it succeeded. A later call that succeeds would clear
      // the error code and hide the earlier failure.
      if (!error) fs::copy_file(MINIMIZER_CLI, copy_ / "bin" / "minimizer-cli", error);
      if (!error) fs::copy_file(module, copy_ / "bin" / module.filename(), error);
      if (error) return "cannot copy the program: " + error.message();
      // mkdtemp makes its directory 0700 and the mode of bin depends on the umask, so both are set
      // to 0755 outright. Nobody needs the execute bit on each of them to reach the files inside.
      for (const fs::path& path : {copy_, copy_ / "bin"}) ::chmod(path.c_str(), 0755);
    }
    // The caller's path is changed before the check below, so it names the copy even when a reason
    // is returned. The caller must not start the program in that case.
    program = (copy_ / "bin" / "minimizer-cli").string();
    const fs::path module = copy_ / "bin" / fs::path(PICTURE_MODULE).filename();
    // access answers for the real user of the process that asks, so the question is put in a child
    // and not in the test itself. The program must be executable, while the module only has to be
    // readable.
    return tests::targets::InChild(true, copy_, [&] {
      if (::access(program.c_str(), X_OK) != 0 || ::access(module.c_str(), R_OK) != 0) {
        return std::string("nobody cannot run a copy of the program in ") + copy_.string() + ": " +
               std::strerror(errno);
      }
      return std::string();
    });
  }

  // The test's directory without the captured streams.
  tests::targets::Tree Targets() const {
    // Start creates the capture files after the first snapshot of a test, so leaving them in would
    // make every comparison of before and after fail. The entry of the directory itself goes too,
    // which leaves only what a case made and what the program wrote.
    tests::targets::Tree tree = tests::targets::TreeOf(dir_);
    tree.erase(".");
    tree.erase("stdout.txt");
    tree.erase("stderr.txt");
    return tree;
  }

  // Runs the program in a forked child and waits for it. Streams, environment, limit, working
  // directory and user are all changed in the child, so the test process keeps its own and one
  // test can call this several times.
  Ended Start(const Launch& launch) {
    const fs::path outPath = dir_ / "stdout.txt", errPath = dir_ / "stderr.txt";
    // A stream that is Full or Closed creates no capture file. Without this removal, Slurp would
    // return the text of an earlier run in the same test.
    fs::remove(outPath);
    fs::remove(errPath);
    const pid_t pid = ::fork();
    if (pid == 0) {
      auto sink = [](Sink how, int fd, const fs::path& path) {
        // Closed needs no file: the program must start with the descriptor missing, not with one
        // that points somewhere harmless.
        if (how == Sink::Closed) {
          ::close(fd);
          return;
        }
        // When stdout was closed just before, this open gets the lowest free number, which is 1 as
        // long as stdin is open. The dup2 then copies it to 2 and the close frees 1 again, so the
        // program still starts without a stdout.
        const int file = how == Sink::Full
                             ? ::open("/dev/full", O_WRONLY)
                             : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(file, fd);
        ::close(file);
      };
      // The streams are opened before the change of user, so the capture files belong to the
      // test's user and nobody writes to them through descriptors that are already open.
      sink(launch.out, STDOUT_FILENO, outPath);
      sink(launch.err, STDERR_FILENO, errPath);
      // putenv keeps the pointer and does not copy the text. The strings live in launch, which the
      // child holds until execv replaces it. Entries are applied in order, so a later one with the
      // same name replaces an earlier one.
      for (const std::string& e : launch.env) ::putenv(const_cast<char*>(e.c_str()));
      if (launch.fileSizeLimit != RLIM_INFINITY) {
        // An ignored signal would stay ignored across execv. At the default action, a write past
        // the limit kills the program unless it deals with SIGXFSZ itself, and the test would then
        // see status -1 instead of 3.
        std::signal(SIGXFSZ, SIG_DFL);
        // The value serves as both the soft and the hard limit. It binds each file the child
        // writes, the capture files included.
        const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      // The pointers lead into launch's own strings, so no copies are needed. execv takes char*
      // without const but does not write to the texts, and it finds the end of the list by the
      // null pointer.
      std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
      for (const std::string& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      // Failures in the child end with _exit, not exit: exit would run the test process's exit
      // handlers in the copy and write out its buffered output a second time.
      if (::chdir(dir_.c_str()) != 0) ::_exit(126);
      // The user is changed last, because the steps before it may need the rights of the user who
      // runs the tests.
      if (launch.unprivileged && tests::targets::IsRoot() && !tests::targets::BecomeNobody()) {
        ::_exit(126);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Ended ended;
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The files are read only after waitpid has returned, when the program has ended and can add
    // nothing more.
    ended.out = Slurp(outPath);
    ended.err = Slurp(errPath);
    return ended;
  }

  // The names of the files in the test's directory, besides the captured streams.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // Only the top level is listed, and directories and links count as names too. A file inside a
    // subdirectory does not show up here.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != "stdout.txt" && name != "stderr.txt") names.push_back(name);
    }
    // The order of directory_iterator is unspecified, so the names are sorted by byte value to be
    // comparable with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Set by SetUp. It holds what a case prepares, what the program writes and the two captured
  // streams.
  fs::path dir_;
  fs::path copy_;  // of the program for nobody, made when first needed
};

// ---- Which libraries a run maps ------------------------------------------------------------

TEST_F(Program, ARunWithoutPicturesMapsNoQtLibrary) {
  // The probe is loaded into the run through LD_PRELOAD and told by MAPS_PROBE_OUT where to leave
  // its report, which the test then reads from this file.
  const std::string maps = (dir_ / "maps.txt").string();
  Launch plain = With({"--format", "csv"});
  plain.env = {"LD_PRELOAD=" MAPS_PROBE, "MAPS_PROBE_OUT=" + maps};
  const Ended run = Start(plain);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string mapped = Slurp(maps);
  // An empty or missing report would satisfy both checks for absence below, so a library that must
  // be there is looked for first.
  ASSERT_NE(mapped.find("libstdc++"), std::string::npos) << "the probe saw nothing";
  EXPECT_EQ(mapped.find("libQt6"), std::string::npos) << mapped;
  EXPECT_EQ(mapped.find("minimizer-pictures"), std::string::npos) << mapped;

  // The same probe sees Qt once a picture is drawn: the check above can fail.
  Launch drawing = plain;
  drawing.args = {"--map", "map.svg"};
  ASSERT_EQ(Start(drawing).status, 0);
  const std::string drawn = Slurp(maps);
  EXPECT_NE(drawn.find("libQt6Gui"), std::string::npos);
  EXPECT_NE(drawn.find("minimizer-pictures.so"), std::string::npos);
}

TEST_F(Program, AMissingPictureModuleIsBadInputAndARunWithoutPicturesStillWorks) {
  // The copy stands alone in the test's directory, without the module beside it, where the program
  // looks for it.
  const fs::path lone = dir_ / "minimizer-cli";
  fs::copy_file(MINIMIZER_CLI, lone);
  Launch launch = With({"--map", "map.png"});
  launch.program = lone.string();
  const Ended drawing = Start(launch);
  EXPECT_EQ(drawing.status, 2);
  EXPECT_EQ(drawing.out, "");
  // rfind with position 0 can match only at the very start, so this checks a prefix and leaves the
  // rest of the message open.
  EXPECT_EQ(drawing.err.rfind("minimizer-cli: pictures need the module minimizer-pictures.so", 0),
            0u)
      << drawing.err;
  // The copied program is the only name left, so the failed run created no map.png, not even an
  // empty one.
  EXPECT_EQ(Files(), std::vector<std::string>{"minimizer-cli"});

  // The same lone copy runs again without a picture option, which must not need the module.
  launch.args = {"--limit", "2"};
  const Ended plain = Start(launch);
  EXPECT_EQ(plain.status, 0) << plain.err;
}

// The module draws what the plot library draws in the program's own process: every part of
// the run crosses to it (here a run with rejected trials and a stalled iteration).
TEST_F(Program, TheModuleDrawsThePicturesOfThePlotLibrary) {
  const std::vector<std::string> stall{"--start", "-0.5", "1",   "--low",  "-100", "-100",
                                       "--high",  "100",  "100", "--step", "1.5"};
  for (const char* name : {"map.svg", "map.png", "values.svg"}) {
    // The start of the name picks both the option and the chart: "map.svg" and "map.png" give
    // --map and Chart::Map, "values.svg" gives --values and Chart::Values.
    const bool map = std::string(name).rfind("map", 0) == 0;
    std::vector<std::string> args = stall;
    args.insert(args.end(), {map ? "--map" : "--values", name});
    ASSERT_EQ(Start(With(args)).status, 0) << name;

    std::ostringstream out, err;
    // Run has to come before Write: it carries out the same minimization inside the test process,
    // and engine::LastRun then supplies the result to draw. It gets no picture option, so the only
    // picture made here is the one below.
    ASSERT_EQ(cli::Run(stall, out, err), 0);
    const std::string here = (dir_ / ("here-" + std::string(name))).string();
    cli::pictures::Write(
        engine::LastRun(),
        {{.chart = map ? cli::pictures::Chart::Map : cli::pictures::Chart::Values, .path = here}});
    const std::string drawn = Slurp(dir_ / name);
    // Slurp gives "" for a missing file, and two empty strings are equal, so a minimum size is
    // asked for before the comparison.
    EXPECT_GT(drawn.size(), 1000u);
    // Comparing inside EXPECT_TRUE keeps the bytes of a whole picture out of the failure message.
    EXPECT_TRUE(drawn == Slurp(here)) << name << " differs from the picture drawn here";
  }
}

// ---- Nothing lost: write errors ------------------------------------------------------------

struct WriteErrorCase {
  // Becomes the end of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<std::string> args;
  Sink out;
  Sink err;
  std::string reason;  // what stderr says; empty when stderr itself is lost
};

// GoogleTest finds this by argument-dependent lookup and shows the case by name instead of dumping
// the bytes of the struct.
void PrintTo(const WriteErrorCase& c, std::ostream* os) { *os << c.name; }

// A suite of its own lets the cases be instantiated separately while they share the directory and
// Start of Program.
class ProgramWriteErrors : public Program, public testing::WithParamInterface<WriteErrorCase> {};

TEST_P(ProgramWriteErrors, EndWithStatusThreeAndSaySo) {
  const WriteErrorCase& c = GetParam();
  Launch launch = With(c.args);
  launch.out = c.out;
  launch.err = c.err;
  const Ended ended = Start(launch);
  EXPECT_EQ(ended.status, 3) << ended.err;
  // With stderr full or closed there is no text to read back, and the exit status is the only
  // evidence.
  if (!c.reason.empty()) {
    EXPECT_NE(ended.err.find("minimizer-cli: write error: " + c.reason), std::string::npos)
        << ended.err;
  }
}

// In the first six cases stdout is lost and stderr must give the reason. The last two lose stderr
// itself: a run whose table was printed still has to end with 3, and so does one with a bad
// --step, although bad input ends with 2 elsewhere in these tests.
INSTANTIATE_TEST_SUITE_P(
    Streams, ProgramWriteErrors,
    testing::Values(WriteErrorCase{"table_to_full_disk",
                                   {},
                                   Sink::Full,
                                   Sink::File,
                                   "standard output: No space left on device"},
                    WriteErrorCase{"csv_to_full_disk",
                                   {"--format", "csv"},
                                   Sink::Full,
                                   Sink::File,
                                   "standard output: No space left on device"},
                    WriteErrorCase{"help_to_full_disk",
                                   {"--help"},
                                   Sink::Full,
                                   Sink::File,
                                   "standard output: No space left on device"},
                    WriteErrorCase{"version_to_full_disk",
                                   {"--version"},
                                   Sink::Full,
                                   Sink::File,
                                   "standard output: No space left on device"},
                    WriteErrorCase{"sweep_to_full_disk",
                                   {"--sweep", "step=0.1:0.5:0.1"},
                                   Sink::Full,
                                   Sink::File,
                                   "standard output: No space left on device"},
                    WriteErrorCase{"table_to_closed_stdout",
                                   {},
                                   Sink::Closed,
                                   Sink::File,
                                   "standard output: Bad file descriptor"},
                    WriteErrorCase{"status_line_to_full_disk", {}, Sink::File, Sink::Full, ""},
                    WriteErrorCase{
                        "message_to_closed_stderr", {"--step", "x"}, Sink::File, Sink::Closed, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Picture files: what the standard file tools would and would not write ----------------

// Every picture file goes through the one writer, so the program refuses what cp would
// refuse and writes what it would write, with exit status 3 and one message form for any
// picture that cannot be written. The user is nobody where the permission bits must bind
// (when the tests run as root), or root where root's own rule is the case.
struct ProgramTargetCase {
  // A case fills either refusal or pictures. A refusal that is not empty decides which half of the
  // test runs, and pictures and inPlace are then not looked at.
  const char* name = nullptr;
  std::vector<std::string> made{};  // steps of tests::targets::MakeTarget
  std::vector<std::string> args{};  // after --function 2
  std::vector<std::string> env{};   // NAME=VALUE added to the test's environment
  bool unprivileged = false;
  bool root = false;  // only when the tests run as root
  Sink out = Sink::File;
  rlim_t fileSizeLimit = RLIM_INFINITY;
  // Refused: the whole line on stderr; the directory stays as it was and nothing is on
  // stdout.
  std::string refusal{};
  // Written: the files that hold a picture now, and those of them that keep their inode.
  std::vector<std::string> pictures{};
  // Meant for paths that are also in pictures and existed before the run. An old picture missing
  // from this list must have a new inode, so leaving one out is a claim too.
  std::vector<std::string> inPlace{};
};

void PrintTo(const ProgramTargetCase& c, std::ostream* os) { *os << c.name; }

class ProgramTargets : public Program, public testing::WithParamInterface<ProgramTargetCase> {};

// Prepares the targets, takes a snapshot, runs the program and takes another. A refusal must leave
// the two snapshots equal. For a success, the first snapshot is brought up to date with the
// permitted changes alone and must then equal the second.
TEST_P(ProgramTargets, AreWrittenAsTheFileToolsWriteThem) {
  const ProgramTargetCase& c = GetParam();
  if (c.root && !tests::targets::IsRoot()) GTEST_SKIP() << "the case is root's, the tests are not";
  // The result has three forms: "" when everything was made, "skip: " and a reason when this
  // system cannot make the target, and any other text for a failure. The prefix is six characters
  // long, hence substr(6).
  const std::string made = tests::targets::MakeTargets(c.made, c.unprivileged, dir_);
  if (made.rfind("skip: ", 0) == 0) GTEST_SKIP() << made.substr(6);
  ASSERT_EQ(made, "");
  const tests::targets::Tree before = Targets();
  std::vector<std::string> args{"--function", "2"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  Launch launch = With(args);
  launch.out = c.out;
  launch.env = c.env;
  launch.fileSizeLimit = c.fileSizeLimit;
  launch.unprivileged = c.unprivileged;
  if (c.unprivileged && tests::targets::IsRoot()) {
    // This points launch.program at the copy. The copy lies outside dir_, so it does not appear in
    // the snapshots.
    const std::string why = ProgramForNobody(launch.program);
    if (!why.empty()) GTEST_SKIP() << why;
  }
  const Ended ended = Start(launch);
  const tests::targets::Tree after = Targets();

  if (!c.refusal.empty()) {
    EXPECT_EQ(ended.status, 3) << ended.err;
    // The text is compared whole, so an additional message or a warning from a library fails the
    // case as well.
    EXPECT_EQ(ended.err, c.refusal + "\n");
    EXPECT_EQ(ended.out, "");
    // With two pictures this also covers the one that could have been written: it must be neither
    // created nor replaced when the other is refused.
    EXPECT_TRUE(after == before) << "the directory changed";
    return;
  }
  ASSERT_EQ(ended.status, 0) << ended.err;
  tests::targets::Tree expected = before;
  for (const std::string& path : c.pictures) {
    ASSERT_TRUE(after.contains(path)) << path;
    const std::string& bytes = after.at(path).bytes;
    // A PNG file carries the letters PNG in bytes 1 to 3 of its signature, after one byte that is
    // not ASCII. An SVG file is recognised by its root element.
    EXPECT_TRUE(bytes.substr(1, 3) == "PNG" || bytes.find("<svg") != std::string::npos) << path;
    // A new file has no earlier state to compare with, so its entry is taken over as it is and
    // only its content has been checked.
    if (!expected.contains(path)) {
      expected[path] = after.at(path);
      continue;
    }
    // The comparison works both ways: a listed picture must keep its inode, and one that is not
    // listed must have been replaced by another file.
    const bool inPlace = std::find(c.inPlace.begin(), c.inPlace.end(), path) != c.inPlace.end();
    EXPECT_EQ(after.at(path).inode == expected[path].inode, inPlace) << path;
    // Only bytes and inode are carried over, so any other property recorded for an old file must
    // be the same as before the run.
    expected[path].bytes = bytes;
    expected[path].inode = after.at(path).inode;
  }
  EXPECT_TRUE(after == expected) << "more changed than the pictures";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProgramTargets,
    testing::Values(
        ProgramTargetCase{.name = "device_as_root",
                          .made = {"device n.png"},
                          .args = {"--map", "n.png"},
                          .root = true,
                          .refusal = "minimizer-cli: write error: 'n.png': Not a regular file"},
        ProgramTargetCase{.name = "link_to_a_device_as_root",
                          .made = {"device n", "link l.png n"},
                          .args = {"--map", "l.png"},
                          .root = true,
                          .refusal = "minimizer-cli: write error: 'l.png': Not a regular file"},
        ProgramTargetCase{.name = "fifo",
                          .made = {"fifo f.png"},
                          .args = {"--map", "f.png"},
                          .refusal = "minimizer-cli: write error: 'f.png': Not a regular file"},
        ProgramTargetCase{.name = "link_to_a_fifo",
                          .made = {"fifo f", "link l.svg f"},
                          .args = {"--values", "l.svg"},
                          .refusal = "minimizer-cli: write error: 'l.svg': Not a regular file"},
        ProgramTargetCase{.name = "socket",
                          .made = {"socket s.png"},
                          .args = {"--map", "s.png"},
                          .refusal = "minimizer-cli: write error: 's.png': Not a regular file"},
        ProgramTargetCase{.name = "directory",
                          .made = {"dir d.png"},
                          .args = {"--values", "d.png"},
                          .refusal = "minimizer-cli: write error: 'd.png': Is a directory"},
        ProgramTargetCase{.name = "link_to_a_directory",
                          .made = {"dir d", "link l.png d"},
                          .args = {"--map", "l.png"},
                          .refusal = "minimizer-cli: write error: 'l.png': Is a directory"},
        ProgramTargetCase{
            .name = "link_loop",
            .made = {"link a.png b.png", "link b.png a.png"},
            .args = {"--map", "a.png"},
            .refusal = "minimizer-cli: write error: 'a.png': Too many levels of symbolic links"},
        // cp: "not writing through dangling symlink".
        ProgramTargetCase{.name = "dangling_link",
                          .made = {"dir s", "link l.png s/new.png"},
                          .args = {"--map", "l.png"},
                          .refusal = "minimizer-cli: write error: 'l.png': Not writing through a "
                                     "dangling symbolic link"},
        ProgramTargetCase{.name = "dangling_link_second_of_two",
                          .made = {"file m.png", "link v.svg nowhere/v.svg"},
                          .args = {"--map", "m.png", "--values", "v.svg"},
                          .refusal = "minimizer-cli: write error: 'v.svg': Not writing through a "
                                     "dangling symbolic link"},
        ProgramTargetCase{.name = "read_only_file",
                          .made = {"file r.png", "chmod r.png 0444"},
                          .args = {"--map", "r.png"},
                          .unprivileged = true,
                          .refusal = "minimizer-cli: write error: 'r.png': Permission denied"},
        // The picture module starts Qt, which takes the user's locale: the reasons stay in
        // the program's English all the same.
        ProgramTargetCase{.name = "read_only_file_in_a_russian_locale",
                          .made = {"file r.png", "chmod r.png 0444"},
                          .args = {"--map", "r.png"},
                          .env = {"LC_ALL=ru_RU.UTF-8"},
                          .unprivileged = true,
                          .refusal = "minimizer-cli: write error: 'r.png': Permission denied"},
        ProgramTargetCase{
            .name = "roots_read_only_file_in_an_open_directory",
            .made = {"dir o", "chmod o 0777", "root file o/r.png", "root chmod o/r.png 0444"},
            .args = {"--map", "o/r.png"},
            .unprivileged = true,
            .refusal = "minimizer-cli: write error: 'o/r.png': Permission denied"},
        ProgramTargetCase{.name = "new_file_in_a_read_only_directory",
                          .made = {"dir d", "chmod d 0555"},
                          .args = {"--map", "d/m.png"},
                          .unprivileged = true,
                          .refusal = "minimizer-cli: write error: 'd/m.png': Permission denied"},
        ProgramTargetCase{.name = "second_of_two_a_directory",
                          .made = {"dir v.png"},
                          .args = {"--map", "m.png", "--values", "v.png"},
                          .refusal = "minimizer-cli: write error: 'v.png': Is a directory"},
        ProgramTargetCase{.name = "first_of_two_read_only",
                          .made = {"file m.png", "chmod m.png 0444", "file v.svg"},
                          .args = {"--map", "m.png", "--values", "v.svg"},
                          .unprivileged = true,
                          .refusal = "minimizer-cli: write error: 'm.png': Permission denied"},
        ProgramTargetCase{
            .name = "closed_stdout",
            .args = {"--map", "zz.png"},
            .out = Sink::Closed,
            .refusal = "minimizer-cli: write error: standard output: Bad file descriptor"},
        ProgramTargetCase{
            .name = "closed_stdout_and_an_old_picture",
            .made = {"file zz.png"},
            .args = {"--map", "zz.png", "--values", "v.svg"},
            .out = Sink::Closed,
            .refusal = "minimizer-cli: write error: standard output: Bad file descriptor"},
        // 64 KiB: a map of 1000 × 760 pixels does not fit.
        ProgramTargetCase{.name = "file_size_limit",
                          .args = {"--map", "map.png"},
                          .fileSizeLimit = 64 * 1024,
                          .refusal = "minimizer-cli: write error: 'map.png': File too large"},
        ProgramTargetCase{.name = "file_size_limit_second_of_two",
                          .made = {"file v.svg"},
                          .args = {"--values", "v.svg", "--map", "map.png"},
                          .fileSizeLimit = 64 * 1024,
                          .refusal = "minimizer-cli: write error: 'map.png': File too large"},
        ProgramTargetCase{.name = "new_files",
                          .args = {"--map", "m.png", "--values", "v.svg"},
                          .pictures = {"m.png", "v.svg"}},
        ProgramTargetCase{.name = "old_file_replaced",
                          .made = {"file m.png"},
                          .args = {"--map", "m.png"},
                          .pictures = {"m.png"}},
        ProgramTargetCase{.name = "hard_link_kept",
                          .made = {"file m.png", "hard n.png m.png"},
                          .args = {"--map", "m.png"},
                          .pictures = {"m.png", "n.png"},
                          .inPlace = {"m.png", "n.png"}},
        ProgramTargetCase{.name = "writable_file_in_a_read_only_directory",
                          .made = {"dir d", "file d/m.png", "chmod d/m.png 0666", "chmod d 0555"},
                          .args = {"--map", "d/m.png"},
                          .unprivileged = true,
                          .pictures = {"d/m.png"},
                          .inPlace = {"d/m.png"}},
        ProgramTargetCase{.name = "read_only_file_as_root",
                          .made = {"file r.png", "chmod r.png 0444"},
                          .args = {"--map", "r.png"},
                          .root = true,
                          .pictures = {"r.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Nothing lost: picture names -----------------------------------------------------------

TEST_F(Program, PictureNamesAreTheBytesGiven) {
  // The bytes 0xff and 0xfe occur in no valid UTF-8 text, and 0xd0 below is a lead byte without
  // its continuation. A conversion of the names to text and back would change them. The upper-case
  // .SVG must still select that format.
  const std::string name = "\xff\xfe map.png";
  const Ended ended = Start(With({"--map", name, "--values", "\xd0.SVG"}));
  ASSERT_EQ(ended.status, 0) << ended.err;
  // Strings compare as unsigned bytes, so 0xd0 sorts before 0xff.
  EXPECT_EQ(Files(), (std::vector<std::string>{"\xd0.SVG", name}));
  EXPECT_EQ(Slurp(dir_ / name).substr(1, 3), "PNG");
  EXPECT_NE(Slurp(dir_ / "\xd0.SVG").find("<svg"), std::string::npos);
}

TEST_F(Program, PicturesWriteThroughASymbolicLinkAndKeepIt) {
  fs::create_directory(dir_ / "sub");
  // The temporary stream is closed at the end of the statement, so the old content is in the file
  // before the program starts.
  std::ofstream(dir_ / "sub" / "target.svg") << "old";
  // A relative target is resolved from the directory of the link, so this leads to sub/target.svg
  // inside dir_.
  fs::create_symlink("sub/target.svg", dir_ / "link.svg");
  const Ended ended = Start(With({"--map", "link.svg"}));
  ASSERT_EQ(ended.status, 0) << ended.err;
  // is_symlink looks at the link itself. If the program had renamed a new file over the name,
  // link.svg would now be a regular file and the target would still say "old".
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.svg"));
  EXPECT_NE(Slurp(dir_ / "sub" / "target.svg").find("<svg"), std::string::npos);
}

struct SameFileCase {
  const char* name;
  std::vector<std::string> made;  // what the directory holds first: "file NAME",
                                  // "link NAME TARGET", "hard NAME TARGET", "dir NAME"
  std::string map, values;
};

void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }

class ProgramSameFile : public Program, public testing::WithParamInterface<SameFileCase> {};

// Gives both options names that lead to one file and expects status 2 with every file untouched.
TEST_P(ProgramSameFile, IsBadInputBeforeAnythingIsWritten) {
  const SameFileCase& c = GetParam();
  for (const std::string& line : c.made) {
    // The words are split at spaces, so names in these cases cannot contain any. target stays
    // empty for "file" and "dir".
    std::istringstream words(line);
    std::string what, name, target;
    words >> what >> name >> target;
    if (what == "file") std::ofstream(dir_ / name) << "old";
    if (what == "link") fs::create_symlink(target, dir_ / name);
    // Both calls take the existing file first and the new name second. A hard link needs its
    // target to exist, so the "file" line has to come earlier in the case, whereas a symbolic link
    // may dangle.
    if (what == "hard") fs::create_hard_link(dir_ / target, dir_ / name);
    if (what == "dir") fs::create_directory(dir_ / name);
  }
  // %DIR% stands for the test's directory, the program's working directory.
  const auto spelt = [&](std::string name) {
    // The marker is five characters long: "%DIR%/a.svg" becomes the path of the test's directory
    // followed by "/a.svg". The directory's name is not known until SetUp has run, so the table of
    // cases cannot contain it.
    if (name.rfind("%DIR%", 0) == 0) name = dir_.string() + name.substr(5);
    return name;
  };
  const std::string map = spelt(c.map), values = spelt(c.values);
  const std::vector<std::string> before = Files();
  // --trace asks for further output, so the empty stdout below shows that the run stopped before
  // any of it.
  const Ended ended = Start(With({"--trace", "--map", map, "--values", values}));
  EXPECT_EQ(ended.status, 2);
  EXPECT_EQ(ended.out, "");
  // The message must quote both names as they were given, not in a resolved form.
  EXPECT_EQ(
      ended.err.rfind(
          "minimizer-cli: --map '" + map + "' and --values '" + values + "' are the same file", 0),
      0u)
      << ended.err;
  EXPECT_EQ(Files(), before);
  // An equal list of names does not show that a file was left alone, so the content of each
  // prepared file is checked as well.
  for (const std::string& line : c.made) {
    if (line.rfind("file ", 0) == 0) {
      EXPECT_EQ(Slurp(dir_ / line.substr(5)), "old");
    }
  }
}

// Comparing the spellings would settle only the first case. Several cases name files that do not
// exist yet, so the answer has to come from their directories: with e linked to d, d/x.png and
// e/x.png would be one new file. A dangling link counts as the file it would lead to. For the hard
// link the paths really differ, and only the identity of the file shows the clash.
INSTANTIATE_TEST_SUITE_P(
    Spellings, ProgramSameFile,
    testing::Values(
        SameFileCase{"same_new_name", {}, "a.png", "a.png"},
        SameFileCase{"dot_slash", {}, "a.png", "./a.png"},
        SameFileCase{"through_a_directory_and_back", {"dir d"}, "d/../a.svg", "a.svg"},
        SameFileCase{"absolute_and_relative", {}, "%DIR%/a.svg", "a.svg"},
        SameFileCase{"existing_file", {"file a.png"}, "a.png", "./a.png"},
        SameFileCase{"symbolic_link", {"file a.png", "link l.png a.png"}, "l.png", "a.png"},
        SameFileCase{"dangling_link", {"link l.svg new.svg"}, "new.svg", "l.svg"},
        SameFileCase{"linked_directory", {"dir d", "link e d"}, "d/x.png", "e/x.png"},
        SameFileCase{"hard_link", {"file a.png", "hard b.svg a.png"}, "a.png", "b.svg"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the cases above: the same last name in two directories means two files, which
// must not be refused.
TEST_F(Program, TwoPicturesOfTwoFilesAreBothWritten) {
  fs::create_directory(dir_ / "d");
  std::ofstream(dir_ / "a.png") << "old";
  const Ended ended = Start(With({"--map", "a.png", "--values", "d/a.png"}));
  ASSERT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(Slurp(dir_ / "a.png").substr(1, 3), "PNG");
  EXPECT_EQ(Slurp(dir_ / "d" / "a.png").substr(1, 3), "PNG");
}

// ---- Locale ----------------------------------------------------------------------------------

TEST_F(Program, OutputIsTheSameUnderEveryLocale) {
  // Comma locales of our own, so that the test does not depend on what the system has.
  const fs::path locales = dir_ / "locales";
  fs::create_directory(locales);
  for (const char* name : {"ru_RU", "de_DE"}) {
    // The output path contains a slash, so localedef writes a directory of that name instead of
    // adding to the system's locale archive. The name includes .UTF-8 because the locale is later
    // asked for as ru_RU.UTF-8 and looked up under LOCPATH.
    const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 " +
                                (locales / (std::string(name) + ".UTF-8")).string() +
                                " >/dev/null 2>&1";
    // Never skipped: scripts/deps installs the locale sources that localedef needs.
    ASSERT_EQ(std::system(command.c_str()), 0)
        << "localedef cannot make " << name << ": the locale sources (package locales) are missing";
  }
  const std::string locpath = "LOCPATH=" + locales.string();
  {
    // The locales work: in them the C library writes a comma.
    ::setenv("LOCPATH", locales.c_str(), 1);
    // Copied into a string, because a later setlocale may overwrite the text that the returned
    // pointer leads to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"), nullptr);
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    // The C locale would give "0.5". Without this proof, a locale that failed to load would let
    // the comparisons below pass for the wrong reason.
    EXPECT_STREQ(text, "0,5");
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ::unsetenv("LOCPATH");
  }

  // The picture module starts Qt, which takes the user's locale for the rest of the process:
  // the table and the trace after it must not follow it.
  const std::vector<std::string> args{"--function", "1", "--trace", "--map", "m.svg"};
  Launch launch = With(args);
  // LC_ALL outranks the other locale variables, so the reference does not depend on the
  // environment the tests are started in.
  launch.env = {"LC_ALL=C", "LANG=C"};
  const Ended reference = Start(launch);
  ASSERT_EQ(reference.status, 0) << reference.err;
  for (const char* locale : {"ru_RU.UTF-8", "de_DE.UTF-8", "C.UTF-8"}) {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
      // An inherited LC_ALL would override LC_NUMERIC and LANG, so it is emptied first, which
      // counts as not set. When the variable under test is LC_ALL, the later entry replaces the
      // empty one.
      launch.env = {locpath, "LC_ALL=", std::string(variable) + "=" + locale};
      const Ended run = Start(launch);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, reference.out) << variable << "=" << locale;
      EXPECT_EQ(run.err, reference.err) << variable << "=" << locale;
    }
  }
  const Launch sweep = With({"--sweep", "step=0.05:0.15:0.05", "--sweep", "start_x1=-0.5:0:0.5"});
  // This run keeps the environment of the tests, with no locale forced on it.
  const Ended pointSweep = Start(sweep);
  Launch commaSweep = sweep;
  commaSweep.env = {locpath, "LC_ALL=ru_RU.UTF-8"};
  const Ended comma = Start(commaSweep);
  EXPECT_EQ(comma.out, pointSweep.out);
  // Equality alone would not notice a comma in both runs, which could happen if the tests' own
  // environment had such a locale. The step 0.05 would then appear as 0,05, so that text is
  // searched for directly.
  EXPECT_EQ(comma.out.find("0,05"), std::string::npos);
}

}  // namespace
