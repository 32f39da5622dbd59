#pragma once
// The connection check: for a port (or every USB serial adapter), line by
// line, whether the cable can reach the radio, and what to do where it
// cannot. The steps follow the road of a byte: the adapter is there, a driver
// made a serial port of it, this user may open it, no other program holds
// it, and the radio answers the handshake. Everything here is plain data and
// rules over the facts the system gave (CableFacts.h) and the handshake's
// outcome (HandshakeProbe.h); nothing changes the system.

#include <string>
#include <vector>

#include "core/link/CableFacts.h"
#include "core/text/TextTable.h"

namespace qx70 {

enum class CheckStep { Adapter, Driver, Access, Holders, Radio };
enum class CheckVerdict { Pass, Fail, Unknown };

struct CheckLine {
  CheckStep step = CheckStep::Adapter;
  CheckVerdict verdict = CheckVerdict::Unknown;
  std::string finding;  // what was found, in the user's language
  std::string advice;   // what to do (a command where there is one); empty on a pass
};

// What the handshake came to.
enum class HandshakeResult {
  NotTried,    // an earlier step failed
  NotOpened,   // the port would not open
  Answered,    // ACK, then the ident of this image's radio
  Silent,      // nothing came within the reply time
  Talking,     // bytes came, but never the ACK: another device
  NoIdent,     // ACK, then too few ident bytes
  WrongModel,  // ACK, then another radio's ident
};

struct HandshakeOutcome {
  HandshakeResult result = HandshakeResult::NotTried;
  std::string systemError;  // NotOpened: the system's reason
  bool accessDenied = false;
  int strayBytes = 0;  // Talking: bytes that came instead of the ACK
  int identBytes = 0;  // NoIdent: how many came
  std::string ident;   // WrongModel: the ident as it came, in hex
};

struct PortCheck {
  std::string device;  // "/dev/ttyUSB0"; empty for an adapter without a serial port
  std::string title;   // the device, or "USB 1a86:7523" for an adapter without one
  std::vector<CheckLine> lines;
  bool answered = false;
};

struct CheckReport {
  std::vector<PortCheck> ports;  // empty: no adapter at all (and no port asked for)
  bool RadioAnswered() const;
  // The first port the radio answered on; empty when none.
  std::string AnsweringDevice() const;
};

// The first four lines for a port. handshakeFollows tells whether the port
// can be opened for the handshake (node there, access, nobody holding it).
std::vector<CheckLine> JudgePort(const PortFacts& port, const SystemFacts& system, const UserIdentity& user,
                                 Language language, bool* handshakeFollows = nullptr);
// The fifth line.
CheckLine JudgeHandshake(const HandshakeOutcome& outcome, const UserIdentity& user, const std::string& groupName,
                         Language language);

// The lines of a check where no port was asked for and no adapter is there.
PortCheck NoAdapterCheck(Language language);

std::string StepName(CheckStep step, Language language);
std::string VerdictName(CheckVerdict verdict, Language language);
// The closing sentence: all good on DEVICE, or the radio did not answer.
std::string Summary(const CheckReport& report, Language language);
// The whole report as text, for the terminal and for a help request:
// per port its device, then "  pass  Adapter: ..." lines with the advice
// under them, then the summary.
std::string ReportText(const CheckReport& report, Language language);

}  // namespace qx70
