// main() of the GUI test programs: an offscreen QApplication whose settings
// live in a temporary folder, never in the real user's configuration.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>

#include "desktop/QtPrinting.h"
#include "support/TempFolder.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  const qx70::test::TempFolder settingsFolder;
  const QString settingsPath = QString::fromStdString(settingsFolder.Root().string());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsPath);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsPath);
  QApplication app(argc, argv);
  // Printing linked in, as the print library holds it for the program.
  qx70::UsePrinting(&qx70::QtPrinting());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
