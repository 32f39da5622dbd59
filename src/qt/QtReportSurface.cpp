/*
 * Draws a report with one painter on the device it is given. Begin opens the painter and picks the
 * font, the size and weight calls change that font for the measuring and drawing after them, and
 * EndDocument or Abort ends the painter.
 */
#include "qt/QtReportSurface.h"

#include "qt/LanguageFace.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QString>

namespace qx70 {

namespace {
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
}  // namespace

QtReportSurface::QtReportSurface(QPagedPaintDevice& device, Language language) : device_(device), language_(language) {}

QtReportSurface::~QtReportSurface() {
  if (painter_.isActive()) painter_.end();
}

bool QtReportSurface::Begin() {
  if (!painter_.begin(&device_)) return false;
  font_ = FontForLanguage(painter_.font(), language_);
  painter_.setFont(font_);
  page_ = 1;
  return Healthy();
}

void QtReportSurface::Abort() {
  // The device is aborted while the painter is still active on it. An override may already have
  // ended the painter, so the state is asked again.
  if (painter_.isActive()) AbortDevice();
  if (painter_.isActive()) painter_.end();
}

bool QtReportSurface::Healthy() const { return painter_.isActive() && DeviceHealthy(); }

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
  // drawText places the baseline, so the ascent is added: a top edge of 100 with an ascent of 12
  // draws at 112.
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
  // Healthy needs an active painter and would be false after end.
  return !DeviceFailedAtEnd();
}

}  // namespace qx70
