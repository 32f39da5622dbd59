// The undo history, the Edit menu, the context menu and ranges of rows,
// driven through the real main window.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>

#include "core/files/ChannelList.h"
#include "core/image/ChannelRecordView.h"
#include "core/image/NameCodec.h"
#include "desktop/EditCommands.h"
#include "support/MainWindowFixture.h"

namespace qx70::test {
namespace {

// Runs `open`, pressing OK on each modal dialog named in turn.
void OkEveryDialog(const std::vector<QString>& names, const std::function<void()>& open) {
  std::vector<DialogStep> steps;
  for (const QString& name : names)
    steps.push_back({name, [](QDialog& dialog) {
                       if (auto* ok = dialog.findChild<QAbstractButton*>("cmdOK"))
                         QTest::mouseClick(ok, Qt::LeftButton);
                     }});
  DriveModalDialogs(open, steps);
}

class Edit : public ::testing::Test {
 public:
  void SetUp() override {
    ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}});
    program = std::make_unique<Program>();
    // Channels at both edges and around a gap, with five-character names.
    Channel(1, "150.00000", "DELTA");
    Channel(2, "140.00000", "ALPHA");
    Channel(4, "145.00000", "DELTA");
    Channel(199, "137.50000", "ECHO1");
    program->Image().TakeSnapshot();
    program->Table().Grid()->setFocus();
  }

  void Channel(int row, const char* rx, const char* name) {
    program->ProgramChannel(row, rx);
    EncodeName(program->Image(), ChannelIndex::FromNumber(row), name);
    program->Table().RenderAllRows();
  }
  ChannelTable& Table() { return program->Table(); }
  void Click(int row, int column, Qt::KeyboardModifiers modifiers = {}) {
    QTableWidget* grid = Table().Grid();
    const QModelIndex index = grid->model()->index(row - 1, column);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(index).center());
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> cells;
    for (int row = 1; row <= kChannelCount; ++row)
      for (int column = 1; column <= 8; ++column) cells.push_back(Table().CellText(row, column));
    return cells;
  }
  QAction* Undo() { return program->Find<QAction>("mnuEdit_Undo"); }
  QAction* Redo() { return program->Find<QAction>("mnuEdit_Redo"); }

  std::unique_ptr<Program> program;
};

