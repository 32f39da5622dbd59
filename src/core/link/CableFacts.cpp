/*
 * Collects what the system's files tell about a serial device: its node and permissions, the USB
 * adapter behind it, its device manager record and the processes that hold it. GatherPort does
 * this for one device path; GatherAdapters finds the adapters and calls it for those that have a
 * tty. GatherSystem and CurrentUser add facts that belong to no single port. File paths are built
 * below a root folder, so a tree other than the running system's can be read. What cannot be read
 * comes back empty or at its default, so a missing fact may also mean a refused one.
 */
#include "core/link/CableFacts.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "core/link/UsbSerialChips.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qx70 {

namespace fs = std::filesystem;

namespace {

// Files under /sys and /proc are short; anything longer is not what we look for.
constexpr std::size_t kLongestFile = 64 * 1024;

std::string ReadSmallFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // The buffer has a fixed size because files in /proc and /sys do not report their true length.
  // Longer content is cut at the limit.
  std::string text(kLongestFile, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// A one-line attribute without its line end.
std::string ReadLine(const fs::path& path) {
  std::string text = ReadSmallFile(path);
  const auto end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  return text;
}

// Reads the number at the start of the text and ignores what follows it. A text without digits or
// a value too large for unsigned gives nullopt.
std::optional<unsigned> ParseNumber(const std::string& text, int base = 10) {
  unsigned value = 0;
  const char* begin = text.data();
  while (begin < text.data() + text.size() && *begin == ' ') ++begin;
  // from_chars does not skip blanks itself, hence the loop before it; lock files pad the process
  // number with spaces on the left.
  const auto r = std::from_chars(begin, text.data() + text.size(), value, base);
  if (r.ec != std::errc() || r.ptr == begin) return std::nullopt;
  return value;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  // The error_code form returns false where the other would throw, so a path that may not be
  // looked at counts as absent.
  return fs::exists(path, error);
}

bool IsLink(const fs::path& path) {
  std::error_code error;
  return fs::is_symlink(path, error);
}

fs::path Canonical(const fs::path& path) {
  std::error_code error;
  fs::path result = fs::canonical(path, error);
  // An empty path stands for failure; callers test for it or, like UsbAncestor, stop on it at
  // once.
  return error ? fs::path() : result;
}

// The file name a link points at ("../../bus/usb/drivers/ch341" -> "ch341").
std::string LinkName(const fs::path& link) {
  std::error_code error;
  const fs::path target = fs::read_symlink(link, error);
  return error ? std::string() : target.filename().string();
}

std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    entries.push_back(it->path());
  // Directory order is arbitrary. Sorting gives the same result on each run, though by text:
  // ttyUSB10 comes before ttyUSB2.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A process folder's number; nullopt for every other name in /proc.
std::optional<int> ProcessNumber(const fs::path& folder) {
  const std::string name = folder.filename().string();
  // Nine digits stay within int, at most 999999999, so stoi below cannot throw.
  if (name.empty() || name.size() > 9 ||
      !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(name);
}

// The USB device folder above a sysfs folder: the first that has idVendor.
fs::path UsbAncestor(const fs::path& root, fs::path folder) {
  // The folder passed in is canonical, so the place to stop must be too, or the comparison would
  // miss it when root contains a link.
  const fs::path sys = Canonical(root / "sys");
  while (!folder.empty() && folder != folder.root_path() && folder != sys) {
    if (Exists(folder / "idVendor")) return folder;
    // From .../1-2/1-2:1.0/ttyUSB0/tty/ttyUSB0 the climb ends at 1-2, the device, having passed
    // its interface 1-2:1.0.
    folder = folder.parent_path();
  }
  return {};
}

UsbAdapterFacts ReadUsbDevice(const fs::path& folder) {
  UsbAdapterFacts usb;
  usb.usbPath = folder.filename().string();
  // The ids are hexadecimal without a prefix, so "1a86" reads as 0x1A86. A missing or unreadable
  // file gives 0.
  usb.vendor = static_cast<std::uint16_t>(ParseNumber(ReadLine(folder / "idVendor"), 16).value_or(0));
  usb.product = static_cast<std::uint16_t>(ParseNumber(ReadLine(folder / "idProduct"), 16).value_or(0));
  usb.manufacturer = ReadLine(folder / "manufacturer");
  usb.productName = ReadLine(folder / "product");
  usb.serial = ReadLine(folder / "serial");
  // Interfaces are named DEVICE:CONFIG.INTERFACE; the first one with a
  // driver says who took the adapter.
  for (const fs::path& entry : Entries(folder)) {
    const std::string name = entry.filename().string();
    // A match at position 0 is a "starts with" test. The colon keeps out devices plugged into a
    // hub, such as 1-2.3 below 1-2.
    if (name.rfind(usb.usbPath + ":", 0) != 0) continue;
    const std::string driver = LinkName(entry / "driver");
    if (!driver.empty()) {
      usb.interfaceDriver = driver;
      break;
    }
  }
  return usb;
}

// Lines of /etc/passwd or /etc/group, split at the colons.
std::vector<std::vector<std::string>> ReadColonFile(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(ReadSmallFile(path));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t colon; (colon = line.find(':', start)) != std::string::npos; start = colon + 1)
      fields.push_back(line.substr(start, colon - start));
    // The rest after the last colon is a field even when empty: "dialout:x:20:" gives four fields,
    // the last one empty.
    fields.push_back(line.substr(start));
    // Shorter rows are dropped, so callers may use row[2] unchecked; row[3] still needs a size
    // test.
    if (fields.size() >= 3) rows.push_back(std::move(fields));
  }
  return rows;
}

std::string UserName(const fs::path& root, unsigned uid) {
  for (const auto& row : ReadColonFile(root / "etc/passwd"))
    if (ParseNumber(row[2]) == uid) return row[0];
  return std::to_string(uid);
}

NodeFacts ReadNode(const fs::path& root, const fs::path& node) {
  NodeFacts facts;
#ifndef _WIN32
  struct stat info {};
  // stat follows links, so for a /dev/serial/by-id name the facts are those of the real device
  // node.
  if (::stat(node.c_str(), &info) != 0) return facts;
  facts.exists = true;
  facts.characterDevice = S_ISCHR(info.st_mode);
  // Keeps the permission bits with set-id and sticky bits and drops the file type, which the line
  // above has already tested.
  facts.mode = static_cast<unsigned>(info.st_mode & 07777);
  facts.uid = static_cast<unsigned>(info.st_uid);
  facts.gid = static_cast<unsigned>(info.st_gid);
#else
  facts.exists = Exists(node);
  if (!facts.exists) return facts;
  facts.mode = 0666;
#endif
  facts.ownerName = UserName(root, facts.uid);
  // The number stands in as the name until a group row matches.
  facts.groupName = std::to_string(facts.gid);
  for (const auto& row : ReadColonFile(root / "etc/group")) {
    if (ParseNumber(row[2]) != facts.gid) continue;
    facts.groupName = row[0];
    if (row.size() >= 4) {
      std::istringstream members(row[3]);
      // The member list is separated by commas. It normally leaves out users who have this group
      // as their primary one.
      for (std::string member; std::getline(members, member, ',');)
        if (!member.empty()) facts.groupMembers.push_back(member);
    }
    break;
  }
#ifndef _WIN32
  // The system's own answer covers what the permission bits do not show:
  // the access list the seat rule gives the user at the computer.
  if (root.empty() || root == root.root_path()) facts.thisProcessMay = ::access(node.c_str(), R_OK | W_OK) == 0;
#endif
  return facts;
}

// The device manager's record of character device MAJOR:MINOR: "G:" and
// "Q:" lines are its tags, "E:" lines its properties.
void ReadUdevRecord(const fs::path& root, const std::string& numbers, PortFacts& facts) {
  if (numbers.empty()) return;
  // Character devices are filed under "c" and their numbers, so 188:0 is read from c188:0.
  const fs::path record = root / "run/udev/data" / ("c" + numbers);
  if (!Exists(record)) return;
  facts.udevRecord = true;
  std::istringstream in(ReadSmallFile(record));
  for (std::string line; std::getline(in, line);) {
    if (line == "G:uaccess" || line == "Q:uaccess") facts.seatTag = true;
    if (line == "E:ID_MM_DEVICE_IGNORE=1") facts.modemManagerIgnores = true;
  }
}

std::string DeviceNumbers([[maybe_unused]] const fs::path& node) {
#ifndef _WIN32
  // Linux packs the major and minor numbers in two parts each.
  struct stat info {};
  if (::stat(node.c_str(), &info) == 0 && S_ISCHR(info.st_mode)) {
    const auto dev = static_cast<unsigned long long>(info.st_rdev);
    // The low 12 bits of the major number lie at bits 8 to 19, the low 8 bits of the minor at bits
    // 0 to 7, and the remainders higher up. Device 188:1 is 0xBC01: 0xBC is 188 and 0x01 is 1.
    const unsigned long long major = ((dev >> 8) & 0xfff) | ((dev >> 32) & ~0xfffULL);
    const unsigned long long minor = (dev & 0xff) | ((dev >> 12) & ~0xffULL);
    // The shift by 12 also brings upper bits of the major number down into minor; the mask removes
    // them.
    return std::to_string(major) + ":" + std::to_string(minor & 0xffffffffULL);
  }
#endif
  return {};
}

// Processes that have the device open, and the one its lock file names.
void ReadHolders(const fs::path& root, const std::set<std::string>& names, const std::string& ttyName,
                 PortFacts& facts) {
  for (const fs::path& process : Entries(root / "proc")) {
    const std::optional<int> pid = ProcessNumber(process);
    if (!pid) continue;
    std::error_code error;
    fs::directory_iterator fds(process / "fd", error);
    if (error) {
      // The folder is there but may not be opened, as with another user's process. Counting it
      // tells the caller that the holder list may be incomplete. A process that has ended
      // meanwhile is not counted.
      if (Exists(process / "fd")) ++facts.hiddenProcesses;
      continue;
    }
    bool holds = false;
    bool makesTerminals = false;
    for (fs::directory_iterator end; !error && fds != end; fds.increment(error)) {
      std::error_code linkError;
      const std::string target = fs::read_symlink(fds->path(), linkError).string();
      // A descriptor can be closed between listing and reading it; that one is passed over and the
      // scan goes on.
      if (linkError) continue;
      // Link targets are compared as plain text, so names must contain each path under which the
      // device may have been opened.
      holds = holds || names.count(target) > 0;
      makesTerminals = makesTerminals || target == "/dev/ptmx" || target == "/dev/pts/ptmx";
    }
    // The program that made a pseudo-terminal (the simulated radio, a
    // terminal window) holds its far end: it is the device, not a rival.
    if (holds && !(makesTerminals && facts.kind == PortKind::PseudoTerminal))
      facts.holders.push_back({*pid, ReadLine(process / "comm")});
  }
  if (ttyName.empty()) return;
  // Lock files as serial programs keep them (QSerialPort too): the owner's
  // process number in text. One whose process is gone is left over and
  // taken over by the next program, so only a live one counts.
  for (const char* folder : {"var/lock", "run/lock"}) {
    const fs::path lock = root / folder / ("LCK.." + fs::path(ttyName).filename().string());
    const auto pid = ParseNumber(ReadLine(lock));
    if (!pid || *pid == 0 || !Exists(root / "proc" / std::to_string(*pid))) continue;
    const ProcessFacts owner{static_cast<int>(*pid), ReadLine(root / "proc" / std::to_string(*pid) / "comm")};
    // The lock owner may already be listed from its open descriptor, or be named by both lock
    // folders, which are often the same place. It is added once.
    if (std::find(facts.holders.begin(), facts.holders.end(), owner) == facts.holders.end())
      facts.holders.push_back(owner);
  }
}

// The serial port's own folder in /sys/class/tty for a device path, following
// links inside the tree (/dev/serial/by-id/...) when the name is not there.
std::string TtyNameOf(const fs::path& root, const std::string& device) {
  fs::path path = device;
  // The limit ends a chain of links that runs in a circle.
  for (int depth = 0; depth < 8; ++depth) {
    const std::string name = path.filename().string();
    if (!name.empty() && Exists(root / "sys/class/tty" / name)) return name;
    // path stays a device path without the root, and the root is put in front anew each round. An
    // absolute link target is thus looked up inside the tree as well.
    const fs::path node = InTree(root, path.string());
    if (!IsLink(node)) break;
    std::error_code error;
    const fs::path target = fs::read_symlink(node, error);
    if (error) break;
    // A relative target counts from the link's own folder: /dev/serial/by-id/X pointing to
    // ../../ttyUSB0 becomes /dev/ttyUSB0.
    path = target.is_absolute() ? target : (path.parent_path() / target).lexically_normal();
  }
  return {};
}

void FillFromSysfs(const fs::path& root, const std::string& ttyName, PortFacts& facts) {
  facts.ttyName = ttyName;
  const fs::path tty = root / "sys/class/tty" / ttyName;
  facts.ttyDriver = LinkName(tty / "device" / "driver");
  // The entry in /sys/class/tty is a link into the device tree. Only its resolved path has the USB
  // device among its parents.
  const fs::path usb = UsbAncestor(root, Canonical(tty));
  if (!usb.empty()) {
    facts.kind = PortKind::UsbAdapter;
    facts.usb = ReadUsbDevice(usb);
  } else {
    facts.kind = PortKind::OtherPort;
  }
}

}  // namespace

