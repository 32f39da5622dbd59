#include "desktop/PrinterDialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qx70 {

bool QtPrinterDialogs::HasPrinter() const { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool QtPrinterDialogs::ChoosePrinter(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  // The report is printed whole: there is no selection to print, and a page
  // range would be ignored. Files are made with the preview or qx70-cli.
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  return dialog.exec() == QDialog::Accepted;
}

void QtPrinterDialogs::SetUpPrinter(QPrinter& printer, QWidget* parent) {
  QPageSetupDialog dialog(&printer, parent);
  dialog.exec();
}

bool QtPrinterDialogs::Preview(QPrinter& printer, QWidget* parent, const QString& caption,
                               const std::function<void(QPrinter&)>& paint) {
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(caption);
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&paint](QPrinter* target) { paint(*target); });
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace qx70
