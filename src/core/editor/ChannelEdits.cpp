/*
 * Carries out the edits of the channel table on a radio image: typed cells, list choices, and
 * whole-channel copy, paste, insert and delete. The entry points for cells take a channel number
 * and a column and pass the work to functions for one field, which write through a
 * ChannelRecordView. Besides its record, a channel has a bit in the in-use bitmap and one in the
 * scan bitmap, and the functions that create, erase, copy or move a channel update these along
 * with the record. The returned bool differs by family: the Choose functions report that something
 * was written, while CommitTextCell and TypeChannel report that a frequency calls for the range
 * warning.
 */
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

// What the cell of a field shows, as a setting: nothing while the channel (or,
// for the transmit side, its transmit frequency) is not there.
bool Shows(const RadioImage& image, ChannelIndex index, SignalField field) {
  return field == SignalField::Receive ? IsProgrammed(image, index) : HasTransmit(image, index);
}

// Shared by the three settings packed into the flags byte: of reads one setting from the byte,
// with returns the byte with that setting replaced, so the other bits pass through it. Returns
// false when nothing had to be written.
template <typename Setting>
bool ChooseFlag(RadioImage& image, ChannelIndex index, Setting setting, Setting (*of)(std::uint8_t),
                std::uint8_t (*with)(std::uint8_t, Setting)) {
  ChannelRecordView channel(image, index);
  // The stored bits count as the current setting only for a programmed channel. Otherwise the
  // choice is written and reported as a change, even if the bits happen to match.
  if (IsProgrammed(image, index) && of(channel.Flags()) == setting) return false;
  channel.SetFlags(with(channel.Flags(), setting));
  return true;
}

}  // namespace

bool IsTextColumn(int column) { return column == kColRxFreq || column == kColTxFreq || column == kColName; }

int TextCap(int column) { return column == kColName ? kNameTextCap : kFrequencyTextCap; }

// Returns the character to insert, or 0 when the column refuses it. Each character is judged
// alone, without the text already in the cell.
char FilterTypedCharacter(int column, char typed) {
  if (column == kColRxFreq || column == kColTxFreq) return (typed >= '0' && typed <= '9') || typed == '.' ? typed : 0;
  if (column != kColName) return 0;
  // Capitals are made before the lookup, so a typed 'a' is checked and returned as 'A'.
  if (typed >= 'a' && typed <= 'z') typed = static_cast<char>(typed - 'a' + 'A');
  return NameCode(typed) != kNoCharacter ? typed : 0;
}

bool CommitTextCell(RadioImage& image, int channelNumber, int column, std::string_view original,
                    std::string_view text) {
  // Leaving a cell as it was writes nothing, so passing through an empty receive cell does not
  // erase the channel.
  if (text == original) return false;
  const ChannelIndex index = ChannelIndex::FromNumber(channelNumber);
  switch (column) {
    case kColRxFreq: {
      if (text.empty()) {
        // The receive frequency deleted: the channel goes, with its two bits.
        EraseWholeChannel(image, index);
        return false;
      }
      // The checked value is stored even when warn is set; the warning does not cancel the edit.
      const CheckedUnits checked = CheckFrequencyUnits(text, image.Limits());
      StoreRxFrequency(image, index, checked.units);
      return checked.warn;
    }
    case kColTxFreq: {
      if (text.empty()) {
        // Only the transmit side goes; the channel's bits in both bitmaps stay as they are.
        ClearTxFrequency(image, index);
        return false;
      }
      const CheckedUnits checked = CheckFrequencyUnits(text, image.Limits());
      StoreTxFrequency(image, index, checked.units);
      return checked.warn;
    }
    case kColName: StoreName(image, index, text); return false;
    default: return false;
  }
}

// Stores the units as given, so callers check them against the band first. On a channel that is
// not programmed this also creates it, with fresh flags and both bitmap bits set.
void StoreRxFrequency(RadioImage& image, ChannelIndex index, std::int64_t units) {
  ChannelRecordView channel(image, index);
  // Must be read before the frequency is written: afterwards the channel can already count as
  // programmed, and the setup of a new one would be skipped.
  const bool created = !IsProgrammed(image, index);
  // A channel that is not programmed shows as an erased row, and that is what
  // it is begun from.
  if (created) channel.Erase();
  channel.SetUnits(FrequencyField::Receive, units);
  if (created) {
    // Its signalling bytes stay 0xFF (None) and its transmit frequency stays erased.
    channel.SetFlags(static_cast<std::uint8_t>(channel.Flags() & kNewChannelFlagsMask));
    // Done only on creation. Retuning an existing channel leaves its scan bit alone, so one taken
    // out of the scan stays out.
    image.SetBit(addr::InUseBitmap, index.value, true);
    image.SetBit(addr::ScanBitmap, index.value, true);
  }
}

void StoreTxFrequency(RadioImage& image, ChannelIndex index, std::int64_t units) {
  ChannelRecordView(image, index).SetUnits(FrequencyField::Transmit, units);
}

