#pragma once
// Printer dialogs answered by the test: the printer choice either cancels or
// picks a PDF file as the printer, the preview draws its pages into a PDF;
// the system may have no printer at all.

#include <QPrinter>
#include <QString>

#include "desktop/PrinterDialogs.h"

namespace qx70::test {

class ScriptedPrinterDialogs : public PrinterDialogs {
 public:
  bool HasPrinter() const override { return printerInstalled; }
  bool ChoosePrinter(QPrinter& printer, QWidget*) override {
    ++chooseCalls;
    if (!choose) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    return true;
  }
  void SetUpPrinter(QPrinter&, QWidget*) override { ++setupCalls; }
  bool Preview(QPrinter& printer, QWidget*, const QString& caption,
               const std::function<void(QPrinter&)>& paint) override {
    ++previewCalls;
    previewCaption = caption;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    paint(printer);
    return previewPrints;
  }

  bool printerInstalled = true;
  bool choose = true;
  bool previewPrints = false;
  QString pdfPath;
  QString previewCaption;
  int chooseCalls = 0;
  int setupCalls = 0;
  int previewCalls = 0;
};

// Pages of a PDF file as Qt writes them (one "/Type /Page" object per page).
inline int PdfPageCount(const QByteArray& pdf) {
  int pages = 0;
  for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1)) {
    const qsizetype next = at + 11;
    if (next >= pdf.size() || pdf[next] != 's') ++pages;
  }
  return pages;
}

}  // namespace qx70::test
