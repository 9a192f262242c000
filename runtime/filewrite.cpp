// SPDX-License-Identifier: MIT
#include "runtime/filewrite.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <memory>
#include <set>

namespace runtime {

namespace {

using Refusal = EWriteError::Refusal;

// Room for the temporary file's own part of the name within the system's limit of a name.
constexpr std::size_t kTemporaryBase = 200;

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool MayCreateIn(const std::string& directory) {
  return ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// All of `bytes` at the start of `fd`; errno tells why not.
bool WriteAt(int fd, const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  off_t offset = 0;
  while (size > 0) {
    const ssize_t written = ::pwrite(fd, data, size, offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    offset += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// While files are written, a file size limit fails the write with EFBIG instead of ending
// the process.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &previous_);
  }
  ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &previous_, nullptr); }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

// One file on its way. The constructor makes every check that needs no writing and opens an
// existing target; Prepare() writes the temporary file of a replaced one; WriteInPlace() and
// Rename() change the target. Destroyed before, it leaves nothing behind.
class Pending {
 public:
  explicit Pending(const FileBytes& file);
  ~Pending();
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;

  void Prepare();
  void WriteInPlace();
  // True when the file was renamed into its directory, which is then to be synced.
  bool Rename();
  const std::string& name() const { return file_.name; }
  const std::string& directory() const { return directory_; }

 private:
  void CheckNew();
  void CheckExisting(const struct stat& named);
  void Discard();
  [[noreturn]] void Fail(Refusal refusal) const { throw EWriteError(file_.name, refusal); }
  [[noreturn]] void Fail(int error) const { throw EWriteError(file_.name, error); }

  const FileBytes& file_;
  std::string target_;     // the name with symbolic links followed
  std::string directory_;  // where the target is
  bool exists_ = false;
  struct stat info_ {};  // of the existing target
  int fd_ = -1;          // the existing target, open for writing
  bool inPlace_ = false;
  std::string temp_;  // the temporary file not yet renamed
  int tempFd_ = -1;
};

Pending::Pending(const FileBytes& file)
    : file_(file), target_(FollowLinks(file.name)), directory_(DirectoryOf(target_)) {
  if (file.name.empty()) Fail(ENOENT);
  struct stat named;
  if (::stat(file.name.c_str(), &named) == 0) {
    CheckExisting(named);
  } else if (errno != ENOENT) {
    Fail(errno);
  } else if (::lstat(file.name.c_str(), &named) == 0) {
    // The name is a symbolic link to nothing: writing would make a file where the link
    // points, a place the user never named.
    Fail(Refusal::DanglingLink);
  } else {
    CheckNew();
  }
  struct rlimit limit;
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      file.bytes.size() > limit.rlim_cur) {
    Fail(EFBIG);
  }
}

Pending::~Pending() {
  if (fd_ >= 0) ::close(fd_);
  Discard();
}

void Pending::CheckNew() {
  if (BaseOf(target_).empty()) Fail(EISDIR);
  struct stat info;
  if (::stat(directory_.c_str(), &info) != 0) Fail(errno);
  if (!S_ISDIR(info.st_mode)) Fail(ENOTDIR);
  if (!MayCreateIn(directory_)) Fail(errno);
}

void Pending::CheckExisting(const struct stat& named) {
  if (S_ISDIR(named.st_mode)) Fail(EISDIR);
  // Opening a device or a FIFO may already do something: only a regular file is opened.
  if (!S_ISREG(named.st_mode)) Fail(Refusal::NotRegular);
  // Without O_TRUNC: opening changes nothing, and the system says whether the user may write.
  fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) Fail(errno);
  if (::fstat(fd_, &info_) != 0) Fail(errno);
  if (!S_ISREG(info_.st_mode) || info_.st_ino != named.st_ino || info_.st_dev != named.st_dev) {
    Fail(Refusal::NotRegular);  // replaced by something else since
  }
  exists_ = true;
  inPlace_ = info_.st_nlink > 1 || !MayCreateIn(directory_);
}

void Pending::Discard() {
  if (tempFd_ >= 0) ::close(tempFd_);
  tempFd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

void Pending::Prepare() {
  if (inPlace_) return;
  std::string name = directory_ + "/." + BaseOf(target_).substr(0, kTemporaryBase) + ".XXXXXX";
  tempFd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (tempFd_ < 0) Fail(errno);
  temp_ = name;
  if (exists_) {
    struct stat mine;
    if (::fstat(tempFd_, &mine) != 0) Fail(errno);
    if ((mine.st_uid != info_.st_uid || mine.st_gid != info_.st_gid) &&
        ::fchown(tempFd_, info_.st_uid, info_.st_gid) != 0) {
      // A new file cannot have the old one's owner: the old one is written.
      Discard();
      inPlace_ = true;
      return;
    }
  }
  if (::fchmod(tempFd_, exists_ ? info_.st_mode & 07777 : NewFileMode()) != 0) Fail(errno);
  if (!WriteAt(tempFd_, file_.bytes)) Fail(errno);
  // On the disk before the rename: a crash after it must not leave an empty file.
  if (::fsync(tempFd_) != 0) Fail(errno);
  const int fd = tempFd_;
  tempFd_ = -1;
  if (::close(fd) != 0) Fail(errno);
}

void Pending::WriteInPlace() {
  if (!inPlace_) return;
  if (!WriteAt(fd_, file_.bytes)) Fail(errno);
  if (::ftruncate(fd_, static_cast<off_t>(file_.bytes.size())) != 0) Fail(errno);
  if (::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
}

bool Pending::Rename() {
  if (inPlace_) return false;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  temp_.clear();
  return true;
}

// The directory's entries on the disk, so that a renamed file stays renamed after a crash. A
// directory the user may write but not read cannot be opened to be synced, and a file system
// that cannot sync a directory says EINVAL: neither is a failure of the write.
void SyncDirectory(const std::string& directory, const std::string& name) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  const int error = errno;
  ::close(fd);
  if (!synced) throw EWriteError(name, error);
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {

std::string RefusalText(Refusal refusal) {
  return refusal == Refusal::DanglingLink ? "Not writing through a dangling symbolic link"
                                          : "Not a regular file";
}

}  // namespace

EWriteError::EWriteError(std::string name, int error)
    : Exception("cannot write '" + name + "': " + ErrorText(error)),
      name_(std::move(name)),
      error_(error),
      reason_(ErrorText(error)) {}

EWriteError::EWriteError(std::string name, Refusal refusal)
    : Exception("cannot write '" + name + "': " + RefusalText(refusal)),
      name_(std::move(name)),
      refusal_(refusal),
      reason_(RefusalText(refusal)) {}

std::string ErrorText(int error) {
  static const locale_t english = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return english ? ::strerror_l(error, english) : std::strerror(error);
}

void WriteFiles(const std::vector<FileBytes>& files) {
  const FileSizeSignalIgnored quiet;
  std::vector<std::unique_ptr<Pending>> pending;
  for (const FileBytes& file : files) pending.push_back(std::make_unique<Pending>(file));
  for (const auto& file : pending) file->Prepare();
  for (const auto& file : pending) file->WriteInPlace();
  std::set<std::string> renamedInto;
  for (const auto& file : pending) {
    if (file->Rename()) renamedInto.insert(file->directory());
  }
  for (const auto& file : pending) {
    if (renamedInto.erase(file->directory()) > 0) SyncDirectory(file->directory(), file->name());
  }
}

std::string FollowLinks(std::string name) {
  struct stat info;
  for (int hops = 0; hops < 40; ++hops) {
    if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
    std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
    const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
    if (length < 0) return name;
    target.resize(static_cast<std::size_t>(length));
    name = !target.empty() && target[0] == '/' ? target : DirectoryOf(name) + "/" + target;
  }
  return name;
}

}  // namespace runtime
