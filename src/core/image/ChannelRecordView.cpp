/*
 * Reads and writes one channel's fields directly in the radio image, with no copy kept in between.
 * Frequencies, signalling and names go through their codecs, while flags, erasing and copying work
 * on plain bytes. Copying and whole erasing treat the 16-byte record and the separate name
 * extension pair as one unit of 18 bytes. A view holds only a reference and an index, so the image
 * must outlive it.
 */
#include "core/image/ChannelRecordView.h"

#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/image/SignalCodec.h"

namespace qx70 {

// An erased field also decodes to 0; IsErased tells the two apart.
std::int64_t ConstChannelRecordView::Units(FrequencyField field) const {
  return DecodeFrequencyUnits(image_, index_, field);
}

SignalCode ConstChannelRecordView::Code(SignalField field) const { return DecodeSignalCode(image_, index_, field); }

std::uint8_t ConstChannelRecordView::Flags() const { return image_[FlagsAddress(index_)]; }

std::string ConstChannelRecordView::Name() const { return DecodeName(image_, index_); }

bool ConstChannelRecordView::IsErased(FrequencyField field) const {
  return image_[FieldAddress(index_, field)] == 0xFF;
}

// Bytes 0..15 take the record and 16..17 the extension pair. For index 2 they come from addresses
// 32..47 and 0xC74..0xC75.
void ConstChannelRecordView::CopyTo(ChannelClipboard& clipboard) const {
  const int o = RecordAddress(index_);
  for (int i = 0; i < record::kSize; ++i) clipboard[static_cast<std::size_t>(i)] = image_[o + i];
  const int e = NameExtensionAddress(index_);
  for (int i = 0; i < record::kExtensionSize; ++i)
    clipboard[static_cast<std::size_t>(record::kSize + i)] = image_[e + i];
}

void ChannelRecordView::SetUnits(FrequencyField field, std::int64_t units) {
  EncodeFrequencyUnits(image_, Index(), field, units);
}

void ChannelRecordView::SetCode(SignalField field, SignalCode code) { EncodeSignalCode(image_, Index(), field, code); }

void ChannelRecordView::SetFlags(std::uint8_t flags) { image_[FlagsAddress(Index())] = flags; }

void ChannelRecordView::SetName(std::string_view text) { EncodeName(image_, Index(), text); }

// Goes by character position, since characters 1..3 and 4..5 lie in different places.
void ChannelRecordView::EraseName() {
  for (int position = 1; position <= kNameLength; ++position) image_[NameByteAddress(Index(), position)] = 0xFF;
}

void ChannelRecordView::Erase() {
  const int o = RecordAddress(Index());
  for (int i = 0; i < record::kSize; ++i) image_[o + i] = 0xFF;
  const int e = NameExtensionAddress(Index());
  for (int i = 0; i < record::kExtensionSize; ++i) image_[e + i] = 0xFF;
}

// For index 2 this fills 36..39 and 42..43; the receive fields, flags and name stay.
void ChannelRecordView::EraseTransmit() {
  const int f = FieldAddress(Index(), FrequencyField::Transmit);
  for (int i = 0; i < record::kFrequencySize; ++i) image_[f + i] = 0xFF;
  const int s = FieldAddress(Index(), SignalField::Transmit);
  for (int i = 0; i < record::kSignalSize; ++i) image_[s + i] = 0xFF;
}

void ChannelRecordView::CopyFrom(const ChannelClipboard& clipboard) {
  const int o = RecordAddress(Index());
  for (int i = 0; i < record::kSize; ++i) image_[o + i] = clipboard[static_cast<std::size_t>(i)];
  const int e = NameExtensionAddress(Index());
  for (int i = 0; i < record::kExtensionSize; ++i)
    image_[e + i] = clipboard[static_cast<std::size_t>(record::kSize + i)];
}

// The bytes pass through a local buffer, so the other view may belong to the same image or another
// one.
void ChannelRecordView::CopyFrom(ConstChannelRecordView other) {
  ChannelClipboard bytes{};
  other.CopyTo(bytes);
  CopyFrom(bytes);
}

}  // namespace qx70
