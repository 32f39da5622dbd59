// frmPrint through its real widgets: the range boxes' enable rule and colours,
// the key filter, the corrections when a box is left, and OK and Preview with
// scripted printer dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/image/FrequencyCodec.h"
#include "core/program/ProgramState.h"
#include "core/station/WorkLog.h"
#include "desktop/PrintDialog.h"
#include "desktop/Printing.h"
#include "desktop/QtPrinting.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/ScriptedPrinterDialogs.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

class PrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.language = Language::English;
    state.image.ClearImage();
    for (int c = 1; c <= 10; ++c)
      EncodeFrequency(state.image, ChannelIndex::FromNumber(c), FrequencyField::Receive, "146.00000");
    printers.pdfPath = QString::fromStdString(dir.Path("report.pdf"));
    dialog = std::make_unique<PrintDialog>(state, messages, &printers);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    memory = Find<QCheckBox>("chkPrintItem1");
    features = Find<QCheckBox>("chkPrintItem2");
    from = Find<QLineEdit>("txtRange0");
    to = Find<QLineEdit>("txtRange1");
  }

  template <typename T>
  T* Find(const char* name) {
    T* widget = dialog->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // A click on the box of a check box.
  static void Toggle(QCheckBox* item) { QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2)); }
  void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

  // Gives the box the focus as Tab would (selecting its text), types, and leaves it with Tab.
  void Type(QLineEdit* box, const QString& keys, bool leave = true) {
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(box, keys);
    if (leave) QTest::keyClick(box, Qt::Key_Tab);
  }
  bool Disabled(QLineEdit* box) const {
    return !box->isEnabled() && box->palette().color(QPalette::Base) == RangeDisabledColour();
  }
  bool Enabled(QLineEdit* box) const {
    return box->isEnabled() && box->palette().color(QPalette::Base) == RangeEnabledColour();
  }

  test::TempFolder dir;
  ProgramState state;
  ScriptedMessageBoxes messages;
  test::ScriptedPrinterDialogs printers;
  std::unique_ptr<PrintDialog> dialog;
  QCheckBox* memory = nullptr;
  QCheckBox* features = nullptr;
  QLineEdit* from = nullptr;
  QLineEdit* to = nullptr;
};

TEST_F(PrintDialogTest, OpensUncheckedWithTheFullRangeDisabled) {
  EXPECT_EQ(dialog->objectName(), "frmPrint");
  EXPECT_EQ(dialog->windowTitle(), "Print Out List");
  EXPECT_EQ(memory->text(), "Memory Channel");
  EXPECT_EQ(features->text(), "Optional Features");
  EXPECT_FALSE(memory->isChecked());
  EXPECT_FALSE(features->isChecked());
  EXPECT_EQ(from->text(), "1");
  EXPECT_EQ(to->text(), "199");
  EXPECT_TRUE(Disabled(from));
  EXPECT_TRUE(Disabled(to));
  ASSERT_NE(RangeDisabledColour(), RangeEnabledColour());
  EXPECT_EQ(from->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(PrintDialogTest, MemoryChannelItemEnablesAndColoursTheRange) {
  Toggle(memory);
  EXPECT_TRUE(Enabled(from));
  EXPECT_TRUE(Enabled(to));
  Toggle(memory);
  EXPECT_TRUE(Disabled(from));
  EXPECT_TRUE(Disabled(to));

  Toggle(features);  // the other item changes nothing else
  ASSERT_TRUE(features->isChecked());
  EXPECT_TRUE(Disabled(from));

  Click("cmdSelectAll");
  EXPECT_TRUE(memory->isChecked());
  EXPECT_TRUE(features->isChecked());
  EXPECT_TRUE(Enabled(from));
  Click("cmdClearAll");
  EXPECT_FALSE(memory->isChecked());
  EXPECT_FALSE(features->isChecked());
  EXPECT_TRUE(Disabled(to));
}

TEST_F(PrintDialogTest, LeavingARangeBoxCorrectsIt) {
  struct Case {
    const char* name;
    const char* firstTo;  // typed into To before From, or nullptr
    const char* from;     // typed into From, or nullptr
    const char* to;       // typed into To last, or nullptr
    const char* wantFrom;
    const char* wantTo;
  };
  const Case cases[] = {
      {"From 0", nullptr, "0", nullptr, "1", "199"},        {"From emptied", nullptr, "\b", nullptr, "1", "199"},
      {"From above To", "20", "50", nullptr, "1", "20"},    {"To above 199", nullptr, nullptr, "250", "1", "199"},
      {"To below From", nullptr, "10", "5", "10", "199"},   {"leading zeros", nullptr, "007", nullptr, "7", "199"},
      {"a valid range", nullptr, "12", "140", "12", "140"},
  };
  Click("cmdSelectAll");
  for (const Case& c : cases) {
    from->setText("1");
    to->setText("199");
    if (c.firstTo) Type(to, c.firstTo);
    if (c.from) Type(from, c.from);
    if (c.to) Type(to, c.to);
    EXPECT_EQ(from->text().toStdString(), c.wantFrom) << c.name;
    EXPECT_EQ(to->text().toStdString(), c.wantTo) << c.name;
  }
}

TEST_F(PrintDialogTest, KeyFilterTakesThreeDigitsOnly) {
  Toggle(memory);
  Type(from, "1a-2 3", false);  // the selected "1" is replaced; the rest are dropped or digits
  EXPECT_EQ(from->text(), "123");
  QTest::keyClicks(from, "4");  // a fourth digit is refused
  EXPECT_EQ(from->text(), "123");
  from->setSelection(1, 1);
  QTest::keyClicks(from, "9");  // unless it replaces a selection
  EXPECT_EQ(from->text(), "193");
  QTest::keyClick(from, Qt::Key_Backspace);
  EXPECT_EQ(from->text(), "13");
  QTest::keyClick(from, Qt::Key_Return);  // Enter moves on, like Tab, and the box is corrected
  QApplication::processEvents();
  EXPECT_TRUE(to->hasFocus());
  EXPECT_EQ(from->text(), "13");
  EXPECT_EQ(to->selectedText(), "199");  // the box it reaches has its text selected
  QTest::keyClick(to, Qt::Key_Return);
  EXPECT_TRUE(features->hasFocus());
  QTest::keyClick(features, Qt::Key_Return);  // and from the check boxes too
  EXPECT_FALSE(features->hasFocus());
  EXPECT_FALSE(features->isChecked());
}

TEST_F(PrintDialogTest, OkWithNothingCheckedAsksForItems) {
  Click("cmdOK");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Please select printing items.");
  EXPECT_EQ(messages.shown[0].title, "QX70");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
  EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(printers.chooseCalls, 0);
  EXPECT_TRUE(dialog->isVisible());
  Click("cmdPreview");
  EXPECT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(printers.previewCalls, 0);
}

TEST_F(PrintDialogTest, CancelledPrinterChoiceKeepsTheDialogOpen) {
  printers.choose = false;
  Toggle(features);
  Click("cmdOK");
  EXPECT_EQ(printers.chooseCalls, 1);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(QFile::exists(printers.pdfPath));
}

// No printer at all, or a printer that fails: a message names the problem
// and points at the preview, which still shows the report; the dialog stays.
TEST_F(PrintDialogTest, PrintingWithoutAWorkingPrinterSaysSo) {
  Toggle(features);
  printers.printerInstalled = false;
  Click("cmdOK");
  EXPECT_EQ(printers.chooseCalls, 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "No printer is installed, so the report cannot be printed.\n"
            "Preview shows the report, and the Print button there can save it as a PDF file.");
  EXPECT_EQ(messages.shown[0].title, "QX70");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(dialog->isVisible());
  Click("cmdPreview");
  EXPECT_EQ(printers.previewCalls, 1);
  EXPECT_TRUE(QFile::exists(printers.pdfPath));

  printers.printerInstalled = true;
  printers.pdfPath = QString::fromStdString(dir.Path("no-such-folder/report.pdf"));
  messages.shown.clear();
  Click("cmdOK");
  EXPECT_EQ(printers.chooseCalls, 1);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "The printer " + printers.pdfPath.toStdString() +
                " did not print the report.\n"
                "Preview shows the report, and the Print button there can save it as a PDF file.");
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PrintDialogTest, OkPrintsTheReportAndCloses) {
  Click("cmdSelectAll");
  Click("cmdOK");
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog->isVisible());
  QFile pdf(printers.pdfPath);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_EQ(test::PdfPageCount(pdf.readAll()), 3);  // nine channels, one channel, the features
}

