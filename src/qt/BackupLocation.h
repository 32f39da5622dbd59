#pragma once
// Where the backups of the radios go unless the user names another folder:
// "backups" in the system's application data folder of the program (on Linux
// ~/.local/share/QX70/backups), the same for the desktop program and the
// command-line tool.

#include <string>

#include "core/backup/Backups.h"

namespace qx70 {

// Needs a QCoreApplication.
std::string DefaultBackupFolder();
// The system's clock, for a BackupFolder.
BackupClock SystemBackupClock();

}  // namespace qx70
