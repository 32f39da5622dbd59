#pragma once
// The File menu's list of recent data files: the last eight opened or saved,
// most recent first, each once.

#include <string>
#include <vector>

namespace qx70 {

inline constexpr std::size_t kRecentFileCount = 8;

// The list with path moved (or added) to the front, cut to eight.
inline std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path) {
  std::erase(list, path);
  list.insert(list.begin(), path);
  if (list.size() > kRecentFileCount) list.resize(kRecentFileCount);
  return list;
}

}  // namespace qx70