fs::path InTree(const fs::path& root, const std::string& device) {
  const fs::path path = device;
  if (root.empty() || root == root.root_path()) return path;
  // Joining with an absolute path would discard root, so the leading slash is taken off:
  // /dev/ttyUSB0 under /tmp/tree becomes /tmp/tree/dev/ttyUSB0.
  return root / path.relative_path();
}

PortFacts GatherPort(const fs::path& root, const std::string& device) {
  PortFacts facts;
  facts.device = device;
  // Without the tty class folder nothing can be said about ports, so the search ends before the
  // node is read.
  if (!Exists(root / "sys/class/tty")) {
    facts.kind = PortKind::Untold;
    return facts;
  }
  const fs::path node = InTree(root, device);
  facts.node = ReadNode(root, node);
  const std::string ttyName = TtyNameOf(root, device);
  // The tty entry decides first, since it can tell a USB adapter from another port. The path and
  // the node's existence are used only when there is none.
  if (!ttyName.empty()) {
    FillFromSysfs(root, ttyName, facts);
  } else if (device.rfind("/dev/pts/", 0) == 0 && facts.node.exists) {
    facts.kind = PortKind::PseudoTerminal;
  } else if (facts.node.exists) {
    facts.kind = PortKind::OtherPort;
  }
  std::string numbers;
  if (!facts.ttyName.empty()) numbers = ReadLine(root / "sys/class/tty" / facts.ttyName / "dev");
  // The numbers from sysfs come first because they work in a tree whose nodes are not real
  // devices. The node itself is asked only when they are missing.
  if (numbers.empty()) numbers = DeviceNumbers(node);
  ReadUdevRecord(root, numbers, facts);
  if (facts.node.exists) {
    std::set<std::string> names{device};
    if (!facts.ttyName.empty()) names.insert("/dev/" + facts.ttyName);
    // In another tree the resolved path would begin with that tree's folder and match no
    // descriptor target, so it is added only for the real root.
    if (root.empty() || root == root.root_path()) {
      const fs::path real = Canonical(node);
      if (!real.empty()) names.insert(real.string());
    }
    // The lock check needs a name even without a tty entry; the last part of the device path
    // serves, so /dev/pts/3 gives "3".
    ReadHolders(root, names, facts.ttyName.empty() ? fs::path(device).filename().string() : facts.ttyName, facts);
  }
  return facts;
}

