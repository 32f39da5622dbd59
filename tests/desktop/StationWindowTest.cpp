// The programming station driven through its own widgets against simulated
// radios on pseudo-terminals: one good, one silent, one that talks, one of
// another model and one whose memory does not hold a byte after the write.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SimProcess.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/program/ProgramState.h"
#include "desktop/StationWindow.h"
#include "qt/SettingsKey.h"
#include "support/CliRunner.h"
#include "support/ModalDialogs.h"
#include "support/RadioMemories.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/ScriptedPrinterDialogs.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

// Tests call Radio() for each simulator, then Open(), then work the tiles. The number n is the
// order of the Radio() calls and indexes radios_ and memories_ alike; it stays valid when a port
// is taken out of ports_, because tiles are found by device path.
class StationWindowTest : public testing::Test {
 protected:
  // The image to write equals the memory each simulator starts with, so a difference found later
  // comes from what the station itself puts in. With the changes dialog off, the write follows the
  // backup without waiting for an answer.
  void SetUp() override {
    state_.language = Language::English;
    state_.image.Assign(test::RadioMemory());
    state_.backupFolder = folder_.Path("backups");
    WriteStationShowChanges(false);
  }
  // Names count from the radios already present: the first call gives memory-0.bin and the adapter
  // "USB serial 1". The reference stays good when more radios are added, since the vector holds
  // pointers to the processes.
  sim::SimProcess& Radio(std::vector<std::string> options = {}) {
    const std::string file = folder_.Path("memory-" + std::to_string(radios_.size()) + ".bin");
    const ImageBytes memory = test::RadioMemory();
    EXPECT_TRUE(WriteFileAtomically(file, ByteString(memory.begin(), memory.end())).ok);
    memories_.push_back(file);
    options.insert(options.begin(), {"--memory", file});
    radios_.push_back(std::make_unique<sim::SimProcess>(QX70_SIM, options));
    EXPECT_FALSE(radios_.back()->Device().empty());
    ports_.push_back({radios_.back()->Device(), "USB serial " + std::to_string(radios_.size()), ""});
    return *radios_.back();
  }
  // The port list is passed as a function that reads ports_ when called, so a test can change
  // ports_ later and have the window pick it up.
  void Open() {
    window_ = std::make_unique<StationWindow>(
        state_, messages_, [this] { return ports_; }, nullptr, &files_, &printers_);
    window_->show();
  }
  // Gives nullptr when no tile shows the device. Result, StateText and Choose use the tile
  // unchecked, so call them only for a radio whose tile exists.
  QFrame* Tile(std::size_t n) const {
    for (QFrame* frame : window_->findChildren<QFrame*>(QStringLiteral("fraTile")))
      if (frame->property("device").toString().toStdString() == radios_[n]->Device()) return frame;
    return nullptr;
  }
  std::string Result(std::size_t n) const { return Tile(n)->property("result").toString().toStdString(); }
  std::string StateText(std::size_t n) const {
    return Tile(n)->findChild<QLabel*>(QStringLiteral("lblState"))->text().toStdString();
  }
  void Choose(std::size_t n) {
    // On the box itself: a wide check box takes no click beyond its text.
    QCheckBox* box = Tile(n)->findChild<QCheckBox*>(QStringLiteral("chkTakesPart"));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    ASSERT_TRUE(box->isChecked());
  }
  void Click(const char* name) {
    QTest::mouseClick(window_->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
  }
  // A radio without a tile is passed over, and "waiting" does not count as running.
  bool AnyRunning() const {
    for (std::size_t n = 0; n < radios_.size(); ++n)
      if (Tile(n) && Result(n) == "running") return true;
    return false;
  }
  // Stops the simulator before reading its file, so a radio can't take part in a session
  // afterwards. A short file leaves zeros at the end of the image; a long one is cut.
  ImageBytes MemoryOf(std::size_t n) {
    radios_[n]->Stop();
    ByteString bytes;
    EXPECT_TRUE(ReadWholeFile(memories_[n], bytes).ok);
    ImageBytes image{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    return image;
  }
  // The header counts as a line, so a log of n sessions has n + 1 lines.
  std::vector<std::string> LogLines() const {
    std::ifstream in(window_->LogPath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  test::TempFolder folder_;
  ProgramState state_;
  ScriptedMessageBoxes messages_;
  ScriptedFileDialogs files_;
  test::ScriptedPrinterDialogs printers_;
  std::vector<std::unique_ptr<sim::SimProcess>> radios_;
  std::vector<std::string> memories_;
  std::vector<StationPort> ports_;
  // Declared last and so destroyed first, while the state, the scripted dialogs and the simulators
  // it refers to still exist; folder_, declared first, goes last.
  std::unique_ptr<StationWindow> window_;
};

TEST_F(StationWindowTest, EachRadioIsBackedUpWrittenAndVerifiedOnItsOwn) {
  Radio();                                 // 0: good
  Radio({"--silent-from", "1"});           // 1: silent
  Radio({"--babble", "5"});                // 2: talks, and is no radio
  Radio({"--ident", "0102030405060708"});  // 3: another model
  Radio({"--flip-after-write", "0123"});   // 4: forgets a byte
  Open();
  for (std::size_t n = 0; n < radios_.size(); ++n) {
    ASSERT_NE(Tile(n), nullptr) << n;
    EXPECT_EQ(Result(n), "idle");
    EXPECT_EQ(StateText(n), "Not started");
    Choose(n);
  }
  // {n:02} becomes the radio's number counted from 1 in two digits, so radio 0 gets "U01".
  QTest::keyClicks(window_->findChild<QLineEdit*>(QStringLiteral("txtPowerOnPattern")), "U{n:02}");
  Click("cmdStart");
  // The tiles must turn to running within the click itself; otherwise the wait below would end at
  // once with nothing done.
  EXPECT_TRUE(AnyRunning());
  QTRY_VERIFY_WITH_TIMEOUT(!AnyRunning(), 20000);

  EXPECT_EQ(Result(0), "verified");
  EXPECT_EQ(StateText(0), "Written and verified");
  for (std::size_t n = 1; n <= 4; ++n) EXPECT_EQ(Result(n), "failed") << n;
  // rfind with position 0 is a starts-with test; the end of the text is left open.
  EXPECT_EQ(StateText(1).rfind("Backup failed: No reply from the radio: ", 0), 0u) << StateText(1);
  EXPECT_EQ(StateText(2).rfind("Backup failed: ", 0), 0u) << StateText(2);
  EXPECT_EQ(StateText(3), "Backup failed: Model type is wrong.");
  EXPECT_EQ(StateText(4).rfind("Verify failed: the byte at 0x0123 reads 0x", 0), 0u) << StateText(4);
  EXPECT_FALSE(Tile(0)->findChild<QPushButton*>(QStringLiteral("cmdRetry"))->isVisible());
  EXPECT_TRUE(Tile(4)->findChild<QPushButton*>(QStringLiteral("cmdRetry"))->isVisible());

  // The good radio holds the image with the first number; its old memory is a backup.
  const ImageBytes first = MemoryOf(0);
  // The five bytes 0xE1B to 0xE1F hold "U01": 30 for U, 0 and 1 for the digits, and 36 in the two
  // places left over.
  EXPECT_EQ(ByteString(first.begin() + 0xE1B, first.begin() + 0xE20), (ByteString{30, 0, 1, 36, 36}));
  EXPECT_EQ(MemoryOf(3), test::RadioMemory()) << "another model hears no write";
  std::size_t backups = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.Path("backups"))) ++backups;
  EXPECT_EQ(backups, 2u);  // the good radio and the forgetful one

  std::vector<std::string> log = LogLines();
  // The header and one line for each of the five radios, whether verified or failed.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0].rfind("Time,Port,Adapter Serial,Radio Ident,", 0), 0u);

  // Retry repeats the red radio alone.
  const std::size_t before = log.size();
  // Radio 4 can be tried again because MemoryOf has stopped only radios 0 and 3.
  QTest::mouseClick(Tile(4)->findChild<QPushButton*>(QStringLiteral("cmdRetry")), Qt::LeftButton);
  EXPECT_EQ(Result(4), "running");
  EXPECT_NE(Result(1), "running");
  QTRY_VERIFY_WITH_TIMEOUT(!AnyRunning(), 20000);
  EXPECT_EQ(Result(4), "failed");
  EXPECT_EQ(LogLines().size(), before + 1);
}

// The pattern is checked for the chosen radios before a session begins, so one bad text keeps them
// all idle. "UNI" and three digits make six characters, one more than the five places filled in
// the test above.
TEST_F(StationWindowTest, APatternThatDoesNotFitStartsNothingAndTilesFollowTheCables) {
  Radio();
  Radio();
  Open();
  Choose(0);
  Choose(1);
  QTest::keyClicks(window_->findChild<QLineEdit*>(QStringLiteral("txtPowerOnPattern")), "UNI{n:03}");
  // Queued before the click, because the message is answered while the click is being handled.
  messages_.replies = {MessageResult::Ok};
  Click("cmdStart");
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text.rfind("the power-on pattern \"UNI{n:03}\" gives \"UNI002\" for radio 2", 0), 0u)
      << messages_.shown[0].text;
  EXPECT_EQ(Result(0), "idle");
  EXPECT_EQ(Result(1), "idle");

  // Only the port goes; radios_ keeps both entries, so Tile(0) now looks for a device the window
  // should no longer show.
  ports_.erase(ports_.begin());
  window_->RefreshPorts();
  EXPECT_EQ(Tile(0), nullptr);
  ASSERT_NE(Tile(1), nullptr);
  EXPECT_EQ(Tile(1)->findChild<QLabel*>(QStringLiteral("lblAdapter"))->text(), "USB serial 2");
}

TEST_F(StationWindowTest, StopEndsEverySession) {
  Radio({"--wire-timing"});
  Open();
  Choose(0);
  Click("cmdStart");
  // Progress past 2 proves that the backup is under way, so Stop interrupts a session and does not
  // merely precede it.
  QTRY_VERIFY_WITH_TIMEOUT(Tile(0)->findChild<QProgressBar*>(QStringLiteral("prgStep"))->value() > 2, 10000);
  Click("cmdStop");
  QTRY_VERIFY_WITH_TIMEOUT(!AnyRunning(), 5000);
  EXPECT_EQ(Result(0), "stopped");
  EXPECT_EQ(StateText(0), "Stopped during Backup");

  // Save Log keeps this run's lines as a CSV file of their own.
  files_.saveReplies = {folder_.Path("run.csv")};
  Click("cmdSaveLog");
  std::ifstream in(folder_.Path("run.csv"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The header and the single stopped session.
  ASSERT_EQ(lines.size(), 2u);
  // The comma before the device is at index 20, so the time ahead of it takes exactly 20
  // characters.
  EXPECT_EQ(lines[1].find("," + radios_[0]->Device() + ","), 20u) << lines[1];
  EXPECT_NE(lines[1].find(",stopped,backup,"), std::string::npos) << lines[1];

  // Print Log prints the run's record through the channel report's printer.
  printers_.pdfPath = QString::fromStdString(folder_.Path("run.pdf"));
  Click("cmdPrintLog");
  EXPECT_EQ(printers_.chooseCalls, 1);
  EXPECT_GT(std::filesystem::file_size(folder_.Path("run.pdf")), 0u);
}

TEST_F(StationWindowTest, EachRadioWaitsAfterItsBackupForWriteOrCancel) {
  // Undoes what SetUp wrote, and does so before Open(), so the window starts from the default.
  OpenSettingsKey()->remove(QStringLiteral("StationShowChanges"));  // on until the user unticks it
  Radio();
  Radio();
  Open();
  ASSERT_TRUE(window_->findChild<QCheckBox*>(QStringLiteral("chkShowChanges"))->isChecked());
  Choose(0);
  Choose(1);
  QTest::keyClicks(window_->findChild<QLineEdit*>(QStringLiteral("txtPowerOnPattern")), "U{n:02}");
  Click("cmdStart");
  // Waits for both states by name: AnyRunning alone would not tell waiting from failed.
  QTRY_VERIFY_WITH_TIMEOUT(Result(0) == "waiting" && Result(1) == "waiting", 20000);
  EXPECT_EQ(StateText(0), "Backed up: see Changes… to write or cancel");
  QPushButton* changes0 = Tile(0)->findChild<QPushButton*>(QStringLiteral("cmdChanges"));
  ASSERT_TRUE(changes0->isVisible());

  std::vector<std::string> shown;
  // The modal dialog holds up the click until it is closed, so the second function reads the table
  // and presses Write while the first is still inside its click.
  test::WithModalDialog([&] { QTest::mouseClick(changes0, Qt::LeftButton); },
                        [&](QDialog& dialog) {
                          const auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tblDiff"));
                          for (int r = 0; r < table->rowCount(); ++r) {
                            QStringList cells;
                            // Cells without an item are skipped, not joined as empty texts, so a
                            // row with three items gives three texts and two tabs, to match a line
                            // of the command line's output.
                            for (int c = 0; c < table->columnCount(); ++c)
                              if (const QTableWidgetItem* item = table->item(r, c)) cells << item->text();
                            shown.push_back(cells.join(QLatin1Char('\t')).toStdString());
                          }
                          QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdWrite")), Qt::LeftButton);
                        });
  EXPECT_EQ(Result(0), "running");
  EXPECT_EQ(Result(1), "waiting") << "each radio has its own answer";
  test::WithModalDialog(
      [&] { QTest::mouseClick(Tile(1)->findChild<QPushButton*>(QStringLiteral("cmdChanges")), Qt::LeftButton); },
      [&](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
      });
  QTRY_VERIFY_WITH_TIMEOUT(!AnyRunning(), 20000);
  EXPECT_EQ(Result(0), "verified");
  EXPECT_EQ(Result(1), "notwritten");
  EXPECT_EQ(StateText(1), "Not written");
  EXPECT_EQ(MemoryOf(1), test::RadioMemory()) << "a cancelled radio hears no write";

  // The lines are the command line's diff of the radio as it was and as it is now.
  const std::string before = folder_.Path("before.dat"), after = folder_.Path("after.dat");
  ASSERT_TRUE(WriteFileAtomically(before, *EncodeDataFile(test::RadioMemory())).ok);
  // MemoryOf stops radio 0, which is possible here because its write has already been verified.
  ASSERT_TRUE(WriteFileAtomically(after, *EncodeDataFile(MemoryOf(0))).ok);
  const test::CliRun cli = test::RunCli("diff " + before + " " + after);
  // Status 1 goes with differences found, so this run must also print some lines.
  ASSERT_EQ(cli.status, 1) << cli.err;
  std::vector<std::string> expected;
  std::istringstream lines(cli.out);
  for (std::string line; std::getline(lines, line);) expected.push_back(line);
  // Without this, two empty lists would compare equal and prove nothing.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(shown, expected);

  const std::vector<std::string> log = LogLines();
  ASSERT_EQ(log.size(), 3u);
  // The two sessions may end in either order, so both lines are searched together.
  EXPECT_NE((log[1] + log[2]).find(",not written,"), std::string::npos);
}

}  // namespace
}  // namespace qx70
