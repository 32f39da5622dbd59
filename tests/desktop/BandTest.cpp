// The band list and the custom range dialog: a user's pick blanks the image
// with the new limits; the system's own selections never do.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>

#include "support/MainWindowFixture.h"
#include "support/TempFolder.h"

namespace qx70::test {
namespace {

class Band : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}}); }

  void ExpectBlankUntitled(Program& program, BandLimits limits) {
    EXPECT_EQ(program.Image().Limits(), limits);
    RadioImage blank;
    blank[0xE0A] = 243;
    blank.SetBandLimits(limits);
    blank.ClearImage();
    EXPECT_EQ(program.Image().Bytes(), blank.Bytes());
    EXPECT_FALSE(program.Image().IsImageModified());
    EXPECT_EQ(program.State().currentFileName, "Untitled");
    EXPECT_EQ(program.Title(), "QX70[" + BandText(limits) + "] [File Name: Untitled]");
    for (int row : {1, 2, 199})
      for (int column = 1; column <= 8; ++column) EXPECT_EQ(program.Table().CellText(row, column), "");
  }
};

TEST_F(Band, PickingAPresetWarnsAndBlanksTheImage) {
  Program program;
  program.ProgramChannel(1, "146.50000");
  program.State().currentFileName = "/data/bank1.dat";
  auto* list = program.Find<QComboBox>("cboGenFreq");

  PickEntry(list, 4);
  ASSERT_EQ(program.messages.shown.size(), 1u);
  const MessageRequest& warning = program.messages.shown[0];
  EXPECT_EQ(warning.text, "Frequency data will be cleared.");
  EXPECT_EQ(warning.title, "QX70");
  EXPECT_EQ(warning.icon, MessageIcon::Exclamation);
  EXPECT_EQ(warning.buttons, MessageButtons::Ok);
  EXPECT_EQ(list->currentIndex(), 4);
  EXPECT_EQ(program.Image().BandIndex(), 4);
  EXPECT_EQ(program.Image().BandSpan(), 70);
  EXPECT_EQ(program.Image()[0xFF0], 0x40);
  EXPECT_EQ(program.Image()[0xFF1], 0x47);
  EXPECT_EQ(program.Image()[0xFF2], 0x00);
  ExpectBlankUntitled(program, {400, 470});

  // Back to entry 0, handled like every other preset, channels or not.
  PickEntry(list, 0);
  EXPECT_EQ(program.messages.shown.size(), 2u);
  ExpectBlankUntitled(program, {136, 174});
}

TEST_F(Band, KeysOnTheBandList) {
  Program program;
  auto* list = program.Find<QComboBox>("cboGenFreq");
  list->setFocus();
  for (const char* typed : {"4", "a", "Z", " "}) QTest::keyClicks(list, typed);
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_TRUE(program.messages.shown.empty());
  // Nor in its open popup, where "4" would move to "400 - 470 MHz".
  list->showPopup();
  QAbstractItemView* popup = list->view();
  const int before = popup->currentIndex().row();
  for (const char* typed : {"4", "a"}) QTest::keyClicks(popup, typed);
  EXPECT_EQ(popup->currentIndex().row(), before);
  list->hidePopup();
  EXPECT_EQ(list->currentIndex(), 0);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(list->hasFocus());
  EXPECT_TRUE(program.messages.shown.empty());
  // Turning the wheel over it does not blank the image either.
  QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(list, &wheel);
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_TRUE(program.messages.shown.empty());
}

// Opens the custom dialog by picking entry 7 and drives it.
void WithCustomDialog(Program& program, const std::function<void(QDialog&, QLineEdit*, QLineEdit*)>& drive) {
  WithModalDialog([&] { PickEntry(program.Find<QComboBox>("cboGenFreq"), 7); },
                  [&](QDialog& dialog) {
                    EXPECT_EQ(dialog.objectName(), "frmSetFreqRange");
                    drive(dialog, dialog.findChild<QLineEdit*>("TxtFreq0"), dialog.findChild<QLineEdit*>("TxtFreq1"));
                  });
}

void Retype(QLineEdit* box, const char* text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, text);
}

