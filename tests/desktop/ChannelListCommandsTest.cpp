// File > Import Channels… and File > Export Channels… through the real
// widgets, with scripted file dialogs and message boxes.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <vector>

#include "core/files/ChannelList.h"
#include "support/FileSizeLimit.h"
#include "support/MainWindowFixture.h"

namespace qx70::test {
namespace {

// Runs the import and export commands of a whole main window and compares the reports, the table
// and the image bytes with what each list should give. A test writes its list into a temporary
// folder, queues the path as the file dialog's answer and triggers the menu item. The command runs
// to its end inside that trigger, so answers must be queued beforehand, and the modal dialogs are
// handled by functions listed under their object names in the order they open. What a test needs
// from a dialog is copied out before the dialog closes.
void Click(QDialog& dialog, const char* name) {
  auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

std::vector<std::string> ReportLines(QDialog& dialog) {
  std::vector<std::string> lines;
  auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstReport"));
  // A fatal assertion needs a function that returns void, so a missing list is recorded here and
  // the function returns no lines.
  EXPECT_NE(list, nullptr);
  if (list)
    for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
  return lines;
}

// Each test gets its own fixture object and so an empty folder, which lets the tests reuse names
// such as list.csv.
class ChannelLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are reset before the test body builds its Program, so one test's choices do not
    // reach the next.
    ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}});
    ASSERT_TRUE(folder.isValid());
  }
  // Only joins the names; the file need not exist, which the export targets and missing.csv rely
  // on.
  std::string Path(const char* name) const { return folder.filePath(name).toStdString(); }
  void WriteList(const char* name, const QByteArray& text) { WriteFileBytes(QString::fromStdString(Path(name)), text); }
  // Removes the folder with everything in it when the fixture is destroyed.
  QTemporaryDir folder;
};

TEST_F(ChannelLists, ImportShowsTheReportAndRedrawsTheTable) {
  Program program;
  program.ProgramChannel(7, "150.00000");
  // Row 1 is good except for its small letters, and row 2 has a frequency below the band, so one
  // import shows a changed, an imported and a skipped row.
  WriteList("list.csv", "Location,Frequency,Name,Tone,rToneFreq\n1,146.52,ab,Tone,100\n2,100\n");
  program.files.openReplies = {Path("list.csv")};
  std::vector<std::string> report;
  DriveModalDialogs([&] { program.Trigger("mnuFile_ImportChannels"); },
                    {{"frmImportChannels",
                      [&](QDialog& dialog) {
                        EXPECT_EQ(dialog.windowTitle(), "Import Channels");
                        auto* place = dialog.findChild<QCheckBox*>("chkPlaceFromCurrent");
                        auto* replace = dialog.findChild<QCheckBox*>("chkReplace");
                        ASSERT_TRUE(place && replace);
                        // The number in the caption is the current channel, 1 in a program just
                        // started.
                        EXPECT_EQ(place->text(), "&Place from the current channel (1)");
                        EXPECT_EQ(replace->text(), "&Erase every channel first");
                        EXPECT_FALSE(place->isChecked());
                        EXPECT_FALSE(replace->isChecked());
                        Click(dialog, "cmdOK");
                      }},
                     {"frmImportReport", [&](QDialog& dialog) {
                        EXPECT_EQ(dialog.windowTitle(), "Import Report");
                        report = ReportLines(dialog);
                        Click(dialog, "cmdOK");
                      }}});
  ASSERT_EQ(program.files.opened.size(), 1u);
  EXPECT_EQ(program.files.opened[0].filter.description, "Channel Lists (*.csv)");
  EXPECT_EQ(program.files.opened[0].filter.pattern, "*.csv");
  EXPECT_EQ(report, (std::vector<std::string>{"line 2: name \"ab\" taken as \"AB\"",
                                              "line 3: skipped: receive frequency 100 MHz is outside the band 136 "
                                              "- 174 MHz",
                                              "imported 1 channels, skipped 1, changed 1"}));
  ChannelTable& table = program.Table();
  EXPECT_EQ(table.CellText(1, kColRxFreq), "146.52000");
  // The tone of 100 in the rToneFreq column ends up as the channel's encode tone.
  EXPECT_EQ(table.CellText(1, kColEncode), "100.0");
  EXPECT_EQ(table.CellText(1, kColName), "AB");
  EXPECT_EQ(table.CellText(2, kColRxFreq), "");
  EXPECT_EQ(table.CellText(7, kColRxFreq), "150.00000");  // a channel the list does not name stays
  // What happened to single rows goes into the report; a message box is for a file or list that
  // fails as a whole.
  EXPECT_TRUE(program.messages.shown.empty());
  EXPECT_TRUE(program.Image().IsImageModified());
}

