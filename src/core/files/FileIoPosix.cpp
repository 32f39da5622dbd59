// The safe writes on POSIX systems: an exclusive temporary file beside the
// target, signals held back while it is written, rename and folder sync.
#include "core/files/FileIo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace qx70 {

namespace {

FileResult Failure(const std::string& path, int error) { return {false, path + ": " + std::strerror(error)}; }

// ---- Signals held back while a write is under way ---------------------------
//
// The thread that writes blocks them, so its system calls run undisturbed and
// a signal meant for the process stays pending; a catcher stands in for the
// usual action in case another thread receives one. Once the temporary file is
// gone or renamed, the old actions and mask come back and the signal is
// delivered as if it had just come. A signal the process ignores, or one that
// was blocked already, is left alone. Holds nest (two files of one command).

constexpr std::array<int, 4> kHeldSignals{SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

volatile std::sig_atomic_t caughtSignal = 0;
int holdDepth = 0;
sigset_t savedMask;
std::array<struct sigaction, kHeldSignals.size()> savedActions;
std::array<bool, kHeldSignals.size()> held{};

extern "C" void CatchHeldSignal(int signal) { caughtSignal = signal; }

void HoldSignals() {
  if (holdDepth++ > 0) return;
  caughtSignal = 0;
  sigset_t current;
  sigemptyset(&current);
  pthread_sigmask(SIG_BLOCK, nullptr, &current);
  sigset_t block;
  sigemptyset(&block);
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
    struct sigaction old {};
    sigaction(kHeldSignals[i], nullptr, &old);
    const bool ignored = !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN;
    held[i] = !ignored && !sigismember(&current, kHeldSignals[i]);
    if (held[i]) sigaddset(&block, kHeldSignals[i]);
  }
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
    if (!held[i]) continue;
    struct sigaction catcher {};
    catcher.sa_handler = CatchHeldSignal;
    catcher.sa_mask = block;
    catcher.sa_flags = SA_RESTART;
    sigaction(kHeldSignals[i], &catcher, &savedActions[i]);
  }
  pthread_sigmask(SIG_BLOCK, &block, &savedMask);
}

bool HeldSignalArrived() {
  if (caughtSignal != 0) return true;
  sigset_t pending;
  sigemptyset(&pending);
  if (sigpending(&pending) != 0) return false;
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i)
    if (held[i] && sigismember(&pending, kHeldSignals[i])) return true;
  return false;
}

void ReleaseSignals() {
  if (--holdDepth > 0) return;
  for (std::size_t i = 0; i < kHeldSignals.size(); ++i)
    if (held[i]) sigaction(kHeldSignals[i], &savedActions[i], nullptr);
  pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);  // a pending signal is delivered here
  if (const int signal = caughtSignal; signal != 0) {
    caughtSignal = 0;
    std::raise(signal);
  }
}

// ---- Paths -------------------------------------------------------------------

constexpr int kMaxLinkHops = 40;  // the system's own limit for a path

struct Target {
  std::string path;  // the file a write replaces, links followed
  bool exists = false;
  struct stat status {};
  std::string refusedLink;  // a link FollowLinks would not follow
};

// The kernel's rule for links in shared folders (protected_symlinks): in a
// sticky folder that everyone may write to (/tmp), a link is followed only
// when it belongs to us or to the folder's owner. Anybody can plant a link
// there, so following another user's link would write wherever they chose.
bool MayFollowLink(const std::string& link, const struct stat& linkStatus) {
  const std::size_t slash = link.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : link.substr(0, slash);
  struct stat folderStatus {};
  if (::stat(folder.c_str(), &folderStatus) != 0) return false;
  const bool shared = (folderStatus.st_mode & S_ISVTX) && (folderStatus.st_mode & S_IWOTH);
  return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folderStatus.st_uid;
}

// Follows symbolic links from path to the file they end in, also when that
// file does not exist yet (a write creates it, as the shell's > does).
bool FollowLinks(const std::string& path, Target& target, int& error) {
  target.path = path;
  for (int hops = 0;; ++hops) {
    if (::lstat(target.path.c_str(), &target.status) != 0) {
      if (errno != ENOENT) {
        error = errno;
        return false;
      }
      target.exists = false;
      return true;
    }
    if (!S_ISLNK(target.status.st_mode)) {
      target.exists = true;
      return true;
    }
    if (hops == kMaxLinkHops) {
      error = ELOOP;
      return false;
    }
    if (!MayFollowLink(target.path, target.status)) {
      target.refusedLink = target.path;
      error = EACCES;
      return false;
    }
    std::string link(static_cast<std::size_t>(target.status.st_size > 0 ? target.status.st_size : 256) + 1, '\0');
    const ssize_t length = ::readlink(target.path.c_str(), link.data(), link.size());
    if (length < 0) {
      error = errno;
      return false;
    }
    link.resize(static_cast<std::size_t>(length));
    const std::size_t slash = target.path.rfind('/');
    if (link.empty() || link[0] == '/' || slash == std::string::npos)
      target.path = link;
    else
      target.path = target.path.substr(0, slash + 1) + link;
  }
}

// The folder and the name of a path: "a/b" -> "a", "b"; "b" -> ".", "b".
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    name = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

std::string FileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

constexpr int kTemporaryAttempts = 100;

FileResult NotRegular(const std::string& path, mode_t mode) {
  FileResult result{false, path + ": is not a regular file (" + FileKind(mode) + ")"};
  result.notRegularFile = true;
  return result;
}

}  // namespace

