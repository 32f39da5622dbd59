/*
 * Names, saves and expires the backups of radio images in one folder. The file name carries all
 * that expiry needs, the port and the UTC second, so the stamp and name functions come in pairs
 * that must stay each other's inverse. Save turns an image into a data file and claims a free name
 * before writing it. CleanUp checks its own record of the last run, lists the folder, lets
 * ExpiredBackups choose by name alone, and then writes the new record. The choosing functions take
 * the time as an argument; only the folder methods ask the clock.
 */
#include "core/backup/Backups.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "core/editor/ChannelRows.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"

namespace qx70 {

namespace {

using std::chrono::duration_cast;
using std::chrono::seconds;

// Days since 1970-01-01 from a civil date and back (proleptic Gregorian), so
// that no C library time function (gmtime_r, timegm: not everywhere) and no
// time zone is involved.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // January and February count as the last months of the year before, which puts the leap day at
  // the very end of a year.
  y -= m <= 2;
  // Floors to a 400-year era also for negative years: -1 becomes -400 / 400 = -1, where plain
  // division would give 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year counted from 1 March. For 1 January, m + 9 is 10 and (1530 + 2) / 5 = 306; the
  // -3 works in unsigned arithmetic because the sum wraps back to 0 to 9.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 shifts the origin from 1 March of year 0 to 1970-01-01.
  // That date gives era 4 and doe 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era: for doe 146096 it makes 145999 / 365 = 399, where 146000 would give year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March as 0, so 10 and 11 are January and February, which belong to the
  // next civil year; the next line adds it back.
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
}

// Reads exactly count digits; a sign, a space or the end of the text makes it fail, and value then
// holds only the part read so far.
bool Digits(std::string_view text, std::size_t from, std::size_t count, unsigned& value) {
  value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return true;
}

constexpr std::size_t kStampLength = 16;  // 20250101T120000Z

// An unreadable or malformed record gives nullopt, which BackupCleanupDue takes as due. The line
// end that CleanUp writes is stripped first, since ParseUtcStamp insists on the exact length.
std::optional<BackupTime> RecordedCleanup(const std::filesystem::path& folder) {
  ByteString bytes;
  if (!ReadWholeFile((folder / kBackupCleanupRecord).string(), bytes, 64).ok) return std::nullopt;
  std::string text(bytes.begin(), bytes.end());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return ParseUtcStamp(text);
}

}  // namespace

std::string UtcStamp(BackupTime time) {
  const long long total = duration_cast<seconds>(time.time_since_epoch()).count();
  long long days = total / 86400;
  long long rest = total % 86400;
  // Division truncates towards zero, so times before 1970 need a borrow: -1 second becomes day -1
  // with 86399 seconds left, 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  long long y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  char text[40];
  std::snprintf(text, sizeof text, "%04lld%02u%02uT%02lld%02lld%02lldZ", y, m, d, rest / 3600, rest / 60 % 60,
                rest % 60);
  return text;
}

std::optional<BackupTime> ParseUtcStamp(std::string_view text) {
  unsigned y, mo, d, h, mi, s;
  if (text.size() != kStampLength || text[8] != 'T' || text[15] != 'Z') return std::nullopt;
  if (!Digits(text, 0, 4, y) || !Digits(text, 4, 2, mo) || !Digits(text, 6, 2, d) || !Digits(text, 9, 2, h) ||
      !Digits(text, 11, 2, mi) || !Digits(text, 13, 2, s))
    return std::nullopt;
  // Second 60 is accepted as a leap second and runs into the next minute: 20241231T235960Z gives
  // the same time as 20250101T000000Z.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  const long long days = DaysFromCivil(y, mo, d);
  // A day that the month does not have (20250231) is no time.
  long long cy;
  unsigned cm, cd;
  CivilFromDays(days, cy, cm, cd);
  // Converting there and back exposes such a day: 20250231 comes back as 3 March, so month and day
  // differ.
  if (cy != y || cm != mo || cd != d) return std::nullopt;
  return BackupTime(seconds(days * 86400 + h * 3600 + mi * 60 + s));
}

std::string BackupPortName(const std::string& device) {
  std::string name = device.rfind("/dev/", 0) == 0 ? device.substr(5) : device;
  while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.erase(0, 1);
  for (char& ch : name) {
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
                       ch == '-' || ch == '_';
    // Separators become '-' so that the result stays one file name; other characters outside the
    // plain set become '_', byte by byte.
    if (ch == '/' || ch == '\\')
      ch = '-';
    else if (!plain)
      ch = '_';
  }
  // Reached when nothing is left, as for "/dev/"; a backup name needs at least one character
  // before the stamp.
  if (name.empty()) return "port";
  if (name.front() == '.') name.front() = '_';
  return name;
}

std::optional<BackupName> ParseBackupName(std::string_view fileName) {
  constexpr std::string_view kExtension = ".dat";
  if (fileName.size() <= kExtension.size() || fileName.substr(fileName.size() - kExtension.size()) != kExtension)
    return std::nullopt;
  std::string_view stem = fileName.substr(0, fileName.size() - kExtension.size());
  // A "-N" after the stamp numbers a second backup of the same second.
  if (const auto dash = stem.rfind('-'); dash != std::string_view::npos && dash + 1 < stem.size()) {
    const std::string_view number = stem.substr(dash + 1);
    // Only a short number without a leading zero is cut off. In "pts-3-20250101T120000Z" the text
    // after the last dash contains letters, so the stamp stays.
    if (number.size() <= 6 && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        number.front() != '0' && dash >= kStampLength)
      stem = stem.substr(0, dash);
  }
  // The least that fits is one port character, a dash and the stamp. The port may contain dashes
  // itself, because the stamp is measured from the end.
  if (stem.size() < kStampLength + 2 || stem[stem.size() - kStampLength - 1] != '-') return std::nullopt;
  const auto time = ParseUtcStamp(stem.substr(stem.size() - kStampLength));
  if (!time) return std::nullopt;
  return BackupName{std::string(stem.substr(0, stem.size() - kStampLength - 1)), *time};
}

