// The main window's face: captions in both languages, the language change,
// the toolbar and the about box.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>

#include "core/image/SignalCodec.h"
#include "desktop/AboutDialog.h"
#include "desktop/PrintDialog.h"
#include "desktop/Twips.h"
#include "qt/DateText.h"
#include "qt/LanguageFace.h"
#include "support/MainWindowFixture.h"

namespace qx70::test {
namespace {

// Each test writes the stored settings before it builds a Program, because the window takes its
// language from them while it is being built: Language 0 starts in English, 1 in Chinese. A test
// that needs another start calls ResetSettings again before its Program.
class Face : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}}); }
};

// Every caption the main window takes from the text table, as it shows them.
void ExpectCaptions(Program& program, Language language) {
  // The same checks run for both languages and more than once in a test, so a failure has to say
  // which language was expected.
  SCOPED_TRACE(static_cast<int>(language));
  // The expected words come from the program's own text table. What is checked here is that each
  // widget shows the right entry, not how the entry is worded; a wrong word in the table would
  // pass.
  auto text = [&](TextId id) { return Text(id, language); };
  const std::pair<const char*, TextId> menus[] = {
      {"mnuFile", TextId::FileMenu},
      {"mnuFile_New", TextId::FileNew},
      {"mnuFile_Open", TextId::FileOpen},
      {"mnuFile_Save", TextId::FileSave},
      {"mnuFile_SaveAs", TextId::FileSaveAs},
      {"mnuFile_Recent", TextId::FileRecentFiles},
      {"mnuFile_ClearRecent", TextId::FileClearRecentFiles},
      {"mnuFile_ImportChannels", TextId::FileImportChannels},
      {"mnuFile_ExportChannels", TextId::FileExportChannels},
      {"mnuFile_OpenBackups", TextId::FileOpenBackups},
      {"mnuFile_Compare", TextId::FileCompare},
      {"mnuFile_CompareRadio", TextId::FileCompareRadio},
      {"mnuFile_Print", TextId::FilePrint},
      {"mnuFile_Exit", TextId::FileExit},
      {"mnuProgram", TextId::ProgramMenu},
      {"mnuProgram_Read", TextId::ProgramRead},
      {"mnuProgram_Write", TextId::ProgramWrite},
      {"mnuProgram_Station", TextId::ProgramStation},
      {"mnuProgram_Radio", TextId::ProgramRadio},
      {"mnuProgram_OptFeatures", TextId::ProgramOptionalFeatures},
      {"mnuProgram_Batch", TextId::ProgramBatch},
      {"mnuSetup", TextId::SetupMenu},
      {"mnuSetup_CommPort", TextId::SetupCommPort},
      {"mnuSetup_Lang", TextId::SetupLanguage},
      {"mnuHelp", TextId::HelpMenu},
      {"mnuHelp_About", TextId::HelpAbout},
  };
  // Both sides keep the ampersand that marks the access key, so nothing is stripped before the
  // comparison.
  for (const auto& [name, n] : menus) EXPECT_EQ(program.Find<QAction>(name)->text().toStdString(), text(n)) << name;
  // About has no button text of its own and borrows the menu's entry, which is why its tooltip
  // carries an ampersand ("&About" in English).
  const std::pair<const char*, TextId> tips[] = {{"New", TextId::NewButton},   {"Open", TextId::OpenButton},
                                                 {"Save", TextId::SaveButton}, {"Print", TextId::PrintButton},
                                                 {"Read", TextId::ReadButton}, {"Write", TextId::WriteButton},
                                                 {"About", TextId::HelpAbout}};
  for (const auto& [key, n] : tips) {
    const std::string name = std::string("tlbActions_") + key;
    EXPECT_EQ(program.Find<QAction>(name.c_str())->toolTip().toStdString(), text(n)) << key;
  }
  EXPECT_EQ(program.Find<QGroupBox>("fraGeneral")->title().toStdString(), text(TextId::General));
  EXPECT_EQ(program.Find<QGroupBox>("fraMemChannel")->title().toStdString(), text(TextId::MemoryChannel));
  const TextId labels[] = {TextId::Model, TextId::FrequencyLabel, TextId::Step, TextId::ManualLabel};
  // The position in `labels` is the number at the end of the widget's name: entry 2, Step, is
  // checked against lblGeneral2. Reordering the array breaks the match. Labels that are hidden for
  // the current model are checked too.
  for (int i = 0; i < 4; ++i) {
    const std::string name = "lblGeneral" + std::to_string(i);
    EXPECT_EQ(program.Find<QLabel>(name.c_str())->text().toStdString(), text(labels[i]));
  }
  auto* manual = program.Find<QComboBox>("cboGenManual");
  EXPECT_EQ(manual->itemText(0).toStdString(), text(TextId::Enable));
  EXPECT_EQ(manual->itemText(1).toStdString(), text(TextId::Disable));
  auto* band = program.Find<QComboBox>("cboGenFreq");
  // Entry 7 is a word and follows the language, unlike the numeric presets.
  EXPECT_EQ(band->itemText(7).toStdString(), text(TextId::Custom));
  EXPECT_EQ(band->itemText(4), "400 - 470 MHz");  // the preset texts are the same in both
  QTableWidget* grid = program.Table().Grid();
  for (int column = 0; column < kColumnCount; ++column) {
    const QTableWidgetItem* header = grid->horizontalHeaderItem(column);
    // A missing header item would be dereferenced on the next line. ASSERT leaves only this
    // helper, which must therefore return void; the calling test carries on.
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text().toStdString(), text(kColumnHeaderTexts[static_cast<std::size_t>(column)]));
  }
  EXPECT_EQ(program.Table().SignalList()->itemText(0).toStdString(), text(TextId::None));
  // This holds only for an untitled image on the 136 - 174 MHz band, so call the helper before a
  // file is saved or opened and before the band is changed. The word for the file name is
  // translated, while "Untitled" stays the same in both languages.
  EXPECT_EQ(program.Title(), "QX70[136 - 174 MHz] [" + text(TextId::FileName) + ": Untitled]");
}

