// The channel table driven as a user drives it: mouse clicks and keys through
// the real widgets, message boxes answered from a script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/program/ProgramState.h"
#include "desktop/ChannelTable.h"
#include "support/ScriptedMessageBoxes.h"

namespace qx70 {
namespace {

class ChannelTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.language = Language::English;
    state.image.SetBandLimits({400, 470});
    state.image.SetBandIndex(4);
    state.image.ClearImage();
    // A session in which nothing has been copied yet, here or elsewhere: a
    // paste takes whatever the system clipboard holds.
    QApplication::clipboard()->clear();
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    table = new ChannelTable(state, messages, window.get());
    other = new QLineEdit(window.get());
    layout->addWidget(table);
    layout->addWidget(other);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    table->Grid()->setFocus();
  }

  QLineEdit* Editor() const { return table->TextEditor(); }
  QWidget* Focus() const { return QApplication::focusWidget(); }

  // A channel as the editor leaves one, drawn into the table.
  void Program(int row, const char* rx, const char* name = "", std::uint8_t flags = 0xF9) {
    const int c = row - 1;
    EncodeFrequency(state.image, ChannelIndex(c), FrequencyField::Receive, rx);
    state.image[16 * c + 12] = flags;
    EncodeName(state.image, ChannelIndex(c), name);
    state.image.SetBit(addr::InUseBitmap, c, true);
    state.image.SetBit(addr::ScanBitmap, c, (flags & 0x08) != 0);
    table->RenderChannelRow(row);
  }

  QPoint CellPoint(int row, int column) const {
    QTableWidget* grid = table->Grid();
    const QModelIndex index = grid->model()->index(row - 1, column);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
  }
  void Click(int row, int column) {
    QTest::mouseClick(table->Grid()->viewport(), Qt::LeftButton, {}, CellPoint(row, column));
  }
  void Type(const char* keys) { QTest::keyClicks(Focus(), keys); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(Focus(), key, modifiers); }

  std::vector<std::string> RowTexts(int row) const {
    std::vector<std::string> cells;
    for (int column = 1; column <= 8; ++column) cells.push_back(table->CellText(row, column));
    return cells;
  }
  bool InUse(int row) const { return state.image.Bit(addr::InUseBitmap, row - 1); }
  bool InScan(int row) const { return state.image.Bit(addr::ScanBitmap, row - 1); }
  std::uint8_t Flags(int row) const { return state.image[16 * (row - 1) + 12]; }

  ProgramState state;
  ScriptedMessageBoxes messages;
  std::unique_ptr<QWidget> window;
  ChannelTable* table = nullptr;
  QLineEdit* other = nullptr;
};

using Cells = std::vector<std::string>;

TEST_F(ChannelTableTest, SetUpAndCaptions) {
  EXPECT_EQ(table->Grid()->objectName(), "msgMemChannel");
  EXPECT_EQ(table->CellText(0, 0), "CH");
  EXPECT_EQ(table->CellText(0, 8), "ChName");
  EXPECT_EQ(table->CellText(1, 0), "1");
  EXPECT_EQ(table->CellText(199, 0), "199");
  EXPECT_EQ(table->CurrentRow(), 1);
  EXPECT_EQ(table->CurrentColumn(), 1);
  EXPECT_EQ(table->SignalList()->count(), 261);
  EXPECT_FALSE(Editor()->isVisible() || table->SignalList()->isVisible() || table->ChoiceList()->isVisible());
  const int dpi = table->logicalDpiX();
  EXPECT_EQ(table->Grid()->columnWidth(0), std::lround(481 * dpi / 1440.0));
  EXPECT_EQ(table->Grid()->columnWidth(5), std::lround(1021 * dpi / 1440.0));
  EXPECT_EQ(table->Grid()->width(), std::lround(9000 * dpi / 1440.0));

  Program(3, "450.00000", "AB");
  state.language = Language::Chinese;
  table->RefreshCaptions();
  table->RenderAllRows();
  EXPECT_EQ(table->CellText(0, 1), "接收频率");
  EXPECT_EQ(table->SignalList()->itemText(0).toStdString(), "无");
  EXPECT_EQ(RowTexts(3), (Cells{"450.00000", "", "无", "", "关", "添加", "高", "AB"}));

  table->ClearChannelTable();
  EXPECT_EQ(RowTexts(3), Cells(8));
  EXPECT_EQ(table->CellText(3, 0), "3");
  EXPECT_EQ(table->CellText(0, 1), "接收频率");
}