std::string NewBackupName(const std::string& device, BackupTime time,
                          const std::function<bool(const std::string&)>& taken) {
  const std::string base = BackupPortName(device) + "-" + UtcStamp(time);
  std::string name = base + ".dat";
  // Calls taken once per candidate, in order, and stops at the first false. Save relies on this,
  // since its taken also creates the file.
  for (int n = 2; taken(name); ++n) name = base + "-" + std::to_string(n) + ".dat";
  return name;
}

std::vector<std::string> ExpiredBackups(const std::vector<std::string>& fileNames, BackupTime now) {
  // The newest backup of each port stays, however old it is.
  std::map<std::string, BackupTime> newest;
  for (const std::string& name : fileNames) {
    if (const auto parsed = ParseBackupName(name)) {
      auto [it, added] = newest.emplace(parsed->port, parsed->time);
      if (!added && parsed->time > it->second) it->second = parsed->time;
    }
  }
  std::vector<std::string> expired;
  for (const std::string& name : fileNames) {
    const auto parsed = ParseBackupName(name);
    // A backup exactly kBackupKeptFor old is still kept.
    if (!parsed || now - parsed->time <= kBackupKeptFor) continue;
    // Compares times, not names, so when "-2" shares the newest second both files stay. The first
    // pass has entered each parsed port, so the lookup finds an entry.
    if (parsed->time == newest[parsed->port]) continue;
    expired.push_back(name);
  }
  return expired;
}

bool BackupCleanupDue(std::optional<BackupTime> last, BackupTime now) {
  return !last || *last > now || now - *last >= kBackupCleanupInterval;
}

// The clock must hold a callable: calling an empty std::function throws.
BackupFolder::BackupFolder(std::string path, BackupClock clock) : path_(std::move(path)), clock_(std::move(clock)) {}

BackupFolder::Saved BackupFolder::Save(const std::string& device, const RadioImage& image) {
  namespace fs = std::filesystem;
  Saved saved;
  std::error_code error;
  fs::create_directories(path_, error);
  if (!fs::is_directory(path_)) {
    saved.error = path_ + ": " + (error ? error.message() : std::string("is not a folder"));
    return saved;
  }
  // Works on a copy, so the caller's image keeps its out-of-band fields. The erasure comes first,
  // so the channel recorded is chosen from what remains.
  RadioImage file = image;
  EraseOutOfBandFields(file);
  StoreFirstProgrammedChannel(file);
  const auto encoded = EncodeDataFile(file.Bytes());
  if (!encoded) {
    saved.error = path_ + ": the image cannot be compressed";
    return saved;
  }
  const BackupTime now = clock_();
  // The name is taken by creating the file exclusively: a file that appeared
  // under it since (another program saving a backup of the same port in the
  // same second) is never replaced; the next name is tried instead. The
  // complete backup then replaces the empty file safely.
  std::string target;
  const std::string name = NewBackupName(device, now, [&](const std::string& candidate) {
    const std::string path = (fs::path(path_) / candidate).string();
    std::error_code statError;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    if (fs::exists(fs::symlink_status(path, statError))) return true;
    if (std::FILE* f = std::fopen(path.c_str(), "wbx")) {
      std::fclose(f);
      target = path;
      return false;
    }
    // Creating failed. If the name exists by now, somebody else took it and the next number is
    // tried; otherwise, as in a folder without write permission, false ends the search with target
    // still empty instead of trying numbers forever.
    return fs::exists(fs::symlink_status(path, statError));
  });
  if (target.empty()) {
    saved.error = (fs::path(path_) / name).string() + ": the backup cannot be created";
    return saved;
  }
  const FileResult written = WriteFileAtomically(target, *encoded);
  if (!written.ok) {
    // Removes the empty placeholder, which would otherwise carry a valid backup name and could
    // pass for the newest backup of its port.
    fs::remove(target, error);
    saved.error = written.error;
    return saved;
  }
  saved.ok = true;
  saved.path = target;
  return saved;
}

std::vector<std::string> BackupFolder::CleanUp() {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_directory(path_, error)) return {};
  const BackupTime now = clock_();
  if (!BackupCleanupDue(RecordedCleanup(path_), now)) return {};
  std::vector<std::string> names;
  // The names are gathered before anything is deleted, so the folder does not change under the
  // iterator.
  for (fs::directory_iterator it(path_, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  std::vector<std::string> removed;
  for (const std::string& name : ExpiredBackups(names, now)) {
    std::error_code removeError;
    // A file that cannot be removed is left out of the result and stays expired, so a later
    // cleanup tries it again.
    if (fs::remove(fs::path(path_) / name, removeError)) removed.push_back(name);
  }
  const std::string stamp = UtcStamp(now) + "\n";
  WriteFileAtomically((fs::path(path_) / kBackupCleanupRecord).string(), ByteString(stamp.begin(), stamp.end()));
  return removed;
}

}  // namespace qx70