// Works in two passes: first the ttys that have a USB device above them, then USB devices without
// a tty, so an adapter that no driver has taken is still reported. An adapter with two ttys gives
// two entries.
std::vector<PortFacts> GatherAdapters(const fs::path& root) {
  std::vector<PortFacts> adapters;
  std::set<std::string> usbWithTty;
  for (const fs::path& tty : Entries(root / "sys/class/tty")) {
    const fs::path usb = UsbAncestor(root, Canonical(tty));
    if (usb.empty()) continue;
    // Stored in canonical form because the second pass reaches the same device through a link in
    // /sys/bus/usb/devices.
    usbWithTty.insert(Canonical(usb).string());
    adapters.push_back(GatherPort(root, "/dev/" + tty.filename().string()));
  }
  for (const fs::path& entry : Entries(root / "sys/bus/usb/devices")) {
    // That folder also lists interfaces such as 1-2:1.0, which have no idVendor.
    if (!Exists(entry / "idVendor")) continue;
    const fs::path device = Canonical(entry);
    if (usbWithTty.count(device.string())) continue;
    UsbAdapterFacts usb = ReadUsbDevice(device);
    // Without a tty only the vendor hints at a serial adapter, so keyboards, hubs and the like are
    // sorted out here. The first pass needs no such test.
    if (!IsUsbSerialVendor(usb.vendor)) continue;
    // There is no port to name, so device stays unset and just the kind and the USB facts are
    // filled in.
    PortFacts facts;
    facts.kind = PortKind::UsbAdapter;
    facts.usb = std::move(usb);
    adapters.push_back(std::move(facts));
  }
  return adapters;
}

