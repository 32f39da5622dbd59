#include "core/link/CloneSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text/TextTable.h"

namespace qx70 {

namespace {

constexpr std::uint8_t kBlockLength = 0x10;
constexpr int kIdentLength = 8;
constexpr int kReadReplyLength = 20;
constexpr int kReadReplyDataOffset = 4;  // bytes 5..20 of the reply are the block

// The two blocks of the in-use bitmap, cleared first when writing, and the
// band block written before the channel blocks.
constexpr int kInUseFirstBlockAddress = 0x0E20;
constexpr int kInUseSecondBlockAddress = 0x0E30;
constexpr int kBandBlockAddress = 0x0FF0;

CloneFrame Fixed(FrameKind kind, std::vector<std::uint8_t> bytes, int replyLength) {
  CloneFrame frame;
  frame.kind = kind;
  frame.bytes = std::move(bytes);
  frame.replyLength = replyLength;
  return frame;
}

CloneFrame ReadFrame(int address) {
  CloneFrame frame =
      Fixed(FrameKind::ReadBlock,
            {'R', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF), kBlockLength},
            kReadReplyLength);
  frame.address = address;
  return frame;
}

// A write frame for the block at address; data null sends sixteen zero bytes.
CloneFrame WriteFrame(int address, const RadioImage* data) {
  CloneFrame frame =
      Fixed(FrameKind::WriteBlock,
            {'W', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF), kBlockLength}, 1);
  frame.address = address;
  for (int i = 0; i < kBlockSize; ++i) frame.bytes.push_back(data ? (*data)[address + i] : 0x00);
  return frame;
}

std::string Hex(int value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, static_cast<unsigned>(value));
  return buffer;
}

}  // namespace

CloneFrame FrameFor(CloneDirection direction, int step, int ackPhase, const RadioImage& image) {
  const bool write = direction == CloneDirection::Write;
  const int finalStep = write ? kWriteFinalStep : kReadFinalStep;
  if (ackPhase == 1) {
    if (step == 0) return Fixed(FrameKind::Handshake, {0x02, 'P', 'R', 'O', 'G', 'R', 'A'}, 1);
    if (step == finalStep) return Fixed(FrameKind::End, {'E'}, 0);
    if (write && step == 2) return WriteFrame(kInUseFirstBlockAddress, nullptr);
    if (write && step == 3) return WriteFrame(kInUseSecondBlockAddress, nullptr);
    if (write && step == 4) return WriteFrame(kBandBlockAddress, &image);
    if (write && step >= 5 && step < finalStep) return WriteFrame(kBlockSize * (step - 5), &image);
    return Fixed(FrameKind::Acknowledge, {kAck}, 1);
  }
  if (step == 1) return Fixed(FrameKind::IdentRequest, {'M', 0x02}, kIdentLength);
  return ReadFrame(kBlockSize * (step - 2));
}

int ProgressPercent(float value, float maximum) {
  if (maximum <= 0) return 0;
  return static_cast<int>(std::lround(static_cast<double>(value) / maximum * 100.0));
}

std::string ProgressLabel(float value, float maximum, Language language) {
  return LoadText(TextId::CompletionPercentage, language) + ": " + std::to_string(ProgressPercent(value, maximum)) +
         "%";
}

std::string InitialProgressLabel(Language language) {
  return LoadText(TextId::CompletionPercentage, language) + ":  0%";
}

bool TrialOpen(SerialPort& port, Pause& pause) {
  if (port.IsOpen()) port.Close();
  if (!port.Open()) return false;
  pause.Wait(kClosePauseMs);
  port.Close();
  return true;
}

