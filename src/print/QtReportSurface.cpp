/*
 * Draws report text through one QPainter that stays open on the paged device from Begin until
 * EndDocument or Abort. Drawing, measuring and page changes first ask Healthy, which needs an
 * active painter and, with a printer, a state other than error or aborted. So Begin must come
 * first, and a failure shows up as false or an empty width.
 */
#include "print/QtReportSurface.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QString>

namespace qx70 {

namespace {
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
}  // namespace

QtReportSurface::QtReportSurface(QPagedPaintDevice& device, QPrinter* printer)
    : device_(device), printer_(printer) {}

QtReportSurface::QtReportSurface(QPrinter& printer) : QtReportSurface(printer, &printer) {}

QtReportSurface::~QtReportSurface() {
  if (painter_.isActive()) painter_.end();
}

bool QtReportSurface::Begin() {
  if (!painter_.begin(&device_)) return false;
  // Later font changes edit this copy of the painter's starting font, so a size set before Begin
  // is lost.
  font_ = painter_.font();
  page_ = 1;
  return Healthy();
}

void QtReportSurface::Abort() {
  // Comes before end(), which would otherwise finish the job normally.
  if (printer_ && painter_.isActive()) printer_->abort();
  if (painter_.isActive()) painter_.end();
}

bool QtReportSurface::Healthy() const {
  if (!painter_.isActive()) return false;
  if (!printer_) return true;
  const QPrinter::PrinterState state = printer_->printerState();
  return state != QPrinter::Error && state != QPrinter::Aborted;
}

int QtReportSurface::PrintableWidth() { return device_.width(); }
int QtReportSurface::PrintableHeight() { return device_.height(); }

bool QtReportSurface::SetFontSize(int points) {
  font_.setPointSize(points);
  painter_.setFont(font_);
  return Healthy();
}

bool QtReportSurface::SetFontBold(bool bold) {
  font_.setBold(bold);
  painter_.setFont(font_);
  return Healthy();
}

std::optional<int> QtReportSurface::TextWidth(const std::string& text) {
  if (!Healthy()) return std::nullopt;
  return painter_.fontMetrics().horizontalAdvance(FromUtf8(text));
}

bool QtReportSurface::PrintText(int x, int y, const std::string& text) {
  if (!Healthy()) return false;
  // drawText takes the baseline, so the ascent is added: y 100 with ascent 12 draws at 112.
  painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), FromUtf8(text));
  return Healthy();
}

bool QtReportSurface::NewPage() {
  if (!Healthy() || !device_.newPage()) return false;
  ++page_;
  return Healthy();
}

bool QtReportSurface::EndDocument() {
  if (!Healthy() || !painter_.end()) return false;
  // Asks the printer directly, because Healthy is false once the painter has ended.
  return !printer_ || printer_->printerState() != QPrinter::Error;
}

}  // namespace qx70