// The language list's entry for a language: English first, then Chinese.
int EntryOf(Language language) { return language == Language::English ? 0 : 1; }

// Opens the language dialog, picks `language` and leaves with OK or Cancel.
void ChooseLanguage(Program& program, Language language, bool ok) {
  // The first function opens the dialog, the second is handed the open dialog and has to close it
  // with one of its buttons.
  WithModalDialog([&] { program.Trigger("mnuSetup_Lang"); },
                  [&](QDialog& dialog) {
                    EXPECT_EQ(dialog.objectName(), "frmLanguage");
                    auto* list = dialog.findChild<QComboBox*>("cboLang");
                    // Checked before the selection is moved: the list must open on the language in
                    // use, not on a fixed first entry.
                    EXPECT_EQ(list->currentIndex(), EntryOf(program.State().language));
                    // The entry is picked for Cancel as well, so a Cancel shows that a selection
                    // alone changes nothing.
                    list->setCurrentIndex(EntryOf(language));
                    QTest::mouseClick(dialog.findChild<QPushButton*>(ok ? "cmdOK" : "cmdCancel"), Qt::LeftButton);
                  });
}

// Qt's own buttons and dialogs speak the program's language: its Chinese
// translation is loaded while the language is Chinese, from the start and
// at once on a change, and removed for English; the font then asks for the
// Simplified Chinese face.
TEST_F(Face, QtsOwnButtonsAndTheFontFollowTheLanguage) {
  // A new box is built on each call because Qt looks up the words of its standard buttons when
  // they are created; a box kept from before the change would still hold the old ones. It is never
  // shown.
  auto buttons = [] {
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
    // Some platforms put an access key mark into the button text, so it is removed to compare the
    // bare word.
    return std::make_pair(box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')).toStdString(),
                          box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')).toStdString());
  };
  const std::pair<std::string, std::string> english{"OK", "Cancel"};
  const std::pair<std::string, std::string> chinese{"\u786e\u5b9a", "\u53d6\u6d88"};  // 确定, 取消
  // QFont::families gives the names asked for, not the font that ends up being drawn, so this
  // works on a machine without the Chinese font installed.
  auto chineseFace = [] { return QApplication::font().families().contains(QString::fromLatin1(kChineseFontFamily)); };
  {
    // Replaces the English start from SetUp, so the translation must be loaded by the start itself
    // and not by a change of language.
    ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 1}});
    Program program;
    EXPECT_TRUE(QtTranslationLoaded());
    EXPECT_EQ(buttons(), chinese);
    EXPECT_TRUE(chineseFace());
    EXPECT_TRUE(program.Table().Grid()->font().families().contains(QString::fromLatin1(kChineseFontFamily)));
    ChooseLanguage(program, Language::English, true);
    EXPECT_FALSE(QtTranslationLoaded());
    EXPECT_EQ(buttons(), english);
    EXPECT_FALSE(chineseFace());
    ChooseLanguage(program, Language::Chinese, false);  // Cancel changes nothing
    // The dialog had Chinese selected when it was cancelled, yet a newly made box still speaks
    // English.
    EXPECT_EQ(buttons(), english);
    ChooseLanguage(program, Language::Chinese, true);
    EXPECT_EQ(buttons(), chinese);
    EXPECT_TRUE(chineseFace());
  }
  {
    // A window started in Chinese is built in the face, not only drawn in
    // it: before it is ever shown its parts already have it, so what was
    // measured while it was built was measured in the face it shows.
    QApplication::setFont(ApplyLanguageFace(Language::English));
    // The block above left the application in the Chinese face and it has just been set back to
    // English, so the face found below can only come from building this window.
    ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 1}});
    // Declared before the window so that they are destroyed after it.
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs files;
    // Built directly instead of through Program, whose window is already visible when a test gets
    // it.
    MainWindow hidden({messages, files});
    EXPECT_TRUE(hidden.font().families().contains(QString::fromLatin1(kChineseFontFamily)));
    EXPECT_TRUE(hidden.findChild<QComboBox*>("cboGenFreq")
                    ->font()
                    .families()
                    .contains(QString::fromLatin1(kChineseFontFamily)));
  }
  ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}});
  Program program;
  EXPECT_EQ(buttons(), english);
  EXPECT_FALSE(chineseFace());
  // Open windows take the new font as the change reaches them, the table
  // (which sets its own font size) included.
  ChooseLanguage(program, Language::Chinese, true);
  // Lets events still waiting from the change be delivered before the fonts of the open widgets
  // are read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(program.Find<QLabel>("lblGeneral0")->font().families().contains(QString::fromLatin1(kChineseFontFamily)));
  EXPECT_TRUE(program.Table().Grid()->font().families().contains(QString::fromLatin1(kChineseFontFamily)));
  EXPECT_TRUE(program.Table().TextEditor()->font().families().contains(QString::fromLatin1(kChineseFontFamily)));
}

