// What a screen reader and a keyboard user get: every control of every window
// named through Qt's accessibility interfaces in both languages, the channel
// grid's cells read with their channel and column, and Tab through every
// control of each dialog.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>

#include "core/files/ChannelList.h"
#include "desktop/AboutDialog.h"
#include "desktop/AccessibleNames.h"
#include "desktop/BatchDialog.h"
#include "desktop/BroadcastRadioDialog.h"
#include "desktop/CloneWindow.h"
#include "desktop/CommPortDialog.h"
#include "desktop/ConnectionCheckDialog.h"
#include "desktop/CustomRangeDialog.h"
#include "desktop/DiffDialog.h"
#include "desktop/ImportChannelsDialog.h"
#include "desktop/ImportReportDialog.h"
#include "desktop/LanguageDialog.h"
#include "desktop/MemoryMapDialog.h"
#include "desktop/OptionalFeaturesDialog.h"
#include "desktop/Palettes.h"
#include "desktop/PrintDialog.h"
#include "desktop/StationWindow.h"
#include "qt/QtSerialPort.h"
#include "support/MainWindowFixture.h"

namespace qx70::test {
namespace {

class Accessibility : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
    ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", GetParam() == Language::English ? 0 : 1}});
  }
};

QString NameOf(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  return face ? face->text(QAccessible::Name) : QString();
}

// A control a user can reach or read as one: what takes the focus by Tab, and
// the progress bar.
bool IsControl(const QWidget* widget) {
  if (!widget->isVisible()) return false;
  if (qobject_cast<const QProgressBar*>(widget)) return true;
  // An editable list's own text box speaks through the list.
  if (auto* list = qobject_cast<const QComboBox*>(widget->parentWidget()); list && list->isEditable()) return false;
  return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// Every control of `window` has a name, the lists and fields not only from the
// frame they stand in.
void ExpectNamed(QWidget& window, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_FALSE(NameOf(&window).isEmpty()) << "the window itself";
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (!IsControl(widget) || widget->window() != &window) continue;
    const QString name = NameOf(widget).trimmed();
    EXPECT_FALSE(name.isEmpty()) << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    // A field says which one it is, not only its value or the frame it stands
    // in: through the label tied to it, its own name, or (a list, which speaks
    // its entry) its description.
    if (qobject_cast<QComboBox*>(widget) || qobject_cast<QLineEdit*>(widget)) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
      const bool labelled = !face->relations(QAccessible::Label).isEmpty();
      EXPECT_TRUE(labelled || !widget->accessibleName().isEmpty() || !widget->accessibleDescription().isEmpty())
          << widget->objectName().toStdString();
      // A field tied to a label has its caption as its name, without the mnemonic and the colon.
      for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() == widget && !widget->property("qx70NamedOnPurpose").toBool()) {
          EXPECT_EQ(widget->accessibleName(), SpokenCaption(label->text())) << widget->objectName().toStdString();
        }
      }
    }
  }
}

