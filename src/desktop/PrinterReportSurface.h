#pragma once
// The report surface on a QPrinter (paper or preview): the printer is asked
// for its state after every operation, so a failed or aborted job stops the
// report and is not sent on.

#include "qt/QtReportSurface.h"

class QPrinter;

namespace qx70 {

class PrinterReportSurface : public QtReportSurface {
 public:
  explicit PrinterReportSurface(QPrinter& printer, Language language = Language::English);

 protected:
  bool DeviceHealthy() const override;
  bool DeviceFailedAtEnd() const override;
  void AbortDevice() override;

 private:
  QPrinter& printer_;
};

}  // namespace qx70
