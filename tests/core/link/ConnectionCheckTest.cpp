// The connection check's first four steps against a fake system tree, one
// case each, and the port finder against a list of ports that changes.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/link/ConnectionCheck.h"
#include "core/link/HandshakeProbe.h"
#include "core/link/PortFinder.h"
#include "core/link/UsbSerialChips.h"
#include "support/FakeLink.h"
#include "support/FakeSystemTree.h"

namespace qx70 {
namespace {

using test::FakeSystemTree;

// A CH340 cable on ttyUSB0, node mode 0660 in group dialout.
void AddCh340(const FakeSystemTree& tree) {
  // The device has to come first: the name AddUsbDevice returns is what AddUsbSerialPort needs to
  // hang the serial port on it. The tests that use this helper then find the port as /dev/ttyUSB0.
  const std::string device = tree.AddUsbDevice("1a86", "7523", "USB Serial", "ch341");
  tree.AddUsbSerialPort(device, "ch341-uart");
  tree.AddNode("/dev/ttyUSB0", 0660);
}

// The user who owns the nodes the test made: every permission passes.
UserIdentity Owner() { return {static_cast<unsigned>(::geteuid()), {}, "op"}; }

// The outcome of one JudgePort call. Indexing by step relies on the lines standing in the order of
// CheckStep; at() makes a list that is too short throw, where [] would read past its end.
struct Judged {
  std::vector<CheckLine> lines;
  bool handshakeFollows = false;
  const CheckLine& operator[](CheckStep step) const { return lines.at(static_cast<std::size_t>(step)); }
};

// Facts about the port come in ready-made, because an adapter without a serial port has no device
// path to gather them by. The system's facts are read from the tree here, at the time of the call.
Judged Judge(const FakeSystemTree& tree, const PortFacts& port, const UserIdentity& user) {
  Judged judged;
  judged.lines = JudgePort(port, GatherSystem(tree.Root()), user, Language::English, &judged.handshakeFollows);
  return judged;
}

// Port and system are gathered anew with each call, so a test can change the tree and call again
// to see the new verdict.
Judged JudgeTtyUsb0(const FakeSystemTree& tree, const UserIdentity& user = Owner()) {
  return Judge(tree, GatherPort(tree.Root(), "/dev/ttyUSB0"), user);
}

TEST(ConnectionCheck, AGoodAdapterPassesTheFourSteps) {
  FakeSystemTree tree;
  AddCh340(tree);
  // Reached through its stable name as well.
  tree.Write("dev/serial/by-id/.keep", "");
  // Creating a link makes no parent folders, so the file written just before provides them. The
  // relative target climbs from dev/serial/by-id back to dev and stays inside the fake tree; an
  // absolute /dev/ttyUSB0 would point at the real machine.
  std::filesystem::create_symlink("../../ttyUSB0", tree.Root() / "dev/serial/by-id/usb-1a86_USB_Serial-if00");
  for (const std::string device : {"/dev/ttyUSB0", "/dev/serial/by-id/usb-1a86_USB_Serial-if00"}) {
    const Judged judged = Judge(tree, GatherPort(tree.Root(), device), Owner());
    EXPECT_EQ(judged[CheckStep::Adapter].finding, "USB adapter 1a86:7523, chip WCH CH340 (Maker USB Serial).");
    // The finding repeats the path the user chose. Through the by-id link it names the link, not
    // the ttyUSB0 behind it.
    EXPECT_EQ(judged[CheckStep::Driver].finding, "Driver ch341-uart, device " + device + ".");
    for (const CheckLine& line : judged.lines) EXPECT_EQ(line.verdict, CheckVerdict::Pass) << line.finding;
    EXPECT_TRUE(judged.handshakeFollows);
  }
  // Every adapter: the cable, and neither the built-in port nor the hub.
  const std::vector<PortFacts> adapters = GatherAdapters(tree.Root());
  ASSERT_EQ(adapters.size(), 1u);
  EXPECT_EQ(adapters[0].device, "/dev/ttyUSB0");
}

TEST(ConnectionCheck, NoAdapterAndAMissingDeviceSayWhatIsMissing) {
  FakeSystemTree tree;
  EXPECT_TRUE(GatherAdapters(tree.Root()).empty());
  // With no adapter there is one line instead of four, so this result must not be indexed by the
  // later steps.
  const PortCheck none = NoAdapterCheck(Language::English);
  ASSERT_EQ(none.lines.size(), 1u);
  EXPECT_EQ(none.lines[0].verdict, CheckVerdict::Fail);
  EXPECT_EQ(none.lines[0].finding, "No USB serial adapter is plugged in.");

  // No cable was added to this tree, so the named node is absent. The failed first step alone is
  // enough to hold the handshake back.
  const Judged missing = JudgeTtyUsb0(tree);
  EXPECT_EQ(missing[CheckStep::Adapter].verdict, CheckVerdict::Fail);
  EXPECT_EQ(missing[CheckStep::Adapter].finding, "/dev/ttyUSB0 does not exist.");
  EXPECT_FALSE(missing.handshakeFollows);
}

// A system without /sys (Windows) tells nothing: only the handshake can.
TEST(ConnectionCheck, ASystemThatTellsNothingLeavesItToTheHandshake) {
  const test::TempFolder empty;
  const PortFacts port = GatherPort(empty.Root(), "COM3");
  bool follows = false;
  // The empty braces stand for a system about which nothing was gathered. Four lines still come
  // back, so indexing by step keeps working, and Unknown, unlike Fail, lets the handshake go
  // ahead.
  const std::vector<CheckLine> lines = JudgePort(port, {}, Owner(), Language::English, &follows);
  ASSERT_EQ(lines.size(), 4u);
  for (const CheckLine& line : lines) EXPECT_EQ(line.verdict, CheckVerdict::Unknown);
  EXPECT_TRUE(follows);
}

// An adapter the kernel sees but that has no serial port: taken by the
// Braille display service, or by no driver at all.
TEST(ConnectionCheck, AnAdapterWithoutASerialPortNamesWhatTookIt) {
  // The finding is compared whole, the advice just searched for the command it must contain, so
  // the words around the command may change freely.
  struct Case {
    const char* interfaceDriver;
    bool braille;
    const char* finding;
    const char* advice;
  };
  const Case cases[] = {
      {"usbfs", true, "The Braille display service (brltty) has taken the adapter, so it has no serial port.",
       "sudo apt remove brltty"},
      {"", false, "No driver has taken the adapter, so it has no serial port.", "sudo modprobe ch341"},
  };
  for (const Case& c : cases) {
    FakeSystemTree tree;
    tree.AddUsbDevice("1a86", "7523", "USB Serial", c.interfaceDriver);
    // The Braille case needs both signs in the tree: the usbfs driver on the interface, which is
    // how a user-space program holds a USB device, and this rules file. The other case has
    // neither.
    if (c.braille) tree.Write("usr/lib/udev/rules.d/85-brltty.rules", "# the Braille display service\n");
    const std::vector<PortFacts> adapters = GatherAdapters(tree.Root());
    ASSERT_EQ(adapters.size(), 1u) << c.finding;
    // No serial port was added to the device, so there is no path to name. The adapter is still
    // listed, and its facts go straight to Judge.
    EXPECT_EQ(adapters[0].device, "");
    const Judged judged = Judge(tree, adapters[0], Owner());
    // Being plugged in counts as a pass of its own. The fault is put on the driver step, where the
    // advice can help.
    EXPECT_EQ(judged[CheckStep::Adapter].verdict, CheckVerdict::Pass);
    EXPECT_EQ(judged[CheckStep::Driver].verdict, CheckVerdict::Fail);
    EXPECT_EQ(judged[CheckStep::Driver].finding, c.finding);
    EXPECT_NE(judged[CheckStep::Driver].advice.find(c.advice), std::string::npos) << judged[CheckStep::Driver].advice;
    EXPECT_FALSE(judged.handshakeFollows);
  }
}

TEST(ConnectionCheck, PermissionRefusedGivesTheCommandThatFixesIt) {
  FakeSystemTree tree;
  AddCh340(tree);
  // Mode 0660 reads rw- for the owner, rw- for the group and --- for others. Operator() is a user
  // refused by it, while the default Owner() would pass.
  const Judged refused = JudgeTtyUsb0(tree, FakeSystemTree::Operator());
  const CheckLine& access = refused[CheckStep::Access];
  EXPECT_EQ(access.verdict, CheckVerdict::Fail);
  EXPECT_NE(access.finding.find("You (op) may not open /dev/ttyUSB0"), std::string::npos) << access.finding;
  EXPECT_NE(access.finding.find("group dialout, mode -rw-rw----"), std::string::npos) << access.finding;
  EXPECT_NE(access.finding.find("No seat rule applies to it."), std::string::npos) << access.finding;
  EXPECT_EQ(access.advice, "Join the group, then log out and in again: sudo adduser op dialout");
  EXPECT_FALSE(refused.handshakeFollows);

  // The seat rule tagged the port, but its access goes to the user at the
  // screen; and a user who joined the group in this session must log in again.
  tree.AddUdevRecord("188:0", "G:uaccess\nQ:uaccess\nE:ID_VENDOR_ID=1a86\n");
  // The line is copied, not bound to a reference: the Judged is a temporary that dies at the end
  // of this statement, and a reference into its lines would dangle.
  const CheckLine seat = JudgeTtyUsb0(tree, FakeSystemTree::Operator())[CheckStep::Access];
  EXPECT_NE(seat.finding.find("only for the user logged in at this computer's screen"), std::string::npos)
      << seat.finding;
  // The group file now lists op, but the identity passed in is the same as before. This difference
  // between file and session is what turns the advice from joining the group to logging in again.
  tree.Write("etc/group", "dialout:x:" + std::to_string(FakeSystemTree::NodeGroup()) + ":pi,op\n");
  const CheckLine joined = JudgeTtyUsb0(tree, FakeSystemTree::Operator())[CheckStep::Access];
  EXPECT_NE(joined.finding.find("You are in group dialout, but this session started before"), std::string::npos);
  // rfind with position 0 matches at the very start or not at all, so this asks what the advice
  // begins with.
  EXPECT_EQ(joined.advice.rfind("Log out and in again", 0), 0u) << joined.advice;
}

TEST(ConnectionCheck, AnotherProgramHoldingThePortIsNamed) {
  FakeSystemTree tree;
  AddCh340(tree);
  // Two open files, of which the second is the port, so the search must look past the first. The
  // bash below holds just a terminal and must not be reported.
  tree.AddProcess(4242, "minicom", {"/dev/null", "/dev/ttyUSB0"});
  tree.AddProcess(4300, "bash", {"/dev/pts/1"});
  // A lock file of a live program, and one left over by a program that has gone.
  tree.AddProcess(4400, "chirp", {});
  // chirp has no file open, so this lock is the one trace that leads to it. The number is padded
  // with blanks to ten characters, as lock files of this kind are, and the reader has to skip
  // them.
  tree.Write("run/lock/LCK..ttyUSB0", "      4400\n");
  tree.Write("var/lock/LCK..ttyUSB0", "      9999\n");
  const Judged judged = JudgeTtyUsb0(tree);
  const CheckLine& holders = judged[CheckStep::Holders];
  EXPECT_EQ(holders.verdict, CheckVerdict::Fail);
  // Process 9999 is not in the tree, so its lock leaves no mention. The holder found by its open
  // file stands before the one found by its lock, and the kill command keeps that order.
  EXPECT_EQ(holders.finding, "minicom (process 4242) has it open. chirp (process 4400) has it open.");
  EXPECT_EQ(holders.advice, "Close that program, or end it: kill 4242 4400");
  EXPECT_FALSE(judged.handshakeFollows);
}

TEST(ConnectionCheck, ModemManagerProbingThePortIsNamed) {
  FakeSystemTree tree;
  AddCh340(tree);
  tree.AddProcess(512, "ModemManager", {"/dev/ttyUSB0"});
  const Judged probing = JudgeTtyUsb0(tree);
  EXPECT_EQ(probing[CheckStep::Holders].verdict, CheckVerdict::Fail);
  // ModemManager gets its own wording and advice: the user is told to stop the service, not to
  // kill a process number as with other programs.
  EXPECT_EQ(probing[CheckStep::Holders].finding, "ModemManager (process 512) is probing it for a modem.");
  EXPECT_NE(probing[CheckStep::Holders].advice.find("sudo systemctl stop ModemManager"), std::string::npos);
  EXPECT_FALSE(probing.handshakeFollows);

  // Running but not holding it: it may still probe it, unless told to leave it alone.
  FakeSystemTree later;
  AddCh340(later);
  later.AddProcess(512, "ModemManager", {"/dev/ttyUSB1"});
  // It holds ttyUSB1, not the port under test, so the step is Unknown rather than Fail and the
  // handshake may still be tried.
  EXPECT_EQ(JudgeTtyUsb0(later)[CheckStep::Holders].verdict, CheckVerdict::Unknown);
  EXPECT_TRUE(JudgeTtyUsb0(later).handshakeFollows);
  // The ignore mark in the port's udev record is the single change here, and it lifts the verdict
  // from Unknown to Pass with ModemManager still running.
  later.AddUdevRecord("188:0", "E:ID_MM_DEVICE_IGNORE=1\n");
  EXPECT_EQ(JudgeTtyUsb0(later)[CheckStep::Holders].verdict, CheckVerdict::Pass);
  EXPECT_EQ(JudgeTtyUsb0(later)[CheckStep::Holders].finding,
            "No other program has it open. ModemManager leaves it alone.");
}

TEST(ConnectionCheck, TheChipTableKnowsTheUsualChips) {
  // The texts are C strings, so they are compared by content. The lookup gives a null pointer for
  // an unknown pair, as checked below, so other callers must test the result before using it.
  EXPECT_STREQ(FindUsbSerialChip(0x0403, 0x6001)->chip, "FT232R");
  EXPECT_STREQ(FindUsbSerialChip(0x067b, 0x2303)->family, "Prolific");
  EXPECT_STREQ(FindUsbSerialChip(0x10c4, 0xea60)->module, "cp210x");
  EXPECT_STREQ(FindUsbSerialChip(0x1a86, 0x7523)->chip, "CH340");
  EXPECT_EQ(FindUsbSerialChip(0x1d6b, 0x0002), nullptr);
  // An unknown product of a known maker is still listed as an adapter, its chip unknown.
  FakeSystemTree tree;
  // Maker 0403 is in the table but product 6666 is not. The name Odd in the finding is the
  // device's own text, since no chip entry can supply one.
  const std::string device = tree.AddUsbDevice("0403", "6666", "Odd", "ftdi_sio");
  tree.AddUsbSerialPort(device, "ftdi_sio");
  tree.AddNode("/dev/ttyUSB0", 0660);
  EXPECT_EQ(JudgeTtyUsb0(tree)[CheckStep::Adapter].finding, "USB adapter 0403:6666, chip unknown (Maker Odd).");
}

TEST(ConnectionCheck, TheReportReadsLineByLine) {
  CheckReport report;
  PortCheck port;
  port.device = port.title = "/dev/ttyUSB0";
  port.lines = {{CheckStep::Adapter, CheckVerdict::Pass, "USB adapter 1a86:7523.", ""},
                {CheckStep::Radio, CheckVerdict::Fail, "No answer to the handshake within 500 ms.", "Switch it on."}};
  report.ports.push_back(port);
  // Empty advice prints no "what to do" line. Verdicts are padded to one width, so the findings,
  // and the advice under them, start at the same column, 13 characters in.
  EXPECT_EQ(ReportText(report, Language::English),
            "/dev/ttyUSB0\n"
            "  [pass]     Adapter: USB adapter 1a86:7523.\n"
            "  [FAIL]     Radio: No answer to the handshake within 500 ms.\n"
            "             what to do: Switch it on.\n"
            "The radio did not answer.\n");
  // The Radio line still says Fail, yet the summary reports success: it goes by this flag, not by
  // the lines.
  report.ports[0].answered = true;
  EXPECT_EQ(Summary(report, Language::Chinese), "一切正常：对讲机在 /dev/ttyUSB0 上响应。");
}

// The probe sends the clone's handshake and ident request and then "E",
// nothing else, whatever the radio answers.
TEST(HandshakeProbe, SendsTheHandshakeTheIdentRequestAndTheEndOnly) {
  using test::Bytes;
  using test::Reply;
  // The fault function gets the number of the write, from 0, and its bytes. No value leaves the
  // answer to the scripted radio, an empty list means silence, and a filled list is sent instead,
  // with times in milliseconds.
  struct Case {
    const char* name;
    std::function<std::optional<std::vector<Reply>>(int, const Bytes&)> fault;
    HandshakeResult result;
    long long endsAtMs;
  };
  const Bytes stray{'$', 'G', 'P'};
  const Case cases[] = {
      {"a radio after stray bytes",
       [&](int n, const Bytes&) -> std::optional<std::vector<Reply>> {
         // The stray bytes at 1 ms must be passed over without ending the probe. The
         // acknowledgement comes at 3 ms and the ident exchange takes the remaining 2, hence the
         // end at 5.
         if (n == 0) return std::vector<Reply>{{stray, 1}, {{kAck}, 3}};
         return std::nullopt;
       },
       HandshakeResult::Answered, 5},
      {"silence", [](int, const Bytes&) { return std::optional<std::vector<Reply>>(std::vector<Reply>{}); },
       HandshakeResult::Silent, 500},
      {"another radio",
       [](int n, const Bytes&) -> std::optional<std::vector<Reply>> {
         if (n == 1) return std::vector<Reply>{{{1, 2, 3, 4, 5, 6, 7, 8}}};
         return std::nullopt;
       },
       HandshakeResult::WrongModel, 4},
      {"a device that talks",
       [](int n, const Bytes&) -> std::optional<std::vector<Reply>> {
         std::vector<Reply> talk;
         // One byte at 1, 101, 201 and so on up to 2901 ms. The gaps are shorter than the 500 ms
         // that end the silent case, so the overall limit has to stop the probe. Later writes get
         // an empty list.
         for (int t = 1; n == 0 && t < 3000; t += 100) talk.push_back({{'x'}, t});
         return talk;
       },
       HandshakeResult::Talking, kHandshakeLimitMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ManualClock clock;
    test::ManualTimer timeout(clock), limit(clock);
    // The clock must know both timers before the probe starts, or advancing it could not make them
    // run out.
    clock.Register(&timeout);
    clock.Register(&limit);
    test::ScriptedRadio radio;
    radio.memory.fill(0xFF);
    radio.fault = c.fault;
    test::ScriptedPort port(clock, radio);
    RadioImage image;
    // The image is filled from the radio's own memory, so the two agree unless a case alters the
    // answers.
    image.Assign(radio.memory);
    std::optional<HandshakeOutcome> outcome;
    long long endedAt = -1;
    HandshakeProbe probe(image, port, timeout, limit, [&](const HandshakeOutcome& o) {
      // The outcome doubles as the sign that the probe has finished. Its time is taken here,
      // inside the callback, as the clock may stand later once Advance returns.
      outcome = o;
      endedAt = clock.Now();
    });
    probe.Start();
    clock.Advance(5000, [&] { return outcome.has_value(); });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, c.result);
    EXPECT_EQ(endedAt, c.endsAtMs);
    const Bytes handshake{0x02, 'P', 'R', 'O', 'G', 'R', 'A'}, ident{'M', 0x02}, end{'E'};
    // The ident request goes out only after an acknowledgement. A silent or merely talking device
    // gave none, so two writes are expected there instead of three.
    const bool identAsked = c.result == HandshakeResult::Answered || c.result == HandshakeResult::WrongModel;
    const std::vector<Bytes> expected =
        identAsked ? std::vector<Bytes>{handshake, ident, end} : std::vector<Bytes>{handshake, end};
    EXPECT_EQ(port.sent, expected);
    EXPECT_FALSE(port.IsOpen());
    if (c.result == HandshakeResult::WrongModel) {
      EXPECT_EQ(outcome->ident, "0102030405060708");
    }
  }
}

// A probe given up half-way (the dialog closed) still ends with "E".
TEST(HandshakeProbe, GivenUpHalfWayItStillSendsTheEnd) {
  test::ManualClock clock;
  test::ManualTimer timeout(clock), limit(clock);
  test::ScriptedRadio radio;
  test::ScriptedPort port(clock, radio);
  RadioImage image;
  {
    // No callback is given, so the probe must cope with nobody to report to. The clock is never
    // advanced, so no answer arrives; leaving the block destroys the probe, and that is what sends
    // the second write and closes the port.
    HandshakeProbe probe(image, port, timeout, limit, nullptr);
    probe.Start();
  }
  ASSERT_EQ(port.sent.size(), 2u);
  EXPECT_EQ(port.sent[1], test::Bytes{'E'});
  EXPECT_FALSE(port.IsOpen());
}

TEST(PortFinder, ThePortThatAppearsAfterTheUnplugIsTheCable) {
  PortFinder finder({"ttyS0", "ttyUSB0", "ttyUSB1"});
  EXPECT_EQ(finder.Update({"ttyS0", "ttyUSB0", "ttyUSB1"}), PortFinder::Phase::WaitingForUnplug);
  // The finder must now compare with the shorter list. Measured against the list from the start,
  // ttyUSB1 would not count as new when it returns.
  EXPECT_EQ(finder.Update({"ttyS0", "ttyUSB0"}), PortFinder::Phase::WaitingForPlugIn);
  EXPECT_EQ(finder.Update({"ttyS0", "ttyUSB0"}), PortFinder::Phase::WaitingForPlugIn);
  // Plugged in again under the same name: that is the cable.
  EXPECT_EQ(finder.Update({"ttyS0", "ttyUSB0", "ttyUSB1"}), PortFinder::Phase::Found);
  EXPECT_EQ(finder.FoundPort(), "ttyUSB1");
  EXPECT_EQ(finder.Update({"ttyS0"}), PortFinder::Phase::Found) << "found stays found";

  // Not plugged in at the start: the first port that appears.
  PortFinder fresh({"ttyS0"});
  // The new port sorts before the old one, so it has to be found by name, not by its place at the
  // end of the list.
  EXPECT_EQ(fresh.Update({"ttyACM0", "ttyS0"}), PortFinder::Phase::Found);
  EXPECT_EQ(fresh.FoundPort(), "ttyACM0");
}

}  // namespace
}  // namespace qx70
