/*
 * Plays the radio's end of the programming protocol over a 4096-byte address space. Incoming bytes
 * gather in a pending buffer that outlives the call, so a frame may arrive split or several at
 * once; each full frame is answered and the replies are joined in order. A handshake must come
 * first, and the end frame closes the session. Configured faults are keyed to a running frame
 * number.
 */
#include "SimulatedRadio.h"

#include <algorithm>
#include <cstring>

namespace qx70::sim {

namespace {
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
constexpr std::uint8_t kHandshake[] = {0x02, 'P', 'R', 'O', 'G', 'R', 'A'};
constexpr int kIdentAddress = 0xE00;
}  // namespace

std::size_t SimulatedRadio::FrameLength(std::uint8_t first) {
  switch (first) {
    case 0x02: return sizeof kHandshake;
    case 'M': return 2;
    case kAck: return 1;
    case 'R': return 4;
    case 'W': return 20;
    case 'E': return 1;
    default: return 0;
  }
}

std::vector<std::uint8_t> SimulatedRadio::Receive(const std::uint8_t* bytes, std::size_t count) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < count; ++i) {
    // Only a frame's first byte is checked; inside a frame any value is data.
    if (pending_.empty() && FrameLength(bytes[i]) == 0) continue;  // noise between frames
    pending_.push_back(bytes[i]);
    if (pending_.size() < FrameLength(pending_[0])) continue;
    const std::vector<std::uint8_t> frame = std::move(pending_);
    pending_.clear();
    const std::vector<std::uint8_t> reply = Answer(frame);
    out.insert(out.end(), reply.begin(), reply.end());
  }
  return out;
}

std::vector<std::uint8_t> SimulatedRadio::Answer(const std::vector<std::uint8_t>& frame) {
  const bool handshake = frame.size() == sizeof kHandshake && std::equal(frame.begin(), frame.end(), kHandshake);
  if (!inSession_ && !handshake) return {};  // a radio not in programming mode stays silent
  if (frame[0] == 0x02 && !handshake) return {};
  // Frames dropped above take no number, and a new handshake does not restart the count.
  const int number = ++frames_;
  // A dead line: from here on the radio hears nothing and says nothing.
  if (faults_.silentFrom > 0 && number >= faults_.silentFrom) return {};
  std::vector<std::uint8_t> reply;
  if (handshake) {
    inSession_ = true;
    // A repeated handshake discards an unfinished write, so it is never reported as completed.
    wrote_ = false;
    reply.assign(static_cast<std::size_t>(faults_.strayBytes), 0x00);
    // Stray bytes are the digits 0 to 9 repeating: 12 of them give 012345678901 before the
    // acknowledgement.
    for (std::size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<std::uint8_t>(0x30 + i % 10);
    reply.push_back(kAck);
  } else {
    switch (frame[0]) {
      case 'M':
        if (frame[1] != 0x02) return {};
        // Memory is sent backwards, 0xE07 down to 0xE00; a configured ident goes out in its own
        // order.
        for (int i = 0; i < 8; ++i)
          reply.push_back(faults_.ident ? (*faults_.ident)[static_cast<std::size_t>(i)]
                                        : memory_[static_cast<std::size_t>(kIdentAddress + 7 - i)]);
        break;
      case kAck: reply.push_back(kAck); break;
      case 'R': {
        if (frame[3] != 0x10) return {};
        // High byte first, cut to 12 bits: 0x1E 0x10 gives 0xE10, while the reply echoes the bytes
        // as received.
        const int address = ((frame[1] << 8) | frame[2]) & 0xFFF;
        reply = {'W', frame[1], frame[2], 0x10};
        for (int i = 0; i < 16; ++i) reply.push_back(memory_[static_cast<std::size_t>((address + i) & 0xFFF)]);
        break;
      }
      case 'W': {
        if (frame[3] != 0x10) return {};
        const int address = ((frame[1] << 8) | frame[2]) & 0xFFF;
        for (int i = 0; i < 16; ++i)
          memory_[static_cast<std::size_t>((address + i) & 0xFFF)] = frame[static_cast<std::size_t>(4 + i)];
        wrote_ = true;
        reply.push_back(kAck);
        break;
      }
      case 'E':
        inSession_ = false;
        if (wrote_) {
          completedWrite_ = true;
          if (faults_.flipAfterWrite >= 0) memory_[static_cast<std::size_t>(faults_.flipAfterWrite & 0xFFF)] ^= 0x01;
        }
        wrote_ = false;
        return {};
      default: return {};
    }
  }
  if (number == faults_.wrongAckAt && !reply.empty() && reply.back() == kAck) reply.back() = kNak;
  // Runs after the swap above, so a one-byte acknowledgement becomes no reply and a 20-byte block
  // becomes 19.
  if (number == faults_.shortReplyAt && !reply.empty()) reply.pop_back();
  return reply;
}

// Reading clears the flag, so each completion is reported once.
bool SimulatedRadio::TakeCompletedWrite() {
  const bool completed = completedWrite_;
  completedWrite_ = false;
  return completed;
}

}  // namespace qx70::sim
