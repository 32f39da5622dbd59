/*
 * Works on blocks of channels inside a radio image: moving, erasing, sorting, filling and
 * searching. Copy, clear, fill down and sort of a range turn first..last into a selection and run
 * the selection version, while insert and delete of a range shift whole channels directly.
 * Inserting before a selection is built from range inserts, one per run. The image passed in holds
 * all the state, and the single-channel rules of the editor do the writing, except in a sort,
 * which puts back raw bytes and bits. Selections have to be ascending and free of repeats, since
 * several steps rely on it.
 */
#include "core/editor/ChannelRanges.h"

#include <algorithm>
#include <optional>

#include "core/editor/ChannelRows.h"
#include "core/image/Channel.h"
#include "core/image/ChannelRecordView.h"

namespace qx70 {

namespace {

// A channel with its two bits, as it moves.
struct MovedChannel {
  ChannelClipboard bytes{};
  bool inUse = false;
  bool scan = false;
  std::optional<Channel> channel;  // the sort keys; nothing for a channel that is not programmed
};

// Reads everything a move needs before anything is overwritten. The decoded channel serves
// comparison only; Put writes back the raw bytes, so contents that do not decode survive a move
// too.
MovedChannel Take(const RadioImage& image, ChannelIndex index) {
  MovedChannel moved;
  const ConstChannelRecordView view(image, index);
  view.CopyTo(moved.bytes);
  moved.inUse = image.Bit(addr::InUseBitmap, index.value);
  moved.scan = image.Bit(addr::ScanBitmap, index.value);
  moved.channel = ReadChannel(image, index);
  return moved;
}

// Restores both bits exactly as taken instead of deriving them from the record, unlike a paste.
void Put(RadioImage& image, ChannelIndex index, const MovedChannel& moved) {
  ChannelRecordView(image, index).CopyFrom(moved.bytes);
  image.SetBit(addr::InUseBitmap, index.value, moved.inUse);
  image.SetBit(addr::ScanBitmap, index.value, moved.scan);
}

}  // namespace

ChannelSelection ChannelsOfRange(int first, int last) {
  ChannelSelection channels;
  // Limits outside 1..199 are clipped, and a reversed range gives an empty selection: 195..205
  // becomes 195 to 199, and 5..3 becomes nothing.
  for (int number = std::max(first, 1); number <= std::min(last, kChannelCount); ++number) channels.push_back(number);
  return channels;
}

std::vector<ChannelClipboard> CopyChannelRange(const RadioImage& image, int first, int last) {
  return CopyChannelSelection(image, ChannelsOfRange(first, last));
}

std::vector<ChannelClipboard> CopyChannelSelection(const RadioImage& image, const ChannelSelection& channels) {
  std::vector<ChannelClipboard> copied;
  for (int number : channels) {
    ChannelClipboard bytes{};
    ConstChannelRecordView(image, ChannelIndex::FromNumber(number)).CopyTo(bytes);
    copied.push_back(bytes);
  }
  return copied;
}

bool PasteChannelRange(RadioImage& image, int channelNumber, const std::vector<ChannelClipboard>& channels) {
  // The last channel written is start + size - 1: three channels fit at 197 (197 + 3 - 1 = 199)
  // but are refused at 198. The check comes before the first write, so a refusal leaves the image
  // untouched.
  if (channels.empty() || channelNumber < 1 || channelNumber + static_cast<int>(channels.size()) - 1 > kChannelCount)
    return false;
  for (std::size_t i = 0; i < channels.size(); ++i)
    PasteChannel(image, channelNumber + static_cast<int>(i), channels[i]);
  return true;
}

bool InsertChannelRange(RadioImage& image, int channelNumber, int count) {
  if (count < 1 || channelNumber < 1 || channelNumber + count - 1 > kChannelCount) return false;
  // These last `count` channels are the ones that fall off the end. Only being programmed blocks
  // the insert; other bytes left there are lost.
  for (int number = kChannelCount - count + 1; number <= kChannelCount; ++number)
    if (IsProgrammed(image, ChannelIndex::FromNumber(number))) return false;
  // Runs from the bottom up because source and target overlap: with count 2, 197 goes to 199
  // before 195 is written over 197. Going upwards would overwrite channels not yet moved.
  for (int number = kChannelCount; number >= channelNumber + count; --number)
    CopyWholeChannel(image, ChannelIndex::FromNumber(number - count), ChannelIndex::FromNumber(number));
  for (int number = channelNumber; number < channelNumber + count; ++number)
    EraseWholeChannel(image, ChannelIndex::FromNumber(number));
  return true;
}

void DeleteChannelRange(RadioImage& image, int first, int last) {
  const int count = last - first + 1;
  if (count < 1) return;
  // Runs upwards, the reverse of an insert, so each source is read before it becomes a target.
  // Deleting 10..12 copies 13 to 10 and finally 199 to 196, then 197..199 are erased.
  for (int number = first; number + count <= kChannelCount; ++number)
    CopyWholeChannel(image, ChannelIndex::FromNumber(number + count), ChannelIndex::FromNumber(number));
  for (int number = kChannelCount - count + 1; number <= kChannelCount; ++number)
    EraseWholeChannel(image, ChannelIndex::FromNumber(number));
}

namespace {

// Binary search, so it gives right answers only for an ascending selection.
bool Selected(const ChannelSelection& channels, int number) {
  return std::binary_search(channels.begin(), channels.end(), number);
}

}  // namespace

bool InsertBeforeSelection(RadioImage& image, const ChannelSelection& channels) {
  const int count = static_cast<int>(channels.size());
  // Checking the two ends is enough because the selection is ascending.
  if (count < 1 || channels.front() < 1 || channels.back() > kChannelCount) return false;
  for (int number = kChannelCount - count + 1; number <= kChannelCount; ++number)
    if (IsProgrammed(image, ChannelIndex::FromNumber(number))) return false;
  // Run by run from the bottom, so the runs above keep their numbers until
  // their own turn; the channels pushed off the end are all erased ones.
  RadioImage inserted = image;
  // For {2, 3, 7}, one channel is opened at 7 first, then two at 2, so the old channel 7 ends up
  // at 10. The work is done on a copy, so a refusal halfway leaves the caller's image as it was.
  for (std::size_t end = channels.size(); end > 0;) {
    std::size_t start = end - 1;
    while (start > 0 && channels[start - 1] == channels[start] - 1) --start;
    if (!InsertChannelRange(inserted, channels[start], static_cast<int>(end - start))) return false;
    end = start;
  }
  image = inserted;
  return true;
}

// Closes the gaps in one pass. `kept` is the next free place and never runs ahead of `number`, so
// no unread channel is overwritten. With {2, 4} selected, 3 goes to 2, 5 to 3 and 199 to 197, then
// 198 and 199 are erased.
void DeleteChannelSelection(RadioImage& image, const ChannelSelection& channels) {
  int kept = 1;
  for (int number = 1; number <= kChannelCount; ++number) {
    if (Selected(channels, number)) continue;
    if (kept != number) CopyWholeChannel(image, ChannelIndex::FromNumber(number), ChannelIndex::FromNumber(kept));
    ++kept;
  }
  for (int number = kept; number <= kChannelCount; ++number) EraseWholeChannel(image, ChannelIndex::FromNumber(number));
}

namespace {

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return folded;
}

}  // namespace

