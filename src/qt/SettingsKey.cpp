/*
 * Keeps the remembered values in a per-user store. Each call opens its own settings object, so no
 * state is shared between calls except the store itself. The start-up values are read once
 * together and come back as plain numbers from WriteExitSettings, while the file list, the port
 * and the two switches are read and written on their own.
 */
#include "qt/SettingsKey.h"

#include <QStringList>

#include "core/program/RecentFiles.h"

#include <QString>

#include "core/program/RememberedValues.h"

namespace qx70 {

namespace {

const char* const kLastModel = "LastModel";
const char* const kLastFreq = "LastFreq";
const char* const kLanguage = "Language";

// The value as a 32-bit number; nullopt when it is missing or not a number.
std::optional<std::int32_t> ReadNumber(const QSettings& settings, const char* name) {
  const QVariant value = settings.value(name);
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  // Going through text accepts a value stored as a number or as its digits: 3 and " 3 " both give
  // 3, while "ED" fails and gives nullopt.
  const int number = value.toString().trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return static_cast<std::int32_t>(number);
}

}  // namespace

std::unique_ptr<QSettings> OpenSettingsKey() {
#ifdef Q_OS_WIN
  return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\SoftWare\\\\") +
                                         QString::fromLatin1(kProductName) + QStringLiteral("\\BackUp"),
                                     QSettings::NativeFormat);
#else
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kProductName),
                                     QStringLiteral("BackUp"));
#endif
}

StartupSettings ReadStartupSettings() {
  auto settings = OpenSettingsKey();
  StartupSettings result;
  // One of the three is enough to count as an earlier run. Those that are missing then reach the
  // conversions below as nullopt.
  const bool exists = settings->contains(kLastModel) || settings->contains(kLastFreq) || settings->contains(kLanguage);
  if (!exists) {
    // First run: the text forms are replaced by numbers when this run ends.
    settings->setValue(kLastModel, QStringLiteral("0"));
    settings->setValue(kLastFreq, QStringLiteral("ED"));
    settings->setValue(kLanguage, 1);
    settings->sync();
    result.firstRun = true;
    // The results are set directly, since the "ED" just stored would not read back as a number. If
    // this run ends without WriteExitSettings, the next start finds the keys, reads "ED" as
    // nullopt and leaves the choice to BandCodeFromSetting.
    result.bandCode = kFirstRunBandCode;
    result.language = Language::Chinese;
    return result;
  }
  // LastModel is not used: this program knows one model, ModelByte 0.
  result.bandCode = BandCodeFromSetting(ReadNumber(*settings, kLastFreq));
  result.language = LanguageFromSetting(ReadNumber(*settings, kLanguage));
  return result;
}

void WriteExitSettings(std::uint8_t bandCode, Language language) {
  auto settings = OpenSettingsKey();
  settings->setValue(kLastModel, 0);
  // Stored as an int, this replaces the "ED" of a first run, so the next start can read it as a
  // number.
  settings->setValue(kLastFreq, static_cast<int>(LastFreqForExit(bandCode)));
  settings->setValue(kLanguage, static_cast<int>(LanguageSetting(language)));
  settings->sync();
}

std::vector<std::string> ReadRecentFiles() {
  std::vector<std::string> files;
  // Empty entries are skipped before the count is tested, so they take no place from later files;
  // the stored order is kept.
  for (const QString& file : OpenSettingsKey()->value(QStringLiteral("RecentFiles")).toStringList())
    if (!file.isEmpty() && files.size() < kRecentFileCount) files.push_back(file.toStdString());
  return files;
}

void WriteRecentFiles(const std::vector<std::string>& files) {
  QStringList list;
  for (const std::string& file : files) list.append(QString::fromStdString(file));
  // No sync is needed here: the temporary settings object writes its changes out when it is
  // destroyed at the end of the statement.
  OpenSettingsKey()->setValue(QStringLiteral("RecentFiles"), list);
}

std::string ReadRememberedPort() {
  const QVariant value = OpenSettingsKey()->value(QStringLiteral("CablePort"));
  // A missing value or one of another type gives an empty string, the same answer as when no port
  // is remembered.
  return value.typeId() == QMetaType::QString ? value.toString().toStdString() : std::string();
}

void WriteRememberedPort(const std::string& device) {
  auto settings = OpenSettingsKey();
  // An empty device removes the entry instead of storing an empty text.
  if (device.empty())
    settings->remove(QStringLiteral("CablePort"));
  else
    settings->setValue(QStringLiteral("CablePort"), QString::fromStdString(device));
  settings->sync();
}

bool ReadShowChangesBeforeWrite() {
  // The default of true applies until a choice has been stored.
  return OpenSettingsKey()->value(QStringLiteral("ShowChangesBeforeWrite"), true).toBool();
}

void WriteShowChangesBeforeWrite(bool show) {
  OpenSettingsKey()->setValue(QStringLiteral("ShowChangesBeforeWrite"), show);
}

bool ReadStationShowChanges() { return OpenSettingsKey()->value(QStringLiteral("StationShowChanges"), true).toBool(); }

void WriteStationShowChanges(bool show) { OpenSettingsKey()->setValue(QStringLiteral("StationShowChanges"), show); }

}  // namespace qx70