TEST_F(ChannelTableTest, TypingReceiveFrequencyMakesNewChannel) {
  state.image.SetBit(addr::InUseBitmap, 0, true);  // a neighbour's bits stay
  Click(3, 1);
  ASSERT_TRUE(Editor()->isVisible());
  EXPECT_EQ(Focus(), Editor());
  Type("462.5");
  Key(Qt::Key_Return);
  EXPECT_EQ(RowTexts(3), (Cells{"462.50000", "", "None", "", "Off", "Add", "High", ""}));
  const std::uint8_t record[16] = {0x00, 0x00, 0x25, 0x46, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0xF9, 0xFF, 0xFF, 0xFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(state.image[32 + i], record[i]) << i;
  EXPECT_EQ(state.image[addr::InUseBitmap], 0x05);
  EXPECT_EQ(state.image[addr::ScanBitmap], 0x04);
  EXPECT_TRUE(messages.shown.empty());
  // Enter goes on to TX Freq of the same row, the table holding the focus.
  EXPECT_FALSE(Editor()->isVisible());
  EXPECT_EQ(Focus(), table->Grid());
  EXPECT_EQ(table->CurrentRow(), 3);
  EXPECT_EQ(table->CurrentColumn(), 2);
}

TEST_F(ChannelTableTest, DigitKeyOpensEditorAndRangeIsClampedWithWarning) {
  table->SetCurrentCell(5, 2);
  Key(Qt::Key_4);  // an erased row starts with its RX Freq
  ASSERT_TRUE(Editor()->isVisible());
  EXPECT_EQ(table->CurrentColumn(), 1);
  EXPECT_EQ(Editor()->text(), "4");
  EXPECT_EQ(Editor()->cursorPosition(), 1);
  Type("80");
  Key(Qt::Key_Enter);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Frequency is out of range.");
  EXPECT_EQ(messages.shown[0].title, "QX70");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(table->CellText(5, 1), "470.00000");
  EXPECT_EQ(DecodeFrequency(state.image, ChannelIndex(4), FrequencyField::Receive), "470.00000");

  // Digits are refused in columns without a frequency; keys open nothing there.
  table->SetCurrentCell(5, 6);
  Key(Qt::Key_7);
  EXPECT_FALSE(Editor()->isVisible() || table->ChoiceList()->isVisible());
}

TEST_F(ChannelTableTest, FrequencyEditorFiltersAndCaps) {
  Click(1, 1);
  Type("4a5-0,.");
  EXPECT_EQ(Editor()->text(), "450.");
  Type("123456");
  EXPECT_EQ(Editor()->text(), "450.12345");  // the tenth character is refused
  Editor()->setSelection(4, 5);
  Type("6");
  EXPECT_EQ(Editor()->text(), "450.6");  // with a selection it replaces it
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Editor()->text(), "450.");
}

TEST_F(ChannelTableTest, DeletingReceiveFrequencyClearsOnlyItsBits) {
  for (int row = 149; row <= 151; ++row) Program(row, "450.00000", "AB", 0xFF);
  Click(150, 1);
  EXPECT_TRUE(Editor()->hasSelectedText());
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Return);
  EXPECT_EQ(RowTexts(150), Cells(8));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(state.image[16 * 149 + i], 0xFF);
  EXPECT_EQ(state.image[NameExtensionAddress(ChannelIndex(149))], 0xFF);
  EXPECT_FALSE(InUse(150) || InScan(150));
  EXPECT_TRUE(InUse(149) && InUse(151) && InScan(149) && InScan(151));
}