std::optional<FoundCell> FindChannel(const RadioImage& image, std::string_view query, int from, bool forward,
                                     Language language) {
  const std::string wanted = Folded(query);
  if (wanted.empty()) return std::nullopt;
  // The last of the 199 steps lands on `from` itself, so a match found only there is still
  // returned.
  for (int step = 1; step <= kChannelCount; ++step) {
    const int offset = forward ? step : -step;
    // Adding the count before the second remainder keeps the result positive, as C++ remainders
    // take the sign of the dividend. Backward from 1: -1 becomes 198, giving channel 199; forward
    // from 199 gives 1.
    const int number = ((from - 1 + offset) % kChannelCount + kChannelCount) % kChannelCount + 1;
    const ChannelRowTexts cells = RenderChannelRow(image, number, language);
    for (int column : {kColRxFreq, kColTxFreq, kColDecode, kColEncode, kColName})
      if (Folded(cells[static_cast<std::size_t>(column - 1)]).find(wanted) != std::string::npos)
        return FoundCell{number, column};
  }
  return std::nullopt;
}

void ClearChannelRange(RadioImage& image, int first, int last) {
  ClearChannelSelection(image, ChannelsOfRange(first, last));
}

void ClearChannelSelection(RadioImage& image, const ChannelSelection& channels) {
  for (int number : channels) EraseWholeChannel(image, ChannelIndex::FromNumber(number));
}

