#pragma once
// The open and save file dialogs as the file commands need them. The desktop
// program answers through QFileDialog (QtFileDialogs), tests through
// ScriptedFileDialogs. A cancelled dialog yields nullopt, never an empty path.

#include <optional>
#include <string>
#include <vector>

namespace qx70 {

// A filter as the text table gives it, "FPU Data Files (*.dat)|*.dat": the
// description before the bar and the pattern after it.
struct FileFilter {
  std::string description;
  std::string pattern;
};

// Splits a "description|pattern" text at its first bar; a text without a bar
// is a description whose pattern is "*".
inline FileFilter SplitFileFilter(const std::string& text) {
  const std::size_t bar = text.find('|');
  if (bar == std::string::npos) return {text, "*"};
  return {text.substr(0, bar), text.substr(bar + 1)};
}

struct OpenFileRequest {
  FileFilter filter;        // the chosen file must exist
  std::string currentFile;  // the data file in use ("Untitled" or empty: none); the dialog starts in its folder
  std::vector<FileFilter> moreFilters = {};  // offered after `filter` ("All Files (*)"), which stays the one chosen
};

struct SaveFileRequest {
  std::string startName;  // "Untitled.dat" or the path in use
  FileFilter filter;
  bool confirmOverwrite = true;  // ask before replacing an existing file; No returns to the dialog
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual std::optional<std::string> OpenFile(const OpenFileRequest& request) = 0;
  // The path exactly as chosen: no extension is added.
  virtual std::optional<std::string> SaveFile(const SaveFileRequest& request) = 0;
};

}  // namespace qx70
