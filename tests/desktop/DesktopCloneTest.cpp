// Read from Radio and Write to Radio in the desktop program, through the
// clone window and the real serial port, against the simulated radio on a
// pseudo-terminal; the test answers the message boxes.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "SimProcess.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "desktop/ChannelTable.h"
#include "desktop/CloneWindow.h"
#include "desktop/MainWindow.h"
#include "qt/LanguageFace.h"
#include "qt/SettingsKey.h"
#include "support/CliRunner.h"
#include "support/RadioMemories.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

using test::AsSaved;
using test::RadioMemory;

// Takes the URLs the program hands to the system's file manager.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QUrl opened;
 public slots:
  void Open(const QUrl& url) { opened = url; }
};

// The clone window's read comes up first; the difference follows it, and is
// the dialog driven.
void DriveDiffDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& drive) {
  bool driven = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (driven || !dialog || !dialog->isVisible() || dialog->objectName() != QLatin1String("frmDiff")) return;
    driven = true;
    drive(*dialog);
  });
  poll.start(5);
  open();
  EXPECT_TRUE(driven);
}

// The rows of the difference, each as the tab-separated line qx70-cli prints.
std::vector<std::string> DiffRows(QDialog& dialog) {
  const auto* table = dialog.findChild<QTableWidget*>("tblDiff");
  std::vector<std::string> texts;
  for (int r = 0; r < table->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
      if (const QTableWidgetItem* item = table->item(r, c)) cells << item->text();
    texts.push_back(cells.join(QLatin1Char('\t')).toStdString());
  }
  return texts;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

QWidget* CloneWindowShown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmClone") && w->isVisible()) return w;
  return nullptr;
}

class DesktopCloneTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<MainWindow>(MainWindowServices{messages_, files_});
    State().backupFolder = folder_.Path("backups");
    // What a write will change is shown only where a test asks for it.
    WriteShowChangesBeforeWrite(false);
    State().language = Language::English;
    // As a change of language does: the system's reasons come in English too.
    QApplication::setFont(ApplyLanguageFace(Language::English));
    window_->RefreshMainFace();
  }
  void TearDown() override {
    radio_.reset();
    window_.reset();
  }

  ProgramState& State() { return window_->State(); }
  std::string MemoryPath() const { return folder_.Path("memory.bin"); }
  void StartRadio(const ImageBytes& memory, std::vector<std::string> options = {}) {
    ASSERT_TRUE(WriteFileAtomically(MemoryPath(), ByteString(memory.begin(), memory.end())).ok);
    options.insert(options.begin(), {"--memory", MemoryPath()});
    radio_ = std::make_unique<sim::SimProcess>(QX70_SIM, options);
    ASSERT_FALSE(radio_->Device().empty());
    State().otherPort = radio_->Device();
  }
  void Trigger(const char* action) {
    QAction* a = window_->findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const MessageRequest& m : messages_.shown) texts.push_back(m.text);
    return texts;
  }
  // An edit the user has not saved: channel 1 at 145 MHz.
  void EditChannelOne() {
    EncodeFrequency(State().image, ChannelIndex(0), FrequencyField::Receive, "145.00000");
    State().image[FlagsAddress(ChannelIndex::FromNumber(1))] = 0xFF;
    window_->Table().RenderChannelRow(1);
    ASSERT_TRUE(State().image.IsImageModified());
  }

  ScriptedMessageBoxes messages_;
  ScriptedFileDialogs files_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<sim::SimProcess> radio_;
  test::TempFolder folder_;
};

TEST_F(DesktopCloneTest, ReadReplacesTheImageShowsItsBandAndCountsAsSaved) {
  const ImageBytes memory = RadioMemory({400, 470});
  StartRadio(memory);
  EditChannelOne();
  messages_.replies = {MessageResult::Ok, MessageResult::Ok};
  Trigger("mnuProgram_Read");

  ASSERT_EQ(Shown(),
            (std::vector<std::string>{"Read data from radio.\r\nDo you wish to continue?", "Reading completed!"}));
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::Question);
  EXPECT_EQ(messages_.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(messages_.shown[0].title, "QX70");
  // The band list followed the image without blanking it (no band warning).
  EXPECT_EQ(window_->findChild<QComboBox*>("cboGenFreq")->currentIndex(), 4);
  ImageBytes expected = AsSaved(memory);
  expected[addr::FirstProgrammed] = memory[addr::FirstProgrammed];  // only a save or a write records it
  EXPECT_EQ(State().image.Bytes(), expected);
  EXPECT_FALSE(State().image.IsImageModified());
  EXPECT_FALSE(State().loadingImage);
  EXPECT_EQ(QString(window_->windowTitle()).remove("[*]").toStdString(), BuildMainTitle(State()));
  EXPECT_FALSE(window_->isWindowModified());
  EXPECT_NE(window_->windowTitle().indexOf("400 - 470 MHz"), -1);
  EXPECT_EQ(window_->Table().CellText(3, 1), "446.00625");
  EXPECT_EQ(window_->Table().CellText(1, 1), "");
  EXPECT_EQ(window_->Table().CellText(12, 1), "") << "out of band, erased as drawn";
}