TEST_F(Band, CustomRangeBoxesAreCorrectedWhenLeft) {
  Program program;
  WithCustomDialog(program, [&](QDialog& dialog, QLineEdit* min, QLineEdit* max) {
    EXPECT_EQ(dialog.windowTitle(), "Custom");
    EXPECT_EQ(dialog.findChild<QLabel*>("LblFreq0")->text(), "Min (MHz)");
    EXPECT_EQ(dialog.findChild<QLabel*>("LblFreq1")->text(), "Max (MHz)");
    EXPECT_EQ(min->text(), "50");
    EXPECT_EQ(max->text(), "520");
    // Only digits get in, three at most.
    Retype(min, "3a.-0");
    EXPECT_EQ(min->text(), "30");
    QTest::keyClick(min, Qt::Key_Return);  // Enter moves on as Tab does, leaving the box
    EXPECT_TRUE(max->hasFocus());
    EXPECT_EQ(min->text(), "50");
    Retype(max, "6000");
    EXPECT_EQ(max->text(), "600");
    QTest::keyClick(max, Qt::Key_Tab);
    EXPECT_EQ(max->text(), "520");

    // Min 300 over Max 200: the box being left goes back to its end.
    Retype(min, "300");
    Retype(max, "200");
    QTest::keyClick(max, Qt::Key_Tab);
    EXPECT_EQ(max->text(), "520");
    EXPECT_EQ(min->text(), "300");
    Retype(min, "50");
    Retype(max, "200");
    Retype(min, "300");
    QTest::keyClick(min, Qt::Key_Tab);
    EXPECT_EQ(min->text(), "50");
    EXPECT_EQ(max->text(), "200");
    // An empty box reads 0.
    Retype(min, "");
    QTest::keyClick(min, Qt::Key_Tab);
    EXPECT_EQ(min->text(), "50");
  });
  // Closed without OK: nothing changed, the list left on the custom entry.
  EXPECT_TRUE(program.messages.shown.empty());
  EXPECT_EQ(program.Image().Limits(), (BandLimits{136, 174}));
  EXPECT_EQ(program.Find<QComboBox>("cboGenFreq")->currentIndex(), 7);
}

TEST_F(Band, CustomRangeOkBlanksTheImageWithTheTypedLimits) {
  Program program;
  program.ProgramChannel(3, "150.00000");
  WithCustomDialog(program, [&](QDialog& dialog, QLineEdit* min, QLineEdit* max) {
    Retype(min, "100");
    Retype(max, "200");
    auto* ok = dialog.findChild<QPushButton*>("Command1_0");
    // Cancel in the question keeps the dialog open and changes nothing.
    program.messages.replies = {MessageResult::Cancel};
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(program.Image().Limits(), (BandLimits{136, 174}));
    EXPECT_EQ(program.Table().CellText(3, 1), "150.00000");
    // Enter from Max moves to OK; Enter there presses it.
    program.messages.replies = {MessageResult::Ok};
    max->setFocus();
    QTest::keyClick(max, Qt::Key_Return);
    ASSERT_TRUE(ok->hasFocus());
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
  });
  ASSERT_EQ(program.messages.shown.size(), 2u);
  EXPECT_EQ(program.messages.shown[1].text, "Frequency data will be cleared.");
  EXPECT_EQ(program.messages.shown[1].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(program.messages.shown[1].icon, MessageIcon::Exclamation);
  EXPECT_EQ(program.Image()[0xFF0], 0x10);
  EXPECT_EQ(program.Image()[0xFF1], 0x20);
  EXPECT_EQ(program.Image()[0xFF2], 0x00);
  EXPECT_EQ(program.Find<QComboBox>("cboGenFreq")->currentIndex(), 7);
  ExpectBlankUntitled(program, {100, 200});

  // New keeps the range and the custom entry.
  program.messages.replies = {MessageResult::Ok};
  program.Trigger("mnuFile_New");
  EXPECT_EQ(program.Image().Limits(), (BandLimits{100, 200}));
  EXPECT_EQ(program.Find<QComboBox>("cboGenFreq")->currentIndex(), 7);
}

TEST_F(Band, CustomRangeOfAPresetStaysCustomUntilNew) {
  Program program;
  WithCustomDialog(program, [&](QDialog& dialog, QLineEdit* min, QLineEdit* max) {
    Retype(min, "136");
    Retype(max, "174");
    // Pressed without taking the focus from the box, as its access key does.
    program.messages.replies = {MessageResult::Ok};
    dialog.findChild<QPushButton*>("Command1_0")->click();
  });
  EXPECT_EQ(program.Find<QComboBox>("cboGenFreq")->currentIndex(), 7);
  program.messages.replies = {MessageResult::Ok};
  program.Trigger("mnuFile_New");
  EXPECT_EQ(program.Find<QComboBox>("cboGenFreq")->currentIndex(), 0);
}

TEST_F(Band, OpeningAFileOfAnotherBandSelectsItSilently) {
  test::TempFolder folder;
  RadioImage image;
  image[0xE0A] = 243;
  image.SetBandLimits({400, 440});
  image.ClearImage();
  CommitTextCell(image, 2, kColRxFreq, "", "430.12500");
  const QString path = QString::fromStdString(folder.Path("uhf.dat"));
  WriteFileBytes(path, DataFileOf(image.Bytes()));

  Program program;
  program.files.openReplies = {path.toStdString()};
  program.Trigger("mnuFile_Open");
  EXPECT_TRUE(program.messages.shown.empty());
  EXPECT_EQ(program.Find<QComboBox>("cboGenFreq")->currentIndex(), 5);
  EXPECT_EQ(program.Image().Limits(), (BandLimits{400, 440}));
  EXPECT_EQ(program.Table().CellText(2, 1), "430.12500");
  EXPECT_EQ(program.Image().Bytes(), image.Bytes());
  EXPECT_FALSE(program.State().loadingImage);
}

}  // namespace
}  // namespace qx70::test
