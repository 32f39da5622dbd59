/*
 * Fills in unpadded numbers for Chinese, so 5 March ends in 3月5日, and otherwise asks the system
 * locale.
 */
#include "qt/DateText.h"

#include <QLocale>

namespace qx70 {

QString DateText(const QDate& date, Language language) {
  if (language == Language::Chinese)
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
  return QLocale::system().toString(date, QLocale::ShortFormat);
}

}  // namespace qx70
