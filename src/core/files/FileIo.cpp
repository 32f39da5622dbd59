/*
 * Supplies temporary names, the failure path that cleans up before reporting, and a one-file write
 * that runs Prepare and then ReplaceFiles.
 */
#include "core/files/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace qx70 {

namespace {
FileResult Failure(const std::string& path, int error) { return {false, path + ": " + std::strerror(error)}; }
}  // namespace

std::string FileReplacement::RandomTemporaryName(int) {
  // Seeded once and shared by all calls, so a retry draws a fresh name without using the attempt
  // number.
  static std::mt19937 random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".qx70-";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

FileReplacement::~FileReplacement() { Discard(); }

FileResult FileReplacement::Fail(int error) {
  // The error number is a copy, so errno changes during cleanup cannot alter the message.
  Discard();
  return Failure(path_, error);
}

FileResult FileReplacement::Fail(const std::string& reason) {
  Discard();
  return {false, path_ + ": " + reason};
}

FileResult WriteFileAtomically(const std::string& path, const ByteString& bytes) {
  FileReplacement file;
  const FileResult prepared = file.Prepare(path, bytes);
  if (!prepared.ok) return prepared;
  FileReplacement* const files[] = {&file};
  return ReplaceFiles(files);
}

}  // namespace qx70