TEST_F(ChannelLists, ImportPlacesFromTheCurrentChannelAndErasesTheOthers) {
  Program program;
  program.ProgramChannel(7, "150.00000");
  // Row 20 becomes the current channel, which the caption in the dialog has to show.
  program.Table().SetCurrentCell(20, 3);
  // Both rows name Location 1. Placing from the current channel ignores that and goes by their
  // order, so they land in 20 and 21 and do not overwrite each other.
  WriteList("list.csv", "Location,Frequency\n1,146.52\n1,147\n");
  program.files.openReplies = {Path("list.csv")};
  DriveModalDialogs([&] { program.Trigger("mnuFile_ImportChannels"); },
                    {{"frmImportChannels",
                      [&](QDialog& dialog) {
                        EXPECT_EQ(dialog.findChild<QCheckBox*>("chkPlaceFromCurrent")->text(),
                                  "&Place from the current channel (20)");
                        Click(dialog, "chkPlaceFromCurrent");
                        Click(dialog, "chkReplace");
                        Click(dialog, "cmdOK");
                      }},
                     {"frmImportReport", [&](QDialog& dialog) {
                        EXPECT_EQ(ReportLines(dialog),
                                  std::vector<std::string>{"imported 2 channels, skipped 0, changed 0"});
                        Click(dialog, "cmdOK");
                      }}});
  ChannelTable& table = program.Table();
  EXPECT_EQ(table.CellText(20, kColRxFreq), "146.52000");
  EXPECT_EQ(table.CellText(21, kColRxFreq), "147.00000");
  // Channel 1 stays empty although both rows name it, and channel 7 is gone because every channel
  // was erased first.
  EXPECT_EQ(table.CellText(1, kColRxFreq), "");
  EXPECT_EQ(table.CellText(7, kColRxFreq), "");
  // The bitmap counts from 0, so bit 6 is channel 7. Erasing has to clear the in-use mark as well
  // as the record.
  EXPECT_FALSE(program.Image().Bit(addr::InUseBitmap, 6));
}