// A completed read is kept in the backups folder as the data file a read
// saves; when the folder cannot take it, a warning says so and the read stands.
// File > Open Backups… makes the folder and hands it to the system.
TEST_F(DesktopCloneTest, ReadKeepsABackupAndOpenBackupsShowsTheFolder) {
  const ImageBytes memory = RadioMemory({400, 470});
  StartRadio(memory);
  messages_.replies = {MessageResult::Ok, MessageResult::Ok};
  Trigger("mnuProgram_Read");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path("backups"))) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  ByteString bytes;
  ASSERT_TRUE(ReadWholeFile(files[0].string(), bytes).ok);
  EXPECT_EQ(DecodeDataFile(bytes), AsSaved(memory));

  ASSERT_TRUE(WriteFileAtomically(folder_.Path("plain"), ByteString{1}).ok);
  State().backupFolder = folder_.Path("plain/backups");
  messages_.shown.clear();
  messages_.replies = {MessageResult::Ok, MessageResult::Ok, MessageResult::Ok};
  Trigger("mnuProgram_Read");
  ASSERT_EQ(Shown(),
            (std::vector<std::string>{"Read data from radio.\r\nDo you wish to continue?", "Reading completed!",
                                      LoadText(TextId::BackupNotSaved, Language::English)}));
  EXPECT_NE(messages_.shown[2].detail.find(folder_.Path("plain/backups")), std::string::npos);
  EXPECT_EQ(State().image.Bytes()[0x30], AsSaved(memory)[0x30]);

  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
  State().backupFolder = folder_.Path("new/backups");
  Trigger("mnuFile_OpenBackups");
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_EQ(catcher.opened, QUrl::fromLocalFile(QString::fromStdString(folder_.Path("new/backups"))));
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path("new/backups")));
}

TEST_F(DesktopCloneTest, ACancelledReadLeavesImageTableAndModifiedStateAsTheyWere) {
  for (Language language : {Language::English, Language::Chinese}) {
    SCOPED_TRACE(static_cast<int>(language));
    State().language = language;
    StartRadio(RadioMemory(), {"--silent-from", "40"});
    EditChannelOne();
    const ImageBytes before = State().image.Bytes();
    const ImageBytes saved = State().image.SavedImage();
    const QString title = window_->windowTitle();
    messages_.shown.clear();
    messages_.replies = {MessageResult::Ok, MessageResult::Cancel};

    // While the clone waits for the silent radio (18 of 256 blocks read), look
    // at its window: Esc and closing do nothing.
    const std::string waiting = LoadText(TextId::CompletionPercentage, language) + ": 7%";
    bool looked = false;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
      QWidget* clone = CloneWindowShown();
      if (looked || !clone || clone->findChild<QLabel*>("lblPercent")->text().toStdString() != waiting) return;
      looked = true;
      EXPECT_EQ(clone->windowTitle().toStdString(), LoadText(TextId::ReadWindowTitle, language));
      EXPECT_FALSE(clone->windowFlags() & Qt::WindowCloseButtonHint);
      QTest::keyClick(clone, Qt::Key_Escape);
      clone->close();
      EXPECT_TRUE(clone->isVisible());
    });
    look.start();
    Trigger("mnuProgram_Read");
    EXPECT_TRUE(looked);

    ASSERT_EQ(Shown(), (std::vector<std::string>{LoadText(TextId::ReadDataFromRadio, language) + "\r\n" +
                                                     LoadText(TextId::DoYouWishToContinue, language),
                                                 LoadText(TextId::CheckConnectionRetry, language)}));
    EXPECT_EQ(messages_.shown[1].title, LoadText(TextId::Error, language));
    // Below the question, what failed.
    EXPECT_EQ(messages_.shown[1].detail,
              "no reply to the read of block 0x12 (address 0x0120) within 500 ms: 0 of 20 bytes came");
    EXPECT_EQ(State().image.Bytes(), before);
    EXPECT_EQ(State().image.SavedImage(), saved);
    EXPECT_TRUE(State().image.IsImageModified());
    EXPECT_EQ(window_->windowTitle(), title);
    EXPECT_EQ(window_->Table().CellText(1, 1), "145.00000");
    EXPECT_FALSE(State().loadingImage);
    EXPECT_EQ(CloneWindowShown(), nullptr);
  }
}

