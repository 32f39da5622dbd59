/*
 * Turns a channel's raw bytes into typed values and erases what the band limits rule out. The flag
 * functions translate single settings to and from bits, while ReadChannel gathers a whole channel
 * through a record view. Everything rests on the band test of the receive frequency, which is made
 * against the limits held in the image, so those must be read before any channel is judged.
 */
#include "core/image/Channel.h"

#include "core/image/ChannelRecordView.h"
#include "core/image/FrequencyCodec.h"

namespace qx70 {

Lockout LockoutOf(std::uint8_t flags) {
  if ((flags & kBclMask) == 0) return Lockout::Off;
  // The carrier bit is tested first, so a byte with both lockout bits set reads as Carrier.
  return (flags & kBclCarrier) ? Lockout::Carrier : Lockout::QtDqt;
}
Scan ScanOf(std::uint8_t flags) { return (flags & kScanFlag) ? Scan::Add : Scan::Del; }
Power PowerOf(std::uint8_t flags) { return (flags & kHighPowerFlag) ? Power::High : Power::Low; }

std::uint8_t WithLockout(std::uint8_t flags, Lockout lockout) {
  // Both bits set, then the one the setting does not use cleared.
  flags |= kBclMask;
  // From 0x2A, setting QtDqt gives 0x2E above and 0x2C here: scan and power bits stay.
  switch (lockout) {
    case Lockout::QtDqt: return static_cast<std::uint8_t>(flags & ~kBclCarrier);
    case Lockout::Carrier: return static_cast<std::uint8_t>(flags & ~kBclQt);
    case Lockout::Off: break;
  }
  return static_cast<std::uint8_t>(flags & ~kBclMask);
}

std::uint8_t WithScan(std::uint8_t flags, Scan scan) {
  return scan == Scan::Add ? static_cast<std::uint8_t>(flags | kScanFlag)
                           : static_cast<std::uint8_t>(flags & ~kScanFlag);
}

std::uint8_t WithPower(std::uint8_t flags, Power power) {
  return power == Power::High ? static_cast<std::uint8_t>(flags | kHighPowerFlag)
                              : static_cast<std::uint8_t>(flags & ~kHighPowerFlag);
}

namespace {

// A frequency in the band. An erased field is none, even in a band from 0 MHz
// where its missing digits would read as 0.00000.
bool FieldInBand(const RadioImage& image, ChannelIndex index, FrequencyField field) {
  if (ConstChannelRecordView(image, index).IsErased(field)) return false;
  return InBand(DecodeFrequencyUnits(image, index, field), image.Limits());
}

}  // namespace

bool IsProgrammed(const RadioImage& image, ChannelIndex index) {
  return FieldInBand(image, index, FrequencyField::Receive);
}

bool HasTransmit(const RadioImage& image, ChannelIndex index) {
  return IsProgrammed(image, index) && FieldInBand(image, index, FrequencyField::Transmit);
}

// For a receive-only channel, transmit stays empty and encode keeps its default, even if the
// record still holds transmit signalling.
std::optional<Channel> ReadChannel(const RadioImage& image, ChannelIndex index) {
  if (!IsProgrammed(image, index)) return std::nullopt;
  const ConstChannelRecordView record(image, index);
  Channel channel;
  channel.receive = record.Units(FrequencyField::Receive);
  channel.decode = record.Code(SignalField::Receive);
  if (HasTransmit(image, index)) {
    channel.transmit = record.Units(FrequencyField::Transmit);
    channel.encode = record.Code(SignalField::Transmit);
  }
  const std::uint8_t flags = record.Flags();
  channel.lockout = LockoutOf(flags);
  channel.scan = ScanOf(flags);
  channel.power = PowerOf(flags);
  channel.name = record.Name();
  return channel;
}

bool EraseOutOfBandFields(RadioImage& image, ChannelIndex index) {
  ChannelRecordView record(image, index);
  // The 18 bytes are compared before and after, so a channel that was already erased reports no
  // change.
  ChannelClipboard before{};
  record.CopyTo(before);
  if (!IsProgrammed(image, index))
    record.Erase();
  else if (!HasTransmit(image, index))
    record.EraseTransmit();
  ChannelClipboard after{};
  record.CopyTo(after);
  return after != before;
}

RadioImage OpenedImage(const ImageBytes& bytes) {
  RadioImage image;
  image.Assign(bytes);
  // The limits have to come from the new bytes before the erasing, which compares each frequency
  // with them.
  image.ReadBandLimits();
  EraseOutOfBandFields(image);
  return image;
}

bool EraseOutOfBandFields(RadioImage& image) {
  bool changed = false;
  for (ChannelIndex index = kFirstChannel; index <= kLastChannel; ++index.value)
    changed = EraseOutOfBandFields(image, index) || changed;
  return changed;
}

}  // namespace qx70
