#include "qt/LanguageFace.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <optional>

namespace qx70 {

namespace {

struct Face {
  QTranslator qtChinese;
  bool installed = false;
  std::optional<QFont> startFont;  // the application font before the first change
};

Face& TheFace() {
  static Face face;
  return face;
}

}  // namespace

QFont FontForLanguage(const QFont& base, Language language) {
  if (language != Language::Chinese) return base;
  // The family actually drawn first ("Sans Serif" is a name for some other
  // font), then the Chinese face for what it lacks.
  QStringList families{QFontInfo(base).family()};
  const QString chinese = QString::fromLatin1(kChineseFontFamily);
  families.removeAll(chinese);
  families << chinese;
  QFont font = base;
  font.setFamilies(families);
  return font;
}

QFont ApplyLanguageFace(Language language) {
  Face& face = TheFace();
  if (!face.startFont) face.startFont = QGuiApplication::font();
  const bool chinese = language == Language::Chinese;
  if (chinese && !face.installed) {
    if (face.qtChinese.isEmpty())
      (void)face.qtChinese.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Without Debian's translations the dialogs simply stay English.
    face.installed = !face.qtChinese.isEmpty() && QCoreApplication::installTranslator(&face.qtChinese);
  } else if (!chinese && face.installed) {
    QCoreApplication::removeTranslator(&face.qtChinese);
    face.installed = false;
  }
  return FontForLanguage(*face.startFont, language);
}

bool QtTranslationLoaded() { return TheFace().installed; }

}  // namespace qx70