SystemFacts GatherSystem(const fs::path& root) {
  SystemFacts facts;
  for (const char* path :
       {"usr/bin/brltty", "bin/brltty", "usr/lib/udev/rules.d/85-brltty.rules", "lib/udev/rules.d/85-brltty.rules"})
    if (Exists(root / path)) facts.brailleServiceInstalled = true;
  for (const fs::path& process : Entries(root / "proc")) {
    const std::optional<int> pid = ProcessNumber(process);
    if (!pid) continue;
    // The kernel cuts names in comm to 15 characters; this one has 12 and can be compared whole.
    if (ReadLine(process / "comm") == "ModemManager") {
      facts.modemManager = ProcessFacts{*pid, "ModemManager"};
      break;
    }
  }
  return facts;
}

UserIdentity CurrentUser([[maybe_unused]] const fs::path& root) {
  UserIdentity user;
#ifndef _WIN32
  user.uid = static_cast<unsigned>(::geteuid());
  // The effective group is added by hand because getgroups need not include it. It may therefore
  // appear twice.
  user.groups.push_back(static_cast<unsigned>(::getegid()));
  // A size of 0 asks only for the number of groups; the second call fetches them. If that one
  // fails it returns -1 and the loop adds nothing.
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) user.groups.push_back(static_cast<unsigned>(groups[static_cast<std::size_t>(i)]));
  }
  user.name = UserName(root, user.uid);
  // Users from a directory service are not in /etc/passwd.
  if (user.name == std::to_string(user.uid)) {
    // With USER unset or empty, the number stays as the name.
    if (const char* name = std::getenv("USER"); name && *name) user.name = name;
  }
  user.thisProcess = true;
#endif
  return user;
}

}  // namespace qx70
