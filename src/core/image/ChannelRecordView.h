#pragma once
// A view of one channel's record (see ChannelRecord.h for its layout): each
// field read and written through its codec, the whole channel erased or
// copied with its name extension pair.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/image/ChannelRecord.h"
#include "core/image/RadioImage.h"
#include "core/image/SignalCodec.h"

namespace qx70 {

// Reading one channel's record.
class ConstChannelRecordView {
 public:
  ConstChannelRecordView(const RadioImage& image, ChannelIndex index) : image_(image), index_(index) {}

  ChannelIndex Index() const { return index_; }
  // A frequency field in 10 Hz units, as its BCD digits read.
  std::int64_t Units(FrequencyField field) const;
  SignalCode Code(SignalField field) const;
  std::uint8_t Flags() const;
  std::string Name() const;
  // 0xFF in a frequency field's lowest byte, which no BCD frequency has.
  bool IsErased(FrequencyField field) const;
  // The receive frequency erased: the channel is.
  bool IsErased() const { return IsErased(FrequencyField::Receive); }
  void CopyTo(ChannelClipboard& clipboard) const;

 private:
  const RadioImage& image_;
  ChannelIndex index_;
};

// Reading and writing one channel's record.
class ChannelRecordView : public ConstChannelRecordView {
 public:
  ChannelRecordView(RadioImage& image, ChannelIndex index) : ConstChannelRecordView(image, index), image_(image) {}

  void SetUnits(FrequencyField field, std::int64_t units);
  void SetCode(SignalField field, SignalCode code);
  void SetFlags(std::uint8_t flags);
  void SetName(std::string_view text);
  // The five name bytes 0xFF.
  void EraseName();
  // All 16 record bytes and the name extension pair 0xFF.
  void Erase();
  // Transmit frequency and transmit signalling 0xFF.
  void EraseTransmit();
  void CopyFrom(const ChannelClipboard& clipboard);
  // The 18 bytes of another channel over this one.
  void CopyFrom(ConstChannelRecordView other);

 private:
  RadioImage& image_;
};

}  // namespace qx70
