#pragma once
// The version every program prints for --version: the project's version and,
// for a build from a git checkout, the commit it was built from.

#include <string>
#include <string_view>

namespace qx70 {

// The project's version, "1.0".
std::string_view ProjectVersion();
// What `git describe` said when the program was built ("b9dedd4",
// "v1.0-3-g5f487be-dirty"); empty for a build from sources outside git.
std::string_view SourceRevision();
// The line --version prints: "qx70-cli 1.0" or "qx70-cli 1.0 (git b9dedd4)".
std::string VersionLine(std::string_view program);

}  // namespace qx70
