// Help > Connection Check, its dialog over a fake system tree whose cable is
// the simulated radio, and its offer from the clone's failures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "SimProcess.h"
#include "core/settings/GeneralSettings.h"
#include "desktop/CloneCommands.h"
#include "desktop/ConnectionCheckDialog.h"
#include "desktop/MainWindow.h"
#include "desktop/QtMessageBoxes.h"
#include "support/FakeSystemTree.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"

namespace qx70 {
namespace {

using test::FakeSystemTree;

// Follows the connection check from the places that lead to it through to its report. The dialog
// test links the tree's ttyUSB0 to a running simulator, so the steps can pass down to the radio's
// answer without hardware. The clone test queues replies to scripted message boxes, then reads
// which boxes were requested and how often the check was called. The last test shows a real
// message box, and a timer has to press its button because Show does not return until then.
template <typename T>
T* Child(QWidget& parent, const QString& name) {
  T* child = parent.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name.toStdString();
  return child;
}

TEST(ConnectionCheckDialog, ShowsEveryLineAndCopiesTheReport) {
  FakeSystemTree tree;
  // The adapter is set up once for both languages; inside the loop only the node behind ttyUSB0
  // changes.
  const std::string device = tree.AddUsbDevice("067b", "2303", "USB-Serial Controller", "pl2303");
  tree.AddUsbSerialPort(device, "pl2303");
  for (Language language : {Language::English, Language::Chinese}) {
    sim::SimProcess radio(QX70_SIM, {});
    ASSERT_FALSE(radio.Device().empty());
    // On the second pass this removes the link to the first radio, whose process has ended. The
    // path has no leading slash because joining an absolute path would discard the tree's root and
    // name the machine's own /dev/ttyUSB0.
    std::filesystem::remove(tree.Root() / "dev/ttyUSB0");
    tree.LinkNode("/dev/ttyUSB0", radio.Device());
    ProgramState state;
    state.language = language;
    CheckRequest request;
    request.root = tree.Root();
    // The request names no port itself, so ttyUSB0 has to be found as one of the adapters.
    request.everyAdapter = true;
    request.image = FirstRunBlankImage();
    ConnectionCheckDialog dialog(state, request);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), LoadText(TextId::ConnectionCheckTitle, language));
    dialog.StartCheck();
    // StartCheck returns while the check is still running, so the running text and the disabled
    // button can be seen before the wait below.
    EXPECT_EQ(Child<QLabel>(dialog, "lblSummary")->text().toStdString(), LoadText(TextId::CheckRunning, language));
    EXPECT_FALSE(Child<QPushButton>(dialog, "cmdCheckAgain")->isEnabled());
    // qWaitFor keeps processing events, which lets the dialog take in the results; the assertion
    // stops the test before it reads unfinished rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Checking(); }, 5000));
    // The port's title, then its five lines.
    EXPECT_EQ(Child<QLabel>(dialog, "lblPort0")->text(), "/dev/ttyUSB0");
    // The title has number 0, so the steps are 1 to 5, the radio's being the last. The wording of
    // a verdict is read from its tooltip.
    for (int row = 1; row <= 5; ++row) {
      EXPECT_EQ(Child<QLabel>(dialog, QStringLiteral("lblVerdict%1").arg(row))->toolTip().toStdString(),
                LoadText(TextId::CheckPass, language))
          << row;
    }
    EXPECT_EQ(Child<QLabel>(dialog, "lblStep5")->text().toStdString(), LoadText(TextId::CheckStepRadio, language));
    EXPECT_EQ(Child<QLabel>(dialog, "lblSummary")->text().toStdString(),
              language == Language::English ? "All good: the radio answers on /dev/ttyUSB0."
                                            : "一切正常：对讲机在 /dev/ttyUSB0 上响应。");
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdCopyReport"), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied, dialog.ReportAsText());
    EXPECT_TRUE(copied.startsWith(QStringLiteral("/dev/ttyUSB0\n"))) << copied.toStdString();
    EXPECT_TRUE(Child<QPushButton>(dialog, "cmdCheckAgain")->isEnabled());
  }
}

