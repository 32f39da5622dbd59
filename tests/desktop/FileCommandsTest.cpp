// New, Open, Save and Save As through the menus, with scripted answers.

#include "desktop/Twips.h"
#include "support/FifoWatch.h"
#include "support/FileSizeLimit.h"
#include "support/MainWindowFixture.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

#include <chrono>
#include <thread>

#include "desktop/QtFileDialogs.h"

namespace qx70::test {
namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}});
    ASSERT_TRUE(std::filesystem::is_directory(folder.Root()));
  }
  std::string Path(const char* name) const { return folder.Path(name); }

  // The text as it always was, and the file on a line of its own.
  static void ExpectWrongFileType(const MessageRequest& shown, const std::string& path) {
    EXPECT_EQ(shown.text, "Incorrect File Type.\n" + path);
    EXPECT_EQ(shown.title, "Error");
    EXPECT_EQ(shown.icon, MessageIcon::Critical);
    EXPECT_EQ(shown.buttons, MessageButtons::Ok);
  }

  test::TempFolder folder;
};

TEST_F(Files, SaveAsThenOpenGivesBackTheImage) {
  Program program;
  program.ProgramChannel(5, "146.52000");
  program.ProgramChannel(9, "150.00000");
  ASSERT_TRUE(program.Image().IsImageModified());

  // Save of an untitled image goes through Save As, which proposes Untitled.dat.
  program.files.saveReplies = {Path("bank1")};  // typed without .dat: used as typed
  program.Trigger("mnuFile_Save");
  ASSERT_EQ(program.files.saved.size(), 1u);
  EXPECT_EQ(program.files.saved[0].startName, "Untitled.dat");
  EXPECT_EQ(program.files.saved[0].filter.description, "FPU Data Files (*.dat)");
  EXPECT_EQ(program.files.saved[0].filter.pattern, "*.dat");
  EXPECT_TRUE(program.files.saved[0].confirmOverwrite);
  EXPECT_TRUE(program.messages.shown.empty());
  EXPECT_EQ(program.State().currentFileName, Path("bank1"));
  EXPECT_EQ(program.Title(), "QX70[136 - 174 MHz] [File Name: bank1]");
  EXPECT_FALSE(program.Image().IsImageModified());
  EXPECT_EQ(program.Image()[0xE18], 4);  // the first programmed channel, index of channel 5
  const ImageBytes saved = program.Image().Bytes();
  const QByteArray file = ReadFileBytes(QString::fromStdString(Path("bank1")));
  ASSERT_FALSE(file.isEmpty());
  EXPECT_LT(file.size(), 4112);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("Untitled.dat"))));

  // Save As proposes the path in use.
  program.files.saveReplies = {Path("bank2.dat")};
  program.Trigger("mnuFile_SaveAs");
  EXPECT_EQ(program.files.saved.back().startName, Path("bank1"));
  EXPECT_EQ(ReadFileBytes(QString::fromStdString(Path("bank2.dat"))), file);

  // A change, then Open of the first file answered No: the file replaces it unsaved.
  program.ProgramChannel(1, "170.00000");
  program.messages.replies = {MessageResult::No};
  program.files.openReplies = {Path("bank1")};
  program.Trigger("mnuFile_Open");
  ASSERT_EQ(program.messages.shown.size(), 1u);
  EXPECT_EQ(program.messages.shown[0].text, "File has been modified, save it now?");
  EXPECT_EQ(program.messages.shown[0].title, "QX70");
  EXPECT_EQ(program.messages.shown[0].buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(program.messages.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(program.files.opened.back().filter.pattern, "*.dat");
  EXPECT_EQ(program.Image().Bytes(), saved);
  EXPECT_FALSE(program.Image().IsImageModified());
  EXPECT_EQ(program.Table().CellText(1, 1), "");
  EXPECT_EQ(program.Table().CellText(5, 1), "146.52000");
  EXPECT_EQ(program.Table().CurrentRow(), 1);
  EXPECT_EQ(program.Table().CurrentColumn(), 1);
  EXPECT_EQ(program.Title(), "QX70[136 - 174 MHz] [File Name: bank1]");
  EXPECT_EQ(ReadFileBytes(QString::fromStdString(Path("bank2.dat"))), file);  // No saved nothing

  // New asks first; Cancel is its default and changes nothing.
  program.messages.shown.clear();
  program.messages.replies = {MessageResult::Cancel};
  program.Trigger("mnuFile_New");
  ASSERT_EQ(program.messages.shown.size(), 1u);
  EXPECT_EQ(program.messages.shown[0].text, "All data will be cleared.");
  EXPECT_EQ(program.messages.shown[0].title, "Warning");
  EXPECT_EQ(program.messages.shown[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(program.messages.shown[0].defaultButton, MessageResult::Cancel);
  EXPECT_EQ(program.Image().Bytes(), saved);
  program.messages.replies = {MessageResult::Ok};
  program.Trigger("mnuFile_New");
  EXPECT_EQ(program.Table().CellText(5, 1), "");
  EXPECT_EQ(program.Image()[RecordAddress(ChannelIndex::FromNumber(5))], 0xFF);
  EXPECT_FALSE(program.Image().IsImageModified());
  EXPECT_EQ(program.Title(), "QX70[136 - 174 MHz] [File Name: Untitled]");
}

TEST_F(Files, SaveWithEveryChannelEmptyLeavesTheFirstChannelByte) {
  Program program;
  program.Image()[0xE18] = 7;
  program.files.saveReplies = {Path("blank.dat")};
  program.Trigger("mnuFile_SaveAs");
  EXPECT_EQ(program.Image()[0xE18], 7);
  const QByteArray file = ReadFileBytes(QString::fromStdString(Path("blank.dat")));
  const auto image = DecodeDataFile(
      std::span(reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size())));
  ASSERT_TRUE(image);
  EXPECT_EQ((*image)[0xE18], 7);
}

// With a band from 0 MHz an emptied channel's 0xFF bytes read as 0.00000, in
// band; the channel recorded is still the first whose row shows a frequency.
TEST_F(Files, SaveRecordsTheFirstRowThatShowsAReceiveFrequency) {
  Program program;
  RadioImage& image = program.Image();
  image[addr::BandLimits] = 0x00;  // 0 to 10 MHz
  image[addr::BandLimits + 1] = 0x01;
  image[addr::BandLimits + 2] = 0x00;
  image.ReadBandLimits();
  EncodeFrequency(image, ChannelIndex{0}, FrequencyField::Receive, "5.00000");
  EncodeFrequency(image, ChannelIndex{1}, FrequencyField::Receive, "6.00000");
  program.Table().RenderAllRows();
  // The user empties channel 1's receive frequency.
  QTableWidget* grid = program.Table().Grid();
  const QModelIndex cell = grid->model()->index(0, kColRxFreq);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(program.Table().CellText(1, kColRxFreq), "");
  ASSERT_EQ(image[0], 0xFF);
  program.files.saveReplies = {Path("first.dat")};
  program.Trigger("mnuFile_SaveAs");
  EXPECT_EQ(image[addr::FirstProgrammed], 1);
}

TEST_F(Files, OpenRefusesWhatIsNotADataFileOfThisRadio) {
  RadioImage other;
  other.ClearImage();
  ByteString wrongModel = LayOutDataFile(other.Bytes());
  wrongModel[0] = 'Z';
  const ByteString uncompressed = LayOutDataFile(other.Bytes());
  ByteString zeroPasses = uncompressed;
  zeroPasses.push_back(0x00);  // the uncompressed bytes with a pass count of zero: a genuine file
  QByteArray huge = DataFileOf(other.Bytes());
  huge.append(QByteArray(1024 * 1024, '\0'));

  struct Case {
    const char* name;
    QByteArray content;
    bool refused;
  };
  const Case cases[] = {
      {"wrong-model.dat", ToQt(*EncodeEliminator(wrongModel)), true},
      {"uncompressed.dat", ToQt(uncompressed), true},
      {"over-a-mebibyte.dat", huge, true},
      {"zero-passes.dat", ToQt(zeroPasses), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program program;
    program.ProgramChannel(2, "145.00000");
    program.files.saveReplies = {Path("kept.dat")};
    program.Trigger("mnuFile_SaveAs");
    program.ProgramChannel(3, "146.00000");
    const ImageBytes before = program.Image().Bytes();
    const QString path = QString::fromStdString(folder.Path(c.name));
    WriteFileBytes(path, c.content);
    program.messages.replies = {MessageResult::No};
    program.files.openReplies = {path.toStdString()};
    program.Trigger("mnuFile_Open");
    EXPECT_FALSE(program.State().loadingImage);
    if (!c.refused) {
      EXPECT_EQ(program.messages.shown.size(), 1u);  // the modified question only
      EXPECT_EQ(program.Image().Bytes(), other.Bytes());
      continue;
    }
    ASSERT_EQ(program.messages.shown.size(), 2u);
    ExpectWrongFileType(program.messages.shown[1], path.toStdString());
    EXPECT_EQ(program.Image().Bytes(), before);
    EXPECT_TRUE(program.Image().IsImageModified());
    EXPECT_EQ(program.Table().CellText(3, 1), "146.00000");
    EXPECT_EQ(program.State().currentFileName, Path("kept.dat"));
    // The band list works as usual again afterwards.
    PickEntry(program.Find<QComboBox>("cboGenFreq"), 4);
    EXPECT_EQ(program.messages.shown.size(), 3u);
    EXPECT_EQ(program.Image().Limits(), (BandLimits{400, 470}));
  }
}

TEST_F(Files, OpenOfAnEmptyFileOrCancelledChangesNothing) {
  Program program;
  program.ProgramChannel(2, "145.00000");
  const ImageBytes before = program.Image().Bytes();
  const QString empty = QString::fromStdString(folder.Path("empty.dat"));
  WriteFileBytes(empty, QByteArray());

  // Cancel in the modified question: no dialog.
  program.messages.replies = {MessageResult::Cancel};
  program.Trigger("mnuFile_Open");
  EXPECT_TRUE(program.files.opened.empty());
  // No, then an empty file: nothing shown, nothing changed.
  program.messages.replies = {MessageResult::No};
  program.files.openReplies = {empty.toStdString()};
  program.Trigger("mnuFile_Open");
  // No, then the dialog cancelled.
  program.messages.replies = {MessageResult::No};
  program.Trigger("mnuFile_Open");
  EXPECT_EQ(program.files.opened.size(), 2u);
  EXPECT_EQ(program.messages.shown.size(), 3u);  // the three modified questions
  EXPECT_EQ(program.Image().Bytes(), before);
  EXPECT_TRUE(program.Image().IsImageModified());
  EXPECT_EQ(program.State().currentFileName, "Untitled");
  EXPECT_FALSE(program.State().loadingImage);
}

TEST_F(Files, OpenAnsweredYesSavesFirstAndStopsWhenTheSaveIsCancelled) {
  RadioImage other;
  other.ClearImage();
  const QString otherPath = QString::fromStdString(folder.Path("other.dat"));
  WriteFileBytes(otherPath, DataFileOf(other.Bytes()));

  // Yes, then Save As cancelled: neither the open dialog nor a dropped or
  // named file may replace the changes the user asked to keep.
  Program program;
  program.ProgramChannel(2, "145.00000");
  const ImageBytes edited = program.Image().Bytes();
  program.messages.replies = {MessageResult::Yes};
  program.files.saveReplies = {std::nullopt};
  program.files.openReplies = {otherPath.toStdString()};
  program.Trigger("mnuFile_Open");
  EXPECT_EQ(program.files.saved.size(), 1u);
  EXPECT_EQ(program.files.opened.size(), 0u);
  EXPECT_EQ(program.Image().Bytes(), edited);
  EXPECT_TRUE(program.Image().IsImageModified());
  EXPECT_EQ(program.State().currentFileName, "Untitled");

  program.messages.replies = {MessageResult::Yes};
  program.files.saveReplies = {std::nullopt};
  program.window->OpenGivenFile(otherPath.toStdString());
  EXPECT_EQ(program.Image().Bytes(), edited);
  EXPECT_EQ(program.State().currentFileName, "Untitled");

  // Once the image has a file, Yes saves into it and the open goes on.
  program.messages.replies = {MessageResult::Yes};
  program.files.saveReplies = {otherPath.toStdString()};
  program.Trigger("mnuFile_SaveAs");
  program.ProgramChannel(3, "146.00000");
  program.messages.replies = {MessageResult::Yes};
  program.files.openReplies = {otherPath.toStdString()};
  program.Trigger("mnuFile_Open");  // saves into other.dat, then opens it again
  EXPECT_EQ(program.Table().CellText(3, 1), "146.00000");
  EXPECT_FALSE(program.Image().IsImageModified());
}

TEST_F(Files, CtrlSWhileACellIsBeingEditedSavesThatEdit) {
  Program program;
  program.files.saveReplies = {Path("edit.dat")};
  program.Trigger("mnuFile_SaveAs");
  QTableWidget* grid = program.Table().Grid();
  grid->setFocus();
  program.Table().SetCurrentCell(1, 1);
  TypeKeys("146.5");
  ASSERT_TRUE(program.Table().TextEditor()->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(program.Table().TextEditor()->isVisible());
  EXPECT_FALSE(program.Image().IsImageModified());
  const QByteArray file = ReadFileBytes(QString::fromStdString(Path("edit.dat")));
  const auto image = DecodeDataFile(
      std::span(reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size())));
  ASSERT_TRUE(image);
  RadioImage onDisk;
  onDisk.Assign(*image);
  EXPECT_EQ(DecodeFrequency(onDisk, ChannelIndex(0), FrequencyField::Receive), "146.50000");
  EXPECT_EQ(program.Table().CellText(1, 1), "146.50000");
}

TEST_F(Files, AFailedSaveKeepsThePreviousFile) {
  Program program;
  program.ProgramChannel(2, "145.00000");
  program.files.saveReplies = {Path("bank.dat")};
  program.Trigger("mnuFile_SaveAs");
  const QByteArray good = ReadFileBytes(QString::fromStdString(Path("bank.dat")));
  ASSERT_GT(good.size(), 16);

  program.ProgramChannel(3, "150.00000");
  const std::string title = program.Title();
  {
    FileSizeLimit full(16);
    program.Trigger("mnuFile_Save");
  }
  ASSERT_EQ(program.messages.shown.size(), 1u);
  EXPECT_EQ(program.messages.shown[0].title, "QX70");
  EXPECT_EQ(program.messages.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(program.messages.shown[0].buttons, MessageButtons::Ok);
  EXPECT_NE(program.messages.shown[0].text.find("bank.dat"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(QString::fromStdString(Path("bank.dat"))), good);
  const QDir folderDir(QString::fromStdString(folder.Root().string()));
  EXPECT_EQ(folderDir.entryList(QDir::Files), QStringList{"bank.dat"});  // nothing left beside it
  EXPECT_TRUE(program.Image().IsImageModified());
  EXPECT_EQ(program.Title(), title);

  // Save As into a folder that does not exist: the file in use stays the one Save writes to.
  program.files.saveReplies = {Path("missing/bank.dat")};
  program.Trigger("mnuFile_SaveAs");
  EXPECT_EQ(program.messages.shown.size(), 2u);
  EXPECT_EQ(program.State().currentFileName, Path("bank.dat"));
  EXPECT_EQ(program.Title(), title);
  EXPECT_TRUE(program.Image().IsImageModified());
}

// Yes to "save it now?" followed by a save that fails must not go on to
// discard the changes: neither the close nor the open proceeds.
TEST_F(Files, AFailedSaveStopsTheCloseAndTheOpen) {
  Program program;
  program.ProgramChannel(2, "145.00000");
  program.files.saveReplies = {Path("other.dat")};
  program.Trigger("mnuFile_SaveAs");
  program.ProgramChannel(3, "150.00000");
  const ImageBytes edited = program.Image().Bytes();

  program.files.saveReplies = {Path("missing/bank.dat")};
  program.messages.replies = {MessageResult::Yes};
  program.State().currentFileName = kUntitled;
  EXPECT_FALSE(program.window->close());
  ASSERT_EQ(program.messages.shown.size(), 2u);  // the question, then the failure
  EXPECT_EQ(program.messages.shown[1].title, "QX70");
  EXPECT_TRUE(program.window->isVisible());
  EXPECT_EQ(program.Image().Bytes(), edited);

  program.files.saveReplies = {Path("missing/bank.dat")};
  program.files.openReplies = {Path("other.dat")};
  program.messages.replies = {MessageResult::Yes};
  program.Trigger("mnuFile_Open");
  EXPECT_EQ(program.messages.shown.size(), 4u);
  EXPECT_EQ(program.Image().Bytes(), edited);
  EXPECT_EQ(program.Table().CellText(3, 1), "150.00000");
  EXPECT_TRUE(program.Image().IsImageModified());
}

class Closing : public Files {};

TEST_F(Closing, AsksOnlyForAModifiedImage) {
  {
    Program program;
    EXPECT_TRUE(program.window->close());
    EXPECT_TRUE(program.messages.shown.empty());
  }
  {
    Program program;
    program.ProgramChannel(2, "145.00000");
    const ImageBytes before = program.Image().Bytes();
    program.messages.replies = {MessageResult::Cancel};
    EXPECT_FALSE(program.window->close());
    ASSERT_EQ(program.messages.shown.size(), 1u);
    EXPECT_EQ(program.messages.shown[0].text, "File hasn't been saved, save it now?");
    EXPECT_EQ(program.messages.shown[0].title, "QX70");
    EXPECT_EQ(program.messages.shown[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(program.messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(program.window->isVisible());
    EXPECT_EQ(program.Image().Bytes(), before);
    // Yes, then the Save As dialog cancelled: nothing was saved, so the
    // program keeps running with the image as it was.
    program.messages.replies = {MessageResult::Yes};
    EXPECT_FALSE(program.window->close());
    EXPECT_EQ(program.files.saved.size(), 1u);
    EXPECT_EQ(program.files.saved[0].startName, "Untitled.dat");
    EXPECT_TRUE(program.window->isVisible());
    EXPECT_EQ(program.Image().Bytes(), before);
    EXPECT_TRUE(program.Image().IsImageModified());
  }
  {
    Program program;
    program.ProgramChannel(2, "145.00000");
    program.messages.replies = {MessageResult::Yes};
    program.files.saveReplies = {Path("closing.dat")};
    program.Trigger("mnuFile_Exit");
    EXPECT_FALSE(program.window->isVisible());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("closing.dat"))));
  }
  {
    Program program;
    program.ProgramChannel(2, "145.00000");
    program.messages.replies = {MessageResult::No};
    EXPECT_TRUE(program.window->close());
    EXPECT_TRUE(program.files.saved.empty());
  }
}

// The title carries Qt's modified mark while the image differs from its file;
// undoing a band change brings the file back with its channels. The window's
// size is remembered.
TEST_F(Closing, ModifiedMarkBandUndoAndRememberedSize) {
  QSize grown;
  {
    Program program;
    EXPECT_FALSE(program.window->isWindowModified());
    EXPECT_TRUE(program.window->windowTitle().endsWith("[*]"));
    program.Table().SetCurrentCell(1, 1);
    program.Table().Grid()->setFocus();
    TypeKeys("150");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(program.window->isWindowModified());
    program.files.saveReplies = {Path("marked.dat")};
    program.Trigger("mnuFile_SaveAs");
    EXPECT_FALSE(program.window->isWindowModified());

    program.messages.replies = {MessageResult::Ok};
    PickEntry(program.Find<QComboBox>("cboGenFreq"), 1);
    EXPECT_EQ(program.Table().CellText(1, 1), "");
    EXPECT_NE(program.Title().find("Untitled"), std::string::npos);
    program.Trigger("mnuEdit_Undo");
    EXPECT_NE(program.Title().find("marked.dat"), std::string::npos) << program.Title();
    EXPECT_EQ(program.Table().CellText(1, 1), "150.00000");
    EXPECT_FALSE(program.window->isWindowModified());
    program.Trigger("mnuEdit_Redo");
    EXPECT_NE(program.Title().find("Untitled"), std::string::npos);
    program.Trigger("mnuEdit_Undo");

    grown = program.window->size() + QSize(40, 200);
    program.window->resize(grown);
    EXPECT_TRUE(program.window->close());
  }
  Program again;
  EXPECT_EQ(again.window->size(), grown);
  EXPECT_GT(again.Table().height(), TwipsToPixelsY(again.window.get(), 5400));
}

// The save records the first programmed channel (0xE18) by itself; undoing
// and redoing back to the saved image must find it unmodified.
TEST_F(Closing, UndoAndRedoBackToTheSavedImageAskNothing) {
  Program program;
  program.ProgramChannel(1, "145.00000");
  program.Image().TakeSnapshot();
  program.Table().SetCurrentCell(1, 1);
  program.Table().Grid()->setFocus();
  QTest::keyClick(program.Table().Grid(), Qt::Key_I, Qt::ControlModifier);  // channel 1 becomes 2
  ASSERT_EQ(program.Table().CellText(2, 1), "145.00000");
  program.files.saveReplies = {Path("inserted.dat")};
  program.Trigger("mnuFile_SaveAs");
  ASSERT_EQ(program.Image()[0xE18], 1);
  EXPECT_FALSE(program.Image().IsImageModified());
  program.Trigger("mnuEdit_Undo");
  EXPECT_TRUE(program.Image().IsImageModified());
  program.Trigger("mnuEdit_Redo");
  EXPECT_FALSE(program.Image().IsImageModified());
  // Back before the insert and forward again, twice over: the same.
  program.Trigger("mnuEdit_Undo");
  program.Trigger("mnuEdit_Redo");
  EXPECT_FALSE(program.Image().IsImageModified());
  EXPECT_TRUE(program.window->close());
  EXPECT_TRUE(program.messages.shown.empty());
}

// A file named on the command line or dropped on the window: a data file opens
// as File > Open opens it, a channel list is imported, anything else or a
// missing file is refused with a message and changes nothing.
TEST_F(Files, AGivenOrDroppedFileOpensAsOpenDoes) {
  RadioImage saved;
  saved[addr::BandCode] = 243;
  saved.ClearImage();
  EncodeFrequency(saved, ChannelIndex(2), FrequencyField::Receive, "150.00000");
  WriteFileBytes(QString::fromStdString(Path("bank.dat")), DataFileOf(saved.Bytes()));
  WriteFileBytes(QString::fromStdString(Path("list.csv")), QByteArray("Location,Frequency\r\n7,146.52\r\n"));
  WriteFileBytes(QString::fromStdString(Path("notes.txt")), QByteArray("hello"));

  Program program;
  program.window->OpenGivenFile(Path("bank.dat"));
  EXPECT_EQ(program.State().currentFileName, Path("bank.dat"));
  EXPECT_EQ(program.Table().CellText(3, kColRxFreq), "150.00000");
  EXPECT_FALSE(program.Image().IsImageModified());
  EXPECT_TRUE(program.messages.shown.empty());

  const ImageBytes before = program.Image().Bytes();
  for (const std::string& refused : {Path("notes.txt"), Path("missing.dat")}) {
    SCOPED_TRACE(refused);
    program.messages.shown.clear();
    program.window->OpenGivenFile(refused);
    ASSERT_EQ(program.messages.shown.size(), 1u);
    EXPECT_NE(program.messages.shown[0].text.find(refused), std::string::npos);
    EXPECT_EQ(program.Image().Bytes(), before);
    EXPECT_EQ(program.State().currentFileName, Path("bank.dat"));
  }

  // A drop of the channel list: imported by its Locations, the report shown.
  program.messages.shown.clear();
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("list.csv")))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(program.window.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  bool reported = false;
  WithModalDialog(
      [&] {
        QApplication::sendEvent(program.window.get(), &drop);
        QTest::qWait(50);
      },
      [&](QDialog&) { reported = true; });
  EXPECT_TRUE(reported);
  EXPECT_EQ(program.Table().CellText(7, kColRxFreq), "146.52000");
  EXPECT_EQ(program.Table().CellText(3, kColRxFreq), "150.00000");
  EXPECT_TRUE(program.Image().IsImageModified());
}

// A channel list dropped on an open, edited image goes into that image: no
// save question, nothing written to disk, the report shown, one undo step
// that gives the edited image back.
TEST_F(Files, ADroppedListImportsIntoTheOpenImageAsOneStep) {
  RadioImage saved;
  saved[addr::BandCode] = 243;
  saved.ClearImage();
  EncodeFrequency(saved, ChannelIndex(2), FrequencyField::Receive, "150.00000");
  const QString data = QString::fromStdString(Path("bank.dat"));
  WriteFileBytes(data, DataFileOf(saved.Bytes()));
  WriteFileBytes(QString::fromStdString(Path("list.csv")), QByteArray("Location,Frequency\r\n7,146.52\r\n"));
  const QByteArray fileBefore = ReadFileBytes(data);

  Program program;
  program.window->OpenGivenFile(Path("bank.dat"));
  program.ProgramChannel(9, "151.00000");
  const ImageBytes edited = program.Image().Bytes();
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("list.csv")))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(program.window.get(), &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // The report and nothing else.
  DriveModalDialogs(
      [&] {
        QApplication::sendEvent(program.window.get(), &drop);
        QTest::qWait(50);
      },
      {{"frmImportReport", [](QDialog&) {}}});
  EXPECT_TRUE(program.messages.shown.empty()) << program.messages.shown[0].text;
  EXPECT_EQ(program.Table().CellText(7, kColRxFreq), "146.52000");
  EXPECT_EQ(program.Table().CellText(9, kColRxFreq), "151.00000");
  EXPECT_EQ(program.State().currentFileName, Path("bank.dat"));
  EXPECT_EQ(ReadFileBytes(data), fileBefore);
  EXPECT_EQ(QDir(QString::fromStdString(folder.Root().string())).entryList(QDir::Files).size(), 2);

  EXPECT_EQ(program.Find<QAction>("mnuEdit_Undo")->text(), "&Undo Import Channels");
  program.Trigger("mnuEdit_Undo");
  EXPECT_EQ(program.Image().Bytes(), edited);
  EXPECT_EQ(program.Table().CellText(7, kColRxFreq), "");
}

// A FIFO opened for reading waits for a writer, in the window's thread and
// for ever, with the unsaved edits in it. Whatever is not a regular file is
// refused before it is opened, naming it: given as `qx70 FILE`, picked in
// File > Open or Import Channels, or dropped.
TEST_F(Files, AFifoOrADeviceIsRefusedUnopened) {
  test::FifoWatch data(Path("fifo.dat"));
  test::FifoWatch list(Path("fifo.csv"));
  ASSERT_TRUE(data.Made() && list.Made());
  Program program;
  program.ProgramChannel(2, "145.00000");
  const ImageBytes before = program.Image().Bytes();
  struct Case {
    const char* how;
    std::string path;
    std::function<void()> open;
  };
  const auto drop = [&](const std::string& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(program.window.get(), &enter);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(program.window.get(), &event);
    QTest::qWait(50);  // the open runs once the drop has ended
  };
  const auto pick = [&](const std::string& path, const char* menu) {
    program.files.openReplies = {path};
    program.Trigger(menu);
  };
  const Case cases[] = {
      {"qx70 FILE", data.Path(), [&] { program.window->OpenGivenFile(data.Path()); }},
      {"qx70 LIST", list.Path(), [&] { program.window->OpenGivenFile(list.Path()); }},
      {"File > Open", data.Path(), [&] { pick(data.Path(), "mnuFile_Open"); }},
      {"Import Channels", list.Path(), [&] { pick(list.Path(), "mnuFile_ImportChannels"); }},
      {"a drop", data.Path(), [&] { drop(data.Path()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    program.messages.shown.clear();
    program.messages.replies = {MessageResult::No};  // the edits are not saved first
    c.open();
    ASSERT_FALSE(program.messages.shown.empty());
    const MessageRequest& refusal = program.messages.shown.back();
    EXPECT_NE(refusal.text.find(c.path), std::string::npos) << refusal.text;
    EXPECT_NE(refusal.text.find("This is not a regular file"), std::string::npos) << refusal.text;
    EXPECT_EQ(program.Image().Bytes(), before);
    EXPECT_TRUE(program.Image().IsImageModified());
  }
  EXPECT_FALSE(data.Opened());
  EXPECT_FALSE(list.Opened());
}

// The program itself started on a FIFO, as a file manager would start it:
// it never opens it, so it does not freeze (the refusal's message box waits).
TEST_F(Files, TheProgramStartedOnAFifoDoesNotOpenIt) {
  test::FifoWatch fifo(Path("given.dat"));
  ASSERT_TRUE(fifo.Made());
  const std::string home = Path("home");
  std::filesystem::create_directories(home);
  // Its environment made before the fork: the child only calls exec.
  std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen", "HOME=" + home, "XDG_CONFIG_HOME=" + home};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("HOME=", 0) != 0 &&
        entry.rfind("XDG_CONFIG_HOME=", 0) != 0)
      environment.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = QX70_DESKTOP, file = fifo.Path();
  char* argv[] = {program.data(), file.data(), nullptr};
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(null, STDERR_FILENO);  // the home folder is new: Qt's notes about it
    ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
  ::close(null);
  // The program has 5 s to reach the file; one that opens it is seen at once.
  for (int i = 0; i < 500 && !fifo.Opened(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  int status = 0;
  const bool exited = ::waitpid(pid, &status, WNOHANG) == pid;
  if (!exited) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  EXPECT_FALSE(exited) << "the program ended by itself, status " << status;
  EXPECT_FALSE(fifo.Opened());
}

// File > Recent Files: opened and saved data files, most recent first, kept
// across a restart; an entry whose file is gone is taken off with a message.
TEST_F(Files, RecentFilesSurviveARestartAndDropMissingFiles) {
  RadioImage saved;
  saved[addr::BandCode] = 243;
  saved.ClearImage();
  for (const char* name : {"a.dat", "b.dat"})
    WriteFileBytes(QString::fromStdString(Path(name)), DataFileOf(saved.Bytes()));
  {
    Program program;
    program.window->OpenGivenFile(Path("a.dat"));
    program.window->OpenGivenFile(Path("b.dat"));
    program.files.saveReplies = {Path("c.dat")};
    program.Trigger("mnuFile_SaveAs");
    program.window->close();
  }
  Program program;
  auto* first = program.Find<QAction>("mnuFile_Recent1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text().toStdString(), "&1 c.dat");
  EXPECT_EQ(first->toolTip(), QDir::toNativeSeparators(QString::fromStdString(folder.Root().string())));
  EXPECT_EQ(program.Find<QAction>("mnuFile_Recent3")->text().toStdString(), "&3 a.dat");

  program.Find<QAction>("mnuFile_Recent3")->trigger();  // a.dat, still there
  EXPECT_EQ(program.State().currentFileName, Path("a.dat"));
  EXPECT_EQ(program.Find<QAction>("mnuFile_Recent1")->text().toStdString(), "&1 a.dat");

  std::filesystem::remove(Path("b.dat"));
  program.messages.shown.clear();
  program.Find<QAction>("mnuFile_Recent3")->trigger();  // b.dat, gone
  ASSERT_EQ(program.messages.shown.size(), 1u);
  EXPECT_NE(program.messages.shown[0].text.find(Path("b.dat")), std::string::npos);
  EXPECT_EQ(program.State().currentFileName, Path("a.dat"));
  EXPECT_EQ(program.window->findChild<QAction*>(QStringLiteral("mnuFile_Recent3")), nullptr);

  program.Trigger("mnuFile_ClearRecent");
  EXPECT_EQ(program.window->findChild<QAction*>(QStringLiteral("mnuFile_Recent1")), nullptr);
}

// File > Open offers every file beside the data files (chosen first), in the
// language's words; a file that is no data file is then refused by content.
TEST_F(Files, OpenAlsoOffersAllFiles) {
  Program program;
  program.files.openReplies = {std::nullopt};
  program.Trigger("mnuFile_Open");
  ASSERT_EQ(program.files.opened.size(), 1u);
  const OpenFileRequest request = program.files.opened[0];
  EXPECT_EQ(request.filter.pattern, "*.dat");
  ASSERT_EQ(request.moreFilters.size(), 1u);
  EXPECT_EQ(request.moreFilters[0].description, "All Files (*)");
  EXPECT_EQ(request.moreFilters[0].pattern, "*");

  // The real dialog lists both, the data files selected.
  QtFileDialogs dialogs(program.window.get());
  WithModalDialog([&] { EXPECT_FALSE(dialogs.OpenFile(request)); },
                  [](QDialog& dialog) {
                    auto* files = qobject_cast<QFileDialog*>(&dialog);
                    ASSERT_NE(files, nullptr);
                    EXPECT_EQ(files->nameFilters(), (QStringList{"FPU Data Files (*.dat)", "All Files (*)"}));
                    EXPECT_EQ(files->selectedNameFilter(), "FPU Data Files (*.dat)");
                  });

  program.State().language = Language::Chinese;
  program.files.openReplies = {std::nullopt};
  program.Trigger("mnuFile_Open");
  ASSERT_EQ(program.files.opened.size(), 2u);
  EXPECT_EQ(QtOpenFilters(program.files.opened[1]), QString::fromUtf8("FPU 数据文件 (*.dat);;所有文件 (*)"));
}

// File dialogs start in the current file's folder, else the last folder
// used, else the documents folder where there is one, else the home folder —
// never the working directory.
TEST_F(Files, FileDialogsStartInTheFolderOfTheWork) {
  const QString here = QString::fromStdString(folder.Root().string());
  const QString other = QString::fromStdString(Path("other"));
  std::filesystem::create_directories(Path("other"));
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!QDir(documents).exists()) documents.clear();
  const struct {
    std::string current;
    QString last;
    QString expected;
  } cases[] = {
      {Path("bank.dat"), other, here},  // the file in use wins
      {"Untitled", other, other},       // no file yet: the last folder
      {"Untitled.dat", other, other},
      {"Untitled", Path("gone").c_str(), documents.isEmpty() ? QDir::homePath() : documents},
      {"", "", documents.isEmpty() ? QDir::homePath() : documents},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current + " / " + c.last.toStdString());
    EXPECT_EQ(StartFolder(c.current, c.last), c.expected);
  }

  // A home without a documents folder: the home folder, not its missing
  // "Documents" (which the dialog would put into its name box).
  const QByteArray home = qgetenv("HOME");
  std::filesystem::create_directories(Path("home"));
  qputenv("HOME", QByteArray::fromStdString(Path("home")));
  EXPECT_EQ(StartFolder("", ""), QString::fromStdString(Path("home")));
  const QString made = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);  // home/Documents
  ASSERT_TRUE(made.startsWith(QString::fromStdString(Path("home/")))) << made.toStdString();
  std::filesystem::create_directories(made.toStdString());
  EXPECT_EQ(StartFolder("", ""), made);
  qputenv("HOME", home);
}

}  // namespace
}  // namespace qx70::test
