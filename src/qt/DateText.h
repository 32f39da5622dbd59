#pragma once
// The date of the status bar and of the printed report's header. Qt Core
// only, so the command-line tool can write it without Qt Gui.

#include <QDate>
#include <QString>

#include "core/text/TextTable.h"

namespace qx70 {

// A date as the language writes it: in Chinese year, month and day with
// their characters (2026年12月21日) whatever the system's locale; in English
// the system's short date, as it always was.
QString DateText(const QDate& date, Language language);

}  // namespace qx70