TEST_F(Edit, EveryActionIsUndoneAndRedoneByteForByte) {
  struct Case {
    const char* name;
    const char* undoText;
    std::function<void(Edit&)> act;
  };
  const Case cases[] = {
      {"cell edit", "&Undo Cell Edit",
       [](Edit& t) {
         t.Click(3, 1);
         TypeKeys("160");
         t.Key(Qt::Key_Return);
       }},
      {"paste", "&Undo Paste Channel",
       [](Edit& t) {
         t.Click(1, 1);
         t.Key(Qt::Key_C, Qt::ControlModifier);
         t.Click(5, 2);
         t.Key(Qt::Key_V, Qt::ControlModifier);
       }},
      {"delete", "&Undo Delete Channel",
       [](Edit& t) {
         t.Click(1, 1);
         t.Key(Qt::Key_F10, Qt::ShiftModifier);
       }},
      {"insert after freeing 199", "&Undo Insert Channel",
       [](Edit& t) {
         t.Click(199, 1);
         t.Key(Qt::Key_F10, Qt::ShiftModifier);
         t.Click(1, 1);
         t.Key(Qt::Key_I, Qt::ControlModifier);
       }},
      {"range delete", "&Undo Delete Channel",
       [](Edit& t) {
         t.Click(1, 0);
         t.Click(3, 0, Qt::ShiftModifier);
         t.program->Trigger("mnuEdit_Delete");
       }},
      {"range paste", "&Undo Paste Channel",
       [](Edit& t) {
         t.Click(1, 0);
         t.Click(4, 0, Qt::ShiftModifier);
         t.program->Trigger("mnuEdit_Copy");
         t.Click(196, 1);
         t.program->Trigger("mnuEdit_Paste");
       }},
      {"sort by frequency", "&Undo Sort Channels by Receive Frequency",
       [](Edit& t) { t.program->Trigger("mnuEdit_SortByFrequency"); }},
      {"batch apply", "&Undo Batch ChannelEdit",
       [](Edit& t) {
         t.program->Trigger("mnuProgram_Batch");
         QWidget* batch = nullptr;
         for (QWidget* top : QApplication::topLevelWidgets())
           if (top->objectName() == "FrmBatch") batch = top;
         ASSERT_NE(batch, nullptr);
         auto type = [&](const char* name, const char* keys) {
           auto* edit = batch->findChild<QLineEdit*>(name);
           ASSERT_NE(edit, nullptr) << name;
           edit->setFocus(Qt::MouseFocusReason);
           QApplication::processEvents();
           edit->selectAll();
           QTest::keyClicks(edit, keys);
         };
         type("TxtBatch00", "3");
         type("TxtBatch01", "5");
         type("TxtBatch11", "145");
         auto* apply = batch->findChild<QAbstractButton*>("Command10");
         ASSERT_NE(apply, nullptr);
         QTest::mouseClick(apply, Qt::LeftButton, {}, QPoint(6, apply->height() / 2));
         batch->close();
       }},
      {"optional features", "&Undo Optional Features",
       [](Edit& t) {
         WithModalDialog([&] { t.program->Trigger("mnuProgram_OptFeatures"); },
                         [](QDialog& dialog) {
                           auto* box = dialog.findChild<QCheckBox*>();
                           ASSERT_NE(box, nullptr);
                           box->toggle();
                           QTest::mouseClick(dialog.findChild<QAbstractButton*>("cmdOK"), Qt::LeftButton);
                         });
       }},
      {"broadcast radio", "&Undo Broadcast Radio Settings",
       [](Edit& t) {
         WithModalDialog([&] { t.program->Trigger("mnuProgram_Radio"); },
                         [](QDialog& dialog) {
                           auto* off = dialog.findChild<QAbstractButton*>("Option10");
                           auto* on = dialog.findChild<QAbstractButton*>("Option11");
                           ASSERT_NE(off, nullptr);
                           ASSERT_NE(on, nullptr);
                           (off->isChecked() ? on : off)->click();
                           QTest::mouseClick(dialog.findChild<QAbstractButton*>("Command1"), Qt::LeftButton);
                         });
       }},
      {"channel list import", "&Undo Import Channels",
       [](Edit& t) {
         QTemporaryDir folder;
         const QString path = folder.filePath("list.csv");
         WriteFileBytes(path, "Location,Frequency,Name\n3,146.52,NEW\n");
         t.program->files.openReplies = {path.toStdString()};
         OkEveryDialog({"frmImportChannels", "frmImportReport"}, [&] { t.program->Trigger("mnuFile_ImportChannels"); });
       }},
      {"band change", "&Undo Band Change", [](Edit& t) { PickEntry(t.program->Find<QComboBox>("cboGenFreq"), 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const ImageBytes before = program->Image().Bytes();
    const std::vector<std::string> rowsBefore = Rows();
    c.act(*this);
    Table().CommitCellEdit();
    const ImageBytes after = program->Image().Bytes();
    const std::vector<std::string> rowsAfter = Rows();
    ASSERT_NE(after, before);
    ASSERT_TRUE(Undo()->isEnabled());
    EXPECT_EQ(Undo()->text().toStdString(), c.undoText);
    // Several steps may make up a case (the insert); undo them all, redo them all.
    int steps = 0;
    while (Undo()->isEnabled()) {
      program->Trigger("mnuEdit_Undo");
      ++steps;
    }
    EXPECT_EQ(program->Image().Bytes(), before);
    EXPECT_EQ(Rows(), rowsBefore);
    // Back at the saved bytes, except after a band change, which took a snapshot of the blank image.
    EXPECT_EQ(program->Image().IsImageModified(), std::string(c.name) == "band change");
    EXPECT_FALSE(Undo()->isEnabled());
    for (int i = 0; i < steps; ++i) program->Trigger("mnuEdit_Redo");
    EXPECT_FALSE(Redo()->isEnabled());
    EXPECT_EQ(program->Image().Bytes(), after);
    EXPECT_EQ(Rows(), rowsAfter);
  }
}

TEST_F(Edit, UndoOfABandChangeBringsBackChannelsAndBand) {
  auto* list = program->Find<QComboBox>("cboGenFreq");
  const BandLimits limits = program->Image().Limits();
  PickEntry(list, 4);
  EXPECT_EQ(program->Image().BandIndex(), 4);
  const std::size_t warnings = program->messages.shown.size();
  program->Trigger("mnuEdit_Undo");
  EXPECT_EQ(program->messages.shown.size(), warnings) << "no band warning on undo";
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(program->Image().BandIndex(), 0);
  EXPECT_EQ(program->Image().Limits(), limits);
  EXPECT_EQ(Table().CellText(199, 1), "137.50000");
  EXPECT_EQ(Table().CellText(1, 8), "DELTA");
  EXPECT_TRUE(program->Image().IsImageModified()) << "the band change had taken a snapshot";
}

TEST_F(Edit, ModifiedStateFollowsAndNewOrOpenClearTheHistory) {
  EXPECT_FALSE(Undo()->isEnabled());
  Click(3, 1);
  TypeKeys("160");
  Key(Qt::Key_Return);
  EXPECT_TRUE(program->Image().IsImageModified());
  // An open editor is committed by undo and is the step undone.
  Click(5, 1);
  TypeKeys("161");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Table().CellText(5, 1), "");
  EXPECT_EQ(Table().CellText(3, 1), "160.00000");
  program->Trigger("mnuEdit_Undo");
  EXPECT_FALSE(program->Image().IsImageModified());
  program->Trigger("mnuEdit_Redo");
  EXPECT_TRUE(program->Image().IsImageModified());

  program->messages.replies = {MessageResult::Ok};
  program->Trigger("mnuFile_New");
  EXPECT_FALSE(Undo()->isEnabled());
  EXPECT_FALSE(Redo()->isEnabled());

  Click(3, 1);
  TypeKeys("160");
  Key(Qt::Key_Return);
  ASSERT_TRUE(Undo()->isEnabled());
  program->window->ResetHistory();  // what Open calls once the file is in
  EXPECT_FALSE(Undo()->isEnabled());
}

TEST_F(Edit, MenusSitBetweenFileAndProgramAndOnTheRightButton) {
  const QList<QAction*> bar = program->window->menuBar()->actions();
  ASSERT_GE(bar.size(), 3);
  EXPECT_EQ(bar[0]->objectName(), "mnuFile");
  EXPECT_EQ(bar[1]->objectName(), "mnuEdit");
  EXPECT_EQ(bar[2]->objectName(), "mnuProgram");
  EXPECT_EQ(bar[1]->text().toStdString(), "&Edit");
  EXPECT_EQ(WithoutAccessKey(QString::fromUtf8("删除信道(&D)")), QString::fromUtf8("删除信道"));

  auto* menu = program->Find<QMenu>("mnuChannelContext");
  QTableWidget* grid = Table().Grid();
  const QPoint at = grid->visualRect(grid->model()->index(2, 1)).center();
  auto rightClick = [&](Qt::KeyboardModifiers modifiers) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at), modifiers);
    QApplication::sendEvent(grid->viewport(), &event);
  };
  rightClick(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(menu->isVisible()) << "the memory-map gesture keeps its meaning";
  rightClick({});
  EXPECT_TRUE(menu->isVisible());
  EXPECT_TRUE(menu->actions().contains(program->Find<QAction>("mnuEdit_SortByName")));
  menu->hide();
}

