#include "core/editor/ChannelEdits.h"

#include <algorithm>

#include "core/image/ChannelRecordView.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/text/TextTable.h"

namespace qx70 {

namespace {

// Bits 1 and 2 of the flags: the lockout kinds. A channel made by typing its
// receive frequency starts from the erased 0xFF with both cleared (Off), which
// keeps scan Add and power High.
constexpr std::uint8_t kNewChannelFlagsMask = 0xF9;

std::string& Cell(ChannelRowTexts& cells, int column) { return cells[static_cast<std::size_t>(column - 1)]; }

}  // namespace

bool IsTextColumn(int column) { return column == kColRxFreq || column == kColTxFreq || column == kColName; }

int TextCap(int column) { return column == kColName ? kNameTextCap : kFrequencyTextCap; }

char FilterTypedCharacter(int column, char typed) {
  if (column == kColRxFreq || column == kColTxFreq) return (typed >= '0' && typed <= '9') || typed == '.' ? typed : 0;
  if (column != kColName) return 0;
  if (typed >= 'a' && typed <= 'z') typed = static_cast<char>(typed - 'a' + 'A');
  return NameCode(typed) != kNoCharacter ? typed : 0;
}

bool CommitTextCell(RadioImage& image, int channelNumber, int column, std::string_view original, std::string_view text,
                    ChannelRowTexts& cells, Language language) {
  if (text == original) return false;
  const ChannelIndex index = ChannelIndex::FromNumber(channelNumber);
  ChannelRecordView channel(image, index);
  switch (column) {
    case kColRxFreq: {
      if (text.empty()) {
        // The receive frequency deleted: the channel goes, with its two bits.
        cells.fill(std::string());
        EraseWholeChannel(image, index);
        return false;
      }
      const CheckedText checked = CheckFrequency(text, image.Limits());
      Cell(cells, kColRxFreq) = checked.text;
      channel.SetFrequency(FrequencyField::Receive, checked.text);
      if (Cell(cells, kColDecode).empty()) {
        // An erased channel becomes a receive-only channel. Its signalling
        // bytes stay 0xFF (None) and its transmit frequency stays erased.
        Cell(cells, kColDecode) = LoadText(TextId::None, language);
        Cell(cells, kColScan) = LoadText(TextId::Add, language);
        Cell(cells, kColPower) = LoadText(TextId::High, language);
        Cell(cells, kColBcl) = LoadText(TextId::Off, language);
        channel.SetFlags(static_cast<std::uint8_t>(channel.Flags() & kNewChannelFlagsMask));
        image.SetBit(addr::InUseBitmap, index.value, true);
        image.SetBit(addr::ScanBitmap, index.value, true);
      }
      return checked.warn;
    }
    case kColTxFreq: {
      if (text.empty()) {
        ClearTxFrequency(image, channelNumber, cells);
        return false;
      }
      const CheckedText checked = CheckFrequency(text, image.Limits());
      Cell(cells, kColTxFreq) = checked.text;
      StoreTxFrequency(image, channelNumber, checked.text, cells, language);
      return checked.warn;
    }
    case kColName:
      Cell(cells, kColName) = std::string(text);
      if (text.empty())
        channel.EraseName();
      else
        channel.SetName(text);
      return false;
    default: return false;
  }
}

void StoreTxFrequency(RadioImage& image, int channelNumber, std::string_view checkedText, ChannelRowTexts& cells,
                      Language language) {
  EncodeFrequency(image, ChannelIndex::FromNumber(channelNumber), FrequencyField::Transmit, checkedText);
  if (Cell(cells, kColEncode).empty()) Cell(cells, kColEncode) = LoadText(TextId::None, language);
}

void ClearTxFrequency(RadioImage& image, int channelNumber, ChannelRowTexts& cells) {
  Cell(cells, kColTxFreq).clear();
  Cell(cells, kColEncode).clear();
  ChannelRecordView(image, ChannelIndex::FromNumber(channelNumber)).EraseTransmit();
}

int ListOfColumn(int column) {
  if (column == kColDecode || column == kColEncode) return 0;
  if (column == kColBcl || column == kColScan || column == kColPower) return 1;
  return -1;
}

std::vector<std::string> ChoiceEntries(int column, Language language) {
  std::vector<TextId> ids;
  switch (column) {
    case kColBcl: ids = {TextId::Off, TextId::Carrier, TextId::QtDqt}; break;
    case kColScan: ids = {TextId::Add, TextId::Del}; break;
    case kColPower: ids = {TextId::Low, TextId::High}; break;
    default: break;
  }
  std::vector<std::string> entries;
  for (TextId id : ids) entries.push_back(LoadText(id, language));
  return entries;
}

int ChoiceSelection(int column, std::string_view cellText, Language language) {
  const std::vector<std::string> entries = ChoiceEntries(column, language);
  if (entries.size() > 2 && cellText == entries[2]) return 2;
  if (entries.size() > 1 && cellText == entries[1]) return 1;
  return 0;
}

bool ChooseListEntry(RadioImage& image, int channelNumber, int column, std::string_view entry, ChannelRowTexts& cells,
                     Language language) {
  if (ListOfColumn(column) < 0 || Cell(cells, column) == entry) return false;
  Cell(cells, column) = std::string(entry);
  const ChannelIndex index = ChannelIndex::FromNumber(channelNumber);
  ChannelRecordView channel(image, index);
  std::uint8_t flags = channel.Flags();
  switch (column) {
    case kColDecode: channel.SetSignal(SignalField::Receive, entry); return true;
    case kColEncode: channel.SetSignal(SignalField::Transmit, entry); return true;
    case kColBcl:
      flags |= kBclMask;
      if (entry == LoadText(TextId::QtDqt, language))
        flags = static_cast<std::uint8_t>(flags & ~kBclCarrier);
      else if (entry == LoadText(TextId::Carrier, language))
        flags = static_cast<std::uint8_t>(flags & ~kBclQt);
      else
        flags = static_cast<std::uint8_t>(flags & ~kBclMask);
      break;
    case kColScan: {
      const bool add = entry == LoadText(TextId::Add, language);
      flags = add ? static_cast<std::uint8_t>(flags | kScanFlag) : static_cast<std::uint8_t>(flags & ~kScanFlag);
      image.SetBit(addr::ScanBitmap, index.value, add);
      break;
    }
    case kColPower:
      flags = entry == LoadText(TextId::High, language) ? static_cast<std::uint8_t>(flags | kHighPowerFlag)
                                                        : static_cast<std::uint8_t>(flags & ~kHighPowerFlag);
      break;
    default: break;
  }
  channel.SetFlags(flags);
  return true;
}

void EraseWholeChannel(RadioImage& image, ChannelIndex index) {
  ChannelRecordView(image, index).Erase();
  image.SetBit(addr::InUseBitmap, index.value, false);
  image.SetBit(addr::ScanBitmap, index.value, false);
}

void CopyWholeChannel(RadioImage& image, ChannelIndex from, ChannelIndex to) {
  ChannelRecordView(image, to).CopyFrom(ConstChannelRecordView(image, from));
  image.SetBit(addr::InUseBitmap, to.value, image.Bit(addr::InUseBitmap, from.value));
  image.SetBit(addr::ScanBitmap, to.value, image.Bit(addr::ScanBitmap, from.value));
}

bool CopyChannel(const RadioImage& image, int channelNumber, ChannelClipboard& clipboard) {
  const ConstChannelRecordView channel(image, ChannelIndex::FromNumber(channelNumber));
  if (channel.IsErased()) return false;
  channel.CopyTo(clipboard);
  return true;
}

void PasteChannel(RadioImage& image, int channelNumber, const ChannelClipboard& clipboard) {
  const ChannelIndex index = ChannelIndex::FromNumber(channelNumber);
  ChannelRecordView channel(image, index);
  channel.CopyFrom(clipboard);
  if (!InBand(channel.Frequency(FrequencyField::Receive), image.Limits())) {
    // The table shows such a channel as erased and erases it when it draws the
    // row; the bitmaps must not tell the radio otherwise.
    EraseWholeChannel(image, index);
    return;
  }
  image.SetBit(addr::InUseBitmap, index.value, true);
  image.SetBit(addr::ScanBitmap, index.value, (channel.Flags() & kScanFlag) != 0);
}

bool ClipboardInBand(const RadioImage& image, const ChannelClipboard& clipboard) {
  RadioImage decoded;
  for (int i = 0; i < record::kFrequencySize; ++i)
    decoded[FieldAddress(kFirstChannel, FrequencyField::Receive) + i] =
        clipboard[static_cast<std::size_t>(record::kReceiveFrequency + i)];
  return InBand(DecodeFrequency(decoded, kFirstChannel, FrequencyField::Receive), image.Limits());
}

bool LastChannelInUse(const RadioImage& image) {
  return InBand(DecodeFrequency(image, kLastChannel, FrequencyField::Receive), image.Limits());
}

bool InsertChannel(RadioImage& image, int channelNumber) {
  if (LastChannelInUse(image)) return false;
  const ChannelIndex opened = ChannelIndex::FromNumber(channelNumber);
  for (ChannelIndex k = kLastChannel; k > opened; --k.value) CopyWholeChannel(image, ChannelIndex(k.value - 1), k);
  EraseWholeChannel(image, opened);
  return true;
}

void DeleteChannel(RadioImage& image, int channelNumber) {
  for (ChannelIndex k = ChannelIndex::FromNumber(channelNumber); k < kLastChannel; ++k.value)
    CopyWholeChannel(image, ChannelIndex(k.value + 1), k);
  EraseWholeChannel(image, kLastChannel);
}

}  // namespace qx70