TEST_F(ChannelTableTest, TransmitFrequencyEntryAndClearing) {
  Program(2, "445.00000");
  Click(2, 4);  // Encode of a receive-only channel: TX Freq first
  ASSERT_TRUE(Editor()->isVisible());
  EXPECT_EQ(table->CurrentColumn(), 2);
  Type("445.6");
  Key(Qt::Key_Return);
  EXPECT_EQ(table->CellText(2, 2), "445.60000");
  EXPECT_EQ(table->CellText(2, 4), "None");
  EXPECT_EQ(DecodeFrequency(state.image, ChannelIndex(1), FrequencyField::Transmit), "445.60000");
  EXPECT_EQ(table->CurrentColumn(), 3);

  Click(2, 2);
  Key(Qt::Key_Delete);
  Key(Qt::Key_Return);
  EXPECT_EQ(table->CellText(2, 2), "");
  EXPECT_EQ(table->CellText(2, 4), "");
  for (int i : {4, 5, 6, 7, 10, 11}) EXPECT_EQ(state.image[16 + i], 0xFF) << i;
  EXPECT_EQ(table->CellText(2, 1), "445.00000");
}

TEST_F(ChannelTableTest, NameEditorFilterAndEnterOnLastRow) {
  Program(199, "450.00000");
  QApplication::clipboard()->setText("PASTE");
  Click(199, 8);
  Type("ab1");
  EXPECT_EQ(Editor()->text(), "AB1");
  Key(Qt::Key_Insert, Qt::ShiftModifier);  // no paste of any kind
  Type("!.xyz");
  EXPECT_EQ(Editor()->text(), "AB1XY");  // a sixth character is refused
  Key(Qt::Key_Return);
  EXPECT_EQ(table->CellText(199, 8), "AB1XY");
  EXPECT_EQ(DecodeName(state.image, ChannelIndex(198)), "AB1XY");
  EXPECT_EQ(table->CurrentRow(), 1);
  EXPECT_EQ(table->CurrentColumn(), 1);
  EXPECT_EQ(Focus(), table->Grid());
}

TEST_F(ChannelTableTest, EscapeRestoresAndWritesNothing) {
  Program(1, "450.00000", "AB");
  state.image.TakeSnapshot();
  Click(1, 1);
  Type("455");
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Editor()->isVisible());
  EXPECT_EQ(Focus(), table->Grid());
  EXPECT_EQ(table->CellText(1, 1), "450.00000");
  EXPECT_FALSE(state.image.IsImageModified());
  EXPECT_EQ(table->CurrentColumn(), 1);
  // Re-entering the text it had writes nothing either.
  Click(1, 8);
  Type("AB");
  Key(Qt::Key_Return);
  EXPECT_FALSE(state.image.IsImageModified());
}

TEST_F(ChannelTableTest, FocusLeavingOrScrollingCommits) {
  Program(1, "450.00000");
  Click(1, 8);
  Type("CD");
  Click(2, 1);  // the click elsewhere commits, then opens the next editor
  EXPECT_EQ(table->CellText(1, 8), "CD");
  EXPECT_EQ(DecodeName(state.image, ChannelIndex(0)), "CD");
  ASSERT_TRUE(Editor()->isVisible());
  EXPECT_EQ(table->CurrentRow(), 2);

  Type("460");
  table->Grid()->verticalScrollBar()->setValue(table->Grid()->verticalScrollBar()->value() + 20);
  EXPECT_FALSE(Editor()->isVisible());
  EXPECT_EQ(table->CellText(2, 1), "460.00000");

  Click(1, 8);
  Key(Qt::Key_End);
  Type("E");
  other->setFocus();
  EXPECT_EQ(DecodeName(state.image, ChannelIndex(0)), "CDE");
  EXPECT_FALSE(Editor()->isVisible());

  Click(1, 8);
  Key(Qt::Key_End);
  Type("F");
  table->CommitCellEdit();
  EXPECT_EQ(DecodeName(state.image, ChannelIndex(0)), "CDEF");
  EXPECT_EQ(Focus(), table->Grid());

  // Going over to another window (the batch dialog, say) stores the edit.
  Click(1, 8);
  Key(Qt::Key_End);
  Type("G");
  QWidget beside;
  beside.show();
  beside.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&beside));
  EXPECT_EQ(DecodeName(state.image, ChannelIndex(0)), "CDEFG");
  EXPECT_FALSE(Editor()->isVisible());
}

