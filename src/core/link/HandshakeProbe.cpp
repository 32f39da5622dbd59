#include "core/link/HandshakeProbe.h"

#include <cstdio>

#include "core/link/CloneSession.h"

namespace qx70 {

namespace {

constexpr int kIdentLength = 8;

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", static_cast<unsigned>(byte));
    text += two;
  }
  return text;
}

}  // namespace

HandshakeProbe::HandshakeProbe(const RadioImage& image, SerialPort& port, Timer& timeoutTick, Timer& handshakeLimit,
                               std::function<void(const HandshakeOutcome&)> done)
    : image_(image), port_(port), timeoutTick_(timeoutTick), handshakeLimit_(handshakeLimit), done_(std::move(done)) {
  timeoutTick_.SetHandler([this] { OnTimeoutTick(); });
  handshakeLimit_.SetHandler([this] { OnHandshakeLimit(); });
  port_.SetReceiveHandler([this](std::span<const std::uint8_t> bytes) { OnBytesReceived(bytes); });
}

HandshakeProbe::~HandshakeProbe() {
  timeoutTick_.Stop();
  handshakeLimit_.Stop();
  timeoutTick_.SetHandler(nullptr);
  handshakeLimit_.SetHandler(nullptr);
  port_.SetReceiveHandler(nullptr);
  port_.SetReceiveThreshold(0);
  // Given up while the radio may be in programming mode (the dialog closed
  // during the check): "E" still ends it.
  if ((stage_ == Stage::Handshake || stage_ == Stage::Ident) && port_.IsOpen())
    port_.Send(FrameFor(CloneDirection::Read, kReadFinalStep, 1, image_).bytes);
  if (port_.IsOpen()) port_.Close();
}

void HandshakeProbe::Send(const std::vector<std::uint8_t>& bytes, int replyLength) {
  // The threshold goes first, so a reply can never find the old one in force.
  port_.SetReceiveThreshold(replyLength);
  port_.Send(bytes);
  timeoutTick_.Start(kReplyTimeoutMs);
}

void HandshakeProbe::Start() {
  if (stage_ != Stage::Idle) return;
  if (!port_.IsOpen() && !port_.Open()) {
    HandshakeOutcome outcome;
    outcome.result = HandshakeResult::NotOpened;
    outcome.systemError = port_.ErrorString();
    stage_ = Stage::Done;
    outcome_ = outcome;
    if (done_) done_(outcome_);
    return;
  }
  port_.DiscardInput();
  port_.DiscardOutput();
  stage_ = Stage::Handshake;
  const CloneFrame handshake = FrameFor(CloneDirection::Read, 0, 1, image_);
  Send(handshake.bytes, handshake.replyLength);
  handshakeLimit_.Start(kHandshakeLimitMs);
}

void HandshakeProbe::OnBytesReceived(std::span<const std::uint8_t> bytes) {
  if (stage_ == Stage::Handshake) {
    timeoutTick_.Stop();
    if (bytes.size() != 1 || bytes[0] != kAck) {
      // Stray bytes before the ACK are skipped, as the clone skips them.
      strayBytes_ += static_cast<int>(bytes.size());
      timeoutTick_.Start(kReplyTimeoutMs);
      return;
    }
    handshakeLimit_.Stop();
    stage_ = Stage::Ident;
    const CloneFrame ident = FrameFor(CloneDirection::Read, 1, 0, image_);
    Send(ident.bytes, ident.replyLength);
    return;
  }
  if (stage_ != Stage::Ident) return;
  timeoutTick_.Stop();
  HandshakeOutcome outcome;
  outcome.result = HandshakeResult::Answered;
  // The ident travels in the reverse order of its bytes in the image.
  for (int i = 0; i < kIdentLength && i < static_cast<int>(bytes.size()); ++i)
    if (bytes[static_cast<std::size_t>(i)] != image_[addr::RadioIdent + kIdentLength - 1 - i])
      outcome.result = HandshakeResult::WrongModel;
  if (outcome.result == HandshakeResult::WrongModel) outcome.ident = HexBytes(bytes);
  Finish(outcome);
}

void HandshakeProbe::OnTimeoutTick() {
  timeoutTick_.Stop();
  HandshakeOutcome outcome;
  if (stage_ == Stage::Handshake) {
    outcome.result = strayBytes_ == 0 ? HandshakeResult::Silent : HandshakeResult::Talking;
    outcome.strayBytes = strayBytes_;
  } else if (stage_ == Stage::Ident) {
    outcome.result = HandshakeResult::NoIdent;
    outcome.identBytes = port_.BytesWaiting();
  } else {
    return;
  }
  Finish(outcome);
}

void HandshakeProbe::OnHandshakeLimit() {
  handshakeLimit_.Stop();
  if (stage_ != Stage::Handshake) return;
  // Bytes kept coming for the handshake's whole limit, never the ACK.
  HandshakeOutcome outcome;
  outcome.result = HandshakeResult::Talking;
  outcome.strayBytes = strayBytes_;
  Finish(outcome);
}

void HandshakeProbe::Finish(HandshakeOutcome outcome) {
  timeoutTick_.Stop();
  handshakeLimit_.Stop();
  port_.SetReceiveThreshold(0);
  stage_ = Stage::Done;
  // Whatever came, the radio may be in programming mode now: "E" ends it.
  const CloneFrame end = FrameFor(CloneDirection::Read, kReadFinalStep, 1, image_);
  port_.Send(end.bytes);
  port_.Close();
  outcome_ = std::move(outcome);
  if (done_) done_(outcome_);
}

}  // namespace qx70
