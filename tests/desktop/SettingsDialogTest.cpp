// The three settings dialogs driven through their real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "core/program/ProgramState.h"
#include "core/settings/BroadcastRadio.h"
#include "desktop/BroadcastRadioDialog.h"
#include "desktop/MemoryMapDialog.h"
#include "desktop/OptionalFeaturesDialog.h"
#include "support/ScriptedMessageBoxes.h"

namespace qx70 {
namespace {

// findChild matches on the widget's class as well as its object name, so a control that exists
// under another class also counts as missing. The failure recorded here is non-fatal and names the
// control; the caller then receives null, and most callers dereference the result at once.
template <typename T>
T* Find(QWidget& dialog, const char* name) {
  T* widget = dialog.findChild<T*>(name);
  if (!widget) ADD_FAILURE() << "no control " << name;
  return widget;
}

// A click on a radio button's indicator (its centre may lie beyond its text).
void ClickIndicator(QRadioButton* button) {
  // The x offset of 6 pixels aims near the left edge, where the indicator is drawn; the y is the
  // middle of the button's height.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Must return void, because ASSERT_TRUE leaves a function with a plain return. That return ends
// this helper and not the test that called it. Waiting for activation matters because hasFocus()
// is true only in the active window, and several tests check where the focus goes.
void Open(QWidget& dialog) {
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Reads count bytes starting at address first. Widening them to int lets them compare with plain
// number lists and print as numbers instead of characters when a check fails.
std::vector<int> Bytes(const RadioImage& image, int first, int count) {
  std::vector<int> bytes;
  for (int a = first; a < first + count; ++a) bytes.push_back(image[a]);
  return bytes;
}

// Shared base for the three groups of tests. gtest builds a new fixture for each test, so changes
// to the image or the language don't leak from one to the next. Tests that need other stored bytes
// or another language set them before creating the dialog, which takes its captions and values
// when it is constructed.
class SettingsDialogs : public ::testing::Test {
 protected:
  SettingsDialogs() {
    state.language = Language::English;
    state.image.ClearImage();
  }
  ProgramState state;
  ScriptedMessageBoxes messages;
};

// ---- optional features -------------------------------------------------------

TEST_F(SettingsDialogs, OptionalFeaturesOpensABlankImageAsItsDefaults) {
  OptionalFeaturesDialog dialog(state);
  Open(dialog);
  EXPECT_EQ(dialog.windowTitle(), "Optional Features");
  const std::pair<const char*, const char*> lists[] = {
      {"cboFeatureGen0", "60"},     {"cboFeatureGen1", "3"},         {"cboFeatureGen2", "Off"},
      {"cboFeatureGen3", "Manual"}, {"cboFeatureGen4", "Frequency"}, {"cboFeatureGen5", "Time"},
      {"cboFeatureGen6", "Auto"},   {"cboFeatureGen7", "Off"},       {"cboFeatureGen8", "Off"},
      {"cboFeatureVox0", "3"},      {"cboFeatureVox1", "1.0"},       {"cboFeaturePowerOn", "Off"},
  };
  for (const auto& [name, text] : lists) EXPECT_EQ(Find<QComboBox>(dialog, name)->currentText(), text) << name;
  // Ten items mean the valid stored indexes run from 0 to 9; the fallback test below relies on 12
  // lying outside them.
  EXPECT_EQ(Find<QComboBox>(dialog, "cboFeatureGen0")->count(), 10);
  EXPECT_FALSE(Find<QCheckBox>(dialog, "chkFeatureGen0")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(dialog, "chkFeatureGen1")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(dialog, "chkFeatureGen2")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(dialog, "chkFeatureVox")->isChecked());
  EXPECT_FALSE(Find<QComboBox>(dialog, "cboFeatureVox0")->isEnabled());
  EXPECT_FALSE(Find<QComboBox>(dialog, "cboFeatureVox1")->isEnabled());
  auto* message = Find<QLineEdit>(dialog, "TextPowerOn");
  EXPECT_EQ(message->text(), "");
  EXPECT_FALSE(message->isEnabled());

  QTest::mouseClick(Find<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Settings are stored as list indexes and bit fields, not as the numbers on screen: the 2 at
  // 0xE14 is the index of "60" in cboFeatureGen0.
  EXPECT_EQ(Bytes(state.image, 0xE10, 7), (std::vector<int>{0x85, 0x18, 0x88, 3, 2, 2, 2}));
  // An empty message is stored as five codes of 36, the code for a space, so that unused positions
  // are always filled.
  EXPECT_EQ(Bytes(state.image, 0xE1B, 5), (std::vector<int>{36, 36, 36, 36, 36}));
}

TEST_F(SettingsDialogs, OptionalFeaturesMessageBoxFiltersAndStoresItsText) {
  OptionalFeaturesDialog dialog(state);
  Open(dialog);
  auto* display = Find<QComboBox>(dialog, "cboFeaturePowerOn");
  auto* message = Find<QLineEdit>(dialog, "TextPowerOn");
  display->setFocus();
  QTest::keyClick(display, Qt::Key_End);  // the last item, "PowerOn Msg"
  EXPECT_EQ(display->currentIndex(), 2);
  EXPECT_TRUE(message->isEnabled());
  QTest::keyClick(display, Qt::Key_Return);  // Enter moves on to the message box
  EXPECT_TRUE(message->hasFocus());
  // The filter raises letters to upper case and drops characters it doesn't accept: # and .
  // vanish, while the hyphen and the digit stay.
  QTest::keyClicks(message, "ab#.-1");
  EXPECT_EQ(message->text(), "AB-1");
  QTest::keyClicks(message, "xyz");  // five characters at most
  EXPECT_EQ(message->text(), "AB-1X");

  // Disabling the box keeps its text; OK stores it whatever the display mode.
  QTest::keyClick(display, Qt::Key_Home);
  EXPECT_FALSE(message->isEnabled());
  EXPECT_EQ(message->text(), "AB-1X");
  QTest::mouseClick(Find<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  // Digits are stored as their own value, letters count up from A = 10, and the hyphen is 43. So
  // A, B, -, 1, X become 10, 11, 43, 1 and 10 + 23 = 33.
  EXPECT_EQ(Bytes(state.image, 0xE1B, 5), (std::vector<int>{10, 11, 43, 1, 33}));
  // The display mode sits in the top two bits of 0xE11; the Home key chose item 0, so they must
  // read 0.
  EXPECT_EQ(state.image[0xE11] >> 6, 0);
}

// Clicking into the message box selects its whole text, as getting the focus
// by the keyboard does: the click's caret does not undo the selection.
TEST_F(SettingsDialogs, OptionalFeaturesMessageBoxSelectsAllWhenClickedInto) {
  // Only the top two bits are replaced, so the lower six keep their settings: a blank 0x18 becomes
  // 0x98. With mode 2 stored, the message box is already enabled when the dialog opens.
  state.image[0xE11] = static_cast<std::uint8_t>((state.image[0xE11] & 0x3F) | (2 << 6));  // shows the message
  OptionalFeaturesDialog dialog(state);
  Open(dialog);
  auto* message = Find<QLineEdit>(dialog, "TextPowerOn");
  ASSERT_TRUE(message->isEnabled());
  message->setText("AB-1X");
  // The focus is parked on another control first, so the click really gives the message box the
  // focus rather than finding it there already.
  Find<QPushButton>(dialog, "cmdOK")->setFocus();
  QTest::mouseClick(message, Qt::LeftButton, {}, QPoint(message->width() / 2, message->height() / 2));
  // Lets events queued by the click run before the selection is checked.
  QApplication::processEvents();
  EXPECT_TRUE(message->hasFocus());
  EXPECT_EQ(message->selectedText(), "AB-1X");
}

TEST_F(SettingsDialogs, OptionalFeaturesShowsStoredMessagesAndFallbacks) {
  // 255 is not a character code, and the text shown starts after it: 10 would be A, but the box
  // reads BCD.
  const int bytes[5] = {10, 255, 11, 12, 13};
  for (int i = 0; i < 5; ++i) state.image[0xE1B + i] = static_cast<std::uint8_t>(bytes[i]);
  state.image[0xE11] = 0x98;  // display mode 2, lamp 1
  // 12 is beyond the ten items of cboFeatureGen0, so the list falls back to "60", and OK then
  // stores that item's index, 2.
  state.image[0xE14] = 0x0C;
  // The work mode is the low two bits. Mode 3 opens as "CH", which is stored as 0, so OK turns
  // 0xFF into 0xFC and must leave the upper six bits alone.
  state.image[0xE10] = 0xFF;  // work mode 3, every unowned and broadcast bit set
  state.image[0xE12] = 0xFF;
  OptionalFeaturesDialog dialog(state);
  Open(dialog);
  auto* message = Find<QLineEdit>(dialog, "TextPowerOn");
  EXPECT_EQ(message->text(), "BCD");
  EXPECT_TRUE(message->isEnabled());
  EXPECT_EQ(Find<QComboBox>(dialog, "cboFeatureGen0")->currentText(), "60");
  EXPECT_EQ(Find<QComboBox>(dialog, "cboFeatureGen4")->currentText(), "CH");
  EXPECT_TRUE(Find<QComboBox>(dialog, "cboFeatureVox0")->isEnabled());

  // Unchecking VOX disables its lists, but OK still stores their indexes.
  auto* vox = Find<QCheckBox>(dialog, "chkFeatureVox");
  Find<QComboBox>(dialog, "cboFeatureVox0")->setCurrentIndex(8);
  QTest::mouseClick(vox, Qt::LeftButton);
  EXPECT_FALSE(Find<QComboBox>(dialog, "cboFeatureVox0")->isEnabled());
  EXPECT_FALSE(Find<QComboBox>(dialog, "cboFeatureVox1")->isEnabled());
  QTest::mouseClick(Find<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  EXPECT_EQ(state.image[0xE14], 2);
  EXPECT_EQ(state.image[0xE15], 8);
  EXPECT_EQ(state.image[0xE10], 0xFC);  // work mode written back as 00, the rest kept
  // VOX is bit 6: clearing 0x40 in 0xFF gives 0xBF.
  EXPECT_EQ(state.image[0xE12], 0xBF);  // VOX off, the rest kept
  // The message is written back as it was displayed, so B, C and D move to the front and two
  // spaces (36) fill the rest. The original 10 and 255 are gone.
  EXPECT_EQ(Bytes(state.image, 0xE1B, 5), (std::vector<int>{11, 12, 13, 36, 36}));
}

TEST_F(SettingsDialogs, OptionalFeaturesCancelLeavesTheImage) {
  const RadioImage before = state.image;
  OptionalFeaturesDialog dialog(state);
  Open(dialog);
  QTest::mouseClick(Find<QCheckBox>(dialog, "chkFeatureGen0"), Qt::LeftButton);
  Find<QComboBox>(dialog, "cboFeatureGen1")->setCurrentIndex(9);
  // The check box makes no use of Escape, so the key travels up to the dialog, which rejects. The
  // two changes made above exist only in the widgets and must not reach the image.
  QTest::keyClick(Find<QCheckBox>(dialog, "chkFeatureGen0"), Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(state.image.Bytes(), before.Bytes());
}

TEST_F(SettingsDialogs, OptionalFeaturesInChinese) {
  state.language = Language::Chinese;
  OptionalFeaturesDialog dialog(state);
  // This dialog is never shown: the captions are set by the constructor. toStdString gives UTF-8,
  // the form in which LoadText's strings are compared here.
  EXPECT_EQ(dialog.windowTitle().toStdString(), LoadText(TextId::OptionalFeatures, Language::Chinese));
  EXPECT_EQ(Find<QComboBox>(dialog, "cboFeatureGen4")->itemText(2).toStdString(),
            LoadText(TextId::Ch, Language::Chinese) + "+" + LoadText(TextId::FrequencyLabel, Language::Chinese));
  EXPECT_EQ(Find<QLabel>(dialog, "lblFeaturePowerOn1")->text().toStdString(),
            LoadText(TextId::PowerOnMessage, Language::Chinese));
  EXPECT_EQ(Find<QPushButton>(dialog, "cmdOK")->text().toStdString(), LoadText(TextId::Ok, Language::Chinese));
}

// ---- broadcast radio ---------------------------------------------------------

class BroadcastRadioDialogTest : public SettingsDialogs {
 protected:
  // Not done in SetUp, so that a test can first store channels, change bytes or switch the
  // language. It must run before Cell, Enter or Ok, which use the pointers set here.
  void OpenDialog() {
    dialog = std::make_unique<BroadcastRadioDialog>(state, messages);
    Open(*dialog);
    grid = Find<QTableWidget>(*dialog, "MSRadioGrid");
    editor = Find<QLineEdit>(*dialog, "txtRadio");
    grid->setFocus();
  }
  // Channels count from 1 and table rows from 0, so channel 5 is row 4. This is the displayed
  // text, which reaches the image only on OK.
  QString Cell(int channel) const { return grid->item(channel - 1, 0)->text(); }
  // Enter on the channel's cell, replace its text, Enter.
  void Enter(int channel, const char* typed) {
    grid->setCurrentCell(channel - 1, 0);
    grid->setFocus();
    // Enter on the grid opens the editor with the cell's text selected, so the single Backspace
    // below removes it whole. With an empty typed string the editor is then left blank, and the
    // last Enter clears the channel.
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(editor->isVisible());
    ASSERT_EQ(editor->selectedText(), editor->text());
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
  }
  void Ok() { QTest::mouseClick(Find<QPushButton>(*dialog, "Command1"), Qt::LeftButton); }

  // Owns the dialog, while grid and editor point at children that die with it. As a member of the
  // derived fixture it is destroyed before state and messages, which the dialog was given.
  std::unique_ptr<BroadcastRadioDialog> dialog;
  QTableWidget* grid = nullptr;
  QLineEdit* editor = nullptr;
};

TEST_F(BroadcastRadioDialogTest, BlankImageOpensOffAndOkChangesNothing) {
  const RadioImage before = state.image;
  OpenDialog();
  EXPECT_EQ(dialog->windowTitle(), "Radio");
  EXPECT_TRUE(Find<QRadioButton>(*dialog, "Option10")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>(*dialog, "Option11")->isChecked());
  EXPECT_EQ(Find<QComboBox>(*dialog, "CboRadio0")->currentText(), "VFO");
  EXPECT_EQ(Find<QComboBox>(*dialog, "CboRadio1")->currentText(), "0");
  EXPECT_EQ(Find<QComboBox>(*dialog, "CboRadio2")->currentText(), "Off");
  EXPECT_EQ(Find<QComboBox>(*dialog, "cboRadioCh")->currentText(), "CH1");
  EXPECT_EQ(grid->rowCount(), 25);
  EXPECT_EQ(grid->verticalHeaderItem(24)->text(), "25");
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Frequency(MHz)");
  EXPECT_EQ(Find<QLabel>(*dialog, "MSRadioGridCorner")->text(), "RadioCH");
  for (int c = 1; c <= 25; ++c) EXPECT_EQ(Cell(c), "");
  EXPECT_FALSE(editor->isVisible());
  Ok();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // Compares the whole image, so that merely opening the dialog and accepting it may not rewrite a
  // blank channel or a neighbouring setting.
  EXPECT_EQ(state.image.Bytes(), before.Bytes());
}

TEST_F(BroadcastRadioDialogTest, TypingADigitStartsAnEditThatOkStores) {
  OpenDialog();
  // The digit typed on the grid opens the editor and becomes its first character. The caret must
  // stand after it, or the next digits would go in front.
  QTest::keyClick(grid, Qt::Key_8);
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), "8");
  EXPECT_EQ(editor->cursorPosition(), 1);
  QTest::keyClicks(editor, "8x.1");  // the letter is dropped
  EXPECT_EQ(editor->text(), "88.1");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_EQ(Cell(1), "88.10000");
  EXPECT_TRUE(messages.shown.empty());
  Ok();
  // A frequency is stored as eight decimal digits, two to a byte, lowest pair first: 88.10000
  // gives 08 81 00 00, which is written as 00 00 81 08. Channel 1 starts at 0xE60 and each channel
  // takes four bytes.
  EXPECT_EQ(Bytes(state.image, 0xE60, 4), (std::vector<int>{0x00, 0x00, 0x81, 0x08}));
}

TEST_F(BroadcastRadioDialogTest, PastedTextKeepsOnlyDigitsAndThePoint) {
  OpenDialog();
  QTest::keyClick(grid, Qt::Key_Return);
  ASSERT_TRUE(editor->isVisible());
  QApplication::clipboard()->setText("9a5.x1 MHz");
  // Pasting bypasses single key presses, so this shows that the filter covers it too: the letters
  // and the space are dropped and the caret ends up behind the last kept character.
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor->text(), "95.1");
  EXPECT_EQ(editor->cursorPosition(), 4);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(Cell(1), "95.10000");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BroadcastRadioDialogTest, OutOfRangeEntriesWarnAndAreCorrected) {
  struct Case {
    const char* typed;
    const char* shown;
    bool warn;
  };
  // The range is 87.5 to 107.975 with both ends allowed. Values outside it move to the nearer end
  // with a warning, and a lone point counts as too low. Values inside are silently rounded to
  // steps of 0.005: 88.0024 goes down to 88.000, 88.0026 is past the halfway point and goes up to
  // 88.005.
  const Case cases[] = {
      {"108", "107.97500", true},     {"50", "87.50000", true},        {".", "87.50000", true},
      {"87.5", "87.50000", false},    {"107.975", "107.97500", false}, {"88.0024", "88.00000", false},
      {"88.0026", "88.00500", false}, {"99.9999", "100.00000", false},
  };
  OpenDialog();
  // Each case is typed into the next channel, so it starts from an empty cell and not from the
  // previous result.
  int channel = 1;
  for (const Case& c : cases) {
    // Emptied for each case so that the count below covers this entry alone.
    messages.shown.clear();
    Enter(channel, c.typed);
    EXPECT_EQ(Cell(channel), c.shown) << c.typed;
    ASSERT_EQ(messages.shown.size(), c.warn ? 1u : 0u) << c.typed;
    if (c.warn) {
      EXPECT_EQ(messages.shown[0].text, "Frequency is out of range.");
      EXPECT_EQ(messages.shown[0].title, "QX70");
      EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
      EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    }
    ++channel;
  }
}

TEST_F(BroadcastRadioDialogTest, ClearingACellEmptiesTheChannelAndStoredChannelsSurvive) {
  // 5 MHz lies below the range accepted for typed entries. Stored values are shown as they are,
  // and OK must preserve them; the range check belongs to ending an edit.
  EncodeRadioChannel(state.image, 2, "5.00000");
  EncodeRadioChannel(state.image, 3, "88.10000");
  OpenDialog();
  EXPECT_EQ(Cell(2), "5.00000");
  EXPECT_EQ(Cell(3), "88.10000");
  Enter(3, "");
  EXPECT_EQ(Cell(3), "");
  EXPECT_TRUE(messages.shown.empty());
  Ok();
  EXPECT_EQ(Bytes(state.image, 0xE64, 4), (std::vector<int>{0x00, 0x00, 0x50, 0x00}));
  // A cleared channel is stored as four 0xFF bytes, the same as one that was never set. Channel 3
  // is at 0xE60 + 2 * 4 = 0xE68.
  EXPECT_EQ(Bytes(state.image, 0xE68, 4), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(BroadcastRadioDialogTest, ClickingOnStartsAnEditAndOkEndsIt) {
  OpenDialog();
  grid->setCurrentCell(4, 0);
  const QRect cell = grid->visualItemRect(grid->item(4, 0));
  // A table receives its mouse events through the viewport, and visualItemRect gives the cell in
  // the viewport's coordinates, so the click has to go there and not to the grid itself.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(editor->isVisible());
  QTest::keyClicks(editor, "100");
  ClickIndicator(Find<QRadioButton>(*dialog, "Option11"));
  EXPECT_FALSE(editor->isVisible());  // the click took the focus and ended the edit
  EXPECT_EQ(Cell(5), "100.00000");
  EXPECT_TRUE(Find<QRadioButton>(*dialog, "Option11")->isChecked());
  Ok();
  // 0x85 with bit 4 (0x10) set is 0x95: the radio is switched on.
  EXPECT_EQ(state.image[0xE10], 0x95);  // only bit 4 changed
  EXPECT_EQ(state.image[0xE12], 0x88);
  // Channel 5 is at 0xE60 + 4 * 4 = 0xE70. 100.00000 has the digits 10 00 00 00, so with the
  // lowest pair first the 0x10 comes last.
  EXPECT_EQ(Bytes(state.image, 0xE70, 4), (std::vector<int>{0x00, 0x00, 0x00, 0x10}));
}

TEST_F(BroadcastRadioDialogTest, EscapeCancelsWithoutWarningOrWriting) {
  const RadioImage before = state.image;
  OpenDialog();
  ClickIndicator(Find<QRadioButton>(*dialog, "Option11"));
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_5);  // 5 MHz would warn if the edit were ended
  ASSERT_TRUE(editor->isVisible());
  // In this dialog Escape inside the editor closes everything, unlike in the memory map. It must
  // drop the open edit without validating it, and the radio button switched on above is lost as
  // well.
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(state.image.Bytes(), before.Bytes());
}

TEST_F(BroadcastRadioDialogTest, SettingsOutsideTheirListsOpenAsTheFirstItem) {
  // The channel list has 25 items, so index 30 is outside it.
  state.image[0xE19] = 30;
  state.image[0xE1A] = 12;
  // The blank 0x85 plus bit 4 (on) and bit 5 (channel mode) gives 0xB5; in the next byte, the
  // blank 0x88 plus bit 2 gives 0x8C.
  state.image[0xE10] = 0xB5;  // on, channel mode
  state.image[0xE12] = 0x8C;  // monitor on
  OpenDialog();
  EXPECT_EQ(Find<QComboBox>(*dialog, "cboRadioCh")->currentIndex(), 0);
  EXPECT_EQ(Find<QComboBox>(*dialog, "CboRadio1")->currentIndex(), 0);
  EXPECT_TRUE(Find<QRadioButton>(*dialog, "Option11")->isChecked());
  EXPECT_EQ(Find<QComboBox>(*dialog, "CboRadio0")->currentText(), "CH");
  EXPECT_EQ(Find<QComboBox>(*dialog, "CboRadio2")->currentText(), "On");
  Ok();
  // The replacement is not just for display: OK stores the first item's index over the invalid
  // value, while the valid bits in 0xE10 and 0xE12 come back unchanged.
  EXPECT_EQ(state.image[0xE19], 0);
  EXPECT_EQ(state.image[0xE1A], 0);
  EXPECT_EQ(state.image[0xE10], 0xB5);
  EXPECT_EQ(state.image[0xE12], 0x8C);
}

TEST_F(BroadcastRadioDialogTest, ChineseCaptions) {
  state.language = Language::Chinese;
  OpenDialog();
  EXPECT_EQ(dialog->windowTitle().toStdString(), LoadText(TextId::Radio, Language::Chinese));
  // Item 24 is the 25th channel, so this also proves that the list reaches that far.
  EXPECT_EQ(Find<QComboBox>(*dialog, "cboRadioCh")->itemText(24).toStdString(),
            LoadText(TextId::Ch, Language::Chinese) + "25");
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text().toStdString(),
            LoadText(TextId::Frequency, Language::Chinese) + "(MHz)");
}

// ---- memory map --------------------------------------------------------------

class MemoryMapTest : public SettingsDialogs {
 protected:
  // May be called again within one test: the new dialog replaces and destroys the old one, so the
  // three pointers have to be fetched again each time.
  void OpenDialog() {
    dialog = std::make_unique<MemoryMapDialog>(state.image);
    Open(*dialog);
    grid = dialog->Grid();
    editor = Find<QLineEdit>(*dialog, "txtMemory");
    label = Find<QLabel>(*dialog, "lblAddr");
    grid->setFocus();
  }
  // Rows and columns count from 1 here, as in CellText, while the table widget counts from 0. The
  // byte at an address is in row address / 16 + 1 and column address % 16 + 1.
  void Current(int row, int column) { grid->setCurrentCell(row - 1, column - 1); }
  std::pair<int, int> Current() const { return {grid->currentRow() + 1, grid->currentColumn() + 1}; }

  std::unique_ptr<MemoryMapDialog> dialog;
  QTableWidget* grid = nullptr;
  QLineEdit* editor = nullptr;
  QLabel* label = nullptr;
};

TEST_F(MemoryMapTest, OpensOnAddressZero) {
  state.image[0xFFF] = 0x5A;
  OpenDialog();
  EXPECT_EQ(dialog->windowTitle(), "Memory Map");
  EXPECT_EQ(label->text(), "0000");
  EXPECT_EQ(Current(), std::make_pair(1, 1));
  // 256 rows of 16 bytes cover the addresses 0x000 to 0xFFF.
  EXPECT_EQ(grid->rowCount(), 256);
  // A row header shows the address with an underscore in place of the last digit, which the column
  // header supplies.
  EXPECT_EQ(grid->verticalHeaderItem(255)->text(), "0FF_");
  EXPECT_EQ(grid->horizontalHeaderItem(15)->text(), "F");
  EXPECT_EQ(dialog->CellText(256, 16), "5A");
  // Row 0xE1 + 1, column 1 is address 0xE10, which holds 0x85 in a blank image.
  EXPECT_EQ(dialog->CellText(0xE1 + 1, 1), "85");
  Current(256, 16);
  EXPECT_EQ(label->text(), "0FFF");
  EXPECT_FALSE(editor->isVisible());
}

TEST_F(MemoryMapTest, TypedDigitsEditTheCellAndEnterMovesRight) {
  // A value other than the blank 0xFF, so that the typed A is seen to replace the old digits and
  // not to join them.
  state.image[0x000] = 0x3C;
  OpenDialog();
  QTest::keyClick(grid, Qt::Key_A);
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), "A");
  QTest::keyClick(editor, Qt::Key_5);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(dialog->CellText(1, 1), "A5");
  EXPECT_EQ(Current(), std::make_pair(1, 2));
  EXPECT_EQ(label->text(), "0001");
  EXPECT_TRUE(grid->hasFocus());

  // A single digit is a complete entry: 7 is padded to 07.
  QTest::keyClick(grid, Qt::Key_7);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(dialog->CellText(1, 2), "07");

  QTest::keyClick(grid, Qt::Key_Return);  // opens with the text selected
  EXPECT_EQ(editor->selectedText(), "FF");
  // Committing an empty editor keeps the old byte, so the cell still reads FF. A memory byte
  // cannot be blank, unlike a radio channel.
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(dialog->CellText(1, 3), "FF");
}

TEST_F(MemoryMapTest, AThirdDigitIsRefusedUnlessTextIsSelected) {
  OpenDialog();
  QTest::keyClick(grid, Qt::Key_Return);
  QTest::keyClicks(editor, "1g2");  // replaces the selected FF; g is refused
  EXPECT_EQ(editor->text(), "12");
  QTest::keyClicks(editor, "3");
  EXPECT_EQ(editor->text(), "12");
  // With the second digit selected, typing replaces it and the length stays at two, so the key is
  // accepted and raised to upper case: 12 becomes 1F.
  editor->setSelection(1, 1);
  QTest::keyClicks(editor, "f");
  EXPECT_EQ(editor->text(), "1F");
}

TEST_F(MemoryMapTest, EnterStopsOnTheLastByteFromRow199On) {
  OpenDialog();
  struct Case {
    int row;
    std::pair<int, int> after;
  };
  // From the last column, Enter normally wraps to the start of the next row, as from row 198 to
  // 199. From row 199 on it stays in column 16, including on the last row, where there is nothing
  // to move to.
  for (const Case& c : {Case{198, {199, 1}}, Case{199, {199, 16}}, Case{256, {256, 16}}}) {
    Current(c.row, 16);
    // The first Enter opens the editor and the second commits it; the move happens on the second.
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Current(), c.after) << c.row;
  }
}

TEST_F(MemoryMapTest, EscapeAndScrollingRestoreTheCell) {
  OpenDialog();
  QTest::keyClick(grid, Qt::Key_1);
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_TRUE(dialog->isVisible());  // Escape ends the edit, not the dialog
  EXPECT_EQ(dialog->CellText(1, 1), "FF");
  EXPECT_TRUE(grid->hasFocus());

  QTest::keyClick(grid, Qt::Key_2);
  ASSERT_TRUE(editor->isVisible());
  // Scrolling would leave the editor lying over a different cell, so it closes and discards the
  // typed 2. Had it been committed, the cell would read 02.
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + 5);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(dialog->CellText(1, 1), "FF");
  QTest::mouseClick(Find<QPushButton>(*dialog, "cmdOK"), Qt::LeftButton);
  EXPECT_EQ(state.image[0x000], 0xFF);
}

TEST_F(MemoryMapTest, OkWritesTheChangedByteAndCancelNothing) {
  // Cancel runs first, then OK, each on a freshly cleared image and a new dialog.
  for (bool ok : {false, true}) {
    state.image.ClearImage();
    const RadioImage before = state.image;
    OpenDialog();
    // Row 0xE0 + 1 and column 6 give address 0xE0 * 16 + 5 = 0xE05.
    Current(0xE0 + 1, 6);
    EXPECT_EQ(label->text(), "0E05");
    const QRect cell = grid->visualItemRect(grid->item(0xE0, 5));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, "12");
    // Pressing a button takes the focus, which commits the edit.
    QTest::mouseClick(Find<QPushButton>(*dialog, ok ? "cmdOK" : "cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // Checks the whole image, so a stray write elsewhere fails too. The condition groups as (ok &&
    // a == 0xE05): one changed byte after OK, none after Cancel.
    for (int a = 0; a < kImageSize; ++a)
      ASSERT_EQ(state.image[a], ok && a == 0xE05 ? 0x12 : before[a]) << std::hex << a;
  }
}

}  // namespace
}  // namespace qx70
