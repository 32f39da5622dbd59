#include "core/files/FileIo.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace qx70 {

namespace {
FileResult Failure(const std::string& path, int error) { return {false, path + ": " + std::strerror(error)}; }
}  // namespace

FileResult ReadWholeFile(const std::string& path, ByteString& bytes, std::size_t limit) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return Failure(path, EISDIR);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Failure(path, errno);
  bytes.clear();
  std::uint8_t buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (bytes.size() > limit) break;  // the caller refuses it anyway
  }
  const bool failed = std::ferror(f);
  const int error = errno;
  std::fclose(f);
  if (failed) return Failure(path, error);
  return {true, {}};
}

FileResult WriteFileAtomically(const std::string& path, const ByteString& bytes) {
  std::random_device random;
  const std::string temp = path + ".tmp" + std::to_string(random() % 1000000);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return Failure(path, errno);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
  int error = errno;
#if defined(__unix__) || defined(__APPLE__)
  if (ok && ::fsync(fileno(f)) != 0) {
    ok = false;
    error = errno;
  }
#endif
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) {
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (!ec) return {true, {}};
    error = ec.value();
  }
  std::remove(temp.c_str());
  return Failure(path, error);
}

}  // namespace qx70
