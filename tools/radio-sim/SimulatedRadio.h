#pragma once
// The radio's side of the clone, as a byte stream in and replies out, with
// faults that can be injected on request. Plain C++; the simulator puts it
// behind a pseudo-terminal.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qx70::sim {

inline constexpr int kMemorySize = 4096;
using Memory = std::array<std::uint8_t, kMemorySize>;

struct Faults {
  int silentFrom = 0;    // frames numbered from 1 since start; from this one on, no reply at all (0: never)
  int shortReplyAt = 0;  // the reply to this frame lacks its last byte
  int wrongAckAt = 0;    // this frame's ACK is replaced by a wrong byte (0x15)
  int strayBytes = 0;    // bytes sent before every ACK to a handshake
  std::optional<std::array<std::uint8_t, 8>> ident;  // the ident as sent, instead of 0xE07..0xE00
  // After each completed write, the lowest bit of the byte at this address
  // flips: a memory cell that does not hold what it was given (-1: none).
  int flipAfterWrite = -1;
};

class SimulatedRadio {
 public:
  SimulatedRadio(const Memory& memory, Faults faults) : memory_(memory), faults_(faults) {}

  // Takes bytes from the cable; returns what the radio sends back.
  std::vector<std::uint8_t> Receive(const std::uint8_t* bytes, std::size_t count);

  const Memory& MemoryNow() const { return memory_; }
  // Blocks written since the last call; true once per clone that wrote any,
  // when its "E" has come.
  bool TakeCompletedWrite();
  int FramesSeen() const { return frames_; }
  bool InSession() const { return inSession_; }

 private:
  std::vector<std::uint8_t> Answer(const std::vector<std::uint8_t>& frame);
  // Bytes needed for a frame that starts with this byte; 0: not a frame start.
  static std::size_t FrameLength(std::uint8_t first);

  Memory memory_;
  Faults faults_;
  std::vector<std::uint8_t> pending_;
  bool inSession_ = false;  // after the handshake, until "E"
  bool wrote_ = false;
  bool completedWrite_ = false;
  int frames_ = 0;
};

}  // namespace qx70::sim
