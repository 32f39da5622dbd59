#pragma once
// Sizes given in twips (1/1440 inch) in pixels of the widget's screen, with
// its logical DPI, so the layout keeps its proportions on high-DPI screens;
// and back, for a position the mouse gives in pixels. Every conversion of the
// windows goes through these.

#include <QWidget>
#include <cmath>

namespace qx70 {

inline constexpr double kTwipsPerInch = 1440.0;

inline int TwipsToPixelsX(const QWidget* widget, int twips) {
  return static_cast<int>(std::lround(twips * widget->logicalDpiX() / kTwipsPerInch));
}

inline int TwipsToPixelsY(const QWidget* widget, int twips) {
  return static_cast<int>(std::lround(twips * widget->logicalDpiY() / kTwipsPerInch));
}

inline double PixelsToTwipsX(const QWidget* widget, double pixels) {
  return pixels * kTwipsPerInch / widget->logicalDpiX();
}

inline double PixelsToTwipsY(const QWidget* widget, double pixels) {
  return pixels * kTwipsPerInch / widget->logicalDpiY();
}

}  // namespace qx70