// Words in the table follow the language just as the captions do, while frequencies stay as they
// are. Channels 1 and 199 lie far apart, so a redraw of only the top rows would be noticed.
TEST_F(Face, LanguageChangeRedrawsCaptionsAndRows) {
  Program program;
  ExpectCaptions(program, Language::English);
  program.ProgramChannel(1, "146.50000");
  program.ProgramChannel(199, "170.00000");
  // Makes sure the cell showed the English word first; otherwise the check after the change would
  // prove little.
  ASSERT_EQ(program.Table().CellText(199, 3), "None");

  ChooseLanguage(program, Language::Chinese, true);
  EXPECT_EQ(program.State().language, Language::Chinese);
  ExpectCaptions(program, Language::Chinese);
  for (int row : {1, 199}) {
    EXPECT_EQ(program.Table().CellText(row, 3), Text(TextId::None, Language::Chinese));
    EXPECT_EQ(program.Table().CellText(row, 5), Text(TextId::Off, Language::Chinese));
    EXPECT_EQ(program.Table().CellText(row, 6), Text(TextId::Add, Language::Chinese));
    EXPECT_EQ(program.Table().CellText(row, 7), Text(TextId::High, Language::Chinese));
  }
  EXPECT_EQ(program.Table().CellText(1, 1), "146.50000");
  // The new language is remembered at exit, not at once.
  EXPECT_EQ(SettingNumber("Language"), 0);
  // The programmed channels left the image modified, so closing asks whether to save. No lets the
  // window close without a file dialog, and the language is stored on the way out.
  program.messages.replies = {MessageResult::No};
  program.window->close();
  EXPECT_EQ(SettingNumber("Language"), 1);
}

