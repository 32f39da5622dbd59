/*
 * Answers the base surface's questions about the device from the state of a QPrinter, held by
 * reference, so the printer must outlive the surface.
 */
#include "desktop/PrinterReportSurface.h"

#include <QPrinter>

namespace qx70 {

PrinterReportSurface::PrinterReportSurface(QPrinter& printer, Language language)
    : QtReportSurface(printer, language), printer_(printer) {}

bool PrinterReportSurface::DeviceHealthy() const {
  const QPrinter::PrinterState state = printer_.printerState();
  return state != QPrinter::Error && state != QPrinter::Aborted;
}

// Unlike DeviceHealthy, does not count an aborted job as failed.
bool PrinterReportSurface::DeviceFailedAtEnd() const { return printer_.printerState() == QPrinter::Error; }

void PrinterReportSurface::AbortDevice() { printer_.abort(); }

}  // namespace qx70
