// qx70-cli check: is the programming cable ready? Line by line for the port
// (or every USB serial adapter): the adapter, its driver and device, this
// user's permission, other programs holding it, and whether the radio answers
// the handshake, each with what to do when it fails. Nothing in the radio's
// memory is read or written, and nothing on the system is changed.
#include <QCoreApplication>
#include <iostream>

#include "cli/Cli.h"
#include "core/settings/GeneralSettings.h"
#include "qt/ConnectionCheckRun.h"

namespace qx70::cli {

namespace {

int RunCheck(const Args& args);

const Verb& CheckVerb() {
  static const Verb verb{
      "check",
      "check [--port DEVICE] [--lang en|zh]",
      "Checks the connection to the radio on DEVICE, or on every USB serial adapter: the adapter and its chip, "
      "the driver and device node, permission to open it, other programs holding it, and the radio's answer to "
      "the handshake, with what to do about each failure. Exit status 0 when the radio answered, 1 when not.",
      {{"--port", "DEVICE"}, kLanguageOption},
      RunCheck};
  return verb;
}

int RunCheck(const Args& args) {
  const auto port = args.Option("--port");
  const auto language = TakeLanguage(args);
  if (!args.Ok()) return UsageFailure(CheckVerb(), args.UsageError());
  if (!args.Operands().empty()) return UsageFailure(CheckVerb(), "unexpected operand " + args.Operands()[0]);
  if (port && port->empty()) return UsageFailure(CheckVerb(), "--port needs a DEVICE");
  if (!language) return UsageFailure(CheckVerb(), "--lang takes en or zh");

  CheckRequest request;
  if (port) {
    std::string device = *port;
#ifndef Q_OS_WIN
    // "ttyUSB0" and "pts/3" name devices under /dev, as the serial port opens them.
    if (device.front() != '/') device = "/dev/" + device;
#endif
    request.ports.push_back(device);
  } else {
    request.everyAdapter = true;
  }
  // The ident a read of a blank image expects: a QX70's.
  request.image = FirstRunBlankImage();
  request.language = *language;

  int argc = 1;
  char name[] = "qx70-cli";
  char* argv[] = {name, nullptr};
  const QCoreApplication app(argc, argv);
  const CheckReport report = ConnectionCheckRun::RunBlocking(std::move(request));
  std::cout << ReportText(report, *language);
  return report.RadioAnswered() ? kExitOk : kExitFailure;
}

}  // namespace

CLI_VERB(CheckVerb());

}  // namespace qx70::cli
