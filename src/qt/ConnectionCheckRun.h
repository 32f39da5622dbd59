#pragma once
// The connection check as the programs run it: the system's facts about the
// ports (read from a root folder, "/" outside the tests), the core's
// judgement, and the handshake on each port that can be opened, one port
// after the other on the event loop. The desktop's dialog and qx70-cli check
// both run this.

#include <QObject>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/image/RadioImage.h"
#include "core/link/ConnectionCheck.h"
#include "core/link/HandshakeProbe.h"
#include "qt/QtSerialPort.h"
#include "qt/QtTimers.h"

namespace qx70 {

struct CheckRequest {
  std::filesystem::path root = "/";
  std::optional<UserIdentity> user;  // none: this process's user
  // The ports asked for; with everyAdapter, every USB serial adapter besides.
  // Nothing asked and no adapter there gives the "no adapter" line.
  std::vector<std::string> ports;
  bool everyAdapter = false;
  RadioImage image;  // whose ident the radio must answer
  Language language = Language::English;
};

class ConnectionCheckRun : public QObject {
  Q_OBJECT
 public:
  explicit ConnectionCheckRun(CheckRequest request, QObject* parent = nullptr);
  ~ConnectionCheckRun() override;

  // Reads the facts, then runs the handshakes; finished() follows (also when
  // no handshake is due, on the next turn of the event loop).
  void Start();
  bool Running() const { return running_; }
  const CheckReport& Report() const { return report_; }

  // Start() and a local event loop until finished.
  static CheckReport RunBlocking(CheckRequest request);

 signals:
  void finished();

 private:
  void NextHandshake();
  void HandshakeDone(const HandshakeOutcome& outcome);

  CheckRequest request_;
  UserIdentity user_;
  CheckReport report_;
  std::vector<std::string> groupNames_;  // per port: the node's group, for the advice
  std::vector<bool> handshakeDue_;
  std::size_t next_ = 0;
  bool running_ = false;
  std::unique_ptr<QtSerialPort> port_;
  QtTimer timeoutTimer_;
  QtTimer limitTimer_;
  std::unique_ptr<HandshakeProbe> probe_;
};

}  // namespace qx70