std::string DescribeFailure(const CloneFailure& failure, const std::string& portName) {
  std::string exchange;
  switch (failure.frame) {
    case FrameKind::Handshake: exchange = "the handshake"; break;
    case FrameKind::IdentRequest: exchange = "the ident request"; break;
    case FrameKind::Acknowledge:
      // The program acknowledges the ident, then each block read.
      exchange = failure.address < 0 ? "the acknowledge after the ident"
                                     : "the acknowledge after block " + Hex(failure.address / kBlockSize, 2) +
                                           " (address " + Hex(failure.address, 4) + ")";
      break;
    case FrameKind::ReadBlock:
      exchange =
          "the read of block " + Hex(failure.address / kBlockSize, 2) + " (address " + Hex(failure.address, 4) + ")";
      break;
    case FrameKind::WriteBlock:
      exchange =
          "the write of block " + Hex(failure.address / kBlockSize, 2) + " (address " + Hex(failure.address, 4) + ")";
      break;
    case FrameKind::End: exchange = "the end"; break;
  }
  std::string text;
  if (failure.kind == FailureKind::StrayData) {
    text = "no ACK to " + exchange + " within " + std::to_string(kHandshakeLimitMs) +
           " ms: the port is sending data that is not the radio's answer, " + std::to_string(failure.received) +
           " bytes came";
  } else if (failure.kind == FailureKind::WrongReply) {
    if (failure.expected == 1 && failure.reply.size() == 1)
      text = "wrong reply to " + exchange + ": " + Hex(failure.reply[0], 2) + " instead of ACK";
    else
      text = "wrong reply to " + exchange + ": " + std::to_string(failure.received) + " bytes instead of " +
             std::to_string(failure.expected);
  } else {
    text = "no reply to " + exchange + " within " + std::to_string(kReplyTimeoutMs) +
           " ms: " + std::to_string(failure.received) + " of " + std::to_string(failure.expected) + " bytes came";
  }
  if (failure.portLost) {
    text += portName.empty() ? "; the port went away" : "; the port " + portName + " went away";
    if (!failure.portError.empty()) text += " (" + failure.portError + ")";
  }
  return text;
}

CloneSession::CloneSession(CloneDirection direction, RadioImage& image, CloneLink link, CloneHost& host,
                           Language language)
    : direction_(direction),
      image_(image),
      link_(link),
      host_(host),
      language_(language),
      finalStep_(direction == CloneDirection::Read ? kReadFinalStep : kWriteFinalStep),
      progressMaximum_(direction == CloneDirection::Read ? kReadProgressMaximum : kWriteProgressMaximum) {
  link_.sendTick.SetHandler([this] { OnSendTick(); });
  link_.timeoutTick.SetHandler([this] { OnTimeoutTick(); });
  link_.handshakeLimit.SetHandler([this] { OnHandshakeLimit(); });
  link_.port.SetReceiveHandler([this](std::span<const std::uint8_t> bytes) { OnBytesReceived(bytes); });
}

CloneSession::~CloneSession() {
  link_.sendTick.Stop();
  link_.timeoutTick.Stop();
  link_.handshakeLimit.Stop();
  link_.sendTick.SetHandler(nullptr);
  link_.timeoutTick.SetHandler(nullptr);
  link_.handshakeLimit.SetHandler(nullptr);
  link_.port.SetReceiveHandler(nullptr);
  link_.port.SetReceiveThreshold(0);
  if (link_.port.IsOpen()) link_.port.Close();
}

std::string CloneSession::Label() const {
  return progress_ == 0 ? InitialProgressLabel(language_) : ProgressLabel(progress_, progressMaximum_, language_);
}

bool CloneSession::Start() {
  if (!link_.port.IsOpen() && !link_.port.Open()) {
    outcome_ = CloneOutcome::PortFailed;
    host_.ReportPortNotOpened(link_.port.ErrorString());
    return false;
  }
  incoming_ = image_.Bytes();
  outcome_ = CloneOutcome::Running;
  Restart();
  return true;
}

// The state at the handshake, as when the window opens and after Retry.
void CloneSession::Restart() {
  progress_ = 0;
  ShowProgress();
  link_.port.DiscardInput();
  link_.port.DiscardOutput();
  step_ = 0;
  sentStep_ = kNothingSent;
  ackPhase_ = 1;
  finished_ = false;
  inputClosed_ = false;
  failurePending_ = false;
  strayBytes_ = 0;
  link_.handshakeLimit.Stop();
  link_.sendTick.Start(kSendTickMs);
}