FileResult ReadWholeFile(const std::string& path, ByteString& bytes, std::size_t limit) {
  // Only a regular file is read: opening a FIFO waits for a writer and a
  // device may never end. The kind is checked before the open, and once more
  // on what was opened (without waiting, and never as our terminal), in case
  // the name was swapped in between.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return Failure(path, errno);
  if (S_ISDIR(status.st_mode)) return Failure(path, EISDIR);
  if (!S_ISREG(status.st_mode)) return NotRegular(path, status.st_mode);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failure(path, errno);
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    const int error = errno;
    ::close(fd);
    if (S_ISDIR(status.st_mode)) return Failure(path, EISDIR);
    return S_ISREG(status.st_mode) ? Failure(path, error) : NotRegular(path, status.st_mode);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  bytes.clear();
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      return Failure(path, error);
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (bytes.size() > limit) break;  // the caller refuses it anyway
  }
  ::close(fd);
  return {true, {}};
}

void FileReplacement::Discard() {
  if (temporaryFd_ >= 0) ::close(temporaryFd_);
  temporaryFd_ = -1;
  if (!temporaryName_.empty() && folderFd_ >= 0) ::unlinkat(folderFd_, temporaryName_.c_str(), 0);
  temporaryName_.clear();
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
  prepared_ = false;
  if (holdingSignals_) {
    holdingSignals_ = false;
    ReleaseSignals();
  }
}

FileResult FileReplacement::Prepare(const std::string& path, std::span<const std::uint8_t> bytes) {
  Discard();
  path_ = path;
  Target target;
  int error = 0;
  if (path.empty()) return Fail(ENOENT);
  if (!FollowLinks(path, target, error)) {
    if (!target.refusedLink.empty())
      return Fail("the link " + target.refusedLink +
                  " is not followed: it lies in a sticky folder everyone may write to and belongs neither to you "
                  "nor to the folder's owner");
    return Fail(error);
  }
  if (target.exists) {
    if (!S_ISREG(target.status.st_mode)) return Fail("is " + FileKind(target.status.st_mode) + ", not a regular file");
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0 || (target.status.st_mode & 0222) == 0)
      return Fail("is not writable");
  }
  std::string folder;
  SplitPath(target.path, folder, name_);
  if (name_.empty() || name_ == "." || name_ == "..") return Fail(EISDIR);

  holdingSignals_ = true;
  HoldSignals();
  folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) return Fail(errno);
  const auto names = temporaryNames ? temporaryNames : FileReplacement::RandomTemporaryName;
  for (int attempt = 0; attempt < kTemporaryAttempts && temporaryFd_ < 0; ++attempt) {
    const std::string name = names(attempt);
    temporaryFd_ = ::openat(folderFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (temporaryFd_ >= 0) {
      temporaryName_ = name;
    } else if (errno != EEXIST) {
      return Fail(errno);
    }
  }
  if (temporaryFd_ < 0) return Fail(EEXIST);

  std::size_t written = 0;
  while (written < bytes.size()) {
    if (HeldSignalArrived()) return Fail("interrupted, left as it was");
    const ssize_t n = ::write(temporaryFd_, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    written += static_cast<std::size_t>(n);
  }

  // The target's owner and mode, or what a new file of this user gets. The
  // owner can only be kept where the system allows it (root, or a group of
  // ours); otherwise the new file is ours, as with any replacing save.
  mode_t mode;
  if (target.exists) {
    if (target.status.st_uid != ::geteuid() || target.status.st_gid != ::getegid()) {
      if (::fchown(temporaryFd_, target.status.st_uid, target.status.st_gid) != 0 &&
          ::fchown(temporaryFd_, static_cast<uid_t>(-1), target.status.st_gid) != 0) {
        // Neither could be kept: the file is ours.
      }
    }
    mode = target.status.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(temporaryFd_, mode) != 0) return Fail(errno);
  if (::fsync(temporaryFd_) != 0) return Fail(errno);
  const int fd = temporaryFd_;
  temporaryFd_ = -1;
  if (::close(fd) != 0) return Fail(errno);
  prepared_ = true;
  return {true, {}};
}

FileResult ReplaceFiles(std::span<FileReplacement* const> files) {
  FileResult result{true, {}};
  for (FileReplacement* file : files) {
    if (!file->prepared_) {
      result = {false, file->path_ + ": not written"};
      break;
    }
  }
  if (result.ok && HeldSignalArrived()) result = {false, files.front()->path_ + ": interrupted, left as it was"};
  if (!result.ok) {
    for (FileReplacement* file : files) file->Discard();
    return result;
  }
  for (FileReplacement* file : files) {
    if (result.ok) {
      if (::renameat(file->folderFd_, file->temporaryName_.c_str(), file->folderFd_, file->name_.c_str()) != 0) {
        result = Failure(file->path_, errno);
      } else {
        file->temporaryName_.clear();
        // The rename itself is on the disk only once the folder is.
        if (::fsync(file->folderFd_) != 0 && errno != EINVAL) result = Failure(file->path_, errno);
      }
    }
    file->Discard();
  }
  return result;
}

bool SameFile(const std::string& a, const std::string& b) {
  Target first;
  Target second;
  int error = 0;
  if (!FollowLinks(a, first, error) || !FollowLinks(b, second, error)) return false;
  if (first.exists || second.exists) {
    return first.exists && second.exists && first.status.st_dev == second.status.st_dev &&
           first.status.st_ino == second.status.st_ino;
  }
  std::string firstFolder, firstName, secondFolder, secondName;
  SplitPath(first.path, firstFolder, firstName);
  SplitPath(second.path, secondFolder, secondName);
  struct stat firstStatus {};
  struct stat secondStatus {};
  if (firstName != secondName || ::stat(firstFolder.c_str(), &firstStatus) != 0 ||
      ::stat(secondFolder.c_str(), &secondStatus) != 0)
    return false;
  return firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

}  // namespace qx70
