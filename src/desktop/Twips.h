#pragma once
// Sizes given in twips (1/1440 inch) in pixels of the widget's screen, with
// its logical DPI, so the layout keeps its proportions on high-DPI screens.

#include <QWidget>
#include <cmath>

namespace qx70 {

inline int TwipsToPixelsX(const QWidget* widget, int twips) {
  return static_cast<int>(std::lround(twips * widget->logicalDpiX() / 1440.0));
}

inline int TwipsToPixelsY(const QWidget* widget, int twips) {
  return static_cast<int>(std::lround(twips * widget->logicalDpiY() / 1440.0));
}

}  // namespace qx70
