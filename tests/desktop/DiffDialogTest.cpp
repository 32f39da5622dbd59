// File > Compare…: the difference between the open image and a data file, in
// the lines `qx70-cli diff` prints for the same pair.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <sstream>

#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/image/FrequencyCodec.h"
#include "desktop/DiffDialog.h"
#include "support/CliRunner.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDialogs.h"
#include "support/RadioMemories.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

// Checks that the compare dialog and the command-line diff report the same differences in the same
// order. The edited image is both held in the running program and written to disk, so the two
// sides compare identical bytes. Table rows are flattened to tab-joined text to match the printed
// lines; a cell without an item adds neither text nor a tab. A second comparison, of the image
// with its own file, covers the case of no differences.
std::vector<std::string> Rows(const QTableWidget& table) {
  std::vector<std::string> rows;
  for (int r = 0; r < table.rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c)
      if (const QTableWidgetItem* item = table.item(r, c)) cells << item->text();
    rows.push_back(cells.join(QLatin1Char('\t')).toStdString());
  }
  return rows;
}

TEST(DiffDialog, ShowsTheLinesOfTheCommandLineDiff) {
  test::ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}});
  test::Program program;
  const test::TempFolder temp;
  program.Image().Assign(test::RadioMemory());
  EncodeFrequency(program.Image(), ChannelIndex(4), FrequencyField::Receive, "150.12500");
  program.Image()[0xE14] = 5;      // the time-out timer
  // XOR flips one bit, so this byte differs from the unedited memory whatever value it held.
  program.Image()[0xEE0] ^= 0x40;  // a byte no view shows
  const std::string open = temp.Path("open.dat"), other = temp.Path("other.dat");
  ASSERT_TRUE(WriteFileAtomically(open, *EncodeDataFile(program.Image().Bytes())).ok);
  ASSERT_TRUE(WriteFileAtomically(other, *EncodeDataFile(test::RadioMemory())).ok);
  // The edited file goes first because the dialog has the open image on that side.
  const test::CliRun cli = test::RunCli("diff " + open + " " + other);
  ASSERT_EQ(cli.status, 1) << cli.err;
  std::vector<std::string> expected;
  std::istringstream lines(cli.out);
  for (std::string line; std::getline(lines, line);) expected.push_back(line);
  // Keeps the later comparison from passing on empty or nearly empty output.
  ASSERT_GE(expected.size(), 4u);

  // One reply per Compare, in order: the unedited file first, then the image's own copy.
  program.files.openReplies = {other, open};
  test::WithModalDialog([&] { program.Trigger("mnuFile_Compare"); },
                        [&](QDialog& dialog) {
                          EXPECT_EQ(dialog.objectName(), "frmDiff");
                          EXPECT_EQ(Rows(*dialog.findChild<QTableWidget*>("tblDiff")), expected);
                          // The dialog is modal, so it has to be closed here for the trigger to
                          // return.
                          dialog.reject();
                        });
  // The same image on both sides says so.
  test::WithModalDialog([&] { program.Trigger("mnuFile_Compare"); },
                        [&](QDialog& dialog) {
                          EXPECT_NE(dialog.findChild<QLabel*>("lblDiffSame"), nullptr);
                          EXPECT_EQ(dialog.findChild<QTableWidget*>("tblDiff")->rowCount(), 0);
                          dialog.reject();
                        });
}

}  // namespace
}  // namespace qx70