TEST_F(Edit, RangeOperationsThroughTheRowNumbers) {
  // A cell click drops the range: one channel again, as the keys always did.
  Click(1, 0);
  Click(2, 0, Qt::ShiftModifier);
  int first = 0, last = 0;
  EXPECT_TRUE(Table().SelectedRange(first, last));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  Click(4, 3);
  EXPECT_FALSE(Table().SelectedRange(first, last));

  // Copy 1..4 and paste at 197: does not fit, nothing written, the user told.
  Click(1, 0);
  Click(4, 0, Qt::ShiftModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  Click(197, 1);
  const ImageBytes before = program->Image().Bytes();
  program->messages.shown.clear();
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(program->Image().Bytes(), before);
  ASSERT_EQ(program->messages.shown.size(), 1u);
  EXPECT_FALSE(Undo()->isEnabled());

  // Insert two at 1 while 199 is in use: refused.
  Click(1, 0);
  Click(2, 0, Qt::ShiftModifier);
  Key(Qt::Key_F9, Qt::ShiftModifier);
  EXPECT_EQ(program->Image().Bytes(), before);

  // Select All and sort by name: ALPHA, DELTA 145, DELTA 150, ECHO1.
  program->Trigger("mnuEdit_SelectAll");
  program->Trigger("mnuEdit_SortByName");
  EXPECT_EQ(Table().CellText(1, 8), "ALPHA");
  EXPECT_EQ(Table().CellText(2, 1), "145.00000");
  EXPECT_EQ(Table().CellText(3, 1), "150.00000");
  EXPECT_EQ(Table().CellText(4, 8), "ECHO1");
  EXPECT_EQ(Table().CellText(199, 1), "");
  EXPECT_TRUE(program->Image().Bit(addr::InUseBitmap, 3));
  EXPECT_FALSE(program->Image().Bit(addr::InUseBitmap, 198));
}

TEST_F(Edit, CopiedRangeIsAChannelListOnTheSystemClipboard) {
  Click(1, 0);
  Click(4, 0, Qt::ShiftModifier);
  program->Trigger("mnuEdit_Copy");
  const std::string text = QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(text.rfind("Location,Name,Frequency", 0), 0u) << text;

  // Read back by the import into a blank image of the same band: the same channels.
  RadioImage readBack;
  readBack.SetBandLimits(program->Image().Limits());
  readBack.ClearImage();
  const ChannelListImport import = ImportChannelList(readBack, text, {}, Language::English);
  ASSERT_TRUE(import.accepted) << import.refusal;
  EXPECT_EQ(import.imported, 3);
  for (int row = 1; row <= 4; ++row)
    EXPECT_EQ(RenderChannelRow(readBack, row, Language::English),
              RenderChannelRow(program->Image(), row, Language::English))
        << row;

  // Text copied elsewhere afterwards is pasted as a list from the current row.
  RadioImage other;
  other.SetBandLimits(program->Image().Limits());
  other.ClearImage();
  CommitTextCell(other, 1, kColRxFreq, "", "155.00000");
  QApplication::clipboard()->setText(QString::fromStdString(ExportChannelList(other)));
  Click(10, 1);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Table().CellText(10, 1), "155.00000");
  EXPECT_EQ(Table().CellText(1, 1), "150.00000");
  program->Trigger("mnuEdit_Undo");
  EXPECT_EQ(Table().CellText(10, 1), "");
}

