/*
 * Implements Printing on Qt's printer classes: one method runs the print dialog modally, the other
 * takes a log from printer choice through a report surface to paper.
 */
#include "desktop/QtPrinting.h"

#include <QPrinter>

#include "core/station/WorkLogReport.h"
#include "desktop/PrintDialog.h"
#include "desktop/PrinterDialogs.h"
#include "desktop/PrinterReportSurface.h"

namespace qx70 {

namespace {

class QtPrintingImpl : public Printing {
 public:
  void ShowPrintDialog(const ProgramState& state, MessageBoxes& messages, QWidget* parent) override {
    PrintDialog dialog(state, messages, nullptr, parent);
    dialog.exec();
  }

  void PrintWorkLog(const std::vector<WorkLogEntry>& log, Language language, PrinterDialogs* printers,
                    QWidget* parent) override {
    QtPrinterDialogs platform;
    // A null argument means the platform's own dialogs; the local object outlives their use.
    if (!printers) printers = &platform;
    // The channel report's printer and surface.
    QPrinter printer(QPrinter::HighResolution);
    if (!printers->ChoosePrinter(printer, parent)) return;
    PrinterReportSurface surface(printer, language);
    if (!surface.Begin()) return;
    // A report that fails part way is aborted.
    if (!PrintWorkLogReport(surface, log, language)) surface.Abort();
  }
};

}  // namespace

// The object is built on the first call and shared by later ones.
Printing& QtPrinting() {
  static QtPrintingImpl printing;
  return printing;
}

}  // namespace qx70