// Every window and dialog of the program, each handed to `check` while it shows.
void ForEachWindow(Program& program, const std::function<void(QWidget&, const char*)>& check) {
  ProgramState& state = program.State();
  MainWindow& window = *program.window;
  auto show = [&](QWidget& widget, const char* what) {
    widget.show();
    QApplication::processEvents();
    check(widget, what);
  };
  {
    CustomRangeDialog dialog(state, program.messages, &window);
    show(dialog, "custom range");
  }
  {
    LanguageDialog dialog(state, &window);
    show(dialog, "language");
  }
  {
    AboutDialog dialog(state, &window);
    show(dialog, "about");
  }
  {
    CommPortDialog dialog(state, {{"ttyUSB0", "/dev/ttyUSB0", "USB Serial"}}, &window);
    show(dialog, "comm port");
  }
  {
    OptionalFeaturesDialog dialog(state, &window);
    show(dialog, "optional features");
  }
  {
    BroadcastRadioDialog dialog(state, program.messages, &window);
    show(dialog, "broadcast radio");
  }
  {
    MemoryMapDialog dialog(state.image, &window);
    show(dialog, "memory map");
  }
  {
    PrintDialog dialog(state, program.messages, nullptr, &window);
    show(dialog, "print");
  }
  {
    BatchDialog dialog(state, program.messages);
    dialog.ShowDialog();
    show(dialog, "batch");
  }
  {
    QtSerialPort port(QStringLiteral("/dev/null"));
    CloneWindow clone(CloneDirection::Read, state.image, port, program.messages, state.language, nullptr, &window);
    clone.ShowProgress(97, 256, ProgressLabel(97, 256, state.language));
    show(clone, "clone");
  }
  {
    ImportChannelsDialog dialog(state, "/home/op/club-list.csv", 12, &window);
    show(dialog, "import channels");
  }
  {
    ImportReportDialog dialog(state, {"line 2: frequency 100 is out of the band"}, &window);
    show(dialog, "import report");
  }
  {
    // A port that is not there: the check's lines come at once, without a handshake.
    CheckRequest request;
    request.ports = {"/dev/qx70-no-such-port"};
    request.language = state.language;
    ConnectionCheckDialog dialog(state, request, &window);
    show(dialog, "connection check");
  }
  {
    RadioImage radio = state.image;
    radio[0xE14] = 4;  // a setting differs
    DiffDialog dialog(state, radio.Bytes(), state.image.Bytes(), "/dev/ttyUSB0", DiffDialog::Purpose::BeforeWrite,
                      &window);
    show(dialog, "what a write changes");
  }
  {
    StationWindow station(
        state, program.messages,
        [] {
          return std::vector<StationPort>{{"/dev/ttyUSB0", "USB-Serial Controller", "A100"}};
        },
        &window);
    show(station, "programming station");
  }
}

TEST_P(Accessibility, EveryControlOfEveryWindowHasAName) {
  Program program;
  ExpectNamed(*program.window, "main window");
  // The find bar and the in-place editors, while they show.
  program.Trigger("mnuEdit_Find");
  ExpectNamed(*program.window, "main window, find bar");
  for (QAction* action : program.window->menuBar()->findChildren<QAction*>()) {
    if (action->isSeparator() || action->objectName().isEmpty()) continue;
    EXPECT_FALSE(SpokenCaption(action->text()).isEmpty()) << action->objectName().toStdString();
  }
  ForEachWindow(program, ExpectNamed);
}

// The batch window's options are grouped by button groups; they read as
// option buttons, checked or not, all the same.
TEST(AccessibleOptions, GroupedOptionsReadAsOptionButtons) {
  ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}});
  Program program;
  BatchDialog dialog(program.State(), program.messages);
  dialog.ShowDialog();
  for (const char* name : {"OptBatch2A0", "OptBatch2A1"}) {
    auto* option = dialog.findChild<QRadioButton*>(name);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(option);
    EXPECT_EQ(face->role(), QAccessible::RadioButton) << name;
    EXPECT_EQ(face->state().checked, option->isChecked()) << name;
    EXPECT_EQ(face->text(QAccessible::Name), SpokenCaption(option->text())) << name;
  }
  auto* descending = dialog.findChild<QRadioButton*>("OptBatch2A1");
  QAccessible::queryAccessibleInterface(descending)
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(descending->isChecked());
  EXPECT_FALSE(dialog.findChild<QRadioButton*>("OptBatch2A0")->isChecked());
}