// Rows taken by their numbers are rows: no editor opens, the status bar counts
// them, and Delete clears exactly them in place, one undo step.
TEST_F(Edit, RowsTakenByNumbersAreClearedByDelete) {
  Channel(3, "141.00000", "THREE");
  Channel(5, "142.00000", "FIVE");
  program->Image().TakeSnapshot();
  const std::vector<std::string> start = Rows();
  auto* count = program->Find<QLabel>("staDateTime_Selection");
  Click(3, 0);
  Click(5, 0, Qt::ShiftModifier);
  EXPECT_FALSE(Table().TextEditor()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Table().Grid());
  EXPECT_EQ(count->text(), "Channels selected: 3");
  EXPECT_EQ(program->Find<QAction>("mnuEdit_Delete")->text(), "&Delete Channels");
  EXPECT_EQ(program->Find<QAction>("mnuEdit_Copy")->text(), "&Copy Channels");
  EXPECT_EQ(Table().Grid()->selectionModel()->selectedRows().size(), 3);
  Key(Qt::Key_Delete);
  for (int row : {3, 4, 5}) EXPECT_EQ(Table().CellText(row, 1), "") << row;
  EXPECT_EQ(Table().CellText(2, 8), "ALPHA");
  EXPECT_EQ(Table().CellText(6, 1), "");
  EXPECT_EQ(Table().CellText(199, 8), "ECHO1");  // nothing moved up
  EXPECT_EQ(Undo()->text(), "&Undo Clear Channels");
  Undo()->trigger();
  EXPECT_EQ(Rows(), start);
  EXPECT_FALSE(program->Image().IsImageModified());

  // Without rows, Delete empties the current text cell as its editor would.
  Table().SetCurrentCell(2, kColName);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Table().CellText(2, 8), "");
  EXPECT_EQ(Table().CellText(2, 1), "140.00000");
  Undo()->trigger();

  // Dragging over the numbers, Shift+arrows and Ctrl+A take rows too; a
  // click on a field lets them go.
  QTableWidget* grid = Table().Grid();
  auto numberAt = [grid](int row) { return grid->visualRect(grid->model()->index(row - 1, 0)).center(); };
  grid->scrollToTop();
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, numberAt(6));
  QTest::mouseMove(grid->viewport(), numberAt(8));
  QTest::mouseMove(grid->viewport(), numberAt(10));
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, numberAt(10));
  EXPECT_EQ(count->text(), "Channels selected: 5");
  EXPECT_FALSE(Table().TextEditor()->isVisible());
  Table().SetCurrentCell(20, kColDecode);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(count->text(), "Channels selected: 2");
  EXPECT_EQ(Table().CurrentRow(), 21);
  EXPECT_EQ(Table().CurrentColumn(), kColDecode);
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(count->text(), "Channels selected: 199");
  Click(30, 1);
  EXPECT_EQ(count->text(), "");
  EXPECT_EQ(program->Find<QAction>("mnuEdit_Delete")->text(), "&Delete Channel");
  EXPECT_EQ(Rows(), start);
}

