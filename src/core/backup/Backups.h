#pragma once
// The backups folder: before a radio is written, and whenever one is read,
// its memory as it was is kept there as a data file, so that no radio's old
// contents are ever lost.
//
// - A backup is named by the port and the UTC time of the read:
//   "/dev/ttyUSB0" at 2025-01-01 12:00:00 UTC is "ttyUSB0-20250101T120000Z.dat";
//   a second backup of the same port in the same second gets "-2", "-3", ...
//   An existing file is never replaced.
// - A backup older than a year (365 days, by the time in its name) is
//   removed when the folder is cleaned up, but never the newest backup of a
//   port, however old: it may be all that is left of a radio. The cleanup
//   runs at most once a day (the time of the last one is kept in the folder).
//   Files whose names are not backup names are left alone.
//
// Time comes from a clock the owner gives, so that the rules can be tried
// with a clock that only moves when told.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/RadioImage.h"

namespace qx70 {

using BackupTime = std::chrono::system_clock::time_point;
using BackupClock = std::function<BackupTime()>;

inline constexpr std::chrono::hours kBackupKeptFor{24 * 365};
inline constexpr std::chrono::hours kBackupCleanupInterval{24};
// The file in the backups folder that holds the time of the last cleanup.
inline constexpr std::string_view kBackupCleanupRecord = ".last-cleanup";

// "20250101T120000Z": the UTC time to the second, as the backups are named.
std::string UtcStamp(BackupTime time);
std::optional<BackupTime> ParseUtcStamp(std::string_view text);

// "/dev/ttyUSB0" -> "ttyUSB0", "/dev/pts/3" -> "pts-3", "COM3" -> "COM3": a
// file-name part made only of letters, digits, '.', '-' and '_', never
// starting with '.'.
std::string BackupPortName(const std::string& device);

struct BackupName {
  std::string port;  // as BackupPortName gives it
  BackupTime time;
};
// The port and time of a backup's file name; nullopt for any other name.
std::optional<BackupName> ParseBackupName(std::string_view fileName);

// The file name of a new backup of device at time: the first of
// "<port>-<stamp>.dat", "<port>-<stamp>-2.dat", ... for which taken is false.
std::string NewBackupName(const std::string& device, BackupTime time,
                          const std::function<bool(const std::string&)>& taken);

// Of the file names in a backups folder, those a cleanup at now removes: the
// backups older than kBackupKeptFor, except the newest of each port.
std::vector<std::string> ExpiredBackups(const std::vector<std::string>& fileNames, BackupTime now);

// Whether a cleanup is due at now after one at last (none yet: nullopt). A
// last cleanup in the future (a clock set back) counts as long ago.
bool BackupCleanupDue(std::optional<BackupTime> last, BackupTime now);

// The backups folder on disk.
class BackupFolder {
 public:
  BackupFolder(std::string path, BackupClock clock);

  const std::string& Path() const { return path_; }

  struct Saved {
    bool ok = false;
    std::string path;   // ok: the new backup file
    std::string error;  // !ok: why, in the system's words, naming the file or folder
  };
  // Makes the folder when it is missing and saves the image as the data file
  // a read saves (what lies outside the band erased, the first programmed
  // channel recorded), under a new name; nothing existing is replaced.
  Saved Save(const std::string& device, const RadioImage& image);

  // The once-a-day cleanup: when due, removes the expired backups and records
  // the time. Returns the file names removed. A folder that does not exist
  // has nothing to clean.
  std::vector<std::string> CleanUp();

 private:
  std::string path_;
  BackupClock clock_;
};

}  // namespace qx70
