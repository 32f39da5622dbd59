#pragma once
// What the system says about a serial port and the cable behind it, read
// from a folder laid out like the root of a Linux system: /sys/class/tty and
// /sys/bus/usb for the adapter and its driver, /dev for the device node,
// /run/udev/data for the rules that applied to it, /proc for the processes
// that hold it, /etc/passwd and /etc/group for names. The programs read "/";
// the tests a fake tree. Reading changes nothing; whatever cannot be read is
// left empty. On a system without these folders every port looks unknown.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qx70 {

// The USB device an adapter is, from its folder under /sys/bus/usb/devices.
struct UsbAdapterFacts {
  std::string usbPath;  // the device's folder name there: "1-2", "3-1.4"
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  std::string manufacturer;
  std::string productName;
  std::string serial;
  // The driver of its first interface: "ch341", "cdc_acm"; "usbfs" when a
  // program (the Braille display service) claimed it; empty when none took it.
  std::string interfaceDriver;
};

// The device node as the file system has it.
struct NodeFacts {
  bool exists = false;
  bool characterDevice = false;
  unsigned mode = 0;  // permission bits
  unsigned uid = 0;
  unsigned gid = 0;
  std::string ownerName;                  // from /etc/passwd, else the number
  std::string groupName;                  // from /etc/group, else the number
  std::vector<std::string> groupMembers;  // the group's members by /etc/group
  // Whether this process may read and write it, as the system answers
  // (which counts the access list the seat rule adds for the user at the
  // computer); known only for the real system's root.
  std::optional<bool> thisProcessMay;
};

struct ProcessFacts {
  int pid = 0;
  std::string command;  // /proc/PID/comm
  friend bool operator==(const ProcessFacts&, const ProcessFacts&) = default;
};

// Untold: the system has no /sys/class/tty to ask (not Linux); only the
// handshake can tell.
enum class PortKind { Missing, UsbAdapter, PseudoTerminal, OtherPort, Untold };

struct PortFacts {
  std::string device;   // the device path as the check opens it: "/dev/ttyUSB0"
  std::string ttyName;  // "ttyUSB0"; empty when the adapter has no serial port
  PortKind kind = PortKind::Missing;
  std::optional<UsbAdapterFacts> usb;
  std::string ttyDriver;  // the driver of the serial port itself: "ch341-uart", "cdc_acm"
  NodeFacts node;
  // From the device manager's record of the port: the seat tag ("uaccess")
  // and ModemManager's ignore mark.
  bool udevRecord = false;
  bool seatTag = false;
  bool modemManagerIgnores = false;
  std::vector<ProcessFacts> holders;  // processes with the device open, or named by its lock file
  int hiddenProcesses = 0;            // processes whose open files could not be looked at
};

struct SystemFacts {
  bool brailleServiceInstalled = false;
  std::optional<ProcessFacts> modemManager;  // running
};

// Who runs the check.
struct UserIdentity {
  unsigned uid = 0;
  std::vector<unsigned> groups;  // the groups in force for this process
  std::string name;
  bool thisProcess = false;  // the user of this process: the system's own answer counts
};

// Every USB serial adapter: each serial port that sits on a USB device, and
// each device of a usual chip maker that has no serial port (claimed, or no
// driver). device is /dev/ plus the port's name, or empty.
std::vector<PortFacts> GatherAdapters(const std::filesystem::path& root);
// One port by its device path ("/dev/ttyUSB0", "/dev/serial/by-id/...",
// "/dev/pts/3").
PortFacts GatherPort(const std::filesystem::path& root, const std::string& device);
SystemFacts GatherSystem(const std::filesystem::path& root);
// This process's user, with the name /etc/passwd under root gives it.
UserIdentity CurrentUser(const std::filesystem::path& root);

// The node of a device path inside the tree: root "/" is the path itself.
std::filesystem::path InTree(const std::filesystem::path& root, const std::string& device);

}  // namespace qx70