// A device that talks on the port without ever answering must not hold the
// clone window (it has no close box): 2 s after the handshake the question
// comes, saying why, and Cancel leaves the image alone.
TEST_F(DesktopCloneTest, APortThatKeepsTalkingBringsTheQuestionAfter2Seconds) {
  for (const char* rate : {"400", "1"}) {
    SCOPED_TRACE(rate);
    StartRadio(RadioMemory(), {"--babble", rate});
    EditChannelOne();
    const ImageBytes before = State().image.Bytes();
    messages_.shown.clear();
    messages_.replies = {MessageResult::Ok, MessageResult::Retry, MessageResult::Cancel};
    // Should the window hang after all, close it from outside so the test
    // fails instead of waiting for ever.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [] {
      if (auto* clone = qobject_cast<CloneWindow*>(CloneWindowShown())) clone->CloseCloneWindow();
    });
    rescue.start(15000);
    Trigger("mnuProgram_Read");
    EXPECT_TRUE(rescue.isActive()) << "the clone window hung";
    const std::string question =
        "The port is sending data that is not the radio's answer.\r\n"
        "Check Connection. Retry or Cancel?";
    ASSERT_EQ(Shown(),
              (std::vector<std::string>{"Read data from radio.\r\nDo you wish to continue?", question, question}));
    EXPECT_EQ(messages_.shown[1].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(State().image.Bytes(), before);
    EXPECT_EQ(CloneWindowShown(), nullptr);
  }
}

TEST_F(DesktopCloneTest, WriteSendsTheImageWithItsFirstProgrammedChannel) {
  ImageBytes before;
  before.fill(0x5A);
  for (int a = addr::RadioIdent; a < addr::RadioIdent + 8; ++a) before[static_cast<std::size_t>(a)] = 0xFF;
  StartRadio(before);
  EncodeFrequency(State().image, ChannelIndex(4), FrequencyField::Receive, "150.12500");
  State().image[FlagsAddress(ChannelIndex::FromNumber(5))] = 0xF9;
  window_->Table().RenderAllRows();
  messages_.replies = {MessageResult::Ok, MessageResult::Ok};
  Trigger("mnuProgram_Write");

  ASSERT_EQ(Shown(),
            (std::vector<std::string>{"Write data to radio.\r\nDo you wish to continue?", "Writing completed!"}));
  EXPECT_EQ(State().image[addr::FirstProgrammed], 4);
  EXPECT_EQ(radio_->Stop(), 0);
  ByteString after;
  ASSERT_TRUE(ReadWholeFile(MemoryPath(), after).ok);
  for (int a = 0; a < kImageSize; ++a) {
    const bool written = a < 0xED0 || a >= 0xFF0;
    ASSERT_EQ(after[static_cast<std::size_t>(a)], written ? State().image[a] : 0x5A) << std::hex << a;
  }
}

// Before a write the radio is read (kept as a backup) and what the write will
// change is shown in the lines `qx70-cli diff --port DEVICE FILE` prints;
// Cancel writes nothing, "Don't ask again" is remembered.
TEST_F(DesktopCloneTest, WriteShowsWhatItWillChangeFirst) {
  WriteShowChangesBeforeWrite(true);
  const ImageBytes memory = RadioMemory({400, 470});
  StartRadio(memory);
  State().image.Assign(memory);
  EncodeFrequency(State().image, ChannelIndex(2), FrequencyField::Receive, "446.10000");
  State().image[0xE14] = 7;
  StoreFirstProgrammedChannel(State().image);
  const std::string file = folder_.Path("image.dat");
  ASSERT_TRUE(WriteFileAtomically(file, *EncodeDataFile(State().image.Bytes())).ok);
  const test::CliRun cli = test::RunCli("diff --port " + radio_->Device() + " " + file);
  ASSERT_EQ(cli.status, 1) << cli.err;
  std::vector<std::string> expected;
  std::istringstream lines(cli.out);
  for (std::string line; std::getline(lines, line);) expected.push_back(line);

  messages_.replies = {MessageResult::Ok};
  DriveDiffDialog([&] { Trigger("mnuProgram_Write"); },
                  [&](QDialog& dialog) {
                    EXPECT_EQ(DiffRows(dialog), expected);
                    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
                  });
  EXPECT_EQ(Shown(), std::vector<std::string>{"Write data to radio.\r\nDo you wish to continue?"});
  std::size_t backups = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.Path("backups"))) ++backups;
  EXPECT_EQ(backups, 1u);

  messages_.shown.clear();
  messages_.replies = {MessageResult::Ok, MessageResult::Ok};
  DriveDiffDialog([&] { Trigger("mnuProgram_Write"); },
                  [&](QDialog& dialog) {
                    QTest::mouseClick(dialog.findChild<QCheckBox*>("chkDontAskAgain"), Qt::LeftButton, {},
                                      QPoint(6, 6));
                    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdWrite"), Qt::LeftButton);
                  });
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"Write data to radio.\r\nDo you wish to continue?", "Writing completed!"}));
  EXPECT_FALSE(ReadShowChangesBeforeWrite());
  EXPECT_EQ(radio_->Stop(), 0);
  ByteString after;
  ASSERT_TRUE(ReadWholeFile(MemoryPath(), after).ok);
  EXPECT_EQ(after[0xE14], 7);
}