void ClearTxFrequency(RadioImage& image, ChannelIndex index) { ChannelRecordView(image, index).EraseTransmit(); }

void StoreName(RadioImage& image, ChannelIndex index, std::string_view name) {
  ChannelRecordView channel(image, index);
  if (name.empty())
    channel.EraseName();
  else
    channel.SetName(name);
}

// Groups the columns by the kind of list they open: 0 for the signalling list, 1 for the short
// lists of ChoiceEntries, -1 for a column without a list.
int ListOfColumn(int column) {
  if (column == kColDecode || column == kColEncode) return 0;
  if (column == kColBcl || column == kColScan || column == kColPower) return 1;
  return -1;
}

// The order of the entries must match the values of Lockout, Scan and Power, because
// ChooseListEntry casts a position straight to the enum and ListEntryOf casts it back. Position 2
// of the lockout list, for instance, is stored as static_cast<Lockout>(2). Other columns get an
// empty list.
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

// Gives the list position to preselect. A signalling cell that shows nothing gives -1, while the
// short lists fall back to their first entry on a channel that is not programmed.
int ListEntryOf(const RadioImage& image, int channelNumber, int column) {
  const ChannelIndex index = ChannelIndex::FromNumber(channelNumber);
  const ConstChannelRecordView channel(image, index);
  const bool programmed = IsProgrammed(image, index);
  switch (column) {
    case kColDecode:
    case kColEncode: {
      const SignalField field = column == kColDecode ? SignalField::Receive : SignalField::Transmit;
      return Shows(image, index, field) ? channel.Code(field).ListPosition() : -1;
    }
    case kColBcl: return programmed ? static_cast<int>(LockoutOf(channel.Flags())) : 0;
    case kColScan: return programmed ? static_cast<int>(ScanOf(channel.Flags())) : 0;
    case kColPower: return programmed ? static_cast<int>(PowerOf(channel.Flags())) : 0;
    default: return -1;
  }
}

bool ChooseSignal(RadioImage& image, ChannelIndex index, SignalField field, SignalCode code) {
  ChannelRecordView channel(image, index);
  // An equal code is skipped only if the cell shows it. A code behind a blank cell is written
  // again and reported as a change.
  if (Shows(image, index, field) && channel.Code(field) == code) return false;
  channel.SetCode(field, code);
  return true;
}

bool ChooseLockout(RadioImage& image, ChannelIndex index, Lockout lockout) {
  return ChooseFlag(image, index, lockout, &LockoutOf, &WithLockout);
}

bool ChooseScan(RadioImage& image, ChannelIndex index, Scan scan) {
  if (!ChooseFlag(image, index, scan, &ScanOf, &WithScan)) return false;
  // The scan setting is held twice, in the flags and in the bitmap, and both must agree. The
  // bitmap is touched only when the flags were written.
  image.SetBit(addr::ScanBitmap, index.value, scan == Scan::Add);
  return true;
}

bool ChoosePower(RadioImage& image, ChannelIndex index, Power power) {
  return ChooseFlag(image, index, power, &PowerOf, &WithPower);
}

bool ChooseListEntry(RadioImage& image, int channelNumber, int column, int entry) {
  const ChannelIndex index = ChannelIndex::FromNumber(channelNumber);
  // The language is irrelevant here, as only the number of entries is used. A column without a
  // list has none, so the range test below refuses every entry.
  const int entries = column == kColDecode || column == kColEncode
                          ? kSignalCount
                          : static_cast<int>(ChoiceEntries(column, Language::English).size());
  // Keeps the casts below within the enum values and the position within the signalling list.
  if (entry < 0 || entry >= entries) return false;
  switch (column) {
    case kColDecode: return ChooseSignal(image, index, SignalField::Receive, SignalCode::AtListPosition(entry));
    case kColEncode: return ChooseSignal(image, index, SignalField::Transmit, SignalCode::AtListPosition(entry));
    case kColBcl: return ChooseLockout(image, index, static_cast<Lockout>(entry));
    case kColScan: return ChooseScan(image, index, static_cast<Scan>(entry));
    case kColPower: return ChoosePower(image, index, static_cast<Power>(entry));
    default: return false;
  }
}

// Finds the position of the text in the given language and leaves the rest to the overload above.
// A text that matches no entry keeps the position negative and returns false with nothing written.
bool ChooseListEntry(RadioImage& image, int channelNumber, int column, std::string_view entry, Language language) {
  int position = -1;
  if (column == kColDecode || column == kColEncode) {
    position = SignalIndex(entry, language);
  } else {
    const std::vector<std::string> entries = ChoiceEntries(column, language);
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == entry) position = static_cast<int>(i);
  }
  return position >= 0 && ChooseListEntry(image, channelNumber, column, position);
}

