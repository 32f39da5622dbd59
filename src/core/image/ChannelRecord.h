#pragma once
// The 16-byte channel record and the words for naming a channel.
//
// A channel number is what the user sees: 1..199, the rows of the channel
// table. A channel index is the channel's slot in the image: 0..198. Code that
// addresses bytes takes a ChannelIndex; the table's functions take the channel
// number as a plain int named channelNumber.
//
// The record of channel index c starts at 16 c:
//   0..3    receive frequency (BCD, 10 Hz units, least significant byte first)
//   4..7    transmit frequency
//   8..9    receive signalling (low byte, high byte)
//   10..11  transmit signalling
//   12      flags: BCL bits 1..2, scan bit 3, high power bit 5
//   13..15  name characters 1..3
// Name characters 4 and 5 sit apart from the record, in the name extension
// pair at 0xC70 + 2 c. An erased channel is 0xFF in all 18 bytes.
// ChannelRecordView.h reads and writes the fields through the codecs.

#include <array>
#include <cstdint>

#include "core/image/RadioImage.h"

namespace qx70 {

struct ChannelIndex {
  int value;
  constexpr explicit ChannelIndex(int index) : value(index) {}
  static constexpr ChannelIndex FromNumber(int channelNumber) { return ChannelIndex(channelNumber - 1); }
  constexpr int Number() const { return value + 1; }
  friend constexpr auto operator<=>(ChannelIndex, ChannelIndex) = default;
};

inline constexpr ChannelIndex kFirstChannel{0};
inline constexpr ChannelIndex kLastChannel{kChannelCount - 1};

// Byte offsets of the record's fields.
namespace record {
inline constexpr int kSize = kBlockSize;
inline constexpr int kReceiveFrequency = 0;
inline constexpr int kTransmitFrequency = 4;
inline constexpr int kFrequencySize = 4;
inline constexpr int kReceiveSignal = 8;
inline constexpr int kTransmitSignal = 10;
inline constexpr int kSignalSize = 2;
inline constexpr int kFlags = 12;
inline constexpr int kNameCharacters = 13;  // characters 1..3
inline constexpr int kNameCharactersInRecord = 3;
inline constexpr int kExtensionSize = 2;  // characters 4 and 5
}  // namespace record

enum class FrequencyField { Receive = record::kReceiveFrequency, Transmit = record::kTransmitFrequency };
enum class SignalField { Receive = record::kReceiveSignal, Transmit = record::kTransmitSignal };

// Bits of the flags byte.
inline constexpr std::uint8_t kBclMask = 0x06;
inline constexpr std::uint8_t kBclCarrier = 0x02;
inline constexpr std::uint8_t kBclQt = 0x04;
inline constexpr std::uint8_t kScanFlag = 0x08;
inline constexpr std::uint8_t kHighPowerFlag = 0x20;

// Image addresses of a channel's record, its fields and its name extension pair.
constexpr int RecordAddress(ChannelIndex index) { return record::kSize * index.value; }
constexpr int FieldAddress(ChannelIndex index, FrequencyField field) {
  return RecordAddress(index) + static_cast<int>(field);
}
constexpr int FieldAddress(ChannelIndex index, SignalField field) {
  return RecordAddress(index) + static_cast<int>(field);
}
constexpr int FlagsAddress(ChannelIndex index) { return RecordAddress(index) + record::kFlags; }
constexpr int NameExtensionAddress(ChannelIndex index) { return addr::NameExtensionBase + 2 * index.value; }

// One channel as copied: its 16-byte record followed by its name extension pair.
// The program starts with all 18 bytes zero.
inline constexpr int kClipboardSize = record::kSize + record::kExtensionSize;
using ChannelClipboard = std::array<std::uint8_t, kClipboardSize>;

}  // namespace qx70
