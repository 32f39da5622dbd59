/*
 * Turns the facts gathered about a port into report lines in the user's language, then lays
 * finished reports out as text. JudgePort runs four line builders in turn; each looks at the facts
 * afresh, so a later line still appears after an earlier one failed. The access and holder
 * builders also hand back a flag, and these two flags together with the node's existence decide
 * whether a handshake may follow. JudgeHandshake words the outcome of that handshake as one more
 * line, which it returns for the caller to add. ReportText judges nothing again and depends only
 * on the stored lines and answered marks.
 */
#include "core/link/ConnectionCheck.h"

#include <algorithm>

#include "core/link/CloneSession.h"
#include "core/link/UsbSerialChips.h"

namespace qx70 {

namespace {

// A text with %1, %2, ... replaced by the arguments.
std::string Fill(TextId id, Language language, const std::vector<std::string>& args = {}) {
  return FillText(LoadText(id, language), args);
}

// Advice left out stays empty, and ReportText then prints no advice row under the finding.
CheckLine Line(CheckStep step, CheckVerdict verdict, std::string finding, std::string advice = {}) {
  return {step, verdict, std::move(finding), std::move(advice)};
}

// Sentences joined with the language's space between them.
std::string Join(const std::string& a, const std::string& b, Language language) {
  // An empty side adds no space, so callers can grow a text from nothing or pass an optional
  // sentence that may be empty.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + (language == Language::English ? " " : "") + b;
}

bool Contains(const std::vector<unsigned>& list, unsigned value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// "crw-rw----"
std::string ModeText(const NodeFacts& node) {
  // Only a character device is told apart; whatever else the node is shows as "-".
  std::string text = node.characterDevice ? "c" : "-";
  const char* letters = "rwx";
  // Bit 8 is the owner's read and bit 0 the others' execute, so (8 - bit) % 3 runs through r, w, x
  // three times. Mode 0660 has bits 8, 7, 5 and 4 set and gives "rw-rw----".
  for (int bit = 8; bit >= 0; --bit) text += (node.mode >> bit) & 1 ? letters[(8 - bit) % 3] : '-';
  return text;
}

// Terminal columns of a UTF-8 text: the Chinese characters take two.
std::size_t ColumnsOf(const std::string& text) {
  std::size_t columns = 0;
  // Only the first byte of each character counts; the bytes 0x80 to 0xBF that continue it match no
  // branch. E4 B8 AD is thus two columns, from E4 alone. The loop variable must be unsigned, or
  // bytes above 0x7F could turn negative and pass as ASCII.
  for (unsigned char c : text) {
    if (c < 0x80)
      ++columns;
    else if (c >= 0xE0)
      columns += 2;
    else if (c >= 0xC0)
      ++columns;
  }
  return columns;
}

// Octal read (4) plus write (2). It is compared with == after masking, because one of the two bits
// alone is not enough.
constexpr unsigned kReadWrite = 06;

// BySeat is access granted although the mode bits refuse it; it passes like Allowed but gets its
// own wording.
enum class Access { Allowed, BySeat, Denied };

// What the owner, group and other bits give the user.
bool ModeAllows(const NodeFacts& node, const UserIdentity& user) {
  // Root needs no bits. For others the first class that matches decides alone, as in the system's
  // own check: an owner facing mode 0060 is refused even when the group would let them in.
  if (user.uid == 0) return true;
  if (node.uid == user.uid) return ((node.mode >> 6) & kReadWrite) == kReadWrite;
  if (Contains(user.groups, node.gid)) return ((node.mode >> 3) & kReadWrite) == kReadWrite;
  return (node.mode & kReadWrite) == kReadWrite;
}

// The mode bits are only a forecast, used when the user is not the one running this process or
// when no answer from the system is at hand. This test also has to come before thisProcessMay is
// dereferenced.
Access AccessOf(const PortFacts& port, const UserIdentity& user) {
  const bool byMode = ModeAllows(port.node, user);
  if (!user.thisProcess || !port.node.thisProcessMay) return byMode ? Access::Allowed : Access::Denied;
  // The system's answer holds; where the bits alone would refuse, the seat
  // rule's access list let the user in.
  if (!*port.node.thisProcessMay) return Access::Denied;
  // Without a seat tag there is no seat rule to credit, so access the bits do not explain is
  // reported as plainly allowed.
  return byMode || !port.seatTag ? Access::Allowed : Access::BySeat;
}

CheckLine AdapterLine(const PortFacts& port, Language language) {
  switch (port.kind) {
    case PortKind::Missing:
      return Line(CheckStep::Adapter, CheckVerdict::Fail, Fill(TextId::CheckNoSuchDevice, language, {port.device}),
                  Fill(TextId::CheckNoSuchDeviceAdvice, language));
    // Not being a USB adapter is no failure: the line stays Unknown, and the handshake can still
    // follow, since JudgePort does not look at verdicts for that.
    case PortKind::PseudoTerminal:
      return Line(CheckStep::Adapter, CheckVerdict::Unknown,
                  Fill(TextId::CheckNotUsb, language, {port.device, Fill(TextId::CheckPseudoTerminal, language)}));
    case PortKind::OtherPort:
      return Line(CheckStep::Adapter, CheckVerdict::Unknown,
                  Fill(TextId::CheckNotUsb, language, {port.device, Fill(TextId::CheckBuiltInPort, language)}));
    // Both kinds leave the switch and reach the dereference of port.usb, so a UsbAdapter port must
    // carry its USB facts. JudgePort returns before this call for Untold.
    case PortKind::UsbAdapter:
    case PortKind::Untold: break;
  }
  const UsbAdapterFacts& usb = *port.usb;
  const UsbSerialChip* chip = FindUsbSerialChip(usb.vendor, usb.product);
  // A chip missing from the table does not fail the step; only its name is replaced by a text
  // saying it is unknown.
  const std::string chipText =
      chip ? std::string(chip->family) + " " + chip->chip : Fill(TextId::CheckChipUnknown, language);
  std::string names = usb.manufacturer;
  // The space goes in only after a manufacturer, so a product name alone does not start with one.
  if (!usb.productName.empty()) names += (names.empty() ? "" : " ") + usb.productName;
  if (names.empty()) names = "-";
  return Line(CheckStep::Adapter, CheckVerdict::Pass,
              Fill(TextId::CheckAdapterPresent, language, {UsbIdText(usb.vendor, usb.product), chipText, names}));
}

CheckLine DriverLine(const PortFacts& port, const SystemFacts& system, Language language) {
  if (port.kind == PortKind::Missing)
    return Line(CheckStep::Driver, CheckVerdict::Unknown, Fill(TextId::CheckAccessNotChecked, language));
  // An adapter without a tty name is handled before the node test below, whose message needs that
  // name to say what is missing.
  if (port.kind == PortKind::UsbAdapter && port.ttyName.empty()) {
    const UsbAdapterFacts& usb = *port.usb;
    // The Braille display service takes the adapter through usbfs when its
    // rule matches the chip (CH340 and CP210x are in it), so no serial
    // driver gets it.
    if (system.brailleServiceInstalled && (usb.interfaceDriver == "usbfs" || usb.interfaceDriver.empty()))
      return Line(CheckStep::Driver, CheckVerdict::Fail, Fill(TextId::CheckClaimedByBraille, language),
                  Fill(TextId::CheckClaimedByBrailleAdvice, language));
    const UsbSerialChip* chip = FindUsbSerialChip(usb.vendor, usb.product);
    // The table supplies the module to load; for an unlisted chip there is no module to name, so
    // the advice is a different one.
    return Line(CheckStep::Driver, CheckVerdict::Fail, Fill(TextId::CheckNoDriver, language),
                chip ? Fill(TextId::CheckLoadDriverAdvice, language, {chip->module})
                     : Fill(TextId::CheckUnknownChipAdvice, language));
  }
  if (!port.node.exists) {
    // The tty's own driver name is preferred, then that of the USB interface. A port without USB
    // facts may get here, hence the test of port.usb; with neither name known the text shows "-".
    const std::string driver = port.ttyDriver.empty() && port.usb ? port.usb->interfaceDriver : port.ttyDriver;
    return Line(CheckStep::Driver, CheckVerdict::Fail,
                Fill(TextId::CheckNoNode, language, {driver.empty() ? "-" : driver, port.ttyName, port.device}),
                Fill(TextId::CheckNoNodeAdvice, language));
  }
  if (port.kind == PortKind::UsbAdapter) {
    const std::string driver = port.ttyDriver.empty() ? port.usb->interfaceDriver : port.ttyDriver;
    return Line(CheckStep::Driver, CheckVerdict::Pass,
                Fill(TextId::CheckDriverBound, language, {driver.empty() ? "-" : driver, port.device}));
  }
  return Line(CheckStep::Driver, CheckVerdict::Pass, Fill(TextId::CheckNodeExists, language, {port.device}));
}

// The flag is cleared first, so each early return leaves it false, and it is set only where the
// line passes.
CheckLine AccessLine(const PortFacts& port, const UserIdentity& user, Language language, bool& allowed) {
  allowed = false;
  if (!port.node.exists)
    return Line(CheckStep::Access, CheckVerdict::Unknown, Fill(TextId::CheckAccessNotChecked, language));
  const NodeFacts& node = port.node;
  const Access access = AccessOf(port, user);
  if (access != Access::Denied) {
    allowed = true;
    return Line(CheckStep::Access, CheckVerdict::Pass,
                Fill(access == Access::BySeat ? TextId::CheckAccessBySeat : TextId::CheckAccessAllowed, language,
                     {user.name, port.device}));
  }
  std::string finding = Fill(TextId::CheckAccessDenied, language,
                             {user.name, port.device, node.ownerName, node.groupName, ModeText(node)});
  // In the group by /etc/group, but not in this session's groups: the
  // session began before the user joined.
  const bool groupGivesAccess = ((node.mode >> 3) & kReadWrite) == kReadWrite && node.gid != 0;
  if (groupGivesAccess &&
      std::find(node.groupMembers.begin(), node.groupMembers.end(), user.name) != node.groupMembers.end()) {
    finding = Join(finding, Fill(TextId::CheckGroupNotInForce, language, {node.groupName}), language);
    return Line(CheckStep::Access, CheckVerdict::Fail, finding, Fill(TextId::CheckLogInAgainAdvice, language));
  }
  // Access was refused in either case; the seat tag tells whether a seat rule exists but did not
  // let this user in, or whether there is no such rule.
  finding = Join(finding, Fill(port.seatTag ? TextId::CheckSeatRuleOtherUser : TextId::CheckSeatRuleAbsent, language),
                 language);
  // Joining the group is suggested only where its bits would open the port; otherwise the advice
  // is about the seat rule.
  const std::string advice = groupGivesAccess
                                 ? Fill(TextId::CheckJoinGroupAdvice, language, {user.name, node.groupName})
                                 : Fill(TextId::CheckSeatRuleAdvice, language);
  return Line(CheckStep::Access, CheckVerdict::Fail, finding, advice);
}

CheckLine HoldersLine(const PortFacts& port, const SystemFacts& system, Language language, bool& free) {
  free = false;
  if (!port.node.exists)
    return Line(CheckStep::Holders, CheckVerdict::Unknown, Fill(TextId::CheckAccessNotChecked, language));
  // This remark goes only with the "not held" findings, where a process that could not be looked
  // into might matter.
  const std::string hidden = port.hiddenProcesses > 0 ? Fill(TextId::CheckOthersHidden, language) : "";
  // The whole list is searched for ModemManager first, so its own advice wins even when another
  // holder stands before it.
  for (const ProcessFacts& holder : port.holders) {
    if (holder.command == "ModemManager")
      return Line(CheckStep::Holders, CheckVerdict::Fail,
                  Fill(TextId::CheckModemManagerProbing, language, {std::to_string(holder.pid)}),
                  Fill(TextId::CheckModemManagerAdvice, language));
  }
  if (!port.holders.empty()) {
    std::string finding;
    std::string pids;
    // One sentence per holder, and all process numbers in one list for the advice: holders 812 and
    // 945 give "812 945".
    for (const ProcessFacts& holder : port.holders) {
      finding = Join(finding,
                     Fill(TextId::CheckHeldBy, language,
                          {holder.command.empty() ? "?" : holder.command, std::to_string(holder.pid)}),
                     language);
      pids += (pids.empty() ? "" : " ") + std::to_string(holder.pid);
    }
    return Line(CheckStep::Holders, CheckVerdict::Fail, finding, Fill(TextId::CheckHeldByAdvice, language, {pids}));
  }
  // From here on the port counts as free, even when some processes were hidden or ModemManager may
  // still probe it, so the handshake is not held back by an Unknown verdict.
  free = true;
  // ModemManager probes the USB serial ports it is not told to leave alone,
  // for several seconds after they appear.
  if (system.modemManager && port.kind == PortKind::UsbAdapter) {
    if (!port.modemManagerIgnores)
      return Line(
          CheckStep::Holders, CheckVerdict::Unknown,
          Join(Join(Fill(TextId::CheckNotHeld, language), Fill(TextId::CheckModemManagerMayProbe, language), language),
               hidden, language),
          Fill(TextId::CheckModemManagerAdvice, language));
    return Line(
        CheckStep::Holders, CheckVerdict::Pass,
        Join(Join(Fill(TextId::CheckNotHeld, language), Fill(TextId::CheckModemManagerIgnores, language), language),
             hidden, language));
  }
  return Line(CheckStep::Holders, CheckVerdict::Pass, Join(Fill(TextId::CheckNotHeld, language), hidden, language));
}

}  // namespace

// A report without ports gives false, as any_of does for an empty range.
bool CheckReport::RadioAnswered() const {
  return std::any_of(ports.begin(), ports.end(), [](const PortCheck& port) { return port.answered; });
}

std::string CheckReport::AnsweringDevice() const {
  for (const PortCheck& port : ports)
    if (port.answered) return port.device;
  return {};
}

std::vector<CheckLine> JudgePort(const PortFacts& port, const SystemFacts& system, const UserIdentity& user,
                                 Language language, bool* handshakeFollows) {
  std::vector<CheckLine> lines;
  // With no facts to judge, all four steps are Unknown, and the handshake is let through as the
  // one test that can still tell something.
  if (port.kind == PortKind::Untold) {
    for (CheckStep step : {CheckStep::Adapter, CheckStep::Driver, CheckStep::Access, CheckStep::Holders})
      lines.push_back(Line(step, CheckVerdict::Unknown, Fill(TextId::CheckSystemUntold, language)));
    if (handshakeFollows) *handshakeFollows = true;
    return lines;
  }
  lines.push_back(AdapterLine(port, language));
  lines.push_back(DriverLine(port, system, language));
  bool allowed = false;
  bool free = false;
  lines.push_back(AccessLine(port, user, language, allowed));
  lines.push_back(HoldersLine(port, system, language, free));
  // The flags decide, not the verdicts. The pointer may be null when the caller wants only the
  // lines.
  if (handshakeFollows) *handshakeFollows = port.node.exists && allowed && free;
  return lines;
}

// Covers each result with one line; a default HandshakeOutcome is NotTried, so it can be passed as
// it is when no handshake took place.
CheckLine JudgeHandshake(const HandshakeOutcome& outcome, const UserIdentity& user, const std::string& groupName,
                         Language language) {
  switch (outcome.result) {
    case HandshakeResult::NotTried:
      return Line(CheckStep::Radio, CheckVerdict::Unknown, Fill(TextId::CheckRadioNotTried, language));
    case HandshakeResult::NotOpened:
      // The join-group advice needs both a refusal for lack of access and a known group name;
      // other reasons show only the system's error text.
      return Line(CheckStep::Radio, CheckVerdict::Fail,
                  Fill(TextId::CheckRadioNotOpened, language, {outcome.systemError}),
                  outcome.accessDenied && !groupName.empty()
                      ? Fill(TextId::CheckJoinGroupAdvice, language, {user.name, groupName})
                      : std::string());
    case HandshakeResult::Answered:
      return Line(CheckStep::Radio, CheckVerdict::Pass, Fill(TextId::CheckRadioAnswered, language));
    case HandshakeResult::Silent:
      // The text quotes the same constant the probe starts its reply timer with, so the two cannot
      // drift apart.
      return Line(CheckStep::Radio, CheckVerdict::Fail,
                  Fill(TextId::CheckRadioSilent, language, {std::to_string(kReplyTimeoutMs)}),
                  Fill(TextId::CheckRadioSilentAdvice, language));
    case HandshakeResult::Talking:
      return Line(CheckStep::Radio, CheckVerdict::Fail,
                  Fill(TextId::CheckRadioTalking, language, {std::to_string(outcome.strayBytes)}),
                  Fill(TextId::CheckRadioTalkingAdvice, language));
    case HandshakeResult::NoIdent:
      return Line(CheckStep::Radio, CheckVerdict::Fail,
                  Fill(TextId::CheckRadioNoIdent, language, {std::to_string(outcome.identBytes)}),
                  Fill(TextId::CheckRadioNoIdentAdvice, language));
    case HandshakeResult::WrongModel:
      return Line(CheckStep::Radio, CheckVerdict::Fail, Fill(TextId::CheckRadioWrongModel, language, {outcome.ident}),
                  Fill(TextId::CheckRadioWrongModelAdvice, language));
  }
  // Reached only by a value outside the enum, since each named result returns above.
  return Line(CheckStep::Radio, CheckVerdict::Unknown, Fill(TextId::CheckRadioNotTried, language));
}

// The device stays empty and answered stays false, so AnsweringDevice passes over this entry while
// ReportText still prints it like a port.
PortCheck NoAdapterCheck(Language language) {
  PortCheck check;
  check.title = "USB";
  check.lines.push_back(Line(CheckStep::Adapter, CheckVerdict::Fail, Fill(TextId::CheckNoAdapter, language),
                             Fill(TextId::CheckNoAdapterAdvice, language)));
  return check;
}

// There is no default label, so a compiler that checks switches over enums can point out a step
// added without a name. The empty text is for values outside the enum.
std::string StepName(CheckStep step, Language language) {
  switch (step) {
    case CheckStep::Adapter: return LoadText(TextId::CheckStepAdapter, language);
    case CheckStep::Driver: return LoadText(TextId::CheckStepDriver, language);
    case CheckStep::Access: return LoadText(TextId::CheckStepAccess, language);
    case CheckStep::Holders: return LoadText(TextId::CheckStepHolders, language);
    case CheckStep::Radio: return LoadText(TextId::CheckStepRadio, language);
  }
  return {};
}

std::string VerdictName(CheckVerdict verdict, Language language) {
  switch (verdict) {
    case CheckVerdict::Pass: return LoadText(TextId::CheckPass, language);
    case CheckVerdict::Fail: return LoadText(TextId::CheckFail, language);
    case CheckVerdict::Unknown: return LoadText(TextId::CheckUnknown, language);
  }
  return {};
}

std::string Summary(const CheckReport& report, Language language) {
  const std::string device = report.AnsweringDevice();
  // An empty device name stands for "no port answered" here.
  if (!device.empty()) return Fill(TextId::CheckAllGood, language, {device});
  return Fill(TextId::CheckNoRadio, language);
}

std::string ReportText(const CheckReport& report, Language language) {
  const std::string colon = language == Language::English ? ": " : "：";
  std::size_t widest = 0;
  // Measured over all verdicts, not just those in the report, so the columns line up the same way
  // in every report of one language. It also keeps the subtraction in the padding below from going
  // under zero.
  for (CheckVerdict verdict : {CheckVerdict::Pass, CheckVerdict::Fail, CheckVerdict::Unknown})
    widest = std::max(widest, ColumnsOf(VerdictName(verdict, language)));
  std::string text;
  for (const PortCheck& port : report.ports) {
    text += port.title + "\n";
    for (const CheckLine& line : port.lines) {
      const std::string verdict = VerdictName(line.verdict, language);
      // Padding is counted in terminal columns, not bytes. If the widest verdict takes 7, one of 4
      // columns gets 7 - 4 + 2 = 5 spaces, and the step name starts after 2 + 6 + 5 = 13 columns.
      text += "  [" + verdict + "]" + std::string(widest - ColumnsOf(verdict) + 2, ' ') +
              StepName(line.step, language) + colon + line.finding + "\n";
      // The indent of widest + 6 covers the two leading spaces, the two brackets and the two-space
      // gap, so the advice starts right under the step name: 13 columns for a widest verdict of 7.
      if (!line.advice.empty())
        text +=
            std::string(widest + 6, ' ') + Join(LoadText(TextId::CheckAdvice, language), line.advice, language) + "\n";
    }
  }
  text += Summary(report, language) + "\n";
  return text;
}

}  // namespace qx70