// The date of the status bar, and of the report's header, in the form the
// language writes it: year, month and day with their characters in Chinese
// (the system's short date in English), from the moment the language changes.
TEST_F(Face, TheDateIsWrittenAsTheLanguageWritesIt) {
  const QDate date(2026, 12, 21);
  EXPECT_EQ(DateText(date, Language::Chinese), QString::fromUtf8("2026年12月21日"));
  // A month and day of one digit are written without a leading zero: 1月5日, not 01月05日.
  EXPECT_EQ(DateText(QDate(2027, 1, 5), Language::Chinese), QString::fromUtf8("2027年1月5日"));
  // The English form depends on the machine's locale, so the expected text is computed rather than
  // written out.
  EXPECT_EQ(DateText(date, Language::English), QLocale::system().toString(date, QLocale::ShortFormat));

  Program program;
  auto* panel = program.Find<QLabel>("staDateTime_Date");
  // The panel shows today's date, so only its shape can be checked. One or two digits are allowed
  // for month and day, and the anchors rule out any text around them.
  const QRegularExpression chinese(QString::fromUtf8("^\\d{4}年\\d{1,2}月\\d{1,2}日$"));
  EXPECT_FALSE(chinese.match(panel->text()).hasMatch()) << panel->text().toStdString();
  ChooseLanguage(program, Language::Chinese, true);
  // Read straight after the dialog closes, without waiting for a timer, so the change itself must
  // rewrite the panel.
  EXPECT_TRUE(chinese.match(panel->text()).hasMatch()) << panel->text().toStdString();
  // The dialog is never shown; its request already holds the date that goes into the report's
  // header.
  PrintDialog print(program.State(), program.messages, nullptr, program.window.get());
  EXPECT_TRUE(chinese.match(QString::fromStdString(print.Request().date)).hasMatch()) << print.Request().date;
}

TEST_F(Face, TheSameLanguageOrCancelRedrawsNothing) {
  Program program;
  // A channel out of the band that no row has been drawn for: a redraw would erase it.
  EncodeFrequency(program.Image(), ChannelIndex(9), FrequencyField::Receive, "450.00000");
  // 450 MHz lies outside the 136 - 174 MHz band and was written straight into the image, past the
  // table. The copy includes it, so a redraw that erased it would make the bytes differ.
  const ImageBytes before = program.Image().Bytes();
  // The two ways to change nothing: OK on the language already in use, then Cancel with the other
  // one selected.
  ChooseLanguage(program, Language::English, true);
  ChooseLanguage(program, Language::Chinese, false);
  EXPECT_EQ(program.State().language, Language::English);
  EXPECT_EQ(program.Image().Bytes(), before);
  ExpectCaptions(program, Language::English);
}

// At a scale factor of 2 the toolbar shows pictures drawn at 32 px, not the
// 16 px ones blown up.
TEST_F(Face, ToolbarPicturesAreSharpAtScaleFactorTwo) {
  Program program;
  const std::pair<const char*, const char*> buttons[] = {{"New", "new"},     {"Open", "open"}, {"Save", "save"},
                                                         {"Print", "print"}, {"Read", "read"}, {"Write", "write"},
                                                         {"About", "about"}};
  for (const auto& [key, picture] : buttons) {
    const QIcon icon = program.Find<QAction>((std::string("tlbActions_") + key).c_str())->icon();
    const QImage drawn = QImage(QStringLiteral(":/qx70/toolbar/%1@2x.png").arg(QLatin1String(picture)));
    // A missing resource gives a null image of size 0 x 0; stopping here reports that instead of a
    // confusing mismatch below.
    ASSERT_EQ(drawn.size(), QSize(32, 32)) << picture;
    // 16 logical pixels at a ratio of 2 give 32 real ones. The format is converted first because
    // images of different formats can compare unequal even when they look the same.
    const QImage shown = icon.pixmap(QSize(16, 16), 2.0).toImage().convertToFormat(drawn.format());
    EXPECT_EQ(shown.size(), QSize(32, 32)) << key;
    EXPECT_TRUE(shown == drawn) << key;
    EXPECT_EQ(icon.pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16)) << key;
  }
}

