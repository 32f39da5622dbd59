/*
 * Checks the views that read and write one channel inside a radio image, down to single addresses.
 * Most tests start from a patterned image without 0xFF bytes, write through a view and compare the
 * result with an untouched copy, so a stray write shows as well as a missing one. A channel's
 * bytes lie in two places, a 16-byte record and a 2-byte name extension, and the expected
 * addresses are built as unions of such ranges. The views keep no copy of the image, so a reader
 * sees what a writer changed after the reader was made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "core/image/ChannelRecordView.h"

namespace qx70 {
namespace {

// Channel 7 (index 6) sits mid-image: record 0x060..0x06F, extension 0xC7C, 0xC7D.
constexpr ChannelIndex kIndex = ChannelIndex::FromNumber(7);
// Records are 16 bytes apart: index 6 times 16 is 0x060.
constexpr int kRecord = 0x060;
// Extensions are 2 bytes apart: index 149, used further down, lies 143 channels later, and 0xC7C
// plus 286 is 0xD9A.
constexpr int kExtension = 0xC7C;

// An image of distinct non-0xFF bytes, so any byte written shows.
RadioImage Patterned() {
  RadioImage image;
  // The remainder runs from 0x00 to 0xEF and repeats after 240 addresses: 0x060 holds 0x60 and
  // 0xC7C holds 0x4C.
  for (int a = 0; a < kImageSize; ++a) image[a] = static_cast<std::uint8_t>(a % 0xF0);
  return image;
}

// Compares values, so a byte rewritten with what it already held does not count as changed.
std::set<int> ChangedAddresses(const RadioImage& before, const RadioImage& after) {
  std::set<int> changed;
  for (int a = 0; a < kImageSize; ++a)
    if (before[a] != after[a]) changed.insert(a);
  return changed;
}

std::set<int> Range(int from, int count) {
  std::set<int> addresses;
  for (int a = from; a < from + count; ++a) addresses.insert(a);
  return addresses;
}

std::set<int> Union(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST(ChannelRecord, Numbering) {
  EXPECT_EQ(ChannelIndex::FromNumber(1).value, 0);
  EXPECT_EQ(ChannelIndex::FromNumber(199), kLastChannel);
  EXPECT_EQ(ChannelIndex(198).Number(), 199);
  EXPECT_EQ(RecordAddress(kFirstChannel), 0x000);
  EXPECT_EQ(RecordAddress(kIndex), kRecord);
  EXPECT_EQ(NameExtensionAddress(kIndex), kExtension);
}

// Every write lands on exactly the bytes of its field and leaves the rest of the image alone.
TEST(ChannelRecord, EachWriteTouchesExactlyItsBytes) {
  struct Case {
    const char* what;
    std::function<void(ChannelRecordView&)> write;
    std::set<int> addresses;
    std::vector<std::uint8_t> bytes;  // in address order
  };
  // Frequencies are stored as decimal digit pairs, lowest pair first: 14652500 splits into 14 65
  // 25 00 and is stored as 00 25 65 14. Tone 67.0 becomes 0670, stored as 70 06. In names, digits
  // stand for themselves and letters go on from A = 10, so X is 33; the last two characters go to
  // the extension.
  const std::vector<Case> cases = {
      {"receive frequency",
       [](ChannelRecordView& r) { r.SetUnits(FrequencyField::Receive, 14652500); },
       Range(kRecord + 0, 4),
       {0x00, 0x25, 0x65, 0x14}},
      {"transmit frequency",
       [](ChannelRecordView& r) { r.SetUnits(FrequencyField::Transmit, 44600625); },
       Range(kRecord + 4, 4),
       {0x25, 0x06, 0x60, 0x44}},
      {"receive signalling",
       [](ChannelRecordView& r) { r.SetCode(SignalField::Receive, SignalCode::Tone(0)); },
       Range(kRecord + 8, 2),
       {0x70, 0x06}},
      {"transmit signalling",
       [](ChannelRecordView& r) { r.SetCode(SignalField::Transmit, SignalCode::Dcs(0, true)); },
       Range(kRecord + 10, 2),
       {0x23, 0xC0}},
      {"flags", [](ChannelRecordView& r) { r.SetFlags(0x2A); }, Range(kRecord + 12, 1), {0x2A}},
      {"name",
       [](ChannelRecordView& r) { r.SetName("AB1XY"); },
       Union(Range(kRecord + 13, 3), Range(kExtension, 2)),
       {10, 11, 1, 33, 34}},
      {"name erased", [](ChannelRecordView& r) { r.EraseName(); }, Union(Range(kRecord + 13, 3), Range(kExtension, 2)),
       std::vector<std::uint8_t>(5, 0xFF)},
      {"erase", [](ChannelRecordView& r) { r.Erase(); }, Union(Range(kRecord, 16), Range(kExtension, 2)),
       std::vector<std::uint8_t>(18, 0xFF)},
      {"erase transmit", [](ChannelRecordView& r) { r.EraseTransmit(); },
       Union(Range(kRecord + 4, 4), Range(kRecord + 10, 2)), std::vector<std::uint8_t>(6, 0xFF)},
  };
  for (const Case& k : cases) {
    const RadioImage before = Patterned();
    RadioImage image = before;
    ChannelRecordView record(image, kIndex);
    k.write(record);
    EXPECT_EQ(ChangedAddresses(before, image), k.addresses) << k.what;
    std::vector<std::uint8_t> written;
    // A set iterates in ascending order, so the record bytes come before the extension bytes, as
    // in the case's list.
    for (int a : k.addresses) written.push_back(image[a]);
    EXPECT_EQ(written, k.bytes) << k.what;
  }
}

TEST(ChannelRecord, ReadsBackWhatItWrote) {
  RadioImage image = Patterned();
  ChannelRecordView record(image, kIndex);
  EXPECT_FALSE(record.IsErased());
  record.SetUnits(FrequencyField::Receive, 14652500);
  record.SetUnits(FrequencyField::Transmit, 44600625);
  record.SetCode(SignalField::Receive, SignalCode::Tone(0));        // 67.0
  record.SetCode(SignalField::Transmit, SignalCode::Dcs(0, true));  // D023I
  record.SetFlags(0x2A);
  record.SetName("AB1XY");
  const ConstChannelRecordView reader(image, kIndex);
  EXPECT_EQ(reader.Units(FrequencyField::Receive), 14652500);
  EXPECT_EQ(reader.Units(FrequencyField::Transmit), 44600625);
  EXPECT_EQ(reader.Code(SignalField::Receive), SignalCode::Tone(0));
  EXPECT_EQ(reader.Code(SignalField::Transmit), SignalCode::Dcs(0, true));
  EXPECT_EQ(reader.Flags(), 0x2A);
  EXPECT_EQ(reader.Name(), "AB1XY");
  record.Erase();
  // The reader was made before the erase and has to see it, which a view holding copied values
  // would not.
  EXPECT_TRUE(reader.IsErased());
  EXPECT_TRUE(reader.Code(SignalField::Receive).IsNone());
}

// The clipboard holds the 16 record bytes then the extension pair, and a
// round trip through another channel moves exactly those 18 bytes.
TEST(ChannelRecord, ClipboardRoundTrip) {
  const RadioImage before = Patterned();
  RadioImage image = before;
  ChannelClipboard clipboard{};
  ConstChannelRecordView(image, kIndex).CopyTo(clipboard);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(clipboard[static_cast<std::size_t>(i)], before[kRecord + i]) << i;
  EXPECT_EQ(clipboard[16], before[kExtension]);
  EXPECT_EQ(clipboard[17], before[kExtension + 1]);

  const ChannelIndex other = ChannelIndex::FromNumber(150);  // record 0x950, extension 0xD9A
  ChannelRecordView(image, other).CopyFrom(clipboard);
  // All 18 bytes can show as changed because the pattern differs between the channels: the target
  // record held 0xE0 to 0xEF where the source holds 0x60 to 0x6F.
  EXPECT_EQ(ChangedAddresses(before, image), Union(Range(0x950, 16), Range(0xD9A, 2)));
  ChannelClipboard back{};
  ConstChannelRecordView(image, other).CopyTo(back);
  EXPECT_EQ(back, clipboard);

  RadioImage copied = before;
  // Source and target views share one image here; the direct copy must give the same bytes as the
  // way through the clipboard.
  ChannelRecordView(copied, other).CopyFrom(ConstChannelRecordView(copied, kIndex));
  EXPECT_EQ(copied.Bytes(), image.Bytes());
}

}  // namespace
}  // namespace qx70
