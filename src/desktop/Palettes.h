#pragma once
// The colour sets the windows are drawn in besides the desktop's own: a dark
// one and a high-contrast one. The windows take every colour from the palette
// in force (QPalette roles), never one of their own, so whatever palette the
// desktop or these give, each text keeps its contrast to its background.

#include <QPalette>
#include <QString>
#include <QStringList>
#include <optional>

namespace qx70 {

// "dark" or "high-contrast"; nothing for another name.
std::optional<QPalette> NamedPalette(const QString& name);
QStringList PaletteNames();

// Whether a palette draws dark text on light windows (the background picture
// of the main window belongs to such a palette only).
bool IsLightPalette(const QPalette& palette);

}  // namespace qx70
