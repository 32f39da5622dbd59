#pragma once
// The printer's own dialogs as the print dialog needs them, behind a small
// interface so tests can answer them: the printer choice before a printout,
// the printer set-up, and the preview of a report.

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace qx70 {

class PrinterDialogs {
 public:
  virtual ~PrinterDialogs() = default;
  // Whether the system knows any printer at all; without one the printer
  // choice has nothing to offer.
  virtual bool HasPrinter() const = 0;
  // Lets the user pick the printer; false when the dialog is cancelled.
  virtual bool ChoosePrinter(QPrinter& printer, QWidget* parent) = 0;
  // Paper and printer set-up; whatever happens there is the printer's business.
  virtual void SetUpPrinter(QPrinter& printer, QWidget* parent) = 0;
  // Shows the pages `paint` draws on a printer; the user may print them from
  // there, which `paint` then draws on the real printer. True when the user did.
  virtual bool Preview(QPrinter& printer, QWidget* parent, const QString& caption,
                       const std::function<void(QPrinter&)>& paint) = 0;
};

// QPrintDialog (without printing a selection, a page range or to a file),
// QPageSetupDialog and QPrintPreviewDialog.
class QtPrinterDialogs : public PrinterDialogs {
 public:
  bool HasPrinter() const override;
  bool ChoosePrinter(QPrinter& printer, QWidget* parent) override;
  void SetUpPrinter(QPrinter& printer, QWidget* parent) override;
  bool Preview(QPrinter& printer, QWidget* parent, const QString& caption,
               const std::function<void(QPrinter&)>& paint) override;
};

}  // namespace qx70
