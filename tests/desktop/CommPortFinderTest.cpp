// Find my cable in the port dialog, against a list of ports that changes as
// the user unplugs the cable and plugs it in; and the port it found kept for
// the next start.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "desktop/CommPortDialog.h"
#include "qt/PortChoice.h"
#include "qt/SettingsKey.h"

namespace qx70 {
namespace {

template <typename T>
T* Child(QWidget& dialog, const char* name) {
  T* child = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

const ListedPort kBuiltIn{"ttyS0", "/dev/ttyS0", ""};
const ListedPort kMouse{"ttyACM0", "/dev/ttyACM0", "Arduino"};
const ListedPort kCable{"ttyUSB0", "/dev/ttyUSB0", "USB Serial"};
const ListedPort kCableAgain{"ttyUSB1", "/dev/ttyUSB1", "USB Serial"};

TEST(CommPortFinder, ThePortThatAppearsIsChosenAndRemembered) {
  ProgramState state;
  state.language = Language::English;
  std::vector<ListedPort> ports{kMouse, kCable, kBuiltIn};
  CommPortDialog dialog(state, ports);
  dialog.SetPortLister([&] { return ports; });
  QLabel* label = Child<QLabel>(dialog, "lblFindCable");
  QPushButton* find = Child<QPushButton>(dialog, "cmdFindCable");
  EXPECT_EQ(find->text(), "&Find my cable");
  QTest::mouseClick(find, Qt::LeftButton);
  EXPECT_TRUE(dialog.Finding());
  EXPECT_EQ(label->text(), "Unplug the cable now…");
  ports = {kMouse, kBuiltIn};
  ASSERT_TRUE(QTest::qWaitFor([&] { return label->text() == "Now plug the cable in…"; }, 3000));
  // The system may give the cable another name when it comes back.
  ports = {kMouse, kCableAgain, kBuiltIn};
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Finding(); }, 3000));
  EXPECT_EQ(label->text(), "Found: /dev/ttyUSB1");
  EXPECT_TRUE(Child<QRadioButton>(dialog, "optOtherPort")->isChecked());
  EXPECT_EQ(Child<QComboBox>(dialog, "cboOtherPort")->currentData().toString(), "/dev/ttyUSB1");
  QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  EXPECT_EQ(state.otherPort, "/dev/ttyUSB1");
  EXPECT_EQ(ReadRememberedPort(), "/dev/ttyUSB1");

  // The next start takes it when it is there, and COM1 when it is not.
  ProgramState next;
  ApplyRememberedPort(next, ReadRememberedPort(), {kMouse, kBuiltIn});
  EXPECT_EQ(next.otherPort, "");
  ApplyRememberedPort(next, ReadRememberedPort(), {kCableAgain});
  EXPECT_EQ(next.otherPort, "/dev/ttyUSB1");

  // Choosing COM1..COM4 again forgets it: those are chosen per run.
  CommPortDialog again(state, ports);
  QTest::mouseClick(Child<QRadioButton>(again, "optCOM1"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(again, "cmdOK"), Qt::LeftButton);
  EXPECT_EQ(state.commPortNumber, 2);
  EXPECT_EQ(ReadRememberedPort(), "");
}

TEST(CommPortFinder, StopsWhenAskedAndChangesNothing) {
  ProgramState state;
  state.language = Language::Chinese;
  std::vector<ListedPort> ports{kCable};
  CommPortDialog dialog(state, ports);
  dialog.SetPortLister([&] { return ports; });
  QPushButton* find = Child<QPushButton>(dialog, "cmdFindCable");
  QTest::mouseClick(find, Qt::LeftButton);
  EXPECT_EQ(find->text().toStdString(), LoadText(TextId::FindStop, Language::Chinese));
  QTest::mouseClick(find, Qt::LeftButton);
  EXPECT_FALSE(dialog.Finding());
  ports = {kCable, kCableAgain};
  QTest::qWait(2 * CommPortDialog::kFindPollMs);
  EXPECT_TRUE(Child<QRadioButton>(dialog, "optCOM0")->isChecked());
  EXPECT_EQ(find->text().toStdString(), LoadText(TextId::FindMyCable, Language::Chinese));
}

}  // namespace
}  // namespace qx70