// File > Compare with Radio… reads the radio (a backup, the image untouched)
// and shows what `qx70-cli diff FILE --port DEVICE` prints.
TEST_F(DesktopCloneTest, CompareWithRadioShowsTheLinesOfTheCommandLineDiff) {
  const ImageBytes memory = RadioMemory({400, 470});
  StartRadio(memory);
  State().image.Assign(memory);
  EncodeFrequency(State().image, ChannelIndex(2), FrequencyField::Receive, "446.10000");
  const ImageBytes before = State().image.Bytes();
  const std::string file = folder_.Path("image.dat");
  ASSERT_TRUE(WriteFileAtomically(file, *EncodeDataFile(before)).ok);
  const test::CliRun cli = test::RunCli("diff " + file + " --port " + radio_->Device());
  ASSERT_EQ(cli.status, 1) << cli.err;
  DriveDiffDialog([&] { Trigger("mnuFile_CompareRadio"); },
                  [&](QDialog& dialog) {
                    EXPECT_EQ(DiffRows(dialog), Lines(cli.out));
                    dialog.reject();
                  });
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(State().image.Bytes(), before);
}

TEST_F(DesktopCloneTest, NoPortOrNoConsentMeansNoClone) {
  State().otherPort = folder_.Path("no-such-port");
  EditChannelOne();
  Trigger("mnuProgram_Read");
  ASSERT_EQ(Shown(), std::vector<std::string>{"Cannot Open Communication Port."});
  EXPECT_EQ(messages_.shown[0].detail, folder_.Path("no-such-port") + ": No such file or directory");
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::Critical);
  EXPECT_EQ(messages_.shown[0].title, "QX70");
  Trigger("mnuProgram_Write");
  EXPECT_EQ(messages_.shown.size(), 2u);

  StartRadio(RadioMemory());
  messages_.shown.clear();
  messages_.replies = {MessageResult::Cancel, MessageResult::Cancel};
  Trigger("mnuProgram_Read");
  Trigger("mnuProgram_Write");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Read data from radio.\r\nDo you wish to continue?",
                                               "Write data to radio.\r\nDo you wish to continue?"}));
  ByteString memory;
  ASSERT_TRUE(ReadWholeFile(MemoryPath(), memory).ok);
  const ImageBytes radioBefore = RadioMemory();
  EXPECT_EQ(memory, ByteString(radioBefore.begin(), radioBefore.end()));
  EXPECT_TRUE(State().image.IsImageModified());
}

