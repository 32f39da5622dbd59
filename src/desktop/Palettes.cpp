/*
 * Builds the named colour sets as complete QPalettes and tells light palettes from dark ones.
 * NamedPalette matches the name and hands a positional list of seventeen colours to MakePalette,
 * which spreads them over the palette's roles. Nothing is kept between calls, so a caller gets a
 * fresh palette each time.
 */
#include "desktop/Palettes.h"

#include <QColor>

namespace qx70 {

namespace {

// Filled by position in NamedPalette. All members are QColor, so a swapped or inserted entry still
// compiles and merely shifts colours to the wrong roles.
struct Colours {
  QColor window, windowText, base, alternateBase, text, button, buttonText, highlight, highlightedText, disabledText,
      light, mid, dark, link, toolTipBase, toolTipText, placeholder;
};

QPalette MakePalette(const Colours& c) {
  QPalette p;
  // All three groups get the same colours first, so an inactive window looks like the active one.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, c.window);
    p.setColor(group, QPalette::WindowText, c.windowText);
    p.setColor(group, QPalette::Base, c.base);
    p.setColor(group, QPalette::AlternateBase, c.alternateBase);
    p.setColor(group, QPalette::Text, c.text);
    p.setColor(group, QPalette::Button, c.button);
    p.setColor(group, QPalette::ButtonText, c.buttonText);
    p.setColor(group, QPalette::BrightText, c.windowText);
    p.setColor(group, QPalette::Highlight, c.highlight);
    p.setColor(group, QPalette::HighlightedText, c.highlightedText);
    p.setColor(group, QPalette::Light, c.light);
    // Derived rather than listed: in the dark set, mid 0x44 (68) times 1.2 gives about 81, just
    // below light at 0x55 (85).
    p.setColor(group, QPalette::Midlight, c.mid.lighter(120));
    p.setColor(group, QPalette::Mid, c.mid);
    p.setColor(group, QPalette::Dark, c.dark);
    p.setColor(group, QPalette::Shadow, Qt::black);
    p.setColor(group, QPalette::Link, c.link);
    p.setColor(group, QPalette::LinkVisited, c.link);
    p.setColor(group, QPalette::ToolTipBase, c.toolTipBase);
    p.setColor(group, QPalette::ToolTipText, c.toolTipText);
    p.setColor(group, QPalette::PlaceholderText, c.placeholder);
  }
  // Must follow the loop, which has just given the Disabled group the normal text colours.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, c.disabledText);
  return p;
}

}  // namespace

// The match is exact and case-sensitive: "Dark" gives nothing.
std::optional<QPalette> NamedPalette(const QString& name) {
  // Every text role stands at 4.5:1 or more against the backgrounds it is drawn on.
  if (name == QLatin1String("dark"))
    return MakePalette({QColor(0x2b, 0x2b, 0x2b), QColor(0xe8, 0xe8, 0xe8), QColor(0x1e, 0x1e, 0x1e),
                        QColor(0x26, 0x26, 0x26), QColor(0xe8, 0xe8, 0xe8), QColor(0x3a, 0x3a, 0x3a),
                        QColor(0xe8, 0xe8, 0xe8), QColor(0x2a, 0x5d, 0xb0), Qt::white, QColor(0x9a, 0x9a, 0x9a),
                        QColor(0x55, 0x55, 0x55), QColor(0x44, 0x44, 0x44), QColor(0x1a, 0x1a, 0x1a),
                        QColor(0x8a, 0xb4, 0xf8), QColor(0x3a, 0x3a, 0x3a), QColor(0xe8, 0xe8, 0xe8),
                        QColor(0xa0, 0xa0, 0xa0)});
  if (name == QLatin1String("high-contrast"))
    return MakePalette({Qt::black, Qt::white, Qt::black, Qt::black, Qt::white, Qt::black, Qt::white,
                        QColor(0x1a, 0xeb, 0xff), Qt::black, QColor(0x3f, 0xf2, 0x3f), Qt::white, Qt::white, Qt::white,
                        QColor(0xff, 0xff, 0x00), Qt::black, Qt::white, QColor(0xc0, 0xc0, 0xc0)});
  return std::nullopt;
}

// Keep in step with the names NamedPalette compares against.
QStringList PaletteNames() { return {QStringLiteral("dark"), QStringLiteral("high-contrast")}; }

// Compares HSL lightness, so no fixed threshold is needed: the dark set has about 0.17 for windows
// against 0.91 for text and gives false. Equal lightness also gives false.
bool IsLightPalette(const QPalette& palette) {
  return palette.color(QPalette::Window).lightnessF() > palette.color(QPalette::WindowText).lightnessF();
}

}  // namespace qx70