// The grid as a screen reader walks it: a table of 199 rows, each cell with
// its row and column and a name that says the channel, the heading and the
// text; the in-place editors say their cell, the taken rows are selected
// cells, and all of it follows a language change.
TEST(AccessibleGrid, CellsSayTheirChannelColumnAndText) {
  ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}});
  Program program;
  const ChannelListImport import = ImportChannelList(
      program.Image(),
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq\n12,FIRE,146.52,,0,TSQL,88.5,88.5\n", {},
      Language::English);
  ASSERT_TRUE(import.accepted) << import.refusal;
  program.Table().RenderAllRows();
  auto cellName = [&](int row, int column) {
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(program.Table().Grid());
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(row - 1, column);
    return cell ? cell->text(QAccessible::Name).toStdString() : std::string("(no cell)");
  };

  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(program.Table().Grid());
  ASSERT_EQ(grid->role(), QAccessible::Table);
  EXPECT_EQ(grid->text(QAccessible::Name).toStdString(), Text(TextId::MemoryChannel, Language::English));
  QAccessibleTableInterface* table = grid->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), kChannelCount);
  EXPECT_EQ(table->columnCount(), kColumnCount);
  QAccessibleTableCellInterface* decode = table->cellAt(11, kColDecode)->tableCellInterface();
  ASSERT_NE(decode, nullptr);
  EXPECT_EQ(decode->rowIndex(), 11);
  EXPECT_EQ(decode->columnIndex(), kColDecode);
  // Qt makes a new heading cell for each call and leaves it to the caller.
  const QList<QAccessibleInterface*> headings = decode->columnHeaderCells();
  ASSERT_EQ(headings.size(), 1);
  const QAccessible::Id heading = QAccessible::registerAccessibleInterface(headings.front());
  EXPECT_EQ(headings.front()->text(QAccessible::Name), "Decode");
  QAccessible::deleteAccessibleInterface(heading);
  EXPECT_EQ(program.Table().CellText(12, kColDecode), "88.5");
  EXPECT_EQ(cellName(12, kColDecode), "Channel 12, Decode, 88.5");
  EXPECT_EQ(cellName(12, kColRxFreq), "Channel 12, RX Freq, 146.52000");
  EXPECT_EQ(cellName(13, kColDecode), "Channel 13, Decode, empty");
  EXPECT_EQ(cellName(12, kColNumber), "Channel 12");

  // The editors say which cell they edit, the text box with its value.
  program.Table().SetCurrentCell(12, kColRxFreq);
  program.Table().Grid()->setFocus();
  QTest::keyClick(program.Table().Grid(), Qt::Key_Return);
  ASSERT_TRUE(program.Table().TextEditor()->isVisible());
  QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(program.Table().TextEditor());
  EXPECT_EQ(editor->text(QAccessible::Name), "Channel 12, RX Freq");
  EXPECT_EQ(editor->text(QAccessible::Value), "146.52000");
  QTest::keyClick(program.Table().TextEditor(), Qt::Key_Escape);
  program.Table().SetCurrentCell(12, kColDecode);
  program.Table().Grid()->setFocus();
  QTest::keyClick(program.Table().Grid(), Qt::Key_Return);
  ASSERT_TRUE(program.Table().SignalList()->isVisible());
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(program.Table().SignalList());
  EXPECT_TRUE(list->text(QAccessible::Description).startsWith("Channel 12, Decode"));
  EXPECT_EQ(list->text(QAccessible::Value), "88.5");
  QTest::keyClick(program.Table().SignalList(), Qt::Key_Escape);

  // Rows taken are the cells a reader finds selected.
  program.Table().SelectRange(3, 5);
  std::set<int> rows;
  for (QAccessibleInterface* cell : table->selectedCells()) rows.insert(cell->tableCellInterface()->rowIndex());
  EXPECT_EQ(rows, (std::set<int>{2, 3, 4}));

  WithModalDialog([&] { program.Trigger("mnuSetup_Lang"); },
                  [&](QDialog& dialog) {
                    dialog.findChild<QComboBox*>("cboLang")->setCurrentIndex(1);
                    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
                  });
  ASSERT_EQ(program.State().language, Language::Chinese);
  EXPECT_EQ(cellName(12, kColDecode), "信道 12，" + Text(TextId::Decode, Language::Chinese) + "，88.5");
  EXPECT_EQ(grid->text(QAccessible::Name).toStdString(), Text(TextId::MemoryChannel, Language::Chinese));
  // The fields' names follow the language with their labels.
  EXPECT_EQ(program.Find<QComboBox>("cboGenFreq")->accessibleName(),
            SpokenCaption(QString::fromStdString(Text(TextId::FrequencyLabel, Language::Chinese))));
  EXPECT_EQ(program.Find<QComboBox>("cboGenFreq")->accessibleDescription().toStdString(),
            Text(TextId::BandListDescription, Language::Chinese));
}