bool FillDownColumn(RadioImage& image, int first, int last, int column) {
  return FillDownSelection(image, ChannelsOfRange(first, last), column);
}

bool FillDownSelection(RadioImage& image, const ChannelSelection& channels, int column) {
  if (channels.size() < 2) return false;
  // Only a programmed channel has settings to give.
  const std::optional<Channel> source = ReadChannel(image, ChannelIndex::FromNumber(channels.front()));
  // An unprogrammed first channel changes nothing, whatever the column.
  if (!source) return false;
  // A full copy to compare with at the end, so filling in values already present returns false.
  const ImageBytes before = image.Bytes();
  for (std::size_t i = 1; i < channels.size(); ++i) {
    const ChannelIndex index = ChannelIndex::FromNumber(channels[i]);
    // Handled before the programmed check, because a receive frequency is what turns an erased
    // channel into a programmed one.
    if (column == kColRxFreq) {
      StoreRxFrequency(image, index, source->receive);
      continue;
    }
    if (!IsProgrammed(image, index)) continue;
    switch (column) {
      case kColTxFreq:
        if (source->transmit)
          StoreTxFrequency(image, index, *source->transmit);
        else
          ClearTxFrequency(image, index);
        break;
      case kColDecode: ChooseSignal(image, index, SignalField::Receive, source->decode); break;
      case kColEncode:
        // Both sides need a transmit frequency; otherwise the target keeps its encode setting.
        if (source->transmit && HasTransmit(image, index))
          ChooseSignal(image, index, SignalField::Transmit, source->encode);
        break;
      case kColBcl: ChooseLockout(image, index, source->lockout); break;
      case kColScan: ChooseScan(image, index, source->scan); break;
      case kColPower: ChoosePower(image, index, source->power); break;
      case kColName: StoreName(image, index, source->name); break;
      default: break;
    }
  }
  return image.Bytes() != before;
}

void SortChannelRange(RadioImage& image, int first, int last, ChannelSortKey key) {
  SortChannelSelection(image, ChannelsOfRange(first, last), key);
}

void SortChannelSelection(RadioImage& image, const ChannelSelection& places, ChannelSortKey key) {
  std::vector<MovedChannel> channels;
  for (int number : places) channels.push_back(Take(image, ChannelIndex::FromNumber(number)));
  std::stable_sort(channels.begin(), channels.end(), [key](const MovedChannel& a, const MovedChannel& b) {
    // Programmed channels come first; two unprogrammed ones count as equal, so the stable sort
    // keeps their order.
    if (a.channel.has_value() != b.channel.has_value()) return a.channel.has_value();
    if (!a.channel) return false;
    if (key == ChannelSortKey::NameThenFrequency && a.channel->name != b.channel->name) {
      // An empty string compares lowest, so without this line unnamed channels would come before
      // named ones.
      if (a.channel->name.empty() != b.channel->name.empty()) return !a.channel->name.empty();
      return a.channel->name < b.channel->name;
    }
    if (key == ChannelSortKey::DecodeThenFrequency || key == ChannelSortKey::EncodeThenFrequency) {
      const bool decode = key == ChannelSortKey::DecodeThenFrequency;
      const SignalCode x = decode ? a.channel->decode : a.channel->encode;
      const SignalCode y = decode ? b.channel->decode : b.channel->encode;
      // No signalling (or no transmit side at all) after every tone and code.
      const int px = x.IsNone() ? 1000 : x.ListPosition();
      const int py = y.IsNone() ? 1000 : y.ListPosition();
      if (px != py) return px < py;
    }
    // Also settles ties in name or signalling; equal frequencies keep their earlier order.
    return a.channel->receive < b.channel->receive;
  });
  // The sorted channels fill the selected places in ascending order, so with places 3, 7 and 9 the
  // first goes to 3.
  for (std::size_t i = 0; i < channels.size(); ++i) Put(image, ChannelIndex::FromNumber(places[i]), channels[i]);
}

}  // namespace qx70
