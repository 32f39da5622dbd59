// The whole connection check against a fake system tree whose /dev/ttyUSB0
// is the simulated radio's pseudo-terminal: a radio that answers, one that is
// silent, a device that talks, a radio of another model.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "SimProcess.h"
#include "core/settings/GeneralSettings.h"
#include "qt/ConnectionCheckRun.h"
#include "support/FakeSystemTree.h"

namespace qx70 {
namespace {

using test::FakeSystemTree;

// Runs the connection check once per simulator behaviour and compares the last line of its report
// with the expected verdict. Each case gets a fresh tree and a fresh simulator process, so nothing
// carries over between cases except the one application object. The tree describes the adapter,
// and its device node leads to the simulator.
QCoreApplication& App() {
  // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

CheckReport CheckAgainstSimulator(const std::vector<std::string>& simulatorOptions) {
  App();
  FakeSystemTree tree;
  const std::string device = tree.AddUsbDevice("10c4", "ea60", "CP2102 USB to UART Bridge Controller", "cp210x");
  tree.AddUsbSerialPort(device, "cp210x");
  sim::SimProcess radio(QX70_SIM, simulatorOptions);
  // Not an ASSERT, which cannot be used in a function that returns a value.
  EXPECT_FALSE(radio.Device().empty());
  // AddUsbSerialPort makes only the /sys entries; without this link there is no /dev/ttyUSB0.
  tree.LinkNode("/dev/ttyUSB0", radio.Device());
  CheckRequest request;
  request.root = tree.Root();
  request.everyAdapter = true;
  request.image = FirstRunBlankImage();
  return ConnectionCheckRun::RunBlocking(std::move(request));
}

TEST(ConnectionCheckRun, TheRadiosAnswerDecidesTheLastLine) {
  struct Case {
    std::vector<std::string> options;
    CheckVerdict verdict;
    const char* finding;
  };
  const Case cases[] = {
      {{}, CheckVerdict::Pass, "The radio answered the handshake and its model is right."},
      {{"--silent-from", "1"}, CheckVerdict::Fail, "No answer to the handshake within 500 ms."},
      {{"--babble", "20"}, CheckVerdict::Fail, "The port is sending data that is not the radio's answer ("},
      {{"--ident", "0102030405060708"},
       CheckVerdict::Fail,
       "Model type is wrong: the radio's ident is 0102030405060708."},
      {{"--short-reply", "2"}, CheckVerdict::Fail, "The radio answered the handshake but sent 7 of the 8 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finding);
    const CheckReport report = CheckAgainstSimulator(c.options);
    // Exactly one, although the tree also holds the built-in ttyS0; the index below relies on it.
    ASSERT_EQ(report.ports.size(), 1u);
    const PortCheck& port = report.ports[0];
    EXPECT_EQ(port.device, "/dev/ttyUSB0");
    ASSERT_EQ(port.lines.size(), 5u);
    EXPECT_EQ(port.lines[0].finding,
              "USB adapter 10c4:ea60, chip Silicon Labs CP210x (Maker CP2102 USB to UART "
              "Bridge Controller).");
    // These lines pass even when the radio fails.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(port.lines[i].verdict, CheckVerdict::Pass) << port.lines[i].finding;
    EXPECT_EQ(port.lines[4].step, CheckStep::Radio);
    EXPECT_EQ(port.lines[4].verdict, c.verdict);
    // rfind from position 0 returns 0 only for a prefix, which suits expected texts that stop
    // midway, such as the one ending in "(".
    EXPECT_EQ(port.lines[4].finding.rfind(c.finding, 0), 0u) << port.lines[4].finding;
    EXPECT_EQ(report.RadioAnswered(), c.verdict == CheckVerdict::Pass);
    EXPECT_EQ(port.lines[4].advice.empty(), c.verdict == CheckVerdict::Pass);
  }
}

}  // namespace
}  // namespace qx70
