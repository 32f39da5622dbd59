// The batch dialog driven through its real widgets, with scripted message boxes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/program/ProgramState.h"
#include "desktop/BatchDialog.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedMessageBoxes.h"

namespace qx70 {
namespace {

// Drives the batch dialog as a user would, through widgets found by object name, then compares
// what the boxes show with the bytes the apply leaves in the image. The fixture opens a fresh
// English dialog on an empty 136 - 174 MHz image before each test, and the dialog works directly
// on the fixture's state and scripted message boxes. A test can therefore change the band or
// language behind an open dialog, or delete it and open another. Boxes are checked in two stages,
// on each key and again on Enter or when the focus leaves. The last test uses a whole main window
// instead of the fixture.
class BatchDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    state_.language = Language::English;
    // The band comes before Open() because the dialog takes its start frequencies from the limits
    // when it is built: 136 gives "136.00000", 400 gives "400.00000".
    SetBand({136, 174});
    Open();
  }
  // data() is null once the dialog has deleted itself, and deleting null does nothing. Otherwise
  // the dialog goes here, while the state and the message boxes it uses still exist.
  void TearDown() override { delete dialog_.data(); }

  // An open dialog is not told of the new limits. One test depends on that to leave an outdated
  // start frequency in the box.
  void SetBand(BandLimits band) {
    state_.image.SetBandLimits(band);
    state_.image.ClearImage();
    state_.image.ReadBandLimits();
  }
  void Open() {
    dialog_ = new BatchDialog(state_, messages_);
    dialog_->ShowDialog();
    // Focus changes and key presses need the active window, so no test starts typing before the
    // dialog has become it. The assertion leaves only Open(), not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_));
  }

