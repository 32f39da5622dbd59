// frmCommPort and the mapping of its options to devices.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "desktop/CommPortDialog.h"
#include "qt/PortChoice.h"

namespace qx70 {
namespace {

// Checks how listed ports are ordered, how COM numbers and named devices resolve to a port, and
// how clicks and typing in the dialog end up in ProgramState. Most cases share these four ports,
// given out of order so that OrderPorts has work to do. Widgets are found by object name, and the
// state is read back after OK or Cancel. Within a test the blocks share one state, so each dialog
// opens on what the one before it left behind.
std::vector<ListedPort> Listed() {
  return OrderPorts({{"ttyS0", "/dev/ttyS0", ""},
                     {"ttyUSB10", "/dev/ttyUSB10", "FT232R USB UART"},
                     {"ttyACM0", "/dev/ttyACM0", "CDC serial"},
                     {"ttyUSB2", "/dev/ttyUSB2", "CP2102 USB to UART Bridge Controller"}});
}

template <typename T>
T* Child(QWidget& dialog, const char* name) {
  // A missing child is reported by name, but EXPECT does not end the test, so the null pointer
  // still goes back to the caller.
  T* child = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

TEST(PortChoice, UsbAdaptersComeFirstInNumericOrder) {
  std::vector<QString> names;
  for (const ListedPort& p : Listed()) names.push_back(p.name);
  // The numbers compare as numbers: as text, ttyUSB10 would come before ttyUSB2. ttyS0 was listed
  // first and still ends up last.
  EXPECT_EQ(names, (std::vector<QString>{"ttyACM0", "ttyUSB2", "ttyUSB10", "ttyS0"}));
#ifndef Q_OS_WIN
  // COM numbers count from 1 through the ordered list, so 4 is its last entry, ttyS0. A number
  // with no port behind it gives an empty string.
  EXPECT_EQ(DeviceOfCommPort(1, Listed()), "/dev/ttyACM0");
  EXPECT_EQ(DeviceOfCommPort(4, Listed()), "/dev/ttyS0");
  EXPECT_EQ(DeviceOfCommPort(3, {}), QString());
#endif
  ProgramState state;
  // The device may follow as its own argument or after an equals sign; the later call replaces the
  // earlier device.
  ApplyPortOption(state, {"qx70", "--port", "/dev/pts/9"});
  EXPECT_EQ(state.otherPort, "/dev/pts/9");
  ApplyPortOption(state, {"qx70", "--port=/dev/ttyUSB4"});
  EXPECT_EQ(state.otherPort, "/dev/ttyUSB4");
  EXPECT_EQ(ChosenDevice(state).toStdString(), "/dev/ttyUSB4");
}

TEST(CommPortDialog, OpensOnThePortInForceAndOkTakesTheSelection) {
  ProgramState state;
  state.language = Language::English;
  state.commPortNumber = 3;
  {
    CommPortDialog dialog(state, Listed());
    EXPECT_EQ(dialog.windowTitle(), "Communication Port");
    // Control names count from 0, port numbers and captions from 1: port 3 is optCOM2, and optCOM0
    // reads COM1.
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optCOM2")->isChecked());
    EXPECT_EQ(Child<QRadioButton>(dialog, "optCOM0")->text(), "COM1");
#ifndef Q_OS_WIN
    EXPECT_EQ(Child<QLabel>(dialog, "lblCOM1")->text(), "/dev/ttyUSB2");
    // Device names in the ordinary text colour, not the grey of a disabled control.
    for (const char* label : {"lblCOM0", "lblCOM1", "lblCOM2", "lblCOM3"})
      EXPECT_TRUE(Child<QLabel>(dialog, label)->isEnabled()) << label;
#endif
    QTest::mouseClick(Child<QRadioButton>(dialog, "optCOM1"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(state.commPortNumber, 3) << "Cancel keeps the port";
  }
  {
    CommPortDialog dialog(state, Listed());
    QTest::mouseClick(Child<QRadioButton>(dialog, "optCOM1"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(state.commPortNumber, 2);
    EXPECT_EQ(state.otherPort, "");
  }
  {
    // Fewer than four ports: the missing ones are still there, marked.
    CommPortDialog dialog(state, {{"ttyUSB0", "/dev/ttyUSB0", ""}});
    // The state still holds port 2 from the OK above, and that option stays selected though the
    // only listed port is COM1.
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optCOM1")->isChecked());
#ifndef Q_OS_WIN
    EXPECT_EQ(Child<QLabel>(dialog, "lblCOM3")->text(), "(not present)");
#endif
  }
}

TEST(CommPortDialog, AnyListedPortOrATypedDeviceHoldsForTheRun) {
  ProgramState state;
  state.language = Language::English;
  {
    CommPortDialog dialog(state, Listed());
    QComboBox* list = Child<QComboBox>(dialog, "cboOtherPort");
    EXPECT_EQ(list->itemText(1), "/dev/ttyUSB2  (CP2102 USB to UART Bridge Controller)");
    QTest::keyClicks(list->lineEdit(), "/dev/pts/7");
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optOtherPort")->isChecked()) << "typing a device chooses it";
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    // The typed path matches no listed port, so the text itself becomes the device.
    EXPECT_EQ(state.otherPort, "/dev/pts/7");
    EXPECT_EQ(ChosenDevice(state).toStdString(), "/dev/pts/7");
  }
  {
    CommPortDialog dialog(state, Listed());
    QComboBox* list = Child<QComboBox>(dialog, "cboOtherPort");
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optOtherPort")->isChecked());
    EXPECT_EQ(list->currentText(), "/dev/pts/7");
    // A listed port opens by its device, not by the text shown.
    list->setCurrentIndex(1);
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(state.otherPort, "/dev/ttyUSB2");
  }
  {
    CommPortDialog dialog(state, Listed());
    QComboBox* list = Child<QComboBox>(dialog, "cboOtherPort");
    // Clearing both the index and the text leaves the other-port option with neither a listed nor
    // a typed device.
    list->setCurrentIndex(-1);
    list->setEditText("");
    EXPECT_FALSE(Child<QPushButton>(dialog, "cmdOK")->isEnabled()) << "no device, nothing to choose";
    QTest::mouseClick(Child<QRadioButton>(dialog, "optCOM0"), Qt::LeftButton);
    // With COM1 selected OK works again, and it must empty otherPort, which ChosenDevice would
    // otherwise return.
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(state.otherPort, "");
    EXPECT_EQ(state.commPortNumber, 1);
  }
}

TEST(CommPortDialog, ShowsInBothLanguages) {
  for (Language language : {Language::English, Language::Chinese}) {
    ProgramState state;
    state.language = language;
    CommPortDialog dialog(state, Listed());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), LoadText(TextId::CommunicationPort, language));
    // grab renders the dialog into a pixmap, so this makes it paint itself in each language.
    EXPECT_FALSE(dialog.grab().isNull());
  }
}

}  // namespace
}  // namespace qx70
