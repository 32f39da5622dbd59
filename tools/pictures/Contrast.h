#pragma once
// The contrast of every text on a drawn window, measured on the picture: for
// each visible control that shows text (labels, buttons, frame titles, lists,
// fields, table cells and headings, menu items) the most frequent colour of
// its text area is taken as the background and the colour that stands out
// most from it (among those that cover more than a speck) as the text; the
// ratio is WCAG's (L1 + 0.05) / (L2 + 0.05) of their relative luminances.
// Disabled controls are left out, as WCAG leaves them out.

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

class QWidget;

namespace qx70::pictures {

struct TextContrast {
  QString control;  // object name, or class and a cell
  double ratio = 0;
};

double ContrastRatio(const QColor& a, const QColor& b);

// `picture` is `window` drawn at its own size (QWidget::grab).
std::vector<TextContrast> MeasureTexts(const QWidget& window, const QImage& picture);

}  // namespace qx70::pictures