// Tab from the control that has the focus, round the dialog and back.
std::vector<QWidget*> TabRound(QWidget& window, bool backwards) {
  std::vector<QWidget*> visited;
  QWidget* start = QApplication::focusWidget();
  if (!start) return visited;
  for (int i = 0; i < 200; ++i) {
    QWidget* at = QApplication::focusWidget();
    if (!at || at->window() != &window) break;
    if (auto* list = qobject_cast<QComboBox*>(at->parentWidget())) at = list;
    visited.push_back(at);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    if (QApplication::focusWidget() == start) break;
  }
  return visited;
}

QString Names(const std::vector<QWidget*>& widgets) {
  QStringList names;
  for (QWidget* widget : widgets) names << widget->objectName();
  return names.join(' ');
}

TEST_P(Accessibility, TabVisitsEveryControlOfEachDialogAndShiftTabGoesBack) {
  Program program;
  ForEachWindow(program, [](QWidget& window, const char* what) {
    SCOPED_TRACE(what);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // What Tab must reach: every control that takes the focus by Tab, but of
    // a group of option buttons only the one chosen (the arrows move within).
    std::set<QWidget*> expected;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
      if (!IsControl(widget) || !widget->isEnabled() || qobject_cast<QProgressBar*>(widget)) continue;
      auto* option = qobject_cast<QRadioButton*>(widget);
      if (option && !option->isChecked() && (option->autoExclusive() || option->group())) continue;
      expected.insert(widget);
    }
    if (expected.empty()) return;
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != &window)
      (*expected.begin())->setFocus(Qt::TabFocusReason);
    const std::vector<QWidget*> forward = TabRound(window, false);
    EXPECT_EQ(std::set<QWidget*>(forward.begin(), forward.end()), expected) << Names(forward).toStdString();
    EXPECT_EQ(forward.size(), expected.size()) << Names(forward).toStdString();
    std::vector<QWidget*> backward = TabRound(window, true);
    ASSERT_FALSE(backward.empty());
    std::reverse(backward.begin() + 1, backward.end());
    EXPECT_EQ(Names(backward), Names(forward));
    std::printf("%s: %s\n", what, qPrintable(Names(forward)));
  });
}

// Every command of the menus has a key: a mnemonic, unique in its menu, or a
// shortcut.
TEST_P(Accessibility, EveryMenuCommandHasAKey) {
  Program program;
  std::vector<QMenu*> menus;
  for (QAction* action : program.window->menuBar()->actions())
    if (action->menu()) menus.push_back(action->menu());
  for (std::size_t i = 0; i < menus.size(); ++i) {
    std::set<QChar> mnemonics;
    for (QAction* action : menus[i]->actions()) {
      if (action->isSeparator()) continue;
      if (action->menu()) menus.push_back(action->menu());
      const QString key = QKeySequence::mnemonic(action->text()).toString();
      EXPECT_TRUE(!key.isEmpty() || !action->shortcut().isEmpty()) << action->objectName().toStdString();
      if (key.isEmpty()) continue;
      EXPECT_TRUE(mnemonics.insert(key.back().toUpper()).second)
          << menus[i]->objectName().toStdString() << ": " << key.toStdString() << " twice";
    }
  }
}