// The line under "Cannot Open Communication Port.": the device and the
// system's reason, the way to get access when the user may not open it, and
// for an option with no port behind it, that there is none.
TEST(CloneWindowBoxes, APortThatWillNotOpenIsNamedWithItsReason) {
  struct Case {
    std::string device, reason;
    bool accessDenied;
    Language language;
    std::string detail;
  };
  const std::string join = LoadText(TextId::JoinDialoutGroup, Language::English);
  ASSERT_NE(join.find("dialout"), std::string::npos);
  ASSERT_NE(LoadText(TextId::JoinDialoutGroup, Language::Chinese).find("dialout"), std::string::npos);
  const std::vector<Case> cases{
      {"/dev/ttyUSB0", "Permission denied", true, Language::English, "/dev/ttyUSB0: Permission denied\n" + join},
      {"/dev/ttyUSB0", "Permission denied", true, Language::Chinese,
       "/dev/ttyUSB0: Permission denied\n" + LoadText(TextId::JoinDialoutGroup, Language::Chinese)},
      // Busy or locked by another program: no group would help.
      {"/dev/ttyUSB0", "Permission error while locking the device", false, Language::English,
       "/dev/ttyUSB0: Permission error while locking the device"},
      {"", "no such serial port", false, Language::English, "COM3: no such serial port on this computer"},
      {"", "no such serial port", false, Language::Chinese, "COM3: \u672c\u673a\u6ca1\u6709\u8fd9\u4e2a\u4e32\u53e3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PortOpenFailureDetail(c.device, c.reason, c.accessDenied, "COM3", c.language), c.detail) << c.reason;
}

// What the session reports, the clone window shows as the radio program's
// boxes: text, title, icon, buttons and default, in the language in use.
TEST(CloneWindowBoxes, EachReportShowsItsBox) {
  struct Box {
    TextId text;
    std::optional<TextId> title;  // none: the product name
    MessageIcon icon;
    MessageButtons buttons;
    MessageResult defaultButton;
  };
  struct Case {
    const char* report;
    std::function<void(CloneWindow&)> call;
    Box box;
  };
  const std::vector<Case> cases{
      {"port not opened",
       [](CloneWindow& w) { w.ReportPortNotOpened("No such file or directory"); },
       {TextId::CannotOpenPort, std::nullopt, MessageIcon::Critical, MessageButtons::Ok, MessageResult::Ok}},
      {"read completed",
       [](CloneWindow& w) { w.ReportCompleted(CloneDirection::Read); },
       {TextId::ReadingCompleted, std::nullopt, MessageIcon::Information, MessageButtons::Ok, MessageResult::Ok}},
      {"write completed",
       [](CloneWindow& w) { w.ReportCompleted(CloneDirection::Write); },
       {TextId::WritingCompleted, std::nullopt, MessageIcon::Information, MessageButtons::Ok, MessageResult::Ok}},
      {"wrong model",
       [](CloneWindow& w) { w.ReportWrongModel(); },
       {TextId::ModelTypeWrong, TextId::Error, MessageIcon::None, MessageButtons::Ok, MessageResult::Ok}},
      {"retry?",
       [](CloneWindow& w) { w.RetryAfterFailure(CloneFailure{}); },
       {TextId::CheckConnectionRetry, TextId::Error, MessageIcon::Critical, MessageButtons::RetryCancel,
        MessageResult::Retry}},
  };
  for (Language language : {Language::English, Language::Chinese}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.report << " " << static_cast<int>(language));
      RadioImage image;
      QtSerialPort port(QString{});
      ScriptedMessageBoxes messages;
      CloneWindow window(CloneDirection::Read, image, port, messages, language, nullptr);
      c.call(window);
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].detail.empty(), c.box.text != TextId::CannotOpenPort);
      const MessageRequest& shown = messages.shown[0];
      EXPECT_EQ(shown.text, LoadText(c.box.text, language));
      EXPECT_EQ(shown.title, c.box.title ? LoadText(*c.box.title, language) : std::string(kProductName));
      EXPECT_EQ(shown.icon, c.box.icon);
      EXPECT_EQ(shown.buttons, c.box.buttons);
      EXPECT_EQ(shown.defaultButton, c.box.defaultButton);
    }
  }
  // The question's answer is the host's decision.
  RadioImage image;
  QtSerialPort port(QString{});
  ScriptedMessageBoxes messages;
  CloneWindow window(CloneDirection::Write, image, port, messages, Language::English, nullptr);
  messages.replies = {MessageResult::Retry, MessageResult::Cancel};
  EXPECT_TRUE(window.RetryAfterFailure(CloneFailure{}));
  EXPECT_FALSE(window.RetryAfterFailure(CloneFailure{}));
}

// The session's own open of the port (the trial open passed, the port has
// since gone): the window shows text 1600 and runs no clone.
TEST(CloneWindowBoxes, APortThatDoesNotOpenShowsItsBoxAndRunsNoClone) {
  RadioImage image;
  QtSerialPort port(QString{});
  ScriptedMessageBoxes messages;
  CloneWindow window(CloneDirection::Read, image, port, messages, Language::English, nullptr);
  EXPECT_EQ(window.Run(), CloneOutcome::PortFailed);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Cannot Open Communication Port.");
  EXPECT_EQ(messages.shown[0].title, "QX70");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace qx70

#include "DesktopCloneTest.moc"
