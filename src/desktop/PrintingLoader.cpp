#include "desktop/Printing.h"

#include <filesystem>

#include "qt/OwnLibrary.h"

namespace qx70 {

namespace {

Printing*& Chosen() {
  static Printing* printing = nullptr;
  return printing;
}

}  // namespace

void UsePrinting(Printing* printing) { Chosen() = printing; }

Printing* LoadPrintingFrom(const std::string& folder, std::string& problem) {
  problem.clear();
  const auto entry = reinterpret_cast<PrintingFunction>(
      ResolveLibraryFile((std::filesystem::path(folder) / kPrintingLibrary).string(), kPrintingSymbol, problem));
  return entry ? entry() : nullptr;
}

// Beside the program in the build tree, in its own folder under the library
// folder when installed (QX70_PRINT_LIBRARY_DIR, relative to the program's
// folder).
Printing* ProgramPrinting(std::string& problem) {
  if (!Chosen()) {
    if (const auto entry = reinterpret_cast<PrintingFunction>(
            ResolveOwnLibrary(kPrintingLibrary, QX70_PRINT_LIBRARY_DIR, kPrintingSymbol, problem)))
      Chosen() = entry();
  }
  return Chosen();
}

}  // namespace qx70
