#pragma once
// Does a radio answer on this port? The clone's own handshake and ident
// request (FrameFor), judged by the clone's own rules (stray bytes before
// the ACK skipped, 500 ms a reply, 2 s for the handshake in all), then "E"
// so the radio leaves programming mode again. Nothing is read from or
// written into the radio's memory.

#include <cstdint>
#include <functional>
#include <span>

#include "core/image/RadioImage.h"
#include "core/link/ConnectionCheck.h"
#include "core/link/SerialPort.h"
#include "core/link/Timer.h"

namespace qx70 {

class HandshakeProbe {
 public:
  // image: the ident the radio must answer is the one it holds, as for a read.
  HandshakeProbe(const RadioImage& image, SerialPort& port, Timer& timeoutTick, Timer& handshakeLimit,
                 std::function<void(const HandshakeOutcome&)> done);
  ~HandshakeProbe();
  HandshakeProbe(const HandshakeProbe&) = delete;
  HandshakeProbe& operator=(const HandshakeProbe&) = delete;

  // Opens the port and sends the handshake; a port that does not open ends
  // the probe at once (done is called before Start returns).
  void Start();
  void OnBytesReceived(std::span<const std::uint8_t> bytes);
  void OnTimeoutTick();
  void OnHandshakeLimit();

  bool Done() const { return stage_ == Stage::Done; }
  const HandshakeOutcome& Outcome() const { return outcome_; }

 private:
  enum class Stage { Idle, Handshake, Ident, Done };
  void Send(const std::vector<std::uint8_t>& bytes, int replyLength);
  void Finish(HandshakeOutcome outcome);

  const RadioImage& image_;
  SerialPort& port_;
  Timer& timeoutTick_;
  Timer& handshakeLimit_;
  std::function<void(const HandshakeOutcome&)> done_;
  Stage stage_ = Stage::Idle;
  int strayBytes_ = 0;
  HandshakeOutcome outcome_;
};

}  // namespace qx70