// Ctrl+click adds separate rows (and takes one out again); every command on
// the selection then works on exactly those rows, one undo step each.
TEST_F(Edit, SeparateRowsTakenWithCtrl) {
  program->Image().ClearImage();
  Channel(1, "150.00000", "DELTA");
  Channel(2, "140.00000", "ALPHA");
  Channel(3, "141.00000", "THREE");
  Channel(4, "145.00000", "DELTA");
  Channel(5, "142.00000", "FIVE");
  program->Image().TakeSnapshot();
  const std::vector<std::string> start = Rows();
  auto* count = program->Find<QLabel>("staDateTime_Selection");
  auto select = [&] {
    Click(2, 0);
    Click(4, kColName, Qt::ControlModifier);
    Click(5, kColName, Qt::ControlModifier);
  };
  select();
  EXPECT_FALSE(Table().TextEditor()->isVisible());
  EXPECT_EQ(Table().SelectedRows(), (ChannelSelection{2, 4, 5}));
  EXPECT_EQ(count->text(), "Channels selected: 3");
  EXPECT_EQ(program->Find<QAction>("mnuEdit_Copy")->text(), "&Copy Channels");
  std::vector<int> drawn;
  for (const QModelIndex& row : Table().Grid()->selectionModel()->selectedRows()) drawn.push_back(row.row() + 1);
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{2, 4, 5}));
  // Ctrl+click on a selected row takes it out; the current cell stays on a selected row.
  Click(4, 0, Qt::ControlModifier);
  EXPECT_EQ(Table().SelectedRows(), (ChannelSelection{2, 5}));
  EXPECT_EQ(count->text(), "Channels selected: 2");
  EXPECT_EQ(Table().CurrentRow(), 5);
  Click(4, 0, Qt::ControlModifier);
  EXPECT_EQ(Table().SelectedRows(), (ChannelSelection{2, 4, 5}));

  struct Case {
    const char* name;
    const char* undoText;
    std::function<void()> act;
    std::vector<std::pair<int, const char*>> names;  // row, ChName after the command ("" erased)
  };
  const Case cases[] = {
      {"copy and paste",
       "&Undo Paste Channel",
       [&] {
         Key(Qt::Key_C, Qt::ControlModifier);
         Click(10, 1);
         Key(Qt::Key_Escape);
         Key(Qt::Key_V, Qt::ControlModifier);
       },
       {{2, "ALPHA"}, {9, ""}, {10, "ALPHA"}, {11, "DELTA"}, {12, "FIVE"}, {13, ""}}},
      {"clear",
       "&Undo Clear Channels",
       [&] { Key(Qt::Key_Delete); },
       {{1, "DELTA"}, {2, ""}, {3, "THREE"}, {4, ""}, {5, ""}}},
      {"cut",
       "&Undo Cut Channel",
       [&] { Key(Qt::Key_X, Qt::ControlModifier); },
       {{1, "DELTA"}, {2, ""}, {3, "THREE"}, {4, ""}, {5, ""}}},
      {"fill down",
       "&Undo Fill Down",
       [&] { Key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier); },
       {{2, "ALPHA"}, {3, "THREE"}, {4, "ALPHA"}, {5, "ALPHA"}}},
      {"delete",
       "&Undo Delete Channel",
       [&] { Key(Qt::Key_F10, Qt::ShiftModifier); },
       {{1, "DELTA"}, {2, "THREE"}, {3, ""}, {4, ""}}},
      {"insert",
       "&Undo Insert Channel",
       [&] { Key(Qt::Key_I, Qt::ControlModifier); },
       {{1, "DELTA"}, {2, ""}, {3, "ALPHA"}, {4, "THREE"}, {5, ""}, {6, ""}, {7, "DELTA"}, {8, "FIVE"}}},
      {"sort",
       "&Undo Sort Channels by Receive Frequency",
       [&] { program->Trigger("mnuEdit_SortByFrequency"); },
       {{1, "DELTA"}, {2, "ALPHA"}, {3, "THREE"}, {4, "FIVE"}, {5, "DELTA"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select();
    c.act();
    for (const auto& [row, name] : c.names) EXPECT_EQ(Table().CellText(row, kColName), name) << row;
    EXPECT_EQ(Undo()->text().toStdString(), c.undoText);
    Undo()->trigger();
    EXPECT_EQ(Rows(), start);
    EXPECT_FALSE(Undo()->isEnabled()) << "one step";
    EXPECT_FALSE(program->Image().IsImageModified());
  }
  // The copy on the system clipboard holds the three channels only.
  select();
  Key(Qt::Key_C, Qt::ControlModifier);
  RadioImage readBack;
  readBack.SetBandLimits(program->Image().Limits());
  readBack.ClearImage();
  const ChannelListImport import =
      ImportChannelList(readBack, QApplication::clipboard()->text().toStdString(), {}, Language::English);
  ASSERT_TRUE(import.accepted) << import.refusal;
  EXPECT_EQ(import.imported, 3);
  for (int row : {2, 4, 5})
    EXPECT_EQ(RenderChannelRow(readBack, row, Language::English),
              RenderChannelRow(program->Image(), row, Language::English))
        << row;
  EXPECT_EQ(RenderChannelRow(readBack, 3, Language::English)[0], "");
  // After an insert the opened rows are the selection.
  select();
  Key(Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(Table().SelectedRows(), (ChannelSelection{2, 5, 6}));
}

// Cut copies and clears in place; fill down gives the first selected
// channel's setting of the current column to the others; one undo step each.
TEST_F(Edit, CutAndFillDown) {
  ChooseListEntry(program->Image(), 1, kColDecode, "88.5", Language::English);
  Table().RenderAllRows();
  program->Image().TakeSnapshot();
  const std::vector<std::string> start = Rows();

  Click(1, 0);
  Click(2, 0, Qt::ShiftModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Table().CellText(1, 1), "");
  EXPECT_EQ(Table().CellText(2, 1), "");
  EXPECT_EQ(Table().CellText(4, 8), "DELTA");
  EXPECT_EQ(Undo()->text(), "&Undo Cut Channel");
  Click(10, 1);
  Key(Qt::Key_Escape);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Table().CellText(10, 3), "88.5");
  EXPECT_EQ(Table().CellText(11, 8), "ALPHA");
  Undo()->trigger();
  Undo()->trigger();
  EXPECT_EQ(Rows(), start);

  // Decode of channel 1 down over 1..4 (in the Edit menu, Ctrl+Shift+D).
  Table().SetCurrentCell(1, kColDecode);
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Table().CellText(2, 3), "88.5");
  EXPECT_EQ(Table().CellText(3, 3), "");  // an erased channel has no Decode to set
  EXPECT_EQ(Table().CellText(4, 3), "88.5");
  EXPECT_EQ(Table().CellText(199, 3), "None");
  EXPECT_EQ(Undo()->text(), "&Undo Fill Down");
  Undo()->trigger();
  EXPECT_EQ(Rows(), start);
  EXPECT_FALSE(program->Image().IsImageModified());
}

