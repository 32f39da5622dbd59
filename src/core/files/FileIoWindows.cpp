// The safe writes on Windows: an exclusive temporary file beside the target,
// committed to the disk and moved over it (MoveFileEx with replace, through
// std::filesystem::rename). Windows has no symbolic-link or signal rules of
// the POSIX kind to follow here.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/files/FileIo.h"

namespace qx70 {

namespace {

namespace fs = std::filesystem;

constexpr int kTemporaryAttempts = 100;

FileResult Failure(const std::string& path, int error) { return {false, path + ": " + std::strerror(error)}; }

}  // namespace

// Reads in 64 KiB pieces and stops once the size passes the limit, still returning success. With a
// limit of 10, a 1 MB file comes back ok with 65536 bytes, so the caller has to check the size
// itself.
FileResult ReadWholeFile(const std::string& path, ByteString& bytes, std::size_t limit) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return Failure(path, EISDIR);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Failure(path, errno);
  // Cleared only once the file is open, so a failed open leaves the caller's bytes as they were.
  bytes.clear();
  std::uint8_t buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (bytes.size() > limit) break;  // the caller refuses it anyway
  }
  const bool failed = std::ferror(f);
  // Taken before fclose, which may overwrite errno.
  const int error = errno;
  std::fclose(f);
  if (failed) return Failure(path, error);
  return {true, {}};
}

void FileReplacement::Discard() {
  // Closed before the removal below, because Windows does not delete a file that is still open
  // this way.
  if (temporaryFd_ >= 0) ::_close(temporaryFd_);
  temporaryFd_ = -1;
  if (!temporaryName_.empty()) {
    std::error_code ec;
    fs::remove(temporaryName_, ec);
  }
  temporaryName_.clear();
  prepared_ = false;
}

FileResult FileReplacement::Prepare(const std::string& path, std::span<const std::uint8_t> bytes) {
  Discard();
  path_ = path;
  if (path.empty()) return Fail(ENOENT);
  std::error_code ec;
  const fs::path target(path);
  const fs::file_status status = fs::status(target, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) return Fail("is not a regular file");
    // Windows' read-only attribute shows up here as a missing owner write permission.
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) return Fail("is not writable");
  }
  name_ = target.string();
  fs::path folder = target.parent_path();
  // A bare name such as a.dat has no parent path. Staying in the target's folder keeps the later
  // rename on one volume.
  if (folder.empty()) folder = ".";
  const auto names = temporaryNames ? temporaryNames : FileReplacement::RandomTemporaryName;
  for (int attempt = 0; attempt < kTemporaryAttempts && temporaryFd_ < 0; ++attempt) {
    const std::string name = (folder / names(attempt)).string();
    // _O_EXCL fails with EEXIST when the name is taken, and the loop tries the next one; _O_BINARY
    // keeps 0x0A from becoming 0x0D 0x0A.
    temporaryFd_ = ::_open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (temporaryFd_ >= 0) {
      temporaryName_ = name;
    } else if (errno != EEXIST) {
      return Fail(errno);
    }
  }
  if (temporaryFd_ < 0) return Fail(EEXIST);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const int n = ::_write(temporaryFd_, bytes.data() + written, static_cast<unsigned>(bytes.size() - written));
    if (n < 0) return Fail(errno);
    written += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, so the target's name does not come to stand for data still in a
  // buffer.
  if (::_commit(temporaryFd_) != 0) return Fail(errno);
  const int fd = temporaryFd_;
  // Forgotten before the close, so that a later Discard cannot close the same descriptor twice.
  temporaryFd_ = -1;
  if (::_close(fd) != 0) return Fail(errno);
  prepared_ = true;
  return {true, {}};
}

// Needs a successful Prepare on each file: if one is not prepared, all are discarded and no target
// is touched. After a failed rename the remaining files are skipped, but those already moved stay
// replaced.
FileResult ReplaceFiles(std::span<FileReplacement* const> files) {
  FileResult result{true, {}};
  for (FileReplacement* file : files) {
    if (!file->prepared_) {
      result = {false, file->path_ + ": not written"};
      break;
    }
  }
  if (!result.ok) {
    for (FileReplacement* file : files) file->Discard();
    return result;
  }
  for (FileReplacement* file : files) {
    if (result.ok) {
      std::error_code ec;
      fs::rename(file->temporaryName_, file->name_, ec);
      if (ec)
        result = {false, file->path_ + ": " + ec.message()};
      else
        file->temporaryName_.clear();
    }
    file->Discard();
  }
  return result;
}

// Two existing paths are compared by the file they lead to; otherwise, as for a target not yet
// created, the normalized paths are compared.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec) && !ec;
  const fs::path first = fs::weakly_canonical(a, ec);
  const fs::path second = fs::weakly_canonical(b, ec);
  return !ec && first == second;
}

}  // namespace qx70