// A list of another band: the import asks to switch to the band that holds
// every row first (a blank image in it, as picking the band gives), and one
// undo gives back the channels and the band; No imports into the band as it is.
// Rows skipped for their Location end the report with how to place them.
TEST_F(ChannelLists, AListOfAnotherBandOffersTheBandThatHoldsIt) {
  Program program;
  program.ProgramChannel(7, "150.00000");
  // A copy of the whole image, against which the undo is compared byte by byte.
  const ImageBytes before = program.Image().Bytes();
  // The first two rows fit only the higher band. The third has a frequency of that band too, but
  // its Location 0 is not a channel, so it is skipped even after the switch.
  WriteList("uhf.csv", "Location,Frequency\n1,446.00625\n2,462.5625\n0,446.1\n");
  program.messages.replies = {MessageResult::Yes};
  std::vector<std::string> report;
  const auto importList = [&] {
    // Queued inside the function because it runs twice, and each import asks for a file again.
    program.files.openReplies = {Path("uhf.csv")};
    DriveModalDialogs([&] { program.Trigger("mnuFile_ImportChannels"); },
                      {{"frmImportChannels", [&](QDialog& dialog) { Click(dialog, "cmdOK"); }},
                       {"frmImportReport", [&](QDialog& dialog) {
                          report = ReportLines(dialog);
                          Click(dialog, "cmdOK");
                        }}});
  };
  importList();
  ASSERT_EQ(program.messages.shown.size(), 1u);
  // The count is 2, not 3: the row with Location 0 is not counted among those outside the band.
  EXPECT_EQ(program.messages.shown[0].text,
            "2 rows of uhf.csv lie outside the band 136 - 174 MHz; the band 400 - 470 MHz holds every row of the "
            "list. Switch to 400 - 470 MHz first? Frequency data will be cleared.");
  EXPECT_EQ(program.messages.shown[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(program.Image().Limits(), (BandLimits{400, 470}));
  // The band list in the main window has to follow the switch made by the import.
  EXPECT_EQ(program.Find<QComboBox>("cboGenFreq")->currentIndex(), 4);
  EXPECT_EQ(program.Table().CellText(1, kColRxFreq), "446.00625");
  // Changing the band clears the image, so channel 7 is lost although erasing was not ticked.
  EXPECT_EQ(program.Table().CellText(7, kColRxFreq), "");
  // The two lines about placing come after the summary, so the summary is not the last line of
  // such a report.
  EXPECT_EQ(report, (std::vector<std::string>{
                        "line 4: skipped: Location \"0\" is not a channel 1..199",
                        "imported 2 channels, skipped 1, changed 0",
                        "1 rows were skipped because their Location is not a channel 1..199",
                        "“Place from Channel 1” below imports the list again with its rows in order from channel 1, "
                        "whatever their Location",
                    }));
  // One step takes back both the band switch and the import; the bytes, the limits and the table
  // must all agree.
  program.Trigger("mnuEdit_Undo");
  EXPECT_EQ(program.Image().Bytes(), before);
  EXPECT_EQ(program.Image().Limits(), (BandLimits{136, 174}));
  EXPECT_EQ(program.Table().CellText(7, kColRxFreq), "150.00000");

  // No: the band stays and the rows outside it are skipped.
  program.messages.replies = {MessageResult::No};
  importList();
  EXPECT_EQ(program.Image().Limits(), (BandLimits{136, 174}));
  EXPECT_EQ(program.Table().CellText(7, kColRxFreq), "150.00000");
  // Three skipped rows, the summary and the two lines about placing make six, which puts the
  // summary at index 3. Two rows were skipped for the band and one for its Location.
  ASSERT_EQ(report.size(), 6u);
  EXPECT_EQ(report[3], "imported 0 channels, skipped 3, changed 0");
}

// A list numbered from 0 and past 199: the report offers to import it again
// with its rows in order from channel 1, and the whole is one undo step.
TEST_F(ChannelLists, AListNumberedPastTheChannelsCanBePlacedFromChannelOne) {
  Program program;
  program.ProgramChannel(7, "150.00000");
  const ImageBytes before = program.Image().Bytes();
  // None of the three Locations is a channel 1..199, so the first import places nothing. In file
  // order the rows then go to channels 1, 2 and 3.
  WriteList("club.csv", "Location,Frequency\n0,146.52\n250,146.94\n251,147.0\n");
  program.files.openReplies = {Path("club.csv")};
  std::vector<std::string> placed;
  DriveModalDialogs([&] { program.Trigger("mnuFile_ImportChannels"); },
                    {{"frmImportChannels", [&](QDialog& dialog) { Click(dialog, "cmdOK"); }},
                     {"frmImportReport",
                      [&](QDialog& dialog) {
                        // rfind with position 0 looks only at the start of the text, so 0 means
                        // that the last line begins with these words.
                        EXPECT_EQ(ReportLines(dialog).back().rfind("“Place from Channel 1” below", 0), 0u);
                        auto* place = dialog.findChild<QPushButton*>("cmdPlaceFromFirst");
                        ASSERT_NE(place, nullptr);
                        EXPECT_EQ(place->text(), "Place from Channel &1");
                        // The button closes this report and imports again, which opens a second
                        // report under the same name; hence the two entries for frmImportReport.
                        Click(dialog, "cmdPlaceFromFirst");
                      }},
                     {"frmImportReport", [&](QDialog& dialog) {
                        placed = ReportLines(dialog);
                        // The second import skipped no row for its Location, so there is nothing
                        // to offer.
                        EXPECT_EQ(dialog.findChild<QPushButton*>("cmdPlaceFromFirst"), nullptr);
                        Click(dialog, "cmdOK");
                      }}});
  EXPECT_EQ(placed, std::vector<std::string>{"imported 3 channels, skipped 0, changed 0"});
  EXPECT_EQ(program.Table().CellText(1, kColRxFreq), "146.52000");
  EXPECT_EQ(program.Table().CellText(3, kColRxFreq), "147.00000");
  // The rows fill channels 1 to 3 only, and nothing was to be erased, so channel 7 stays.
  EXPECT_EQ(program.Table().CellText(7, kColRxFreq), "150.00000");
  // Both imports count as one step: a single undo brings back the image from before the first.
  program.Trigger("mnuEdit_Undo");
  EXPECT_EQ(program.Image().Bytes(), before);
  EXPECT_EQ(program.Table().CellText(1, kColRxFreq), "");
}

TEST_F(ChannelLists, ARefusedListOrACancelChangesNothing) {
  Program program;
  program.ProgramChannel(7, "150.00000");
  const ImageBytes before = program.Image().Bytes();
  WriteList("bad.csv", "Location,Frequency,Name\n1,146.52,\"open\n2,147,x\n");
  program.files.openReplies = {Path("bad.csv")};
  DriveModalDialogs([&] { program.Trigger("mnuFile_ImportChannels"); }, {{"frmImportChannels", [&](QDialog& dialog) {
                                                                            // Erasing is ticked on purpose. The list must be
                                                                            // found good before any channel is erased, or
                                                                            // channel 7 would be lost to a list that was then
                                                                            // refused.
                                                                            Click(dialog, "chkReplace");
                                                                            Click(dialog, "cmdOK");
                                                                          }}});
  ASSERT_EQ(program.messages.shown.size(), 1u);
  // The message names the line where the quote opens, with the path on a line of its own below it.
  EXPECT_EQ(program.messages.shown[0].text, "not a channel list: line 2: a quote is left open\n" + Path("bad.csv"));
  EXPECT_EQ(program.messages.shown[0].title, "Error");
  EXPECT_EQ(program.messages.shown[0].icon, MessageIcon::Critical);
  EXPECT_EQ(program.Image().Bytes(), before);
  EXPECT_EQ(program.Table().CellText(7, kColRxFreq), "150.00000");

  // Cancel in the dialog: no import, no message.
  WriteList("good.csv", "Location,Frequency\n1,146.52\n");
  program.files.openReplies = {Path("good.csv")};
  DriveModalDialogs([&] { program.Trigger("mnuFile_ImportChannels"); },
                    {{"frmImportChannels", [&](QDialog& dialog) { Click(dialog, "cmdCancel"); }}});
  // Still the one message from the refused list, as the count runs on through the test.
  EXPECT_EQ(program.messages.shown.size(), 1u);
  EXPECT_EQ(program.Image().Bytes(), before);

  // A file that cannot be read is reported with its path before any dialog.
  program.files.openReplies = {Path("missing.csv")};
  // Triggered without any dialog functions, because the import stops before it opens its own
  // dialog.
  program.Trigger("mnuFile_ImportChannels");
  ASSERT_EQ(program.messages.shown.size(), 2u);
  EXPECT_NE(program.messages.shown[1].text.find("missing.csv"), std::string::npos);
  EXPECT_EQ(program.Image().Bytes(), before);
}

TEST_F(ChannelLists, ExportWritesTheListAtomically) {
  Program program;
  program.ProgramChannel(2, "146.52000");
  program.ProgramChannel(9, "150.00625");
  const ImageBytes before = program.Image().Bytes();
  program.files.saveReplies = {Path("list.csv")};
  program.Trigger("mnuFile_ExportChannels");
  ASSERT_EQ(program.files.saved.size(), 1u);
  // With no file open the suggestion is Untitled.csv. Later, with bank.dat as the current file, it
  // is bank.csv in the same folder.
  EXPECT_EQ(program.files.saved[0].startName, "Untitled.csv");
  EXPECT_EQ(program.files.saved[0].filter.pattern, "*.csv");
  EXPECT_TRUE(program.files.saved[0].confirmOverwrite);
  EXPECT_TRUE(program.messages.shown.empty());
  const QByteArray written = ReadFileBytes(QString::fromStdString(Path("list.csv")));
  // The file must match the exporter's text byte for byte, including its CR LF line ends.
  EXPECT_EQ(written.toStdString(), ExportChannelList(program.Image()));
  EXPECT_TRUE(written.contains("\r\n9,,150.006250,off,0.000000,"));
  // Exporting only reads the image.
  EXPECT_EQ(program.Image().Bytes(), before);

  // A write that fails leaves the previous list as it was, and nothing beside it.
  program.ProgramChannel(3, "147.00000");
  program.State().currentFileName = Path("bank.dat");
  program.files.saveReplies = {Path("list.csv")};
  {
    // Limits file size to 16 bytes, far less than the list, so the write fails partway. The limit
    // lasts to the end of the block, and the checks after it run without it.
    FileSizeLimit full(16);
    program.Trigger("mnuFile_ExportChannels");
  }
  EXPECT_EQ(program.files.saved.back().startName, Path("bank.csv"));
  ASSERT_EQ(program.messages.shown.size(), 1u);
  EXPECT_EQ(program.messages.shown[0].title, "QX70");
  EXPECT_NE(program.messages.shown[0].text.find("list.csv"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(QString::fromStdString(Path("list.csv"))), written);
  // list.csv alone means that no partly written file was left behind. bank.dat was only set as a
  // name and does not exist on disk.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"list.csv"});
}

// The report's text leaves the dialog as it reads: the selected lines with
// Ctrl+C, every line with Copy All, in both languages' captions.
TEST_F(ChannelLists, TheReportsLinesCanBeCopiedSelectedOrWhole) {
  Program program;
  WriteList("list.csv", "Location,Frequency,Name\n1,146.52,ab\n2,100\n3,147.00,cd\n");
  program.files.openReplies = {Path("list.csv")};
  QString copiedAll, copiedSelection, caption;
  DriveModalDialogs([&] { program.Trigger("mnuFile_ImportChannels"); },
                    {{"frmImportChannels", [&](QDialog& dialog) { Click(dialog, "cmdOK"); }},
                     {"frmImportReport", [&](QDialog& dialog) {
                        auto* copyAll = dialog.findChild<QPushButton*>(QStringLiteral("cmdCopyAll"));
                        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstReport"));
                        ASSERT_TRUE(copyAll && list);
                        caption = copyAll->text();
                        QTest::mouseClick(copyAll, Qt::LeftButton);
                        // The clipboard is read at once, because the Ctrl+C below replaces its
                        // content.
                        copiedAll = QGuiApplication::clipboard()->text();
                        list->clearSelection();
                        // The first and the last line are chosen with two unselected ones between
                        // them, so a copy of everything or of a connected range would not pass.
                        list->item(0)->setSelected(true);
                        list->item(list->count() - 1)->setSelected(true);
                        list->setFocus();
                        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
                        copiedSelection = QGuiApplication::clipboard()->text();
                        Click(dialog, "cmdOK");
                      }}});
  EXPECT_EQ(caption, "Copy &All");
  // The lines are joined by line feeds, with none after the last one.
  EXPECT_EQ(copiedAll.toStdString(),
            "line 2: name \"ab\" taken as \"AB\"\n"
            "line 3: skipped: receive frequency 100 MHz is outside the band 136 - 174 MHz\n"
            "line 4: name \"cd\" taken as \"CD\"\n"
            "imported 2 channels, skipped 1, changed 2");
  EXPECT_EQ(copiedSelection.toStdString(),
            "line 2: name \"ab\" taken as \"AB\"\nimported 2 channels, skipped 1, changed 2");
}

// The lines are measured once, not each, but the list is still as wide as its
// widest line: no line is cut short, a scroll bar reaches the end.
TEST_F(ChannelLists, TheReportIsAsWideAsItsWidestLine) {
  Program program;
  // The report quotes the name, so its 300 letters make the first line far wider than the others
  // and wider than the dialog.
  WriteList("list.csv", "Location,Frequency,Name\n1,146.52," + QByteArray(300, 'a') + "\n2,100\n");
  program.files.openReplies = {Path("list.csv")};
  DriveModalDialogs([&] { program.Trigger("mnuFile_ImportChannels"); },
                    {{"frmImportChannels", [&](QDialog& dialog) { Click(dialog, "cmdOK"); }},
                     {"frmImportReport", [&](QDialog& dialog) {
                        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstReport"));
                        ASSERT_TRUE(list);
                        ASSERT_GE(list->count(), 2);
                        const QString widest = list->item(0)->text();
                        // The width given to the line must hold all of its text in the list's
                        // font.
                        EXPECT_GE(list->visualItemRect(list->item(0)).width(),
                                  list->fontMetrics().horizontalAdvance(widest));
                        // A maximum above 0 means that the content is wider than the view and can
                        // be scrolled.
                        EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
                        Click(dialog, "cmdOK");
                      }}});
}

}  // namespace
}  // namespace qx70::test
