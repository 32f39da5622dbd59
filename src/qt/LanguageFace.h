#pragma once
// What follows the program's language beyond its own texts: Qt's own
// translation of its standard dialogs and buttons (OK, Cancel, the file,
// print and page set-up dialogs), and the font. Han characters have regional
// shapes; a system whose locale is not Chinese would draw them, and embed
// them in a PDF, from the Japanese face of the CJK font (令 in its Japanese
// shape, and a PDF whose text copies as Kangxi radicals: ⽂ for 文). While the
// language is Chinese the program therefore asks for the Simplified Chinese
// face for every character its ordinary font lacks.

#include <QDate>
#include <QFont>
#include <QString>

#include "core/text/TextTable.h"

namespace qx70 {

inline constexpr const char* kChineseFontFamily = "Noto Sans CJK SC";

// `base` as the language draws it: for Chinese, its families followed by the
// Simplified Chinese face; for English, `base` itself.
QFont FontForLanguage(const QFont& base, Language language);

// Installs, for Chinese, Qt's own translation (qtbase_zh_CN from Qt's
// translations folder), or removes it for English, and returns the
// application font for the language: the font the application started with,
// extended as above for Chinese. The caller sets that font
// (QApplication::setFont, which passes it on to every open window). Needs a
// QGuiApplication.
QFont ApplyLanguageFace(Language language);

// Whether Qt's own Chinese translation is installed now.
bool QtTranslationLoaded();

}  // namespace qx70
