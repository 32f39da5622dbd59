#pragma once
// Whole-file reads and atomic whole-file writes for the command-line tools.
// (The desktop program writes through QSaveFile.)

#include <cstdint>
#include <string>

#include "core/files/Eliminator.h"

namespace qx70 {

struct FileResult {
  bool ok = false;
  std::string error;  // the system's message with the path, when !ok
};

FileResult ReadWholeFile(const std::string& path, ByteString& bytes, std::size_t limit = SIZE_MAX);
// Writes a temporary file beside the target and renames it into place, so the
// target is either the old file or the complete new one.
FileResult WriteFileAtomically(const std::string& path, const ByteString& bytes);

}  // namespace qx70
