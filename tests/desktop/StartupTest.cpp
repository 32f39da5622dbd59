// Start-up and exit: the remembered values, the blank image they give, the
// captions of the remembered language and what the exit writes back.
#include <QMenuBar>

#include "support/MainWindowFixture.h"
#include "support/TempFolder.h"

namespace qx70::test {
namespace {

// Start-up leaves first-run texts in the settings and exit replaces them with numbers, so the test
// reads the same three keys twice: "ED" right after construction, 243 after the close.
TEST(Startup, FirstRunCreatesTheSettingsAndStartsInChinese) {
  ResetSettings();
  Program program;
  // Created at once, in their first-run forms.
  EXPECT_EQ(SettingValue("LastModel").toString(), "0");
  EXPECT_EQ(SettingValue("LastFreq").toString(), "ED");
  EXPECT_EQ(SettingValue("Language").toString(), "1");

  EXPECT_EQ(program.State().language, Language::Chinese);
  // The band code byte of the blank image: the remembered "ED" gives the same 243 as the fallback,
  // and the title shows its band, 136 - 174 MHz.
  EXPECT_EQ(program.Image()[0xE0A], 243);
  EXPECT_EQ(program.Image()[0xE0B], 0);
  EXPECT_FALSE(program.Image().IsImageModified());
  EXPECT_EQ(program.Title(), "QX70[136 - 174 MHz] [" + Text(TextId::FileName, Language::Chinese) + ": Untitled]");
  EXPECT_EQ(program.Find<QAction>("mnuFile")->text().toStdString(), Text(TextId::FileMenu, Language::Chinese));
  EXPECT_EQ(program.Find<QAction>("mnuFile_New")->text().toStdString(), Text(TextId::FileNew, Language::Chinese));
  EXPECT_EQ(program.Find<QGroupBox>("fraMemChannel")->title().toStdString(),
            Text(TextId::MemoryChannel, Language::Chinese));
  EXPECT_EQ(program.Find<QComboBox>("cboGenFreq")->currentIndex(), 0);
  // Entry 7 carries a translated text, so it also shows that the list was filled in the start-up
  // language.
  EXPECT_EQ(program.Find<QComboBox>("cboGenFreq")->itemText(7).toStdString(), Text(TextId::Custom, Language::Chinese));
  EXPECT_EQ(program.State().currentFileName, "Untitled");
  EXPECT_FALSE(program.State().programFolder.empty());

  // Unchanged, so closing asks nothing and writes numbers.
  program.window->close();
  EXPECT_TRUE(program.messages.shown.empty());
  EXPECT_EQ(SettingNumber("LastModel"), 0);
  EXPECT_EQ(SettingNumber("LastFreq"), 243);
  EXPECT_EQ(SettingNumber("Language"), 1);
}

// One case: the two settings as found at start-up, then what the program must make of them and
// write back at exit.
struct Remembered {
  QVariant lastFreq;  // invalid: missing
  QVariant language;
  // Expected in the image at start, after New, and as LastFreq at exit.
  int bandCode;
  Language started;
  int writtenLanguage;
};

// Of the band codes tried, 249 and 243 are kept and the rest give 243; a language that is neither
// 0 nor 1 gives Chinese. So {250, 7} starts with 243 in Chinese and leaves 243 and 1 behind, which
// replaces the bad values.
TEST(Startup, RememberedValuesGiveABandCodeAndALanguage) {
  const Remembered cases[] = {
      {249, 0, 249, Language::English, 0},
      {243, 1, 243, Language::Chinese, 1},
      {250, 7, 243, Language::Chinese, 1},
      {242, -1, 243, Language::Chinese, 1},
      {QString("ED"), QString("0"), 243, Language::English, 0},  // a first run's texts that never reached its exit
      {QVariant(), QVariant(), 243, Language::Chinese, 1},       // LastModel alone
      {QString("x"), QString("zh"), 243, Language::Chinese, 1},
  };
  for (const Remembered& c : cases) {
    SCOPED_TRACE(c.lastFreq.toString().toStdString() + " / " + c.language.toString().toStdString());
    // LastModel is there in each case, so even the case with two invalid values starts from
    // settings that are not empty.
    std::vector<std::pair<const char*, QVariant>> values{{"LastModel", 0}};
    if (c.lastFreq.isValid()) values.push_back({"LastFreq", c.lastFreq});
    if (c.language.isValid()) values.push_back({"Language", c.language});
    // Must come before Program is constructed, because start-up reads these values.
    ResetSettings(values);
    Program program;
    EXPECT_EQ(program.Image()[0xE0A], c.bandCode);
    EXPECT_EQ(program.State().language, c.started);
    EXPECT_EQ(program.Find<QAction>("mnuHelp_About")->text().toStdString(), Text(TextId::HelpAbout, c.started));
    // Every blank image made before another image is loaded keeps the code.
    program.messages.replies = {MessageResult::Ok};
    program.Trigger("mnuFile_New");
    EXPECT_EQ(program.Image()[0xE0A], c.bandCode);
    program.window->close();
    EXPECT_EQ(SettingNumber("LastModel"), 0);
    EXPECT_EQ(SettingNumber("LastFreq"), c.bandCode);
    EXPECT_EQ(SettingNumber("Language"), c.writtenLanguage);
  }
}

// The program starts with 243 and opens a file with another code. Code 245 is written back as it
// is, while 0xFF is written as 243.
TEST(Startup, ExitWritesTheBandCodeOfTheImageInUse) {
  test::TempFolder folder;
  for (const auto& [code, written] : {std::pair{245, 245}, std::pair{0xFF, 243}}) {
    ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}});
    Program program;
    RadioImage image;
    image.ClearImage();
    image[0xE0A] = static_cast<std::uint8_t>(code);
    const QString path = QString::fromStdString(folder.Path("band.dat"));
    WriteFileBytes(path, DataFileOf(image.Bytes()));
    program.files.openReplies = {path.toStdString()};
    program.Trigger("mnuFile_Open");
    // The opened image keeps its raw byte, 0xFF included, so the change to 243 belongs to the exit
    // and not to the loading.
    ASSERT_EQ(program.Image()[0xE0A], code);
    program.window->close();
    EXPECT_EQ(SettingNumber("LastFreq"), written);
  }
}

}  // namespace
}  // namespace qx70::test
