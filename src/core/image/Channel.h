#pragma once
// One memory channel as typed values: what a channel is, apart from how its
// record stores it (ChannelRecord.h) and how the table shows it (editor/ChannelRows.h).
//
// A channel is programmed while its receive frequency lies in the band; the
// radio and the table treat any other record as an empty channel. A
// transmit frequency outside the band means the channel is receive-only.

#include <cstdint>
#include <optional>
#include <string>

#include "core/image/ChannelRecord.h"
#include "core/image/RadioImage.h"
#include "core/image/SignalCodec.h"

namespace qx70 {

// The settings of the flags byte, numbered as the table's lists order them.
enum class Lockout { Off = 0, Carrier = 1, QtDqt = 2 };  // busy-channel lockout (BCL)
enum class Scan { Add = 0, Del = 1 };
enum class Power { Low = 0, High = 1 };

Lockout LockoutOf(std::uint8_t flags);
Scan ScanOf(std::uint8_t flags);
Power PowerOf(std::uint8_t flags);
// The flags with one setting changed; the other bits kept.
std::uint8_t WithLockout(std::uint8_t flags, Lockout lockout);
std::uint8_t WithScan(std::uint8_t flags, Scan scan);
std::uint8_t WithPower(std::uint8_t flags, Power power);

struct Channel {
  std::int64_t receive = 0;              // 10 Hz units, in the band
  std::optional<std::int64_t> transmit;  // 10 Hz units in the band; none: receive only
  SignalCode decode;                     // receive signalling
  SignalCode encode;                     // transmit signalling; none while there is no transmit frequency
  Lockout lockout = Lockout::Off;
  Scan scan = Scan::Add;
  Power power = Power::High;
  std::string name;  // up to five characters of the name alphabet

  friend bool operator==(const Channel&, const Channel&) = default;
};

// Whether the channel's receive frequency lies in the image's band. An erased
// field is no frequency, whatever the band.
bool IsProgrammed(const RadioImage& image, ChannelIndex index);
// Whether it also has a transmit frequency in the band.
bool HasTransmit(const RadioImage& image, ChannelIndex index);

// The channel as the radio uses it; nothing when it is not programmed.
std::optional<Channel> ReadChannel(const RadioImage& image, ChannelIndex index);

// Drops what the band makes meaningless, as the table has always done when
// it shows a channel: a record whose receive frequency is out of band is
// erased whole (record and name extension pair, the bitmaps untouched); a
// transmit frequency out of band is erased with the transmit signalling.
// Opening a file, a read and every redraw of the desktop's table run it.
// Returns whether a byte changed.
bool EraseOutOfBandFields(RadioImage& image, ChannelIndex index);
bool EraseOutOfBandFields(RadioImage& image);

// The bytes of a data file or a read as the program holds them: the band
// limits read from the image, then what lies outside the band erased.
RadioImage OpenedImage(const ImageBytes& bytes);

}  // namespace qx70
