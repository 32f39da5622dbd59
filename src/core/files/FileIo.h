#pragma once
// Whole-file reads and safe whole-file writes for the command-line tools.
// (The desktop program writes through QSaveFile.)
//
// A write never leaves a damaged or half-written target: the new content goes
// into a temporary file created exclusively in the target's folder (a short
// random name, O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600 while it is incomplete),
// is given the target's mode (0666 less the umask for a new file), flushed to
// the disk and renamed over the target; then the folder itself is synced.
//  - A symbolic link is written through: the file it points to is replaced,
//    the link stays a link. As the kernel's protected-symlinks rule has it, a
//    link in a sticky folder that everyone may write to (/tmp) is followed
//    only when it belongs to us or to the folder's owner; otherwise the write
//    is refused, naming the link.
//  - A target that exists but is not a regular file (a folder, a FIFO, a
//    device, a socket) is refused, as is a read-only file.
//  - SIGINT, SIGTERM, SIGHUP and SIGXFSZ that arrive while a write is under
//    way are held back; the temporary file is removed and the target left as
//    it was, and then the signal takes its usual course.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/files/Eliminator.h"

namespace qx70 {

struct FileResult {
  bool ok = false;
  std::string error;            // the system's message with the path, when !ok
  bool notRegularFile = false;  // the path names a FIFO, a device or a socket
};

// Reads a regular file whole (a little past limit at most). A FIFO, a device
// or a socket is refused without waiting on it: "PATH: is not a regular file
// (a FIFO)", notRegularFile set.
FileResult ReadWholeFile(const std::string& path, ByteString& bytes, std::size_t limit = SIZE_MAX);

// The new content of one file, complete and synced in a temporary file beside
// the target but not yet in its place. Several of them are put in place
// together by ReplaceFiles, so that either every target changes or none does.
// A replacement that is dropped unused removes its temporary file.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Checks the target and writes the temporary file; nothing else changes.
  FileResult Prepare(const std::string& path, std::span<const std::uint8_t> bytes);
  bool Prepared() const { return prepared_; }

  // The names tried for the temporary file, attempt 0, 1, ...: by default
  // ".qx70-" and six random letters and digits. An existing name (a file or a
  // link somebody planted) is never opened; the next one is tried.
  std::function<std::string(int attempt)> temporaryNames;
  static std::string RandomTemporaryName(int attempt);

 private:
  friend FileResult ReplaceFiles(std::span<FileReplacement* const> files);
  FileResult Fail(int error);
  FileResult Fail(const std::string& reason);
  void Discard();

  std::string path_;  // as the caller named it, for messages
  std::string name_;  // the target's name in its folder, links followed
  std::string temporaryName_;
  int folderFd_ = -1;
  int temporaryFd_ = -1;
  bool prepared_ = false;
  bool holdingSignals_ = false;
};

// Renames every prepared file over its target and syncs the folders. When one
// of the held signals has arrived, or a file is not prepared, no target changes.
FileResult ReplaceFiles(std::span<FileReplacement* const> files);

// Prepare and ReplaceFiles for one file.
FileResult WriteFileAtomically(const std::string& path, const ByteString& bytes);

// Whether two paths name the same file once links are followed ("x", "./x",
// a link to x, a second hard link to x), whether or not it exists yet.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace qx70
