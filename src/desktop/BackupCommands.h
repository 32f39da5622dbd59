#pragma once
// The backups folder in the desktop program: every completed read of a radio
// is kept there, old backups are tidied at start, and File > Open Backups…
// shows the folder in the system's file manager.

#include <string>

#include "core/image/RadioImage.h"
#include "core/program/ProgramState.h"

namespace qx70 {

class MessageBoxes;

// Keeps what the radio on device sent in the backups folder; says so when it
// cannot (the read itself stands). The path of the backup, or empty.
std::string KeepReadBackup(const ProgramState& state, MessageBoxes& messages, const std::string& device,
                           const RadioImage& image);
// At start: the once-a-day removal of backups older than a year.
void CleanUpBackups(const ProgramState& state);
// File > Open Backups…: makes the folder when it is missing and opens it.
void OpenBackupsFolder(const ProgramState& state, MessageBoxes& messages);

}  // namespace qx70