TEST_F(ChannelTableTest, MouseUpRedirections) {
  Program(8, "450.00000");
  Click(7, 7);  // TX Power of an erased row opens its RX Freq
  EXPECT_TRUE(Editor()->isVisible());
  EXPECT_EQ(table->CurrentRow(), 7);
  EXPECT_EQ(table->CurrentColumn(), 1);
  Key(Qt::Key_Escape);
  Click(8, 3);  // Decode of a programmed row opens its list
  EXPECT_TRUE(table->SignalList()->isVisible());
  EXPECT_EQ(table->SignalList()->currentText(), "None");
  Click(9, 0);  // a channel number takes its row at RX Freq, and opens no editor
  EXPECT_FALSE(table->SignalList()->isVisible());
  EXPECT_EQ(table->CurrentRow(), 9);
  EXPECT_EQ(table->CurrentColumn(), 1);
  EXPECT_FALSE(Editor()->isVisible());
  EXPECT_EQ(Focus(), table->Grid());
  table->SetCurrentCell(8, 4);
  Key(Qt::Key_Return);  // Enter is a click on the current cell
  EXPECT_EQ(table->CurrentColumn(), 2);
  EXPECT_TRUE(Editor()->isVisible());
}

TEST_F(ChannelTableTest, ListsWriteFlagsAndScanBitmap) {
  Program(4, "450.00000");
  state.image.SetBit(addr::ScanBitmap, 4, true);  // channel 5's bit, same byte
  QComboBox* choice = table->ChoiceList();
  Click(4, 6);
  ASSERT_TRUE(choice->isVisible());
  EXPECT_EQ(choice->count(), 2);
  EXPECT_EQ(choice->currentText(), "Add");
  EXPECT_EQ(Focus(), choice);
  Key(Qt::Key_Down);
  EXPECT_EQ(table->CellText(4, 6), "Del");
  EXPECT_EQ(Flags(4), 0xF1);
  EXPECT_FALSE(InScan(4));
  EXPECT_TRUE(InScan(5));
  Key(Qt::Key_Up);
  EXPECT_EQ(Flags(4), 0xF9);
  EXPECT_TRUE(InScan(4));
  Key(Qt::Key_Return);  // on to TX Power
  EXPECT_FALSE(choice->isVisible());
  EXPECT_EQ(Focus(), table->Grid());
  EXPECT_EQ(table->CurrentColumn(), 7);

  Key(Qt::Key_Return);
  EXPECT_EQ(choice->currentText(), "High");
  Key(Qt::Key_Up);
  EXPECT_EQ(Flags(4), 0xD9);
  EXPECT_EQ(table->CellText(4, 7), "Low");
  Key(Qt::Key_Return);
  EXPECT_EQ(table->CurrentColumn(), 8);

  Click(4, 5);
  EXPECT_EQ(choice->count(), 3);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_EQ(table->CellText(4, 5), "QT/DQT");
  EXPECT_EQ(Flags(4), 0xDD);

  Click(4, 3);
  QComboBox* signal = table->SignalList();
  EXPECT_FALSE(choice->isVisible());
  ASSERT_TRUE(signal->isVisible());
  Key(Qt::Key_Down);
  EXPECT_EQ(table->CellText(4, 3), "67.0");
  EXPECT_EQ(state.image[48 + 8], 0x70);
  EXPECT_EQ(state.image[48 + 9], 0x06);
  Key(Qt::Key_Return);  // Encode is empty: on to BCL
  EXPECT_EQ(table->CurrentColumn(), 5);
  // The wheel over an open list never changes the channel.
  Click(4, 3);
  QWheelEvent wheel(QPointF(5, 5), signal->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(signal, &wheel);
  EXPECT_EQ(state.image[48 + 8], 0x70);
}

TEST_F(ChannelTableTest, CopyPasteInsertDeleteKeys) {
  Program(1, "450.00000", "ONE", 0xF1);
  Program(2, "451.00000", "TWO");
  Program(3, "452.00000", "THREE");
  const Cells one = RowTexts(1);
  const Cells two = RowTexts(2);
  const Cells three = RowTexts(3);

  table->SetCurrentCell(1, 4);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(table->Clipboard()[13], NameCode('O'));
  table->SetCurrentCell(6, 6);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(RowTexts(6), one);
  EXPECT_TRUE(InUse(6));
  EXPECT_FALSE(InScan(6));  // copied with Scan Del
  EXPECT_EQ(table->CurrentColumn(), 1);

  // Other shift states do nothing here.
  table->SetCurrentCell(2, 1);
  state.image.TakeSnapshot();
  const ChannelClipboard before = table->Clipboard();
  Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  Key(Qt::Key_F3, Qt::AltModifier);
  Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  Key(Qt::Key_F10);
  EXPECT_EQ(table->Clipboard(), before);
  EXPECT_FALSE(state.image.IsImageModified());

  Key(Qt::Key_F9, Qt::ShiftModifier);  // insert on row 2
  EXPECT_EQ(RowTexts(1), one);
  EXPECT_EQ(RowTexts(2), Cells(8));
  EXPECT_EQ(RowTexts(3), two);
  EXPECT_EQ(RowTexts(4), three);
  EXPECT_EQ(RowTexts(7), one);
  EXPECT_FALSE(InUse(2) || InScan(2));
  EXPECT_TRUE(InUse(3) && InScan(3) && InUse(4) && InScan(4) && InUse(7) && !InScan(7));
  EXPECT_EQ(table->CurrentRow(), 2);

  Key(Qt::Key_F10, Qt::ShiftModifier);  // delete row 2 again
  EXPECT_EQ(RowTexts(2), two);
  EXPECT_EQ(RowTexts(3), three);
  EXPECT_EQ(RowTexts(6), one);
  EXPECT_EQ(RowTexts(7), Cells(8));
  EXPECT_FALSE(InUse(7) || InScan(7));
  EXPECT_EQ(table->CurrentRow(), 2);

  // Ctrl+I inserts too; channel 199 in use refuses it.
  Program(199, "460.00000");
  state.image.TakeSnapshot();
  Key(Qt::Key_I, Qt::ControlModifier);
  EXPECT_FALSE(state.image.IsImageModified());
  EXPECT_EQ(RowTexts(2), two);
}

// Nothing in band on the clipboard (nothing copied since start-up, or a
// channel of another band): Ctrl+V commits an open editor and changes nothing
// else.
TEST_F(ChannelTableTest, PasteOfOutOfBandClipboardChangesNothing) {
  for (const bool startup : {true, false}) {
    SCOPED_TRACE(startup ? "start-up clipboard" : "another band's channel");
    const char* rx = "450.00000";
    if (!startup) {
      // A 450 MHz channel copied, then the band changed to 136-174 MHz.
      Program(3, "450.00000");
      table->SetCurrentCell(3, 1);
      Key(Qt::Key_C, Qt::ControlModifier);
      state.image.SetBandLimits({136, 174});
      rx = "150.00000";
    }
    Program(5, rx, "AB", 0xFF);
    const Cells before = RowTexts(5);
    const std::uint8_t rxByte = state.image[16 * 4 + 3];
    Click(5, 8);
    Type("Z");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(Editor()->isVisible());
    Cells expected = before;
    expected[kColName - 1] = "Z";  // the open edit is committed
    EXPECT_EQ(RowTexts(5), expected);
    EXPECT_EQ(state.image[16 * 4 + 3], rxByte);
    EXPECT_TRUE(InUse(5));
    EXPECT_TRUE(InScan(5));
  }
}

TEST_F(ChannelTableTest, ChannelKeysInsideEditors) {
  Program(1, "450.00000", "AB");
  Program(2, "451.00000", "CD");
  Program(3, "452.00000", "EF");
  const Cells two = RowTexts(2);
  Click(2, 8);
  Type("ZZ");
  // Copy takes the channel as the image holds it and keeps the editor open.
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(Editor()->isVisible());
  EXPECT_EQ(Editor()->text(), "ZZ");
  EXPECT_EQ(table->Clipboard()[13], NameCode('C'));
  // Paste stores the pending name first, then replaces the whole channel.
  state.image.TakeSnapshot();
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_FALSE(Editor()->isVisible());
  EXPECT_EQ(RowTexts(2), two);
  EXPECT_FALSE(state.image.IsImageModified());
  EXPECT_EQ(Focus(), table->Grid());
  EXPECT_EQ(table->CurrentColumn(), 1);

  // Insert from an editor on row 199: the pending frequency makes channel 199
  // programmed, and the insert must not then push it out.
  Click(199, 1);
  Type("455");
  Key(Qt::Key_F9, Qt::ShiftModifier);
  EXPECT_EQ(table->CellText(199, 1), "455.00000");
  EXPECT_TRUE(InUse(199));

  // Shift+F10 from a list deletes the channel.
  Click(2, 6);
  ASSERT_TRUE(table->ChoiceList()->isVisible());
  Key(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_FALSE(table->ChoiceList()->isVisible());
  EXPECT_EQ(table->CellText(2, 8), "EF");
  EXPECT_EQ(table->CurrentRow(), 2);
}

TEST_F(ChannelTableTest, MemoryMapGesture) {
  QSignalSpy spy(table, &ChannelTable::memoryMapRequested);
  QHeaderView* header = table->Grid()->horizontalHeader();
  const QPoint origin = header->viewport()->mapTo(table->Grid(), QPoint(0, 0));
  auto at = [&](double xTwips, double yTwips) {
    return QPoint(static_cast<int>(xTwips * table->logicalDpiX() / 1440.0),
                  static_cast<int>(yTwips * table->logicalDpiY() / 1440.0)) -
           origin;
  };
  const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  QTest::mouseClick(header->viewport(), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, at(3000, 120));
  QTest::mouseClick(header->viewport(), Qt::RightButton, all, at(2300, 120));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, all, at(3000, 120));
  EXPECT_EQ(spy.count(), 0);
  table->CommitCellEdit();
  QTest::mouseClick(header->viewport(), Qt::RightButton, all, at(3000, 120));
  EXPECT_EQ(spy.count(), 1);
}

// A left click on a heading is no click on a cell: the current cell, far
// down the table, neither gets its editor nor scrolls into view.
TEST_F(ChannelTableTest, ALeftClickOnAHeadingDoesNothing) {
  Program(150, "450.00000");
  QTableWidget* grid = table->Grid();
  table->SetCurrentCell(150, 3);
  grid->verticalScrollBar()->setValue(0);
  QHeaderView* header = grid->horizontalHeader();
  for (int column : {1, 3, 5}) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    EXPECT_FALSE(Editor()->isVisible() || table->SignalList()->isVisible() || table->ChoiceList()->isVisible())
        << column;
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0) << column;
    EXPECT_EQ(table->CurrentRow(), 150);
    EXPECT_EQ(table->CurrentColumn(), 3);
  }
}