// The keys of a spreadsheet: the table has the focus at start; F2 edits the
// current cell; a letter starts the name or picks a list entry; Tab and
// Shift+Tab go from field to field, Ctrl+Tab leaves the table; Escape
// closes a list unchanged; a walk through an open list is one undo step.
TEST_F(Edit, KeyboardInsideTheTable) {
  program.reset();
  program = std::make_unique<Program>();
  EXPECT_EQ(QApplication::focusWidget(), Table().Grid());
  Channel(1, "150.00000", "DELTA");
  Channel(2, "140.00000", "ALPHA");
  program->Image().TakeSnapshot();
  const std::vector<std::string> start = Rows();

  Table().SetCurrentCell(1, kColRxFreq);
  Key(Qt::Key_F2);
  ASSERT_TRUE(Table().TextEditor()->isVisible());
  EXPECT_EQ(Table().TextEditor()->selectedText(), "150.00000");
  Key(Qt::Key_Escape);

  Table().SetCurrentCell(1, kColName);
  TypeKeys("zulu");
  Key(Qt::Key_Tab);  // commits and goes on to the next row's RX Freq
  EXPECT_EQ(Table().CellText(1, 8), "ZULU");
  EXPECT_EQ(Table().CurrentRow(), 2);
  EXPECT_EQ(Table().CurrentColumn(), kColRxFreq);
  EXPECT_EQ(QApplication::focusWidget(), Table().Grid());
  Key(Qt::Key_Backtab);
  EXPECT_EQ(Table().CurrentRow(), 1);
  EXPECT_EQ(Table().CurrentColumn(), kColName);
  for (int i = 0; i < 2; ++i) Key(Qt::Key_Backtab);
  EXPECT_EQ(Table().CurrentColumn(), kColScan);

  // A letter in a list cell: "L" on TX Power picks Low.
  Key(Qt::Key_Tab);
  Key(Qt::Key_L);
  EXPECT_TRUE(Table().ChoiceList()->isVisible());
  EXPECT_EQ(Table().CellText(1, 7), "Low");
  Key(Qt::Key_Escape);  // back as it was
  EXPECT_FALSE(Table().ChoiceList()->isVisible());
  EXPECT_EQ(Table().CellText(1, 7), "High");
  EXPECT_EQ(QApplication::focusWidget(), Table().Grid());

  // Down twice through the signalling list, then leave the cell: one step.
  Table().SetCurrentCell(2, kColDecode);
  Key(Qt::Key_Return);
  ASSERT_TRUE(Table().SignalList()->isVisible());
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_EQ(Table().CellText(2, 3), Table().SignalList()->itemText(2).toStdString());
  Key(Qt::Key_Tab);
  EXPECT_FALSE(Table().SignalList()->isVisible());
  EXPECT_EQ(Undo()->text(), "&Undo Cell Edit");
  Undo()->trigger();
  EXPECT_EQ(Table().CellText(2, 3), "None");
  Undo()->trigger();  // the name
  EXPECT_EQ(Rows(), start);
  EXPECT_FALSE(Undo()->isEnabled());

  // Ctrl+Tab goes on to the window's next control.
  Table().Grid()->setFocus();
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_NE(QApplication::focusWidget(), Table().Grid());
  EXPECT_FALSE(Table().isAncestorOf(QApplication::focusWidget()));
}