void CloneSession::ShowProgress() { host_.ShowProgress(progress_, progressMaximum_, Label()); }

void CloneSession::Send(std::span<const std::uint8_t> bytes) {
  if (link_.port.IsOpen()) link_.port.Send(bytes);
}

void CloneSession::OnSendTick() {
  if (outcome_ != CloneOutcome::Running || sentStep_ == step_) return;
  // The tick only starts a clone (and a retry): every later frame goes out as
  // soon as the reply before it has been handled (OnBytesReceived). Left
  // running, it would wake the program every millisecond of a clone for
  // nothing, once per radio when several are written at once.
  link_.sendTick.Stop();
  sent_ = FrameFor(direction_, step_, ackPhase_, image_);
  // The threshold goes first, so a reply can never find the old one in force.
  link_.port.SetReceiveThreshold(sent_.replyLength);
  Send(sent_.bytes);
  sentStep_ = step_;
  link_.timeoutTick.Start(kReplyTimeoutMs);
  if (sent_.kind == FrameKind::Handshake) {
    strayBytes_ = 0;
    link_.handshakeLimit.Start(kHandshakeLimitMs);
  }
  if (step_ == finalStep_) Complete();
}

void CloneSession::Complete() {
  link_.sendTick.Stop();
  link_.timeoutTick.Stop();
  link_.handshakeLimit.Stop();
  // No pause before the close: the port lets "E" leave before it lets go of
  // the device, without holding up anything else meanwhile (SerialPort::Close).
  if (link_.port.IsOpen()) link_.port.Close();
  host_.HideCloneWindow();
  outcome_ = CloneOutcome::Completed;
  if (direction_ == CloneDirection::Read) {
    // The whole image has arrived: only now does it replace the one in use.
    image_.Assign(incoming_);
    image_.ReadBandLimits();
    host_.ShowReadImage();
  }
  host_.ReportCompleted(direction_);
  finished_ = true;
  link_.timeoutTick.Start(1);
}

void CloneSession::OnBytesReceived(std::span<const std::uint8_t> bytes) {
  if (inputClosed_ || outcome_ != CloneOutcome::Running) return;
  // Once the last reply has come only "E" is left to send, and it is not
  // answered: anything more (a second ACK from a babbling port) is no reply
  // to anything and must not move the clone past its end.
  if (step_ >= finalStep_) return;
  link_.timeoutTick.Stop();
  const int length = static_cast<int>(bytes.size());
  bool progressed = false;
  if (ackPhase_ == 1) {
    if (length != 1 || bytes[0] != kAck) {
      if (step_ == 0) {
        // Stray bytes before the radio's ACK to the handshake are skipped;
        // each one gives the radio another 500 ms, but no more than the
        // handshake's limit in all.
        strayBytes_ += length;
        link_.timeoutTick.Start(kReplyTimeoutMs);
        return;
      }
      FailExchange(bytes);
      return;
    }
    if (step_ == 0) link_.handshakeLimit.Stop();
    ackPhase_ = 0;
    if (direction_ == CloneDirection::Write) {
      if (step_ > 0) ackPhase_ = 1;
      if (step_ > 4 && step_ < finalStep_) {
        progress_ += 1;
        progressed = true;
      }
    } else if (step_ + 1 == finalStep_) {
      ackPhase_ = 1;
    }
    ++step_;
  } else {
    if (step_ == 1) {
      if (length != kIdentLength) {
        FailExchange(bytes);
        return;
      }
      // The ident travels in the reverse order of its bytes in the image.
      for (int i = 0; i < kIdentLength; ++i) {
        if (bytes[i] != image_[addr::RadioIdent + kIdentLength - 1 - i]) {
          RefuseIdent();
          return;
        }
      }
    } else {
      if (length != kReadReplyLength) {
        FailExchange(bytes);
        return;
      }
      const int block = step_ - 2;
      std::copy(bytes.begin() + kReadReplyDataOffset, bytes.end(), incoming_.begin() + kBlockSize * block);
      progress_ += 1;
      progressed = true;
    }
    ackPhase_ = 1;
  }
  if (step_ < finalStep_) {
    sentStep_ = kNothingSent;
    // The next frame goes out as soon as this reply has been handled, rather
    // than at the next send tick: half a millisecond an exchange is 4 % of a
    // clone at 9600 baud. The window redraws while that frame is on its way.
    OnSendTick();
  } else {
    // The last reply is in: "E" goes at the next tick, once the progress
    // below has been shown.
    link_.sendTick.Start(kSendTickMs);
  }
  if (progressed) ShowProgress();
}

