#pragma once
// The per-user store of the remembered values: on Windows the registry key
// HKEY_CURRENT_USER\SoftWare\\QX70\BackUp (with the doubled backslash existing
// installations use), elsewhere QX70/BackUp.conf in the user's configuration
// folder.

#include <QSettings>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/program/Product.h"
#include "core/text/TextTable.h"

namespace qx70 {

struct StartupSettings {
  std::uint8_t bandCode = kFirstRunBandCode;
  Language language = Language::Chinese;
  bool firstRun = false;
};

std::unique_ptr<QSettings> OpenSettingsKey();

// Start-up: reads the three values, or on a first run creates them with their
// first-run forms.
StartupSettings ReadStartupSettings();

// The recent data files, most recent first ("RecentFiles", beside the three
// values); at most eight, entries that are not texts dropped.
std::vector<std::string> ReadRecentFiles();
void WriteRecentFiles(const std::vector<std::string>& files);

// The port chosen under "Other port" (typed, picked, or found by Find my
// cable), remembered beside the three values as "CablePort" for the next
// start; empty when COM1..COM4 was chosen, which is not remembered.
std::string ReadRememberedPort();
void WriteRememberedPort(const std::string& device);

// Whether Write to Radio shows what it will change before it writes
// ("ShowChangesBeforeWrite"; true until the user ticks "don't ask again").
bool ReadShowChangesBeforeWrite();
void WriteShowChangesBeforeWrite(bool show);

// Whether the programming station stops each radio after its backup to show
// what its write will change ("StationShowChanges"; true until unticked).
bool ReadStationShowChanges();
void WriteStationShowChanges(bool show);

// Exit: LastModel 0, LastFreq from the band code, Language, all as numbers.
void WriteExitSettings(std::uint8_t bandCode, Language language);

}  // namespace qx70