// A click on a heading sorts by that column, one undo step; the Edit menu's
// sorts are the same.
TEST_F(Edit, HeadingClickSorts) {
  const std::vector<std::string> start = Rows();
  QHeaderView* header = Table().Grid()->horizontalHeader();
  auto clickHeading = [&](int column) {
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  };
  clickHeading(kColRxFreq);
  EXPECT_EQ(Table().CellText(1, 1), "137.50000");
  EXPECT_EQ(Table().CellText(4, 1), "150.00000");
  EXPECT_EQ(Undo()->text(), "&Undo Sort Channels by Receive Frequency");
  Undo()->trigger();
  EXPECT_EQ(Rows(), start);
  clickHeading(kColName);
  EXPECT_EQ(Table().CellText(1, 8), "ALPHA");
  EXPECT_EQ(Table().CellText(4, 8), "ECHO1");
  Undo()->trigger();
  clickHeading(kColPower);  // no sort by power
  EXPECT_EQ(Rows(), start);
  EXPECT_FALSE(Table().TextEditor()->isVisible());
}

// Ctrl+F opens the find bar; Enter finds the next channel, Shift+Enter the
// previous, a miss says so, Escape gives the table back; both languages.
TEST_F(Edit, FindBar) {
  Key(Qt::Key_F, Qt::ControlModifier);
  auto* text = program->Find<QLineEdit>("txtFind");
  ASSERT_TRUE(text->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), text);
  EXPECT_EQ(program->Find<QPushButton>("cmdFindNext")->text(), "&Next");
  Table().SetCurrentCell(1, 1);
  QTest::keyClicks(text, "delta");
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(Table().CurrentRow(), 4);
  EXPECT_EQ(Table().CurrentColumn(), kColName);
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(Table().CurrentRow(), 1);
  QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Table().CurrentRow(), 4);
  text->clear();
  QTest::keyClicks(text, "137.5");
  program->Find<QPushButton>("cmdFindPrevious")->click();
  EXPECT_EQ(Table().CurrentRow(), 199);
  text->setText("zzz");
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(program->window->statusBar()->currentMessage(), "Not found: zzz");
  EXPECT_EQ(Table().CurrentRow(), 199);
  QTest::keyClick(text, Qt::Key_Escape);
  EXPECT_FALSE(text->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Table().Grid());

  program->State().language = Language::Chinese;
  program->window->RefreshMainFace();
  EXPECT_EQ(program->Find<QPushButton>("cmdFindNext")->text(), QString::fromUtf8("下一个(&N)"));
  EXPECT_EQ(program->Find<QLabel>("lblFind")->text(), QString::fromUtf8("查找："));
}