TEST(ConnectionCheckDialog, TheHelpMenuHasIt) {
  ScriptedMessageBoxes messages;
  ScriptedFileDialogs files;
  // The scripted services are declared before the window, so they are destroyed after it.
  MainWindow window(MainWindowServices{messages, files});
  for (Language language : {Language::English, Language::Chinese}) {
    window.State().language = language;
    window.RefreshMainFace();
    QAction* check = Child<QAction>(window, "mnuHelp_ConnectionCheck");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text().toStdString(), LoadText(TextId::ConnectionCheckMenu, language));
    auto* help = window.findChild<QMenu*>(QStringLiteral("mnuHelp"));
    ASSERT_NE(help, nullptr);
    // Being a child of the window does not put the action in a menu, so its place under Help is
    // checked separately.
    EXPECT_TRUE(help->actions().contains(check));
  }
  // The request it makes: the chosen port, every adapter, the image's ident.
  window.State().otherPort = "/dev/ttyUSB3";
  // This marked byte must come back in the request, which shows that the request carries the
  // window's own image.
  window.State().image[0xE00] = 0x5A;
  const CheckRequest request = ConnectionCheckRequestFor(window.State());
  EXPECT_EQ(request.ports, std::vector<std::string>{"/dev/ttyUSB3"});
  EXPECT_TRUE(request.everyAdapter);
  EXPECT_EQ(request.image[0xE00], 0x5A);
}

// "Cannot Open Communication Port." and the Retry/Cancel question offer the
// check; taking it ends the clone first, so the check finds the port free.
TEST(ConnectionCheckDialog, TheClonesFailuresOfferIt) {
  ProgramState state;
  state.language = Language::English;
  ScriptedMessageBoxes messages;
  int checks = 0;
  bool portFreeAtCheck = false;
  std::unique_ptr<sim::SimProcess> radio;
  // The last member is the way to the check. Pending events are processed first, so that a closing
  // clone window can finish; no active modal widget then means it is gone.
  const CloneCommandContext context{state, messages, nullptr, nullptr, nullptr, nullptr, [&] {
                                      ++checks;
                                      QApplication::processEvents();
                                      portFreeAtCheck = QApplication::activeModalWidget() == nullptr;
                                    }};

  state.otherPort = "/dev/qx70-no-such-cable";
  // A device that does not exist fails before the question whether to continue, so a single reply
  // is enough.
  messages.replies = {MessageResult::Further};
  EXPECT_EQ(ReadFromRadio(context), CloneOutcome::NotStarted);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Cannot Open Communication Port.");
  EXPECT_EQ(messages.shown[0].furtherButton, "Connection Check…");
  EXPECT_EQ(checks, 1);

  // The radio is silent but its port opens. It also has to outlive this step, because the write
  // with the plain context below uses the same device.
  radio = std::make_unique<sim::SimProcess>(QX70_SIM, std::vector<std::string>{"--silent-from", "1"});
  state.otherPort = radio->Device();
  messages.shown.clear();
  // Ok answers the question whether to continue, and Further answers the Retry/Cancel box that the
  // silence brings. Further ends the clone with the same outcome as Cancel.
  messages.replies = {MessageResult::Ok, MessageResult::Further};
  EXPECT_EQ(WriteToRadio(context), CloneOutcome::Cancelled);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].buttons, MessageButtons::RetryCancel);
  EXPECT_EQ(messages.shown[1].furtherButton, "Connection Check…");
  // The count runs on: one check after the port that did not open, one after this write. The flag
  // below was set again by the second.
  EXPECT_EQ(checks, 2);
  EXPECT_TRUE(portFreeAtCheck) << "the clone window has closed";

  // Without a way to the check, nothing is offered.
  const CloneCommandContext plain{state, messages, nullptr, nullptr, nullptr, nullptr};
  messages.shown.clear();
  messages.replies = {MessageResult::Ok, MessageResult::Cancel};
  EXPECT_EQ(WriteToRadio(plain), CloneOutcome::Cancelled);
  ASSERT_EQ(messages.shown.size(), 2u);
  // Radio and failure are the same as before, so the empty button text comes from the absent
  // callback alone.
  EXPECT_EQ(messages.shown[1].furtherButton, "");
}

// The real message box shows the further button beside its own and answers
// Further when it is pressed.
TEST(ConnectionCheckDialog, TheMessageBoxAnswersFurtherForItsButton) {
  QtMessageBoxes boxes;
  MessageRequest request{"Cannot Open Communication Port.", kProductName, MessageIcon::Critical, MessageButtons::Ok};
  request.furtherButton = "Connection Check…";
  for (const bool further : {true, false}) {
    // The press is scheduled before Show, which blocks in an event loop of its own; the timer
    // fires inside that loop and finds the box as the active modal widget.
    QTimer::singleShot(50, [further] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      QAbstractButton* pressed = nullptr;
      // The test picks the button for which having the further text equals the flag: with true the
      // Connection Check button, with false the box's own OK.
      for (QAbstractButton* button : box->buttons())
        if ((button->text() == "Connection Check…") == further) pressed = button;
      ASSERT_NE(pressed, nullptr);
      pressed->click();
    });
    EXPECT_EQ(boxes.Show(request), further ? MessageResult::Further : MessageResult::Ok);
  }
}

}  // namespace
}  // namespace qx70
