/*
 * Hands out the version texts defined in VersionData.inc and joins them into one line.
 */
#include "core/program/Version.h"

#include "VersionData.inc"

namespace qx70 {

std::string_view ProjectVersion() { return kProjectVersionText; }

std::string_view SourceRevision() { return kSourceRevisionText; }

std::string VersionLine(std::string_view program) {
  std::string line(program);
  line += ' ';
  line += ProjectVersion();
  // Without a revision the whole bracket is dropped, not printed empty.
  if (!SourceRevision().empty()) {
    line += " (git ";
    line += SourceRevision();
    line += ')';
  }
  return line;
}

}  // namespace qx70