void CloneSession::RefuseIdent() {
  const std::uint8_t end[] = {'E'};
  Send(end);
  inputClosed_ = true;
  finished_ = true;
  outcome_ = CloneOutcome::Refused;
  link_.sendTick.Stop();
  host_.ReportWrongModel();
  link_.timeoutTick.Start(1);
}

void CloneSession::FailExchange(std::span<const std::uint8_t> reply) {
  NoteFailure(FailureKind::WrongReply, static_cast<int>(reply.size()), reply);
  failurePending_ = true;
  inputClosed_ = true;
  link_.sendTick.Stop();
  link_.timeoutTick.Start(1);
}

void CloneSession::OnHandshakeLimit() {
  link_.handshakeLimit.Stop();
  if (inputClosed_ || outcome_ != CloneOutcome::Running || step_ != 0) return;
  // Only a port that keeps talking gets here: silence fails at 500 ms.
  NoteFailure(FailureKind::StrayData, strayBytes_, {});
  failurePending_ = true;
  inputClosed_ = true;
  link_.sendTick.Stop();
  link_.timeoutTick.Start(1);
}

void CloneSession::Interrupt() {
  if (outcome_ != CloneOutcome::Running) return;
  inputClosed_ = true;
  finished_ = true;
  outcome_ = CloneOutcome::Interrupted;
  const std::uint8_t end[] = {'E'};
  Send(end);
  CloseWindow();
}

void CloneSession::OnTimeoutTick() {
  link_.timeoutTick.Stop();
  if (finished_) {
    CloseWindow();
    return;
  }
  if (outcome_ != CloneOutcome::Running) return;
  if (!failurePending_) {
    NoteFailure(FailureKind::Timeout, link_.port.BytesWaiting(), {});
  }
  AskToRetry();
}

void CloneSession::NoteFailure(FailureKind kind, int received, std::span<const std::uint8_t> reply) {
  failure_ = CloneFailure{};
  failure_.kind = kind;
  failure_.step = step_;
  failure_.frame = sent_.kind;
  failure_.address = sent_.address;
  // An acknowledge after a block read is named by that block.
  if (sent_.kind == FrameKind::Acknowledge && step_ >= 2) failure_.address = kBlockSize * (step_ - 2);
  failure_.expected = sent_.replyLength;
  failure_.received = received;
  failure_.reply.assign(reply.begin(), reply.end());
  // A port that closed by itself (QSerialPort does on a resource error)
  // means the device went away; the failure says so, with the system's reason.
  failure_.portLost = !link_.port.IsOpen();
  if (failure_.portLost) failure_.portError = link_.port.ErrorString();
}

void CloneSession::AskToRetry() {
  link_.handshakeLimit.Stop();
  if (!link_.port.IsOpen()) link_.port.Open();
  // Nothing the radio sends while the host decides counts; the send tick
  // has nothing to do either.
  inputClosed_ = true;
  link_.sendTick.Stop();
  const bool retry = host_.RetryAfterFailure(failure_);
  if (outcome_ != CloneOutcome::Running) return;  // interrupted while the host decided
  inputClosed_ = false;
  if (retry) {
    Restart();
    return;
  }
  inputClosed_ = true;
  const std::uint8_t end[] = {'E'};
  Send(end);
  outcome_ = CloneOutcome::Cancelled;
  CloseWindow();
}

void CloneSession::CloseWindow() {
  link_.sendTick.Stop();
  link_.timeoutTick.Stop();
  link_.handshakeLimit.Stop();
  if (link_.port.IsOpen()) link_.port.Close();
  host_.CloseCloneWindow();
}

}  // namespace qx70