  template <typename W = QLineEdit>
  W* Get(const char* name) const {
    // The lookup goes by type as well as name, so a widget of another class under the same name
    // also gives null. Base classes match, which lets Enabled() and Key() ask for a plain QWidget.
    W* w = dialog_->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString Text(const char* box) const { return Get(box)->text(); }
  // Focus the box with its whole text selected (as getting the focus does), then type.
  void Type(const char* box, const QString& keys) {
    QLineEdit* edit = Get(box);
    edit->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    edit->selectAll();
    // The keys arrive one at a time, so the box's key filter sees each of them. The check made on
    // Enter has not run yet when this returns. An empty string leaves the old text selected.
    QTest::keyClicks(edit, keys);
  }
  void Key(const char* widget, Qt::Key key) {
    QWidget* w = Get<QWidget>(widget);
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(w, key);
  }
  // Clicks near the left edge, on the indicator of an option button or check box.
  void Click(const char* button) {
    QAbstractButton* b = Get<QAbstractButton>(button);
    // The centre, where mouseClick aims by default, can lie outside the part of an option button
    // or check box that reacts, which is its indicator and caption.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  }
  bool Enabled(const char* widget) const { return Get<QWidget>(widget)->isEnabled(); }
  // Counts the messages since the test began, as the list is not cleared in between. Another text,
  // title or icon fails the test, so a result of 0 means that no message box was shown at all.
  std::size_t Warnings() const {
    std::size_t n = 0;
    for (const MessageRequest& m : messages_.shown) {
      EXPECT_EQ(m.text, "Frequency is out of range.");
      EXPECT_EQ(m.title, "QX70");
      EXPECT_EQ(m.icon, MessageIcon::Exclamation);
      ++n;
    }
    return n;
  }

  ProgramState state_;
  ScriptedMessageBoxes messages_;
  // Turns null by itself when the dialog is destroyed, which is how the close test sees that it
  // was unloaded.
  QPointer<BatchDialog> dialog_;
};

TEST_F(BatchDialogTest, LoadsWithTheDefaults) {
  EXPECT_EQ(dialog_->windowTitle(), "Batch ChannelEdit");
  EXPECT_FALSE(dialog_->windowFlags() & Qt::WindowMaximizeButtonHint);
  // With no parent there is no Qt owner to delete the dialog, so the fixture has to do it.
  EXPECT_EQ(dialog_->parent(), nullptr);
  const std::pair<const char*, const char*> texts[] = {
      {"TxtBatch00", "1"},         {"TxtBatch01", "199"}, {"TxtBatch11", "136.00000"}, {"TxtBatch12", "0.00000"},
      {"TxtBatch13", "136.00000"}, {"TxtBatch21", "0"},   {"TxtBatch22", "0"},         {"TxtBatch31", "0"},
      {"TxtBatch32", "0"},         {"TxtBatch7", ""}};
  for (auto [box, text] : texts) EXPECT_EQ(Text(box), text) << box;
  const std::pair<const char*, int> lengths[] = {{"TxtBatch00", 3}, {"TxtBatch11", 9}, {"TxtBatch12", 9},
                                                 {"TxtBatch21", 6}, {"TxtBatch31", 2}, {"TxtBatch7", 6}};
  for (auto [box, length] : lengths) EXPECT_EQ(Get(box)->maxLength(), length) << box;
  // alignment() returns the horizontal and vertical flags together; the mask leaves the horizontal
  // one to compare.
  EXPECT_EQ(Get("TxtBatch00")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(Get("TxtBatch11")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

  // These belong to options that are not chosen at the start. The range boxes wait for OptBatch11,
  // for example, and CboBatch1 for OptBatch51.
  for (const char* off : {"TxtBatch00", "TxtBatch01", "TxtBatch12", "TxtBatch13", "TxtBatch22", "OptBatch3A0",
                          "OptBatch3B1", "CboBatch1", "TxtBatch32", "ChkBatch5", "OptBatch5A0"})
    EXPECT_FALSE(Enabled(off)) << off;
  for (const char* on : {"TxtBatch11", "TxtBatch21", "CboBatch0", "TxtBatch31", "OptBatch4A1", "TxtBatch7"})
    EXPECT_TRUE(Enabled(on)) << on;
  // Eight buttons checked at the same time show that each is in an exclusive group of its own.
  for (const char* first : {"OptBatch10", "OptBatch2A0", "OptBatch30", "OptBatch3A0", "OptBatch3B0", "OptBatch4A0",
                            "OptBatch50", "OptBatch5A0"})
    EXPECT_TRUE(Get<QRadioButton>(first)->isChecked()) << first;

  QComboBox* decode = Get<QComboBox>("CboBatch0");
  // Entry 0 is None, 1 the first tone and 51 the first digital code: 1 + 50 + 210 = 261 entries,
  // with indexes 0 to 260. Tests that choose an entry by index rely on this order.
  ASSERT_EQ(decode->count(), 261);
  EXPECT_EQ(decode->itemText(0), "None");
  EXPECT_EQ(decode->itemText(1), "67.0");
  EXPECT_EQ(decode->itemText(51), "D023N");
  EXPECT_EQ(decode->itemText(260), "D754I");
  const std::pair<const char*, QStringList> lists[] = {
      {"CboBatch61", {"Add", "Del"}}, {"CboBatch62", {"High", "Low"}}, {"CboBatch63", {"Off", "Carrier", "QT/DQT"}}};
  for (const auto& [name, entries] : lists) {
    QComboBox* list = Get<QComboBox>(name);
    ASSERT_EQ(list->count(), entries.size()) << name;
    for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->itemText(i), entries[i]);
    EXPECT_EQ(list->currentIndex(), 0);
  }
  const std::pair<const char*, const char*> captions[] = {{"lblBatch10", "Areq:"},
                                                          {"lblBatch21", "Incept Freq(Mhz)"},
                                                          {"lblBatch22", "RX Step(KHz)"},
                                                          {"lblBatch40", "Decode:"},
                                                          {"lblBatch7", "CH.Name:"}};
  for (auto [name, caption] : captions) EXPECT_EQ(Get<QLabel>(name)->text(), caption);
  EXPECT_EQ(Get<QRadioButton>("OptBatch32")->text(), "Incept Freq(MHz)");
  EXPECT_EQ(Get<QPushButton>("Command10")->text(), "&Apply");
}

// The 261-entry signalling lists open as a scrolling popup of 16 entries,
// not as a menu the height of the screen.
TEST_F(BatchDialogTest, SignallingListsScrollSixteenEntries) {
  for (const char* name : {"CboBatch0", "CboBatch1"}) {
    auto* list = Get<QComboBox>(name);
    if (!list->isEnabled()) continue;  // Encode waits for a transmit mode
    list->showPopup();
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(view->isVisible()) << name;
    // The entry height depends on font and style, so the limits are counted in entries. With a
    // height of 20 and a frame of 1, the popup may be 300 to 326 pixels high.
    const int row = view->sizeHintForRow(0);
    EXPECT_LE(view->height(), 16 * row + 2 * view->frameWidth() + 4) << name << ", entry height " << row;
    EXPECT_GE(view->height(), 15 * row) << name;
    EXPECT_TRUE(view->verticalScrollBar()->isVisible()) << name;
    list->hidePopup();
  }
}

// The steps share one dialog, so each starts from the values the step before it left in the boxes.
TEST_F(BatchDialogTest, RangeBoxes) {
  Click("OptBatch11");
  EXPECT_TRUE(Enabled("TxtBatch00"));
  EXPECT_EQ(Text("TxtBatch01"), "199");  // values kept

  // The first box pulls the last one up; the last box pulls the first one down.
  Type("TxtBatch01", "100");
  // The box checked last wins. 150 as the first channel raises the last from 100 to 150, and
  // further down 100 as the last lowers the first from 150 to 100, so the range does not run
  // backwards.
  Type("TxtBatch00", "150");
  QTest::keyClick(Get("TxtBatch00"), Qt::Key_Return);
  EXPECT_EQ(Text("TxtBatch01"), "150");
  EXPECT_EQ(dialog_->FromChannel(), 150);
  EXPECT_EQ(dialog_->ToChannel(), 150);
  Type("TxtBatch00", "150");
  Type("TxtBatch01", "100");
  QTest::keyClick(Get("TxtBatch01"), Qt::Key_Return);
  EXPECT_EQ(Text("TxtBatch00"), "100");
  EXPECT_TRUE(Get("TxtBatch01")->hasFocus() == false);  // Enter moved the focus on

  // 0 and an empty box become 1; 250 is cut to 199 as it is typed.
  Type("TxtBatch00", "0");
  QTest::keyClick(Get("TxtBatch00"), Qt::Key_Return);
  EXPECT_EQ(Text("TxtBatch00"), "1");
  Type("TxtBatch00", "5");
  // The 5 goes in only to be deleted, which leaves the box empty when Enter checks it.
  QTest::keyClick(Get("TxtBatch00"), Qt::Key_Backspace);
  QTest::keyClick(Get("TxtBatch00"), Qt::Key_Return);
  EXPECT_EQ(Text("TxtBatch00"), "1");
  Type("TxtBatch01", "25");
  // 25 is within the range, so the cut to 199 comes with the key that makes it 250. ToChannel()
  // gives the new value without waiting for Enter.
  QTest::keyClick(Get("TxtBatch01"), Qt::Key_0);
  EXPECT_EQ(Text("TxtBatch01"), "199");
  EXPECT_EQ(dialog_->ToChannel(), 199);

  // Letters, spaces and Escape are refused; Up and Down wrap.
  Type("TxtBatch00", "1a -");
  QTest::keyClick(Get("TxtBatch00"), Qt::Key_Escape);
  EXPECT_EQ(Text("TxtBatch00"), "1");
  // Up lowers the number and Down raises it, as when moving through a list: 1 goes up to 199, 199
  // down to 1, and 1 down to 2.
  QTest::keyClick(Get("TxtBatch00"), Qt::Key_Up);
  EXPECT_EQ(Text("TxtBatch00"), "199");
  QTest::keyClick(Get("TxtBatch00"), Qt::Key_Down);
  EXPECT_EQ(Text("TxtBatch00"), "1");
  QTest::keyClick(Get("TxtBatch00"), Qt::Key_Down);
  EXPECT_EQ(Text("TxtBatch00"), "2");
  Type("TxtBatch00", "007");  // each key first rewrites the whole number
  // 007 is read as 7, and Up takes one off, which gives 6.
  QTest::keyClick(Get("TxtBatch00"), Qt::Key_Up);
  EXPECT_EQ(Text("TxtBatch00"), "6");

  // Leaving the box validates it as Enter does.
  Type("TxtBatch00", "0");
  Get("TxtBatch11")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(Text("TxtBatch00"), "1");

  // "All Channel" resets and disables both.
  Click("OptBatch10");
  EXPECT_EQ(Text("TxtBatch00"), "1");
  EXPECT_EQ(Text("TxtBatch01"), "199");
  EXPECT_FALSE(Enabled("TxtBatch01"));
  // The corrections to a channel range are silent; the message box is kept for frequencies.
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(BatchDialogTest, FrequencyStepAndIntervalBoxes) {
  // 180 lies above the band, so Enter sets the upper limit of 174 and shows one message.
  Type("TxtBatch11", "180");
  QTest::keyClick(Get("TxtBatch11"), Qt::Key_Return);
  EXPECT_EQ(Text("TxtBatch11"), "174.00000");
  EXPECT_EQ(Warnings(), 1u);
  Type("TxtBatch11", "150.0031x");  // the x is refused
  // 150.0031 becomes 150.00500, the nearest multiple of 5 kHz. The count stays at 1, because
  // rounding inside the band gives no message.
  QTest::keyClick(Get("TxtBatch11"), Qt::Key_Return);
  EXPECT_EQ(Text("TxtBatch11"), "150.00500");
  EXPECT_EQ(Warnings(), 1u);

  // A step that is not offered is replaced on Enter, as 7 is by 6.25. An empty box becomes 0.
  const std::pair<const char*, const char*> steps[] = {{"12.5", "12.5"}, {"7", "6.25"}, {"25", "25"}, {"", "0"}};
  for (auto [typed, shown] : steps) {
    Type("TxtBatch21", typed);
    // Typing nothing leaves the old step selected, so Backspace is what empties the box.
    if (!*typed) QTest::keyClick(Get("TxtBatch21"), Qt::Key_Backspace);
    QTest::keyClick(Get("TxtBatch21"), Qt::Key_Return);
    EXPECT_EQ(Text("TxtBatch21"), shown) << typed;
  }
  Type("TxtBatch21", "150");
  EXPECT_EQ(Text("TxtBatch21"), "150");
  QTest::keyClick(Get("TxtBatch21"), Qt::Key_0);  // the fourth digit makes 1500
  EXPECT_EQ(Text("TxtBatch21"), "1000");
  Type("TxtBatch21", "5k");
  EXPECT_EQ(Text("TxtBatch21"), "5");

  Type("TxtBatch31", "25");
  // The upper limit of 20 applies while typing; no Enter was sent.
  EXPECT_EQ(Text("TxtBatch31"), "20");
  Type("TxtBatch31", "0");
  // The arrows run the same way as in the range boxes and wrap between 0 and 20.
  QTest::keyClick(Get("TxtBatch31"), Qt::Key_Up);
  EXPECT_EQ(Text("TxtBatch31"), "20");
  QTest::keyClick(Get("TxtBatch31"), Qt::Key_Down);
  EXPECT_EQ(Text("TxtBatch31"), "0");
  QTest::keyClick(Get("TxtBatch31"), Qt::Key_Backspace);
  QTest::keyClick(Get("TxtBatch31"), Qt::Key_Return);
  EXPECT_EQ(Text("TxtBatch31"), "0");
}

TEST_F(BatchDialogTest, OffsetBoxInAUhfBand) {
  // The old dialog has to go first, because Open() overwrites the only pointer to it and a dialog
  // takes the band when it is built.
  delete dialog_.data();
  SetBand({400, 470});
  Open();
  EXPECT_EQ(Text("TxtBatch11"), "400.00000");
  Click("OptBatch31");
  EXPECT_TRUE(Enabled("TxtBatch12"));
  EXPECT_FALSE(Enabled("TxtBatch13"));
  Type("TxtBatch12", "80");
  QTest::keyClick(Get("TxtBatch12"), Qt::Key_Return);
  // The offset stops 5 kHz short of 70 MHz, the width of this band (470 - 400), and the cut shows
  // the same message as a frequency outside the band.
  EXPECT_EQ(Text("TxtBatch12"), "69.99500");
  EXPECT_EQ(Warnings(), 1u);
}

TEST_F(BatchDialogTest, NameBoxFilter) {
  Type("TxtBatch7", "ab-c12");
  // The sixth character is dropped although the box's maxLength is 6, so the limit of five comes
  // from the key filter.
  EXPECT_EQ(Text("TxtBatch7"), "AB-C1");
  Type("TxtBatch7", "#A[");  // typing replaces the selected text; # is refused
  EXPECT_EQ(Text("TxtBatch7"), "A[");
  // With a selection a sixth character may replace it.
  Type("TxtBatch7", "ABCDE");
  // Start 4 and length 1 select just the E. The key is then sent with keyClicks, since Type()
  // would select the whole text again.
  Get("TxtBatch7")->setSelection(4, 1);
  QTest::keyClicks(Get("TxtBatch7"), "z");
  EXPECT_EQ(Text("TxtBatch7"), "ABCDZ");
  // Enter on the name box moves on; Enter on the numbering box goes to Apply.
  Key("TxtBatch7", Qt::Key_Return);
  EXPECT_TRUE(Get<QCheckBox>("ChkCHName")->hasFocus());
  QTest::keyClick(Get<QCheckBox>("ChkCHName"), Qt::Key_Return);
  EXPECT_TRUE(Get<QPushButton>("Command10")->hasFocus());
}

TEST_F(BatchDialogTest, DefaultButtonsResetTheirGroups) {
  Click("OptBatch31");
  Type("TxtBatch12", "5");
  QTest::keyClick(Get("TxtBatch12"), Qt::Key_Return);
  Click("OptBatch3A1");
  EXPECT_EQ(Text("TxtBatch12"), "5.00000");
  Click("OptBatch32");
  EXPECT_FALSE(Enabled("TxtBatch12"));
  EXPECT_TRUE(Enabled("TxtBatch22"));
  EXPECT_EQ(Text("TxtBatch12"), "5.00000");  // values kept
  // Moves this pair off its first button, so that the reset by OptBatch30 can be seen. Changing
  // from OptBatch31 to OptBatch32 only changed which boxes are enabled.
  Click("OptBatch3B1");
  Click("OptBatch30");
  EXPECT_EQ(Text("TxtBatch12"), "0.00000");
  EXPECT_TRUE(Get<QRadioButton>("OptBatch3A0")->isChecked());
  EXPECT_TRUE(Get<QRadioButton>("OptBatch3B0")->isChecked());
  EXPECT_FALSE(Enabled("OptBatch3A1"));

  Click("ChkBatch4");
  EXPECT_FALSE(Enabled("CboBatch0"));
  EXPECT_FALSE(Enabled("TxtBatch31"));
  Click("ChkBatch4");
  EXPECT_TRUE(Enabled("CboBatch0"));

  Click("OptBatch51");
  EXPECT_TRUE(Enabled("CboBatch1"));
  // Entry 9 here and the 4 below differ from the defaults, which makes the reset by OptBatch50
  // visible.
  Get<QComboBox>("CboBatch1")->setCurrentIndex(9);
  Type("TxtBatch32", "4");
  // The check box shuts off the fields of its group but stays enabled itself, so that it can be
  // unticked again.
  Click("ChkBatch5");
  EXPECT_FALSE(Enabled("CboBatch1"));
  EXPECT_FALSE(Enabled("TxtBatch32"));
  EXPECT_TRUE(Enabled("ChkBatch5"));
  Click("OptBatch50");
  EXPECT_FALSE(Get<QCheckBox>("ChkBatch5")->isChecked());
  EXPECT_FALSE(Enabled("ChkBatch5"));
  EXPECT_FALSE(Enabled("CboBatch1"));
  EXPECT_EQ(Get<QComboBox>("CboBatch1")->currentIndex(), 0);
  EXPECT_EQ(Text("TxtBatch32"), "0");
}

TEST_F(BatchDialogTest, ApplyFillsTheRangeAndAsksForTheRows) {
  QSignalSpy before(dialog_.data(), &BatchDialog::aboutToApply);
  QSignalSpy after(dialog_.data(), &BatchDialog::applied);
  state_.image.TakeSnapshot();
  Click("OptBatch11");
  Type("TxtBatch00", "3");
  Type("TxtBatch01", "5");
  Type("TxtBatch11", "145");
  Type("TxtBatch21", "12.5");
  // Entry 1 is 67.0 here and Low in CboBatch62, the two values looked for in the image below.
  Get<QComboBox>("CboBatch0")->setCurrentIndex(1);
  Get<QComboBox>("CboBatch62")->setCurrentIndex(1);
  Type("TxtBatch7", "ch");
  Click("ChkCHName");
  Click("Command10");
  ASSERT_EQ(after.count(), 1);
  EXPECT_EQ(before.count(), 1);
  // The signal carries channel numbers counted from 1, first and last included.
  EXPECT_EQ(after[0][0].toInt(), 3);
  EXPECT_EQ(after[0][1].toInt(), 5);
  // ChannelIndex counts from 0 and FromNumber() from 1, so index 2 is channel 3, the first of the
  // range. With a step of 12.5 kHz the channels get 145.00000, 145.01250 and 145.02500, the last
  // at index 4.
  EXPECT_EQ(DecodeFrequency(state_.image, ChannelIndex(2), FrequencyField::Receive), "145.00000");
  EXPECT_EQ(DecodeFrequency(state_.image, ChannelIndex(4), FrequencyField::Receive), "145.02500");
  // No offset was chosen, so the transmit frequency equals the receive frequency.
  EXPECT_EQ(DecodeFrequency(state_.image, ChannelIndex(4), FrequencyField::Transmit), "145.02500");
  EXPECT_EQ(state_.image[FieldAddress(ChannelIndex::FromNumber(4), SignalField::Receive)], 0x70);  // 67.0
  EXPECT_EQ(state_.image[FlagsAddress(ChannelIndex::FromNumber(4))] & 0x20, 0);                    // low power
  // Index 3 is channel 4. The typed letters are stored in capitals, followed by the channel number
  // in three digits, which fills all five places.
  EXPECT_EQ(DecodeName(state_.image, ChannelIndex(3)), "CH004");
  EXPECT_EQ(state_.image[RecordAddress(ChannelIndex::FromNumber(6))], 0xFF);  // channel 6 untouched
  EXPECT_TRUE(state_.image.IsImageModified());
  EXPECT_TRUE(dialog_->isVisible());  // Apply does not close it
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(BatchDialogTest, ApplyByItsAccessKeyChecksTheBoxBeingTypedFirst) {
  // Alt+A leaves the focus in the last range box: that box is validated as
  // leaving it would be, pulling the first box down to it.
  QSignalSpy after(dialog_.data(), &BatchDialog::applied);
  Click("OptBatch11");
  Type("TxtBatch00", "150");
  Type("TxtBatch01", "100");
  QTest::keyClick(Get("TxtBatch01"), Qt::Key_A, Qt::AltModifier);
  if (after.isEmpty()) after.wait(2000);  // the access key clicks the button after a short flash
  ASSERT_EQ(after.count(), 1);
  EXPECT_EQ(after[0][0].toInt(), 100);
  EXPECT_EQ(after[0][1].toInt(), 100);
  EXPECT_EQ(Text("TxtBatch00"), "100");
  // The record of channel 150 is still blank, so the start typed first was corrected before the
  // range was filled.
  EXPECT_EQ(state_.image[RecordAddress(ChannelIndex::FromNumber(150))], 0xFF);
}

TEST_F(BatchDialogTest, ApplyChecksAStartFromBeforeABandChange) {
  SetBand({400, 470});  // the dialog still shows 136.00000
  QSignalSpy after(dialog_.data(), &BatchDialog::applied);
  Click("Command10");
  // 136 is below the new band, so the apply corrects the start to 400 before it fills any channel.
  EXPECT_EQ(Warnings(), 1u);  // once, for the receive start; not once per channel
  EXPECT_EQ(Text("TxtBatch11"), "400.00000");
  // Index 198 is channel 199, the end of "All Channel". The step is 0, so the last channel gets
  // the start frequency itself.
  EXPECT_EQ(DecodeFrequency(state_.image, ChannelIndex(198), FrequencyField::Receive), "400.00000");
  EXPECT_EQ(after.count(), 1);
}

TEST_F(BatchDialogTest, CloseKeepsTheStateAndTheCloseBoxUnloads) {
  Type("TxtBatch7", "KEEP");
  Click("Command11");
  // Command11 only hides the dialog, which keeps its boxes for the next ShowDialog(). The window's
  // close box below destroys it.
  ASSERT_FALSE(dialog_.isNull());
  EXPECT_FALSE(dialog_->isVisible());
  dialog_->ShowDialog();
  EXPECT_EQ(Text("TxtBatch7"), "KEEP");

  dialog_->close();  // the window's close box
  // A deferred delete waits for the event loop, which the test does not run here, so the pending
  // ones are delivered by hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog_.isNull());
  Open();
  EXPECT_EQ(Text("TxtBatch7"), "");
}

TEST_F(BatchDialogTest, LanguageChangeKeepsTheSelections) {
  Get<QComboBox>("CboBatch0")->setCurrentIndex(5);
  Get<QComboBox>("CboBatch63")->setCurrentIndex(2);
  Get<QComboBox>("CboBatch61")->setCurrentIndex(1);
  state_.language = Language::Chinese;
  // The captions change in place and the lists keep their choice by index: entry 1 of CboBatch61
  // goes from "Del" to its Chinese caption and stays chosen.
  dialog_->RefreshFace();
  EXPECT_EQ(dialog_->windowTitle(), QString::fromUtf8("信道批量编辑"));
  EXPECT_EQ(Get<QComboBox>("CboBatch0")->itemText(0), QString::fromUtf8("无"));
  EXPECT_EQ(Get<QComboBox>("CboBatch1")->itemText(0), QString::fromUtf8("无"));
  EXPECT_EQ(Get<QComboBox>("CboBatch0")->currentIndex(), 5);
  EXPECT_EQ(Get<QComboBox>("CboBatch63")->currentIndex(), 2);
  EXPECT_EQ(Get<QComboBox>("CboBatch61")->currentText(), QString::fromUtf8("删除"));
  EXPECT_EQ(Get<QComboBox>("CboBatch63")->itemText(1), QString::fromUtf8("载波"));
  EXPECT_EQ(Get<QLabel>("lblBatch21")->text(), QString::fromUtf8("起始频率(Mhz)"));
  EXPECT_EQ(Get<QPushButton>("Command11")->text(), QString::fromUtf8("退出(&C)"));
  // A Chinese "None" still stores no signalling.
  Get<QComboBox>("CboBatch0")->setCurrentIndex(0);
  // A blank record already holds 0xFF, so another value has to be there for the apply to
  // overwrite. The field takes two bytes, and None sets both to 0xFF.
  state_.image[FieldAddress(ChannelIndex::FromNumber(1), SignalField::Receive)] = 0x12;
  dialog_->Apply();
  EXPECT_EQ(state_.image[FieldAddress(ChannelIndex::FromNumber(1), SignalField::Receive)], 0xFF);
  EXPECT_EQ(state_.image[FieldAddress(ChannelIndex::FromNumber(1), SignalField::Receive) + 1], 0xFF);
}

TEST_F(BatchDialogTest, RendersInBothLanguages) {
  for (Language language : {Language::English, Language::Chinese}) {
    state_.language = language;
    dialog_->RefreshFace();
    // Captions differ in width between the languages, so pending layout work runs before the
    // picture is taken and the positions are read.
    QApplication::processEvents();
    const QPixmap shot = dialog_->grab();
    EXPECT_GT(shot.width(), 300);
    for (QWidget* w : dialog_->findChildren<QWidget*>()) {
      if (w->isVisible()) {
        EXPECT_TRUE(dialog_->rect().contains(w->geometry())) << w->objectName().toStdString();
      }
    }
  }
}

// The dialog as the main window's menu item opens it.
BatchDialog* LoadedBatchDialog() {
  // The dialog has no parent, so a search below the main window would miss it. The list of
  // top-level widgets includes hidden ones, so a dialog closed with its button is found too; null
  // means that none is loaded.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* batch = qobject_cast<BatchDialog*>(w)) return batch;
  return nullptr;
}

TEST(BatchFromTheMainWindow, OpensAppliesFollowsTheLanguageAndClosesWithIt) {
  test::ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}});
  test::Program program;
  program.Trigger("mnuProgram_Batch");
  QPointer<BatchDialog> dialog = LoadedBatchDialog();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->parent(), nullptr);

  // A cell edit still pending in the table is committed before the apply, so
  // that it cannot land over the batch afterwards.
  program.window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(program.window.get()));
  program.Table().SetCurrentCell(1, kColRxFreq);
  program.Table().Grid()->setFocus();
  test::TypeKeys("145");
  // A visible editor means that the 145 is still pending and has not reached the image.
  ASSERT_TRUE(program.Table().TextEditor()->isVisible());
  // Apply redraws the range.
  dialog->findChild<QLineEdit*>("TxtBatch7")->setText("CH");
  dialog->findChild<QCheckBox*>("ChkCHName")->setChecked(true);
  dialog->findChild<QPushButton*>("Command10")->click();
  // 136 is the start the batch applies to every channel. It replaces the 145, and the second
  // commit below finds nothing left to write.
  EXPECT_EQ(program.Table().CellText(1, kColRxFreq), "136.00000");
  program.Table().CommitCellEdit();
  EXPECT_EQ(DecodeFrequency(program.Image(), ChannelIndex(0), FrequencyField::Receive), "136.00000");
  EXPECT_EQ(program.Table().CellText(199, kColName), "CH199");
  EXPECT_TRUE(program.Image().IsImageModified());

  // Close hides it and the menu item shows the same dialog again.
  dialog->findChild<QPushButton*>("Command11")->click();
  EXPECT_FALSE(dialog->isVisible());
  program.Trigger("mnuProgram_Batch");
  // The same address shows that the menu item brought back the hidden dialog and did not build a
  // second one.
  EXPECT_EQ(LoadedBatchDialog(), dialog.data());
  EXPECT_EQ(dialog->findChild<QLineEdit*>("TxtBatch7")->text(), "CH");

  // The trigger does not return until the language dialog is closed, so the second function works
  // in that dialog while the first one waits.
  test::WithModalDialog([&] { program.Trigger("mnuSetup_Lang"); },
                        [&](QDialog& languages) {
                          languages.findChild<QComboBox*>("cboLang")->setCurrentIndex(1);  // Chinese
                          QTest::mouseClick(languages.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
                        });
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("信道批量编辑"));

  // Leaving the program (without saving) unloads the dialog too.
  program.messages.replies = {MessageResult::No};
  program.window->close();
  EXPECT_TRUE(dialog.isNull());
}

}  // namespace
}  // namespace qx70
