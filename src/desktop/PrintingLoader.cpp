#include "desktop/Printing.h"

#include <QFileInfo>
#include <QLibrary>
#include <QString>
#include <filesystem>

namespace qx70 {

namespace {

Printing*& Chosen() {
  static Printing* printing = nullptr;
  return printing;
}

Printing* LoadFrom(const QString& path, std::string& problem) {
  static QLibrary library;  // stays loaded until the program ends
  library.setFileName(path);
  if (auto entry = reinterpret_cast<PrintingFunction>(library.resolve(kPrintingSymbol))) return entry();
  problem = library.errorString().toStdString();
  return nullptr;
}

}  // namespace

void UsePrinting(Printing* printing) { Chosen() = printing; }

Printing* LoadPrintingFrom(const std::string& folder, std::string& problem) {
  return LoadFrom(QString::fromStdString((std::filesystem::path(folder) / kPrintingLibrary).string()), problem);
}

// Beside the program in the build tree, in its own folder under the library
// folder when installed (QX70_PRINT_LIBRARY_DIR, relative to the program's
// folder).
Printing* ProgramPrinting(std::string& problem) {
  if (Chosen()) return Chosen();
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path& candidate :
         {folder / kPrintingLibrary, (folder / QX70_PRINT_LIBRARY_DIR / kPrintingLibrary).lexically_normal()}) {
      const QString path = QString::fromStdString(candidate.string());
      if (!QFileInfo::exists(path)) continue;
      // A library that is there but will not load says why.
      Printing* printing = LoadFrom(path, problem);
      return printing ? (Chosen() = printing) : nullptr;
    }
  }
  if (Printing* printing = LoadFrom(QString::fromLatin1(kPrintingLibrary), problem))  // the system's search path
    return Chosen() = printing;
  if (problem.empty()) problem = std::string(kPrintingLibrary) + " is not installed";
  return nullptr;
}

}  // namespace qx70
