/*
 * Finds a function in a shared library by trying candidate paths in order until one yields the
 * symbol. A file that loads but lacks the symbol is passed over like one that fails to load.
 * Opened libraries are shared by both functions through one table keyed by path.
 */
#include "qt/OwnLibrary.h"

#include <QFileInfo>
#include <QLibrary>
#include <QString>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace qx70 {

QFunctionPointer ResolveLibraryFile(const std::string& path, const char* symbol, std::string& problem) {
  // A QLibrary unloads nothing when it goes; they are kept so each file is
  // opened once.
  static std::map<std::string, std::unique_ptr<QLibrary>> libraries;
  // A new path gets a null entry here, filled in below.
  std::unique_ptr<QLibrary>& library = libraries[path];
  if (!library) library = std::make_unique<QLibrary>(QString::fromStdString(path));
  if (QFunctionPointer entry = library->resolve(symbol)) return entry;
  // Keeps the earliest reason, so a later failure on the search path doesn't hide why a nearer
  // copy failed.
  if (problem.empty()) problem = library->errorString().toStdString();
  return nullptr;
}

QFunctionPointer ResolveOwnLibrary(const char* library, const char* installedFolder, const char* symbol,
                                   std::string& problem) {
  problem.clear();
  std::vector<std::string> candidates;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc/self/exe only the bare name is tried.
  if (!ec) {
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path& path :
         {folder / library, (folder / installedFolder / library).lexically_normal()})
      if (QFileInfo::exists(QString::fromStdString(path.string()))) candidates.push_back(path.string());
  }
  candidates.push_back(library);  // the system's search path
  for (const std::string& path : candidates)
    if (QFunctionPointer entry = ResolveLibraryFile(path, symbol, problem)) return entry;
  if (problem.empty()) problem = std::string(library) + " is not installed";
  return nullptr;
}

}  // namespace qx70
