#pragma once
// The report's printer surface on a Qt paged device: a QPrinter (paper,
// preview) or a QPdfWriter (the command-line PDF). Texts are drawn with their
// top-left corner at the given point in device units; the font is the
// device's default font with the size and weight the report asks for.

#include <QFont>
#include <QPainter>

#include "print/ReportLayout.h"

class QPagedPaintDevice;
class QPrinter;

namespace qx70 {

class QtReportSurface : public ReportSurface {
 public:
  // printer, when the device is one, is asked for its state after every
  // operation so a failed or aborted job stops the report.
  explicit QtReportSurface(QPagedPaintDevice& device, QPrinter* printer = nullptr);
  explicit QtReportSurface(QPrinter& printer);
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

 private:
  bool Healthy() const;

  QPagedPaintDevice& device_;
  QPrinter* printer_;
  QPainter painter_;
  QFont font_;
  int page_ = 1;
};

}  // namespace qx70
