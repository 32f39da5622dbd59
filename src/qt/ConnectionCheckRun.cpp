#include "qt/ConnectionCheckRun.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>

#include "core/link/UsbSerialChips.h"
#include "qt/PortChoice.h"

namespace qx70 {

ConnectionCheckRun::ConnectionCheckRun(CheckRequest request, QObject* parent)
    : QObject(parent), request_(std::move(request)) {}

ConnectionCheckRun::~ConnectionCheckRun() {
  probe_.reset();
  port_.reset();
}

void ConnectionCheckRun::Start() {
  if (running_) return;
  running_ = true;
  report_ = {};
  groupNames_.clear();
  handshakeDue_.clear();
  next_ = 0;
  user_ = request_.user ? *request_.user : CurrentUser(request_.root);
  const SystemFacts system = GatherSystem(request_.root);

  std::vector<PortFacts> ports;
  if (request_.everyAdapter) {
    ports = GatherAdapters(request_.root);
    // Without /sys to read (not Linux), the adapters are the USB ports the
    // system lists.
    if (!std::filesystem::exists(request_.root / "sys/class/tty")) {
      for (const ListedPort& listed : ListedSerialPorts())
        if (listed.vendor != 0) ports.push_back(GatherPort(request_.root, listed.location.toStdString()));
    }
  }
  for (const std::string& device : request_.ports) {
    const bool known = std::any_of(ports.begin(), ports.end(), [&](const PortFacts& p) { return p.device == device; });
    if (!known) ports.push_back(GatherPort(request_.root, device));
  }
  if (ports.empty()) report_.ports.push_back(NoAdapterCheck(request_.language));
  for (const PortFacts& facts : ports) {
    PortCheck check;
    check.device = facts.device;
    check.title = !facts.device.empty() ? facts.device
                  : facts.usb           ? "USB " + UsbIdText(facts.usb->vendor, facts.usb->product)
                                        : "USB";
    bool follows = false;
    check.lines = JudgePort(facts, system, user_, request_.language, &follows);
    report_.ports.push_back(std::move(check));
    groupNames_.push_back(facts.node.groupName);
    handshakeDue_.push_back(follows);
  }
  // The handshakes run from the event loop, so finished() always comes after
  // Start() has returned.
  QTimer::singleShot(0, this, &ConnectionCheckRun::NextHandshake);
}

void ConnectionCheckRun::NextHandshake() {
  probe_.reset();
  port_.reset();
  while (next_ < handshakeDue_.size()) {
    const std::size_t index = next_++;
    if (!handshakeDue_[index]) {
      report_.ports[index].lines.push_back(JudgeHandshake({}, user_, {}, request_.language));
      continue;
    }
    // The node as the tree has it (the device itself outside the tests),
    // opened by the name its links lead to: /dev/serial/by-id/... is
    // /dev/ttyUSB0, whose lock file every serial program looks for.
    std::filesystem::path node = InTree(request_.root, report_.ports[index].device);
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(node, error);
    if (!error) node = real;
    port_ = std::make_unique<QtSerialPort>(QFile::decodeName(node.string().c_str()));
    probe_ = std::make_unique<HandshakeProbe>(request_.image, *port_, timeoutTimer_, limitTimer_,
                                              [this](const HandshakeOutcome& outcome) { HandshakeDone(outcome); });
    probe_->Start();
    return;
  }
  running_ = false;
  emit finished();
}

void ConnectionCheckRun::HandshakeDone(const HandshakeOutcome& outcome) {
  const std::size_t index = next_ - 1;
  HandshakeOutcome result = outcome;
  if (result.result == HandshakeResult::NotOpened) result.accessDenied = port_->AccessDenied();
  PortCheck& check = report_.ports[index];
  check.lines.push_back(JudgeHandshake(result, user_, groupNames_[index], request_.language));
  check.answered = result.result == HandshakeResult::Answered;
  // The probe is still on the stack: the next one starts from the event loop.
  QTimer::singleShot(0, this, &ConnectionCheckRun::NextHandshake);
}

CheckReport ConnectionCheckRun::RunBlocking(CheckRequest request) {
  ConnectionCheckRun run(std::move(request));
  QEventLoop loop;
  QObject::connect(&run, &ConnectionCheckRun::finished, &loop, &QEventLoop::quit);
  run.Start();
  loop.exec();
  return run.Report();
}

}  // namespace qx70
