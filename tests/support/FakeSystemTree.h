#pragma once
// A folder laid out like the parts of a Linux system the connection check
// reads: /sys (USB devices, their interfaces and drivers, the serial ports of
// /sys/class/tty, linked the way the kernel links them), /dev, /run/udev/data,
// /proc, /etc/passwd and /etc/group. Each test builds the case it needs.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/link/CableFacts.h"
#include "support/TempFolder.h"

namespace qx70::test {

class FakeSystemTree {
 public:
  FakeSystemTree() {
    Write("etc/passwd", "root:x:0:0:root:/root:/bin/bash\nop:x:1000:1000:Operator:/home/op:/bin/bash\n");
    Write("etc/group", "root:x:0:\ndialout:x:" + std::to_string(NodeGroup()) + ":\n");
    // The root hub and a built-in port, which are no USB serial adapters.
    const std::string hub = "sys/devices/pci0000:00/0000:00:14.0/usb1";
    Write(hub + "/idVendor", "1d6b\n");
    Write(hub + "/idProduct", "0002\n");
    Link("sys/bus/usb/devices/usb1", hub);
    Write("sys/devices/platform/serial8250/tty/ttyS0/dev", "4:64\n");
    Link("sys/class/tty/ttyS0", "sys/devices/platform/serial8250/tty/ttyS0");
  }

  const std::filesystem::path& Root() const { return folder_.Root(); }

  // The group the device nodes get, named dialout in etc/group. As root the
  // nodes are given group 20, so that they do not belong to group root.
  static unsigned NodeGroup() { return ::geteuid() == 0 ? 20u : static_cast<unsigned>(::getegid()); }

  // The user who runs the check in the cases: not the nodes' owner, and in
  // none of their groups.
  static UserIdentity Operator() {
    const unsigned uid = ::geteuid() == 1000 ? 1001u : 1000u;
    return {uid, {NodeGroup() + 1}, "op"};
  }

  void Write(const std::string& path, const std::string& text) const {
    const std::filesystem::path file = Root() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // A relative link at path to target (both inside the tree), as /sys has them.
  void Link(const std::string& path, const std::string& target) const {
    const std::filesystem::path link = Root() / path;
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_directories(Root() / target);
    std::filesystem::create_symlink(std::filesystem::relative(Root() / target, link.parent_path()), link);
  }

  // A USB adapter at port 1-2 of the hub; its first interface taken by
  // interfaceDriver (empty: by none).
  std::string AddUsbDevice(const std::string& vendor, const std::string& product, const std::string& productName,
                           const std::string& interfaceDriver) const {
    const std::string device = "sys/devices/pci0000:00/0000:00:14.0/usb1/1-2";
    Write(device + "/idVendor", vendor + "\n");
    Write(device + "/idProduct", product + "\n");
    Write(device + "/manufacturer", "Maker\n");
    Write(device + "/product", productName + "\n");
    Write(device + "/1-2:1.0/bInterfaceNumber", "00\n");
    if (!interfaceDriver.empty()) Link(device + "/1-2:1.0/driver", "sys/bus/usb/drivers/" + interfaceDriver);
    Link("sys/bus/usb/devices/1-2", device);
    Link("sys/bus/usb/devices/1-2:1.0", device + "/1-2:1.0");
    return device;
  }

  // The serial port a usb-serial driver makes of the adapter's interface,
  // character device 188:0, and its node /dev/ttyUSB0 (mode 0660).
  void AddUsbSerialPort(const std::string& device, const std::string& ttyDriver) const {
    const std::string port = device + "/1-2:1.0/ttyUSB0";
    Link(port + "/driver", "sys/bus/usb-serial/drivers/" + ttyDriver);
    Write(port + "/tty/ttyUSB0/dev", "188:0\n");
    Link(port + "/tty/ttyUSB0/device", port);
    Link("sys/class/tty/ttyUSB0", port + "/tty/ttyUSB0");
  }

  void AddNode(const std::string& device, unsigned mode) const {
    Write(device.substr(1), "");
    const std::string path = (Root() / device.substr(1)).string();
    ::chmod(path.c_str(), mode);
    if (::geteuid() == 0 && ::chown(path.c_str(), 0, NodeGroup()) != 0) std::filesystem::remove(path);
  }
  // The node as a link to a real device (the simulator's pseudo-terminal).
  void LinkNode(const std::string& device, const std::string& realDevice) const {
    std::filesystem::create_directories((Root() / device.substr(1)).parent_path());
    std::filesystem::create_symlink(realDevice, Root() / device.substr(1));
  }

  void AddUdevRecord(const std::string& numbers, const std::string& lines) const {
    Write("run/udev/data/c" + numbers, lines);
  }

  // A process with these files open (absolute paths, as /proc/PID/fd shows them).
  void AddProcess(int pid, const std::string& command, const std::vector<std::string>& files) const {
    const std::string process = "proc/" + std::to_string(pid);
    Write(process + "/comm", command + "\n");
    std::filesystem::create_directories(Root() / process / "fd");
    int fd = 0;
    for (const std::string& file : files)
      std::filesystem::create_symlink(file, Root() / process / "fd" / std::to_string(fd++));
  }

 private:
  TempFolder folder_;
};

}  // namespace qx70::test
