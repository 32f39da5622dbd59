#pragma once
// The report's printer surface on a Qt paged device: a QPdfWriter (the
// command-line PDF) here, a QPrinter (paper, preview) through the desktop's
// PrinterReportSurface. Texts are drawn with their top-left corner at the
// given point in device units; the font is the device's default font with the
// size and weight the report asks for, and for a Chinese report the
// Simplified Chinese face for the Han characters.

#include <QFont>
#include <QPainter>

#include "core/print/ReportLayout.h"

class QPagedPaintDevice;

namespace qx70 {

class QtReportSurface : public ReportSurface {
 public:
  explicit QtReportSurface(QPagedPaintDevice& device, Language language = Language::English);
  ~QtReportSurface() override;

  // Starts the document; false when the device cannot be opened.
  bool Begin();
  // Gives up a started document (a failed job is not sent on).
  void Abort();

  int PrintableWidth() override;
  int PrintableHeight() override;
  bool SetFontSize(int points) override;
  bool SetFontBold(bool bold) override;
  std::optional<int> TextWidth(const std::string& text) override;
  bool PrintText(int x, int y, const std::string& text) override;
  int PageNumber() override { return page_; }
  bool NewPage() override;
  bool EndDocument() override;

 protected:
  // A device that can fail or be aborted while drawing (a printer) says so
  // here; every operation asks, so a failed job stops the report.
  virtual bool DeviceHealthy() const { return true; }
  virtual bool DeviceFailedAtEnd() const { return false; }
  virtual void AbortDevice() {}

 private:
  bool Healthy() const;

  QPagedPaintDevice& device_;
  Language language_;
  QPainter painter_;
  QFont font_;
  int page_ = 1;
};

}  // namespace qx70