// Enters a whole channel as if its cells were typed one after another, writing only what differs
// from the value shown. The receive frequency has to come first, since creating a channel erases
// its record and resets its flags, which would wipe out anything set earlier. Returns true if
// either frequency calls for the range warning.
bool TypeChannel(RadioImage& image, ChannelIndex index, const Channel& value) {
  // The row as the table would show it before the first key.
  EraseOutOfBandFields(image, index);
  const BandLimits band = image.Limits();
  bool warn = false;
  if (!IsProgrammed(image, index) || DecodeFrequencyUnits(image, index, FrequencyField::Receive) != value.receive) {
    const CheckedUnits rx = CheckFrequency(value.receive, band);
    warn = rx.warn || warn;
    StoreRxFrequency(image, index, rx.units);
  }
  // Read after the receive step on purpose: if that step created the channel, an old transmit
  // frequency is already gone and must not be taken for the current one.
  const std::optional<std::int64_t> shownTx =
      HasTransmit(image, index) ? std::optional(DecodeFrequencyUnits(image, index, FrequencyField::Transmit))
                                : std::nullopt;
  // Comparing the optionals covers absence too: none on both sides writes nothing, none only in
  // value clears the frequency, and any other difference stores the new one.
  if (shownTx != value.transmit) {
    if (!value.transmit) {
      ClearTxFrequency(image, index);
    } else {
      const CheckedUnits tx = CheckFrequency(*value.transmit, band);
      warn = tx.warn || warn;
      StoreTxFrequency(image, index, tx.units);
    }
  }
  ChooseSignal(image, index, SignalField::Receive, value.decode);
  // Without a transmit frequency the cell is blank, so value.encode is ignored.
  if (value.transmit) ChooseSignal(image, index, SignalField::Transmit, value.encode);
  ChooseLockout(image, index, value.lockout);
  ChooseScan(image, index, value.scan);
  ChoosePower(image, index, value.power);
  if (DecodeName(image, index) != value.name) StoreName(image, index, value.name);
  return warn;
}

void EraseWholeChannel(RadioImage& image, ChannelIndex index) {
  ChannelRecordView(image, index).Erase();
  image.SetBit(addr::InUseBitmap, index.value, false);
  image.SetBit(addr::ScanBitmap, index.value, false);
}

// Takes both bitmap bits from the source channel rather than working them out from the record, so
// a moved channel keeps exactly the bits it had.
void CopyWholeChannel(RadioImage& image, ChannelIndex from, ChannelIndex to) {
  ChannelRecordView(image, to).CopyFrom(ConstChannelRecordView(image, from));
  image.SetBit(addr::InUseBitmap, to.value, image.Bit(addr::InUseBitmap, from.value));
  image.SetBit(addr::ScanBitmap, to.value, image.Bit(addr::ScanBitmap, from.value));
}

// An erased channel returns false and leaves the previous clipboard content in place.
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
  // Tested after the copy, so it judges the pasted record against the band of the receiving image.
  if (!IsProgrammed(image, index)) {
    // The table shows such a channel as erased and erases it when it draws the
    // row; the bitmaps must not tell the radio otherwise.
    EraseWholeChannel(image, index);
    return;
  }
  image.SetBit(addr::InUseBitmap, index.value, true);
  // The scan bit is rebuilt from the pasted flags, since this paste has no source channel whose
  // bitmap bit could be copied.
  image.SetBit(addr::ScanBitmap, index.value, (channel.Flags() & kScanFlag) != 0);
}

// Tries the clipboard in a scratch image that has the same band, so the real image is not changed.
// The first channel is merely a free slot for the test.
bool ClipboardInBand(const RadioImage& image, const ChannelClipboard& clipboard) {
  RadioImage decoded;
  decoded.SetBandLimits(image.Limits());
  ChannelRecordView(decoded, kFirstChannel).CopyFrom(clipboard);
  return IsProgrammed(decoded, kFirstChannel);
}

bool LastChannelInUse(const RadioImage& image) { return IsProgrammed(image, kLastChannel); }

// Moves the channels from channelNumber onwards up by one and leaves that row erased. It refuses
// when the last channel is programmed, because the shift would overwrite it.
bool InsertChannel(RadioImage& image, int channelNumber) {
  if (LastChannelInUse(image)) return false;
  const ChannelIndex opened = ChannelIndex::FromNumber(channelNumber);
  // Runs from the end downwards so that each channel is copied before it is overwritten. Inserting
  // at 5 copies 198 to 199, then 197 to 198, and finally 5 to 6.
  for (ChannelIndex k = kLastChannel; k > opened; --k.value) CopyWholeChannel(image, ChannelIndex(k.value - 1), k);
  EraseWholeChannel(image, opened);
  return true;
}

void DeleteChannel(RadioImage& image, int channelNumber) {
  // Runs upwards for the same reason: deleting 5 copies 6 to 5, then 7 to 6, up to 199 to 198. For
  // the last channel the loop does nothing and only the erase remains.
  for (ChannelIndex k = ChannelIndex::FromNumber(channelNumber); k < kLastChannel; ++k.value)
    CopyWholeChannel(image, ChannelIndex(k.value + 1), k);
  // After the shift the last channel still holds what was also copied to the one before it, so it
  // is erased to avoid a duplicate.
  EraseWholeChannel(image, kLastChannel);
}

}  // namespace qx70