TEST_F(Face, ToolbarButtonsRunTheirMenuCommands) {
  Program program;
  auto* bar = program.Find<QToolBar>("tlbActions");
  // Seven buttons and two separators: four buttons at 0 to 3, a separator at 4, two buttons at 5
  // and 6, a separator at 7 and the last button at 8.
  EXPECT_EQ(bar->actions().size(), 9);
  EXPECT_TRUE(bar->actions()[4]->isSeparator());
  EXPECT_TRUE(bar->actions()[7]->isSeparator());
  EXPECT_EQ(program.Find<QAction>("tlbActions_About")->toolTip(), "&About");
  EXPECT_EQ(program.Find<QAction>("tlbActions_New")->data().toString(), "New");
  for (QAction* action : bar->actions()) {
    if (action->isSeparator()) continue;
    EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
  }

  // New asks before it clears the image; Cancel ends the command there, and the recorded question
  // is enough to show that the button ran it.
  program.messages.replies = {MessageResult::Cancel};
  // The click goes to the tool button itself, so the path from button to command is tested, which
  // triggering the action would skip.
  QTest::mouseClick(bar->widgetForAction(program.Find<QAction>("tlbActions_New")), Qt::LeftButton);
  ASSERT_EQ(program.messages.shown.size(), 1u);
  EXPECT_EQ(program.messages.shown[0].text, "All data will be cleared.");
  // The image has no file yet, so Save has to ask for a name. That request is what gets counted;
  // no answer is scripted, so the dialog counts as cancelled.
  QTest::mouseClick(bar->widgetForAction(program.Find<QAction>("tlbActions_Save")), Qt::LeftButton);
  EXPECT_EQ(program.files.saved.size(), 1u);
  // The image is unmodified, so Open goes straight to its file dialog without the question about
  // saving.
  QTest::keyClick(program.window.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(program.files.opened.size(), 1u);

  const std::pair<const char*, const char*> shortcuts[] = {
      {"mnuFile_New", "Ctrl+N"},      {"mnuFile_Open", "Ctrl+O"},    {"mnuFile_Save", "Ctrl+S"},
      {"mnuFile_Print", "Ctrl+P"},    {"mnuProgram_Read", "Ctrl+R"}, {"mnuProgram_Write", "Ctrl+W"},
      {"mnuProgram_Radio", "Ctrl+D"}, {"mnuFile_SaveAs", ""},        {"mnuProgram_Batch", ""},
  };
  for (const auto& [name, keys] : shortcuts)
    EXPECT_EQ(program.Find<QAction>(name)->shortcut(), QKeySequence(QString::fromLatin1(keys))) << name;
}

TEST_F(Face, WindowArrangement) {
  Program program;
  QMainWindow& window = *program.window;
  // The classic size to begin with; it may grow and be maximised.
  EXPECT_EQ(program.Table().height(), TwipsToPixelsY(&window, 5400));
  // With the next check, this rules out a fixed size: a window that cannot be resized has its
  // minimum and maximum equal to its size.
  EXPECT_LT(window.minimumSize().height(), window.size().height());
  EXPECT_GT(window.maximumSize().height(), window.size().height());
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window.windowIcon().isNull());
  auto* status = program.Find<QStatusBar>("staDateTime");
  const QString date = program.Find<QLabel>("staDateTime_Date")->text();
  EXPECT_FALSE(date.isEmpty());
  EXPECT_FALSE(program.Find<QLabel>("staDateTime_Time")->text().isEmpty());
  // A child widget counts as visible only when its window is shown too.
  EXPECT_TRUE(status->isVisible());
  // The step and manual controls exist but stay hidden for this model. They are still filled and
  // captioned, as the entry count below and ExpectCaptions show.
  EXPECT_FALSE(program.Find<QComboBox>("cboStep")->isVisible());
  EXPECT_FALSE(program.Find<QComboBox>("cboGenManual")->isVisible());
  EXPECT_FALSE(program.Find<QLabel>("lblGeneral2")->isVisible());
  EXPECT_TRUE(program.Find<QComboBox>("cboGenModel")->isVisible());
  EXPECT_EQ(program.Find<QComboBox>("cboGenModel")->currentText(), "QX70");
  EXPECT_EQ(program.Find<QComboBox>("cboStep")->count(), 7);
  // The whole table width fits in its frame.
  EXPECT_LE(program.Table().width(), program.Find<QGroupBox>("fraMemChannel")->contentsRect().width());
}

TEST_F(Face, AboutBoxLines) {
  for (Language language : {Language::English, Language::Chinese}) {
    const std::vector<std::string> lines = AboutLines(language);
    // The empty third line becomes the blank line in the middle of the box, where the lines are
    // joined with line breaks.
    const std::vector<std::string> expected = {
        "QX70 " + Text(TextId::RadioProgrammingSoftware, language), Text(TextId::For, language) + " QX70", "",
        Text(TextId::Version, language) + " 1.05", Text(TextId::Release, language) + " 8/25/2009"};
    EXPECT_EQ(lines, expected);
  }
  Program program;
  WithModalDialog([&] { program.Trigger("mnuHelp_About"); },
                  [&](QDialog& dialog) {
                    EXPECT_EQ(dialog.objectName(), "frmAbout");
                    EXPECT_EQ(dialog.windowTitle(), "About QX70");
                    EXPECT_EQ(dialog.findChild<QLabel*>("lblAbout")->text(),
                              "QX70 Radio Programming Software\nFor QX70\n\nVersion 1.05\nRelease 8/25/2009");
                    // Escape must close the box at once, since its visibility is checked while the
                    // handler is still running.
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                    EXPECT_FALSE(dialog.isVisible());
                  });
}

}  // namespace
}  // namespace qx70::test
