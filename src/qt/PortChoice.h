#pragma once
// Which device a clone opens. On Windows COMn is COMn. Elsewhere COMn is the
// n-th serial port the system lists, USB cable adapters (ttyUSB*, ttyACM*)
// first, so COM1 is the programming cable on most machines; any other device
// can be chosen by name for the run (ProgramState::otherPort).

#include <QCommandLineOption>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/program/ProgramState.h"

namespace qx70 {

inline constexpr int kCommPortCount = 4;

struct ListedPort {
  QString name;         // "ttyUSB0", "COM3"
  QString location;     // what QSerialPort opens: "/dev/ttyUSB0", "\\.\COM3"
  QString description;  // the adapter's own name, when the system knows it
  // What the system knows of a USB adapter: its vendor and product numbers
  // (0 when unknown), its maker and serial number.
  quint16 vendor = 0;
  quint16 product = 0;
  QString manufacturer = {};
  QString serialNumber = {};
};

// USB adapters first, then the rest; within each, by name with numbers in
// numeric order (ttyUSB2 before ttyUSB10).
std::vector<ListedPort> OrderPorts(std::vector<ListedPort> ports);
// The serial ports of this machine, in that order.
std::vector<ListedPort> ListedSerialPorts();
// The device of option COMn (1..4); empty when there is no such port.
QString DeviceOfCommPort(int number, const std::vector<ListedPort>& listed);
// The device the next clone opens.
QString ChosenDevice(const ProgramState& state);
// The remembered port (ReadRememberedPort) becomes the run's choice when it
// is there at start: a listed port, or a device that exists. A cable that
// is not plugged in leaves COM1, as a program that remembers nothing starts.
void ApplyRememberedPort(ProgramState& state, const std::string& remembered, const std::vector<ListedPort>& listed);
// The desktop program's "--port DEVICE" (or "--port=DEVICE").
QCommandLineOption PortOption();
// --port among the program's arguments chooses that device for the run, as the
// port dialog's other-port choice would; the last one given counts.
void ApplyPortOption(ProgramState& state, const QStringList& arguments);

}  // namespace qx70
