/*
 * Connects the backup store to the desktop program: it saves a read image, tidies old copies and
 * opens the folder, each time working from the folder path in the program state. Failures to save
 * or open are reported in a message box and go no further.
 */
#include "desktop/BackupCommands.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "core/backup/Backups.h"
#include "core/program/Product.h"
#include "desktop/MessageBoxes.h"
#include "qt/BackupLocation.h"

namespace qx70 {

std::string KeepReadBackup(const ProgramState& state, MessageBoxes& messages, const std::string& device,
                           const RadioImage& image) {
  BackupFolder folder(state.backupFolder, SystemBackupClock());
  const BackupFolder::Saved saved = folder.Save(device, image);
  if (saved.ok) return saved.path;
  MessageRequest box{state.Text(TextId::BackupNotSaved), kProductName, MessageIcon::Exclamation, MessageButtons::Ok};
  box.detail = saved.error;
  messages.Show(box);
  return {};
}

void CleanUpBackups(const ProgramState& state) {
  // With no folder set there is nothing to tidy.
  if (state.backupFolder.empty()) return;
  BackupFolder(state.backupFolder, SystemBackupClock()).CleanUp();
}

void OpenBackupsFolder(const ProgramState& state, MessageBoxes& messages) {
  const QString folder = QString::fromStdString(state.backupFolder);
  // mkpath also succeeds when the folder already exists, so the message means that either making
  // or opening it failed.
  if (!QDir().mkpath(folder) || !QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
    MessageRequest box{state.Text(TextId::BackupsFolderNotOpened), kProductName, MessageIcon::Exclamation,
                       MessageButtons::Ok};
    box.detail = state.backupFolder;
    messages.Show(box);
  }
}

}  // namespace qx70
