/*
 * Turns a COM number, a device name or a command-line option into the device to open. Ports are
 * sorted before use, since outside Windows a COM number is just a position in that list. A
 * nonempty otherPort overrides the number, and both the remembered port and the --port option work
 * by setting it, so whichever takes effect last wins.
 */
#include "qt/PortChoice.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace qx70 {

namespace {

bool IsUsbAdapter(const QString& name) {
  return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
}

// "ttyUSB10" -> ("ttyUSB", 10); a name without trailing digits has -1.
std::pair<QString, long long> SplitNumber(const QString& name) {
  qsizetype cut = name.size();
  while (cut > 0 && name[cut - 1].isDigit()) --cut;
  if (cut == name.size()) return {name, -1};
  // Fifteen digits always fit a long long, so a longer number is cut instead of overflowing, which
  // would give 0.
  return {name.left(cut), name.mid(cut).left(15).toLongLong()};
}

}  // namespace

std::vector<ListedPort> OrderPorts(std::vector<ListedPort> ports) {
  std::stable_sort(ports.begin(), ports.end(), [](const ListedPort& a, const ListedPort& b) {
    const bool ua = IsUsbAdapter(a.name);
    const bool ub = IsUsbAdapter(b.name);
    if (ua != ub) return ua;
    const auto [pa, na] = SplitNumber(a.name);
    const auto [pb, nb] = SplitNumber(b.name);
    if (pa != pb) return pa < pb;
    // The -1 of a name without digits puts ttyS before ttyS0.
    if (na != nb) return na < nb;
    // Equal numbers can be spelled differently: ttyS1 and ttyS01 both give 1, so the full name
    // decides.
    return a.name < b.name;
  });
  return ports;
}

std::vector<ListedPort> ListedSerialPorts() {
  std::vector<ListedPort> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    ports.push_back({info.portName(), info.systemLocation(), info.description(),
                     info.hasVendorIdentifier() ? info.vendorIdentifier() : quint16{0},
                     info.hasProductIdentifier() ? info.productIdentifier() : quint16{0}, info.manufacturer(),
                     info.serialNumber()});
  }
  return OrderPorts(std::move(ports));
}

QString DeviceOfCommPort(int number, const std::vector<ListedPort>& listed) {
#ifdef Q_OS_WIN
  (void)listed;
  return QStringLiteral("COM%1").arg(number);
#else
  // Numbers count from 1: with two ports listed, 2 gives the second, while 0 and 3 give an empty
  // string.
  if (number < 1 || number > static_cast<int>(listed.size())) return {};
  return listed[static_cast<std::size_t>(number - 1)].location;
#endif
}

QString ChosenDevice(const ProgramState& state) {
  if (!state.otherPort.empty()) return QString::fromStdString(state.otherPort);
  return DeviceOfCommPort(state.commPortNumber, ListedSerialPorts());
}

void ApplyRememberedPort(ProgramState& state, const std::string& remembered, const std::vector<ListedPort>& listed) {
  if (remembered.empty()) return;
  const QString device = QString::fromStdString(remembered);
  const bool listedNow = std::any_of(listed.begin(), listed.end(), [&](const ListedPort& port) {
    return port.location == device || port.name == device;
  });
  if (listedNow || QFileInfo::exists(device)) state.otherPort = remembered;
}

QCommandLineOption PortOption() {
  return QCommandLineOption(QStringLiteral("port"), QString(), QStringLiteral("DEVICE"));
}

void ApplyPortOption(ProgramState& state, const QStringList& arguments) {
  QCommandLineParser parser;
  // Qt's own options are a dash and a word ("-platform"), not letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption port = PortOption();
  parser.addOption(port);
  // parse() reports unknown options only through its result, where process() would end the
  // program.
  parser.parse(arguments);  // the program's other options are not this one's business
  // An empty value is skipped, so it can't clear an earlier choice.
  for (const QString& device : parser.values(port))
    if (!device.isEmpty()) state.otherPort = device.toStdString();
}

}  // namespace qx70
