#include "core/editor/ChannelEdits.h"

#include <algorithm>

#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/image/SignalCodec.h"
#include "core/text/TextTable.h"

namespace qx70 {

namespace {

// Bits 1 and 2 of the flags: the lockout kinds. A channel made by typing its
// receive frequency starts from the erased 0xFF with both cleared (Off), which
// keeps scan Add and power High.
constexpr std::uint8_t kNewChannelFlagsMask = 0xF9;

std::string& Cell(ChannelRowTexts& cells, int column) { return cells[static_cast<std::size_t>(column - 1)]; }

int Record(int row) { return kBlockSize * (row - 1); }

void EraseName(RadioImage& image, int c) {
  for (int position = 1; position <= kNameLength; ++position) image[NameByteAddress(c, position)] = 0xFF;
}

}  // namespace

bool IsTextColumn(int column) { return column == kColRxFreq || column == kColTxFreq || column == kColName; }

int TextCap(int column) { return column == kColName ? kNameTextCap : kFrequencyTextCap; }

char FilterTypedCharacter(int column, char typed) {
  if (column == kColRxFreq || column == kColTxFreq) return (typed >= '0' && typed <= '9') || typed == '.' ? typed : 0;
  if (column != kColName) return 0;
  if (typed >= 'a' && typed <= 'z') typed = static_cast<char>(typed - 'a' + 'A');
  return NameCode(typed) != kNoCharacter ? typed : 0;
}

bool CommitTextCell(RadioImage& image, int row, int column, std::string_view original, std::string_view text,
                    ChannelRowTexts& cells, Language language) {
  if (text == original) return false;
  const int c = row - 1;
  const int o = Record(row);
  switch (column) {
    case kColRxFreq: {
      if (text.empty()) {
        // The receive frequency deleted: the channel goes, with its two bits.
        cells.fill(std::string());
        EraseWholeChannel(image, c);
        return false;
      }
      const CheckedText checked = CheckFrequency(text, image.Limits());
      Cell(cells, kColRxFreq) = checked.text;
      EncodeFrequency(image, c, 0, checked.text);
      if (Cell(cells, kColDecode).empty()) {
        // An erased channel becomes a receive-only channel. Its signalling
        // bytes stay 0xFF (None) and its transmit frequency stays erased.
        Cell(cells, kColDecode) = LoadText(TextId::None, language);
        Cell(cells, kColScan) = LoadText(TextId::Add, language);
        Cell(cells, kColPower) = LoadText(TextId::High, language);
        Cell(cells, kColBcl) = LoadText(TextId::Off, language);
        image[o + kFlagsByte] = static_cast<std::uint8_t>(image[o + kFlagsByte] & kNewChannelFlagsMask);
        image.SetBit(addr::InUseBitmap, c, true);
        image.SetBit(addr::ScanBitmap, c, true);
      }
      return checked.warn;
    }
    case kColTxFreq: {
      if (text.empty()) {
        ClearTxFrequency(image, row, cells);
        return false;
      }
      const CheckedText checked = CheckFrequency(text, image.Limits());
      Cell(cells, kColTxFreq) = checked.text;
      StoreTxFrequency(image, row, checked.text, cells, language);
      return checked.warn;
    }
    case kColName:
      Cell(cells, kColName) = std::string(text);
      if (text.empty())
        EraseName(image, c);
      else
        EncodeName(image, c, text);
      return false;
    default:
      return false;
  }
}

void StoreTxFrequency(RadioImage& image, int row, std::string_view checkedText, ChannelRowTexts& cells,
                      Language language) {
  EncodeFrequency(image, row - 1, 4, checkedText);
  if (Cell(cells, kColEncode).empty()) Cell(cells, kColEncode) = LoadText(TextId::None, language);
}

void ClearTxFrequency(RadioImage& image, int row, ChannelRowTexts& cells) {
  Cell(cells, kColTxFreq).clear();
  Cell(cells, kColEncode).clear();
  const int o = Record(row);
  for (int i : {4, 5, 6, 7, 10, 11}) image[o + i] = 0xFF;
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
    default:
      break;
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

bool ChooseListEntry(RadioImage& image, int row, int column, std::string_view entry, ChannelRowTexts& cells,
                     Language language) {
  if (ListOfColumn(column) < 0 || Cell(cells, column) == entry) return false;
  Cell(cells, column) = std::string(entry);
  const int c = row - 1;
  std::uint8_t& flags = image[Record(row) + kFlagsByte];
  switch (column) {
    case kColDecode:
      EncodeSignal(image, c, kReceiveSignal, entry);
      break;
    case kColEncode:
      EncodeSignal(image, c, kTransmitSignal, entry);
      break;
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
      image.SetBit(addr::ScanBitmap, c, add);
      break;
    }
    case kColPower:
      flags = entry == LoadText(TextId::High, language) ? static_cast<std::uint8_t>(flags | kHighPowerFlag)
                                                        : static_cast<std::uint8_t>(flags & ~kHighPowerFlag);
      break;
    default:
      break;
  }
  return true;
}

void EraseWholeChannel(RadioImage& image, int c) {
  const int o = kBlockSize * c;
  for (int i = 0; i < kBlockSize; ++i) image[o + i] = 0xFF;
  image[NameExtension(c)] = 0xFF;
  image[NameExtension(c) + 1] = 0xFF;
  image.SetBit(addr::InUseBitmap, c, false);
  image.SetBit(addr::ScanBitmap, c, false);
}

void CopyWholeChannel(RadioImage& image, int from, int to) {
  for (int i = 0; i < kBlockSize; ++i) image[kBlockSize * to + i] = image[kBlockSize * from + i];
  image[NameExtension(to)] = image[NameExtension(from)];
  image[NameExtension(to) + 1] = image[NameExtension(from) + 1];
  image.SetBit(addr::InUseBitmap, to, image.Bit(addr::InUseBitmap, from));
  image.SetBit(addr::ScanBitmap, to, image.Bit(addr::ScanBitmap, from));
}

bool CopyChannel(const RadioImage& image, int row, ChannelClipboard& clipboard) {
  const int o = Record(row);
  // A programmed receive frequency never has 0xFF in its lowest byte.
  if (image[o] == 0xFF) return false;
  for (int i = 0; i < kBlockSize; ++i) clipboard[static_cast<std::size_t>(i)] = image[o + i];
  clipboard[16] = image[NameExtension(row - 1)];
  clipboard[17] = image[NameExtension(row - 1) + 1];
  return true;
}

void PasteChannel(RadioImage& image, int row, const ChannelClipboard& clipboard) {
  const int c = row - 1;
  const int o = Record(row);
  for (int i = 0; i < kBlockSize; ++i) image[o + i] = clipboard[static_cast<std::size_t>(i)];
  image[NameExtension(c)] = clipboard[16];
  image[NameExtension(c) + 1] = clipboard[17];
  if (!InBand(DecodeFrequency(image, c, 0), image.Limits())) {
    // The table shows such a channel as erased and erases it when it draws the
    // row; the bitmaps must not tell the radio otherwise.
    EraseWholeChannel(image, c);
    return;
  }
  image.SetBit(addr::InUseBitmap, c, true);
  image.SetBit(addr::ScanBitmap, c, (image[o + kFlagsByte] & kScanFlag) != 0);
}

bool ClipboardInBand(const RadioImage& image, const ChannelClipboard& clipboard) {
  RadioImage decoded;
  for (int i = 0; i < 4; ++i) decoded[i] = clipboard[static_cast<std::size_t>(i)];
  return InBand(DecodeFrequency(decoded, 0, 0), image.Limits());
}

bool LastChannelInUse(const RadioImage& image) {
  return InBand(DecodeFrequency(image, kChannelCount - 1, 0), image.Limits());
}

bool InsertChannel(RadioImage& image, int row) {
  if (LastChannelInUse(image)) return false;
  const int c = row - 1;
  for (int k = kChannelCount - 1; k > c; --k) CopyWholeChannel(image, k - 1, k);
  EraseWholeChannel(image, c);
  return true;
}

void DeleteChannel(RadioImage& image, int row) {
  for (int k = row - 1; k < kChannelCount - 1; ++k) CopyWholeChannel(image, k + 1, k);
  EraseWholeChannel(image, kChannelCount - 1);
}

}  // namespace qx70