// Whatever was copied last is what Ctrl+V pastes: rows a spreadsheet copied
// (tab-separated, no header) over the program's own older copy; text that is
// no channel list pastes nothing and the status bar says why.
TEST_F(Edit, PasteTakesTheNewestClipboardTextOrNothing) {
  Click(1, 1);
  Key(Qt::Key_C, Qt::ControlModifier);  // the program's own copy: channel 1
  RadioImage sheet;
  sheet.SetBandLimits(program->Image().Limits());
  sheet.ClearImage();
  CommitTextCell(sheet, 1, kColRxFreq, "", "155.00000");
  CommitTextCell(sheet, 1, kColName, "", "SHEET");
  CommitTextCell(sheet, 2, kColRxFreq, "", "156.00000");
  std::string cells;
  for (const auto& row : ChannelListRows(sheet))
    if (row[0] != "Location") {
      for (std::size_t f = 0; f < row.size(); ++f) cells += (f ? "\t" : "") + row[f];
      cells += "\n";
    }
  QApplication::clipboard()->setText(QString::fromStdString(cells));
  Click(10, 1);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Table().CellText(10, 1), "155.00000");
  EXPECT_EQ(Table().CellText(10, 8), "SHEET");
  EXPECT_EQ(Table().CellText(11, 1), "156.00000");

  const ImageBytes before = program->Image().Bytes();
  for (const char* text : {"not a channel", "Location,Frequency\n\"open"}) {
    QApplication::clipboard()->setText(QString::fromLatin1(text));
    Click(20, 1);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(program->Image().Bytes(), before) << text;
    const QString said = program->window->statusBar()->currentMessage();
    EXPECT_TRUE(said.startsWith("Nothing pasted: the clipboard holds no channel list (not a channel list: line"))
        << said.toStdString();
  }
  // Copied here again: the program's own copy is the newest once more.
  Click(1, 1);
  Key(Qt::Key_C, Qt::ControlModifier);
  Click(30, 1);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Table().CellText(30, 8), "DELTA");
}

}  // namespace
}  // namespace qx70::test

namespace qx70::test {
namespace {

// Qt sets the C library's locale from the environment; under a comma-decimal
// one a frequency's text must still sort by its value.
class CommaLocale : public Edit {
 public:
  void SetUp() override {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = previous ? previous : "C";
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing (tools/install-deps.sh --tests makes it)";
    Edit::SetUp();
  }
  void TearDown() override { std::setlocale(LC_NUMERIC, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST_F(CommaLocale, SortByFrequencyReadsTheValue) {
  Channel(1, "146.52000", "SIMP");
  Channel(2, "146.10000", "LOW");
  Channel(4, "146.94000", "HIGH");
  Channel(199, "145.00000", "FIRST");
  program->Trigger("mnuEdit_SortByFrequency");
  EXPECT_EQ(Table().CellText(1, 1), "145.00000");
  EXPECT_EQ(Table().CellText(2, 1), "146.10000");
  EXPECT_EQ(Table().CellText(3, 1), "146.52000");
  EXPECT_EQ(Table().CellText(4, 1), "146.94000");
  EXPECT_EQ(Table().CellText(5, 1), "");
}

}  // namespace
}  // namespace qx70::test