// The memory map, kept behind a mouse gesture in the table, also opens from
// Setup > Memory Map (Alt+S, M).
TEST(MemoryMapFromTheMenu, SetupMemoryMapOpensTheMap) {
  ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}});
  Program program;
  EXPECT_EQ(QKeySequence::mnemonic(program.Find<QAction>("mnuSetup_MemoryMap")->text()),
            QKeySequence(Qt::ALT | Qt::Key_M));
  bool opened = false;
  WithModalDialog([&] { program.Trigger("mnuSetup_MemoryMap"); },
                  [&](QDialog& dialog) {
                    opened = dialog.objectName() == "frmMemoryMap";
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                  });
  EXPECT_TRUE(opened);
}

// The windows follow the palette in force: under a dark one the main window's
// light background picture gives way to the palette's window colour, and the
// grid's number column takes the header colours of the palette it is drawn in,
// also when the palette changes while it shows.
TEST(Themes, TheMainWindowFollowsThePalette) {
  ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", 0}});
  const QPalette before = QApplication::palette();
  const QPalette dark = *NamedPalette("dark");
  QApplication::setPalette(dark);
  {
    Program program;
    const QImage picture = program.window->centralWidget()->grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, picture.height() - 3), dark.color(QPalette::Window));
    QTableWidget* grid = program.Table().Grid();
    auto numberColours = [grid] {
      const QModelIndex number = grid->model()->index(4, kColNumber);
      return std::pair{number.data(Qt::BackgroundRole).value<QBrush>().color(),
                       number.data(Qt::ForegroundRole).value<QBrush>().color()};
    };
    EXPECT_EQ(numberColours(), std::pair(dark.color(QPalette::Button), dark.color(QPalette::ButtonText)));
    const QPalette contrast = *NamedPalette("high-contrast");
    grid->setPalette(contrast);
    EXPECT_EQ(numberColours(), std::pair(contrast.color(QPalette::Button), contrast.color(QPalette::ButtonText)));
  }
  QApplication::setPalette(before);
}

bool Activate(QWidget& window) {
  window.show();
  QApplication::setActiveWindow(&window);
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window) && QApplication::activeWindow() == &window;
}

// The two grids of the settings dialogs are edited from the keyboard alone:
// arrows to a cell, a digit or Enter opens its editor, Enter takes it.
TEST_P(Accessibility, TheDialogGridsAreEditedFromTheKeyboard) {
  Program program;
  {
    MemoryMapDialog dialog(program.Image(), program.window.get());
    ASSERT_TRUE(Activate(dialog));
    auto* grid = dialog.findChild<QTableWidget*>("msgMemory");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_A);
    auto* editor = dialog.findChild<QLineEdit*>("txtMemory");
    ASSERT_TRUE(editor->isVisible());
    EXPECT_FALSE(NameOf(editor).isEmpty());
    QTest::keyClick(editor, Qt::Key_5);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(dialog.CellText(2, 2), "A5");
  }
  {
    BroadcastRadioDialog dialog(program.State(), program.messages, program.window.get());
    ASSERT_TRUE(Activate(dialog));
    auto* grid = dialog.findChild<QTableWidget*>("MSRadioGrid");
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    EXPECT_FALSE(NameOf(editor).isEmpty());
    qobject_cast<QLineEdit*>(editor)->clear();
    QTest::keyClicks(editor, "98.5");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid->item(1, 0)->text().toDouble(), 98.5);
  }
}

// Escape leaves each dialog as its Cancel (the batch window: Close) does.
TEST_P(Accessibility, EscapeCancelsEachDialog) {
  Program program;
  ForEachWindow(program, [](QWidget& window, const char* what) {
    SCOPED_TRACE(what);
    if (window.objectName() == "frmClone") return;  // a clone under way is never left by a key
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
      EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, Accessibility, ::testing::Values(Language::English, Language::Chinese));

}  // namespace
}  // namespace qx70::test
