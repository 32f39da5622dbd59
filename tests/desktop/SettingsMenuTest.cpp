// The settings dialogs as the main window opens them: the two Program menu
// items and the channel table's hidden memory-map gesture.
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "core/settings/BroadcastRadio.h"
#include "support/MainWindowFixture.h"

namespace qx70::test {
namespace {

class SettingsMenu : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettings({{"LastModel", 0}, {"LastFreq", 0}, {"Language", 0}}); }
};

// A right-button click on the channel table at a point given in twips from
// the table's top-left corner, with these modifier keys held.
void RightClickAt(ChannelTable& table, double xTwips, double yTwips, Qt::KeyboardModifiers modifiers) {
  QTableWidget* grid = table.Grid();
  const QPoint inGrid(qRound(xTwips * grid->logicalDpiX() / 1440.0), qRound(yTwips * grid->logicalDpiY() / 1440.0));
  QWidget* header = grid->horizontalHeader()->viewport();
  QTest::mouseClick(header, Qt::RightButton, modifiers, header->mapFrom(grid, inGrid));
}

TEST_F(SettingsMenu, TheGestureNeedsExactlyShiftCtrlAltInsideTheArea) {
  // The table alone: in the main window each request would open the map.
  ProgramState state;
  state.language = Language::English;
  state.image.ClearImage();
  ScriptedMessageBoxes messages;
  ChannelTable table(state, messages);
  table.resize(900, 400);
  table.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
  const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  struct Case {
    double x, y;
    Qt::KeyboardModifiers modifiers;
    bool opens;
  };
  const Case cases[] = {
      {3000, 120, all, true},
      {2560, 60, all, true},
      {3000, 120, Qt::ShiftModifier | Qt::ControlModifier, false},
      {3000, 120, Qt::ControlModifier | Qt::AltModifier, false},
      {2400, 120, all, false},
      {3600, 120, all, false},
  };
  QSignalSpy requests(&table, &ChannelTable::memoryMapRequested);
  for (const Case& c : cases) {
    requests.clear();
    RightClickAt(table, c.x, c.y, c.modifiers);
    EXPECT_EQ(requests.count(), c.opens ? 1 : 0) << c.x << "," << c.y << " " << c.modifiers.toInt();
  }
}

TEST_F(SettingsMenu, MemoryMapOpensModallyAndOkRedrawsTheTable) {
  Program program;
  program.ProgramChannel(1, "145.00000");
  ASSERT_EQ(program.Table().CellText(1, 1), "145.00000");
  WithModalDialog(
      [&] { RightClickAt(program.Table(), 3000, 120, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier); },
      [&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmMemoryMap");
        EXPECT_EQ(dialog.parentWidget(), program.window.get());
        auto* grid = dialog.findChild<QTableWidget*>("msgMemory");
        grid->setCurrentCell(0, 2);  // byte 2 of channel 1: 145.00000 -> 146.00000
        // Keys go straight to the widgets: the gesture's mouse button is
        // still being handled while the dialog runs, and the offscreen
        // platform leaves the focus in the main window meanwhile.
        QTest::keyClick(grid, Qt::Key_6);
        auto* editor = dialog.findChild<QLineEdit*>("txtMemory");
        QTest::keyClick(editor, Qt::Key_0);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(grid->item(0, 2)->text(), "60");
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
      });
  EXPECT_EQ(program.Image()[0x002], 0x60);
  EXPECT_EQ(program.Table().CellText(1, 1), "146.00000");
}

TEST_F(SettingsMenu, ProgramMenuOpensTheFeatureAndBroadcastRadioDialogs) {
  Program program;
  WithModalDialog([&] { program.Trigger("mnuProgram_OptFeatures"); },
                  [&](QDialog& dialog) {
                    EXPECT_EQ(dialog.objectName(), "frmOptFeatures");
                    EXPECT_EQ(dialog.parentWidget(), program.window.get());
                    EXPECT_EQ(dialog.windowTitle(), "Optional Features");
                    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
                  });
  EXPECT_EQ(program.Image()[0xE1B], 36);  // OK stored the (empty) message as spaces
  EXPECT_TRUE(program.Image().IsImageModified());

  WithModalDialog([&] { program.Trigger("mnuProgram_Radio"); },
                  [&](QDialog& dialog) {
                    EXPECT_EQ(dialog.objectName(), "frmRadio");
                    EXPECT_EQ(dialog.parentWidget(), program.window.get());
                    auto* grid = dialog.findChild<QTableWidget*>("MSRadioGrid");
                    dialog.activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                    grid->setFocus();
                    TypeKeys("99\r");
                    QTest::mouseClick(dialog.findChild<QPushButton*>("Command1"), Qt::LeftButton);
                  });
  EXPECT_EQ(DecodeRadioChannel(program.Image(), 1), "99.00000");
}

}  // namespace
}  // namespace qx70::test
