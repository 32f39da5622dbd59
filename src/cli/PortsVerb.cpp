// qx70-cli ports: the serial ports of this machine with what the system knows
// of each, in the order the desktop's port dialog lists them (USB adapters
// first), so a script or a user can tell which one is the programming cable.
#include <QCoreApplication>
#include <cstdio>

#include "cli/Cli.h"
#include "qt/PortChoice.h"

namespace qx70::cli {

namespace {

int RunPorts(const Args& args);

const Verb& PortsVerb() {
  static const Verb verb{"ports",
                         "ports",
                         "Lists the serial ports, USB adapters first: device, description, USB vendor:product, "
                         "maker and serial number, separated by tabs (\"-\" where the system knows nothing).",
                         {},
                         RunPorts};
  return verb;
}

std::string OrDash(const QString& text) { return text.isEmpty() ? std::string("-") : text.toStdString(); }

std::string UsbIds(const ListedPort& port) {
  if (port.vendor == 0 && port.product == 0) return "-";
  char ids[16];
  std::snprintf(ids, sizeof ids, "%04x:%04x", static_cast<unsigned>(port.vendor), static_cast<unsigned>(port.product));
  return ids;
}

int RunPorts(const Args& args) {
  if (!args.Ok()) return UsageFailure(PortsVerb(), args.UsageError());
  if (!args.Operands().empty()) return UsageFailure(PortsVerb(), "ports takes no operand");
  int argc = 1;
  char name[] = "qx70-cli";
  char* argv[] = {name, nullptr};
  const QCoreApplication app(argc, argv);
  std::printf("DEVICE\tDESCRIPTION\tUSB\tMAKER\tSERIAL\n");
  for (const ListedPort& port : ListedSerialPorts())
    std::printf("%s\t%s\t%s\t%s\t%s\n", port.location.toStdString().c_str(), OrDash(port.description).c_str(),
                UsbIds(port).c_str(), OrDash(port.manufacturer).c_str(), OrDash(port.serialNumber).c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Failure("qx70-cli ports: standard output: write error");
  return kExitOk;
}

}  // namespace

CLI_VERB(PortsVerb());

}  // namespace qx70::cli