TEST_F(PrintDialogTest, AccessKeyCorrectsTheBoxBeforePrinting) {
  Click("cmdSelectAll");
  Type(from, "0", false);
  ASSERT_TRUE(from->hasFocus());
  Find<QPushButton>("cmdOK")->click();  // as its access key does, without taking the focus
  EXPECT_EQ(from->text(), "1");
  EXPECT_EQ(printers.chooseCalls, 1);
}

TEST_F(PrintDialogTest, PreviewShowsTheSameReport) {
  Toggle(features);
  Click("cmdPreview");
  EXPECT_EQ(printers.previewCalls, 1);
  EXPECT_EQ(printers.previewCaption, "Print Preview");
  EXPECT_TRUE(dialog->isVisible());  // only looked at
  QFile pdf(printers.pdfPath);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_EQ(test::PdfPageCount(pdf.readAll()), 1);

  printers.previewPrints = true;  // printed from the preview
  Click("cmdPreview");
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PrintDialogTest, SetupAndCancel) {
  Click("cmdSetup");
  EXPECT_EQ(printers.setupCalls, 1);
  EXPECT_TRUE(dialog->isVisible());
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog->isVisible());
}

// The program prints through its print library, loaded when it first
// prints (the tests link the same code in): the library loads beside the
// program and puts a work log on the printer the user picked.
TEST(PrintLibrary, LoadsAndPrintsAWorkLog) {
  std::string problem;
  Printing* library = LoadPrintingFrom(QX70_PRINT_LIBRARY_FOLDER, problem);
  ASSERT_NE(library, nullptr) << problem;
  EXPECT_NE(library, &QtPrinting()) << "the library's own printing, not the one linked into the tests";
  test::TempFolder dir;
  test::ScriptedPrinterDialogs printers;
  printers.pdfPath = QString::fromStdString(dir.Path("log.pdf"));
  WorkLogEntry entry;
  entry.port = "/dev/ttyUSB0";
  entry.result = "verified";
  library->PrintWorkLog({entry}, Language::English, &printers, nullptr);
  EXPECT_EQ(printers.chooseCalls, 1);
  QFile pdf(printers.pdfPath);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_EQ(test::PdfPageCount(pdf.readAll()), 1);
}

}  // namespace
}  // namespace qx70
