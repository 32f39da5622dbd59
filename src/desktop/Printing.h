#pragma once
// Printing on paper: the print dialog (File > Print) and the station's work
// log. Qt's printer support (Qt PrintSupport) is held by a library of its
// own, libqx70-print.so, that the program loads the first time it prints:
// linked into the program, the loader would map and relocate it at every
// start for a dialog most starts never open. The library is built and
// installed with the program (beside it in the build tree, in
// LIBDIR/qx70/desktop when installed) and exports kPrintingSymbol, a
// PrintingFunction.

#include <string>
#include <vector>

#include "core/text/TextTable.h"

class QWidget;

namespace qx70 {

struct ProgramState;
struct WorkLogEntry;
class MessageBoxes;
class PrinterDialogs;

class Printing {
 public:
  virtual ~Printing() = default;
  // File > Print: chooses what to print and prints it, over `parent`.
  virtual void ShowPrintDialog(const ProgramState& state, MessageBoxes& messages, QWidget* parent) = 0;
  // The work log on a printer the user picks through `printers` (the
  // platform's dialogs when null); a cancelled choice prints nothing.
  virtual void PrintWorkLog(const std::vector<WorkLogEntry>& log, Language language, PrinterDialogs* printers,
                            QWidget* parent) = 0;
};

using PrintingFunction = Printing* (*)();
inline constexpr const char* kPrintingSymbol = "qx70Printing";
inline constexpr const char* kPrintingLibrary = "libqx70-print.so";

// The program's printing: the one given to UsePrinting, else the print
// library's, loaded on the first call. Null when the library cannot be
// loaded, with why in `problem`.
Printing* ProgramPrinting(std::string& problem);
// Printing linked into the program itself (the tests, the picture drawer).
void UsePrinting(Printing* printing);
// The print library in `folder`, for a check of the library itself.
Printing* LoadPrintingFrom(const std::string& folder, std::string& problem);

}  // namespace qx70