// The in-place lists fill their cell, no taller; the long signalling list
// opens as a scrolling popup of 12 entries, not the height of the screen.
TEST_F(ChannelTableTest, InPlaceListsFitTheCellAndScroll) {
  Program(1, "450.00000");
  QTableWidget* grid = table->Grid();
  for (const auto& [column, list] : {std::pair{3, table->SignalList()}, std::pair{5, table->ChoiceList()}}) {
    Click(1, column);
    ASSERT_TRUE(list->isVisible()) << column;
    const QRect cell = grid->visualRect(grid->model()->index(0, column));
    EXPECT_EQ(list->geometry(), cell.adjusted(0, 0, 1, 1)) << column;
    table->CommitCellEdit();
  }
  Click(1, 3);
  QComboBox* list = table->SignalList();
  ASSERT_TRUE(list->isVisible());
  QAbstractItemView* view = list->view();
  list->showPopup();
  ASSERT_TRUE(view->isVisible());
  EXPECT_TRUE(list->isVisible()) << "the popup closed its list";
  const int row = view->sizeHintForRow(0);
  EXPECT_LE(view->height(), 12 * row + 2 * view->frameWidth() + 4) << "entry height " << row;
  EXPECT_GE(view->height(), 11 * row);
  EXPECT_GT(view->verticalScrollBar()->maximum(), 0) << "the rest of the list scrolls into view";
  EXPECT_TRUE(view->verticalScrollBar()->isVisible());
  list->hidePopup();
}

TEST_F(ChannelTableTest, NoContextMenuOnTheEditor) {
  Program(1, "450.00000");
  Click(1, 8);
  ASSERT_TRUE(Editor()->isVisible());
  bool popupSeen = false;
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popupSeen = true;
      popup->close();
    }
  });
  guard.start(50);
  QTest::mouseClick(Editor(), Qt::RightButton, {}, QPoint(5, 5));
  QTest::qWait(150);
  EXPECT_FALSE(popupSeen);
  EXPECT_TRUE(Editor()->isVisible());
}

}  // namespace
}  // namespace qx70
