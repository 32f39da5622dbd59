// The backups folder's rules, with a clock that moves only when the test says.
#include "core/backup/Backups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "support/BlankImage.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

using namespace std::chrono_literals;

BackupTime At(const char* stamp) { return *ParseUtcStamp(stamp); }

struct ManualClock {
  BackupTime now = At("20250101T120000Z");
  BackupClock Clock() {
    return [this] { return now; };
  }
};

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void Touch(const std::filesystem::path& path, const std::string& text = "x") { std::ofstream(path) << text; }

TEST(Backups, StampsAndNames) {
  EXPECT_EQ(UtcStamp(BackupTime{}), "19700101T000000Z");
  EXPECT_EQ(UtcStamp(At("20240229T235959Z") + 1s), "20240301T000000Z");
  for (const char* bad : {"20250231T000000Z", "20251301T000000Z", "20250101T240000Z", "20250101 120000Z",
                          "2025010T1120000Z", "20250101T120000"})
    EXPECT_FALSE(ParseUtcStamp(bad)) << bad;

  const struct {
    const char* device;
    const char* name;
  } ports[] = {{"/dev/ttyUSB0", "ttyUSB0"}, {"/dev/pts/3", "pts-3"},     {"COM3", "COM3"},
               {"\\\\.\\COM12", "_-COM12"}, {"/dev/.hidden", "_hidden"}, {"", "port"},
               {"a b:c", "a_b_c"}};
  for (const auto& port : ports) EXPECT_EQ(BackupPortName(port.device), port.name) << port.device;

  const auto none = [](const std::string&) { return false; };
  EXPECT_EQ(NewBackupName("/dev/pts/3", At("20250101T120000Z"), none), "pts-3-20250101T120000Z.dat");
  const auto firstTwo = [](const std::string& name) {
    return name == "ttyUSB0-20250101T120000Z.dat" || name == "ttyUSB0-20250101T120000Z-2.dat";
  };
  EXPECT_EQ(NewBackupName("/dev/ttyUSB0", At("20250101T120000Z"), firstTwo), "ttyUSB0-20250101T120000Z-3.dat");

  const auto parsed = ParseBackupName("pts-3-20250101T120000Z-2.dat");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->port, "pts-3");
  EXPECT_EQ(parsed->time, At("20250101T120000Z"));
  for (const char* other : {"notes.txt", "20250101T120000Z.dat", "pts-3-20250101T120000Z.bin", ".last-cleanup",
                            "pts-3-20250101T120000Z-02.dat", "x-20250101T120000Zx.dat"})
    EXPECT_FALSE(ParseBackupName(other)) << other;
}

TEST(Backups, ExpiryKeepsAYearAndTheNewestOfEachPort) {
  const BackupTime now = At("20260601T000000Z");
  const std::vector<std::string> names{
      "ttyUSB0-20250531T000000Z.dat",    // a year and a day: expired
      "ttyUSB0-20250602T000000Z.dat",    // less than a year: kept
      "ttyUSB1-20200101T000000Z.dat",    // old, but the newest of its port
      "ttyUSB1-20190101T000000Z.dat",    // old, and not the newest: expired
      "ttyUSB1-20200101T000000Z-2.dat",  // the same second as the newest: kept as well
      "notes-20100101T000000Z.txt",      // no backup: never touched
  };
  EXPECT_EQ(ExpiredBackups(names, now),
            (std::vector<std::string>{"ttyUSB0-20250531T000000Z.dat", "ttyUSB1-20190101T000000Z.dat"}));
  EXPECT_TRUE(ExpiredBackups({"ttyUSB0-20250602T000000Z.dat"}, now).empty());

  EXPECT_TRUE(BackupCleanupDue(std::nullopt, now));
  EXPECT_FALSE(BackupCleanupDue(now - 23h, now));
  EXPECT_TRUE(BackupCleanupDue(now - 24h, now));
  EXPECT_TRUE(BackupCleanupDue(now + 1h, now));  // a clock set back does not stop the cleanup for good
}

TEST(Backups, SaveNeverReplacesAFile) {
  const test::TempFolder temp;
  ManualClock clock;
  BackupFolder folder(temp.Path("backups/radios"), clock.Clock());
  const RadioImage image = test::BlankImage();

  const auto first = folder.Save("/dev/pts/3", image);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.path, temp.Path("backups/radios/pts-3-20250101T120000Z.dat"));
  // The same second again, and a file somebody left under the next name.
  Touch(temp.Path("backups/radios/pts-3-20250101T120000Z-2.dat"), "mine");
  const auto second = folder.Save("/dev/pts/3", image);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.path, temp.Path("backups/radios/pts-3-20250101T120000Z-3.dat"));
  std::ifstream left(temp.Path("backups/radios/pts-3-20250101T120000Z-2.dat"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), "mine");

  // The backup is the data file a read saves.
  ByteString bytes;
  ASSERT_TRUE(ReadWholeFile(first.path, bytes).ok);
  const auto decoded = DecodeDataFile(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, image.Bytes());

  // A folder that cannot be made is said so, and nothing is saved.
  Touch(temp.Path("plain"));
  BackupFolder blocked(temp.Path("plain/backups"), clock.Clock());
  const auto failed = blocked.Save("/dev/pts/3", image);
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error.find(temp.Path("plain/backups")), std::string::npos) << failed.error;
}

TEST(Backups, CleanupAtMostOnceADay) {
  const test::TempFolder temp;
  ManualClock clock;
  clock.now = At("20260601T080000Z");
  BackupFolder folder(temp.Root().string(), clock.Clock());
  Touch(temp.Root() / "ttyUSB0-20250101T000000Z.dat");
  Touch(temp.Root() / "ttyUSB0-20250102T000000Z.dat");
  Touch(temp.Root() / "readme.txt");

  EXPECT_EQ(folder.CleanUp(), std::vector<std::string>{"ttyUSB0-20250101T000000Z.dat"});
  EXPECT_EQ(Names(temp.Root()), (std::vector<std::string>{std::string(kBackupCleanupRecord), "readme.txt",
                                                          "ttyUSB0-20250102T000000Z.dat"}));

  // A newer backup makes the other one expendable, but not before a day has passed.
  Touch(temp.Root() / "ttyUSB0-20260601T070000Z.dat");
  clock.now += 23h;
  EXPECT_TRUE(folder.CleanUp().empty());
  EXPECT_TRUE(std::filesystem::exists(temp.Root() / "ttyUSB0-20250102T000000Z.dat"));
  clock.now += 1h;
  EXPECT_EQ(folder.CleanUp(), std::vector<std::string>{"ttyUSB0-20250102T000000Z.dat"});
  EXPECT_TRUE(std::filesystem::exists(temp.Root() / "ttyUSB0-20260601T070000Z.dat"));

  // A folder that is not there has nothing to clean, and is not made.
  BackupFolder missing(temp.Path("none"), clock.Clock());
  EXPECT_TRUE(missing.CleanUp().empty());
  EXPECT_FALSE(std::filesystem::exists(temp.Path("none")));
}

}  // namespace
}  // namespace qx70
