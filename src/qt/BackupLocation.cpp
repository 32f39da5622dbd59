#include "qt/BackupLocation.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "core/program/Product.h"

namespace qx70 {

std::string DefaultBackupFolder() {
  // The application data folder is named after the application: the
  // command-line tool asks under the desktop program's name, so that both
  // keep their backups in one place.
  const QString own = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(QString::fromLatin1(kProductName));
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QCoreApplication::setApplicationName(own);
  return (folder + QStringLiteral("/backups")).toStdString();
}

BackupClock SystemBackupClock() {
  return [] { return std::chrono::system_clock::now(); };
}

}  // namespace qx70
