// Range operations on whole channels: records, name extensions and both
// bitmaps move together; refused operations change nothing.
#include <gtest/gtest.h>

#include <functional>

#include "core/editor/ChannelRanges.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"

namespace qx70 {
namespace {

constexpr BandLimits kVhf{136, 174};

// A whole channel as it moves: 16 record bytes, the name pair, the two bits.
struct Whole {
  std::array<std::uint8_t, 18> bytes{};
  bool inUse = false;
  bool scan = false;
  friend bool operator==(const Whole&, const Whole&) = default;
};

Whole Of(const RadioImage& image, int number) {
  Whole whole;
  const ChannelIndex index = ChannelIndex::FromNumber(number);
  for (int i = 0; i < 16; ++i) whole.bytes[static_cast<std::size_t>(i)] = image[RecordAddress(index) + i];
  whole.bytes[16] = image[NameExtensionAddress(index)];
  whole.bytes[17] = image[NameExtensionAddress(index) + 1];
  whole.inUse = image.Bit(addr::InUseBitmap, index.value);
  whole.scan = image.Bit(addr::ScanBitmap, index.value);
  return whole;
}

bool Erased(const RadioImage& image, int number) {
  const Whole whole = Of(image, number);
  for (std::uint8_t b : whole.bytes)
    if (b != 0xFF) return false;
  return !whole.inUse && !whole.scan;
}

void Program(RadioImage& image, int number, const char* rx, const char* name, bool scan) {
  const ChannelIndex index = ChannelIndex::FromNumber(number);
  EncodeFrequency(image, index, FrequencyField::Receive, rx);
  image[FlagsAddress(index)] = scan ? 0xF9 : 0xF1;
  EncodeName(image, index, name);  // five characters: two in the name extension
  image.SetBit(addr::InUseBitmap, index.value, true);
  image.SetBit(addr::ScanBitmap, index.value, scan);
}

// Channels at both edges and with gaps: 1, 3, 4 (no scan), 198, 199.
class ChannelRangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image.SetBandLimits(kVhf);
    image.ClearImage();
    Program(image, 1, "150.00000", "DELTA", true);
    Program(image, 3, "140.00000", "ALPHA", true);
    Program(image, 4, "145.00000", "DELTA", false);
    Program(image, 198, "160.00000", "BRAVO", true);
    Program(image, 199, "137.50000", "ECHO1", false);
    original = image;
  }
  RadioImage image;
  RadioImage original;
};

TEST_F(ChannelRangesTest, CopiedRangePastesWholeChannelsWithGaps) {
  const std::vector<ChannelClipboard> copied = CopyChannelRange(image, 1, 4);
  ASSERT_EQ(copied.size(), 4u);
  ASSERT_TRUE(PasteChannelRange(image, 100, copied));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Of(image, 100 + i), Of(original, 1 + i)) << i;
  EXPECT_TRUE(Erased(image, 104));

  // Over programmed channels: an erased source channel erases its target.
  const std::vector<ChannelClipboard> edge = CopyChannelRange(image, 198, 199);
  ASSERT_TRUE(PasteChannelRange(image, 2, edge));
  EXPECT_EQ(Of(image, 2), Of(original, 198));
  EXPECT_EQ(Of(image, 3), Of(original, 199));
  ASSERT_TRUE(PasteChannelRange(image, 198, CopyChannelRange(original, 1, 2)));
  EXPECT_EQ(Of(image, 198), Of(original, 1));
  EXPECT_TRUE(Erased(image, 199));
}

TEST_F(ChannelRangesTest, PasteThatDoesNotFitChangesNothing) {
  const std::vector<ChannelClipboard> copied = CopyChannelRange(image, 1, 4);
  EXPECT_TRUE(PasteChannelRange(image, 196, copied));  // 196..199 fits
  image = original;
  EXPECT_FALSE(PasteChannelRange(image, 197, copied));
  EXPECT_FALSE(PasteChannelRange(image, 1, {}));
  EXPECT_EQ(image.Bytes(), original.Bytes());
}

TEST_F(ChannelRangesTest, DeleteClosesTheGapAndErasesTheEnd) {
  DeleteChannelRange(image, 2, 3);
  EXPECT_EQ(Of(image, 1), Of(original, 1));
  EXPECT_EQ(Of(image, 2), Of(original, 4));
  EXPECT_EQ(Of(image, 196), Of(original, 198));
  EXPECT_EQ(Of(image, 197), Of(original, 199));
  EXPECT_TRUE(Erased(image, 198));
  EXPECT_TRUE(Erased(image, 199));

  image = original;
  DeleteChannelRange(image, 1, kChannelCount);
  for (int n = 1; n <= kChannelCount; ++n) EXPECT_TRUE(Erased(image, n)) << n;
}

TEST_F(ChannelRangesTest, InsertMovesChannelsDownOrIsRefused) {
  // 198 and 199 in use: nothing can be pushed out.
  EXPECT_FALSE(InsertChannelRange(image, 2, 1));
  EXPECT_EQ(image.Bytes(), original.Bytes());

  DeleteChannelRange(image, 197, 199);  // now 1, 3, 4 only
  const RadioImage before = image;
  EXPECT_FALSE(InsertChannelRange(image, 1, 196));  // would push channel 4 to 200
  EXPECT_EQ(image.Bytes(), before.Bytes());
  ASSERT_TRUE(InsertChannelRange(image, 2, 3));
  EXPECT_EQ(Of(image, 1), Of(before, 1));
  for (int n = 2; n <= 4; ++n) EXPECT_TRUE(Erased(image, n)) << n;
  EXPECT_EQ(Of(image, 6), Of(before, 3));
  EXPECT_EQ(Of(image, 7), Of(before, 4));
  ASSERT_TRUE(InsertChannelRange(image, 1, 192));  // channel 4 was at 7, lands on 199
  EXPECT_EQ(Of(image, 199), Of(before, 4));
}

TEST_F(ChannelRangesTest, SortsProgrammedChannelsFirstStableAndWhole) {
  struct Case {
    ChannelSortKey key;
    int first, last;
    std::vector<int> order;  // original channel numbers now at first.. in turn
  };
  const Case cases[] = {
      {ChannelSortKey::ReceiveFrequency, 1, 199, {199, 3, 4, 1, 198}},
      {ChannelSortKey::NameThenFrequency, 1, 199, {3, 198, 4, 1, 199}},
      {ChannelSortKey::ReceiveFrequency, 1, 4, {3, 4, 1, 2}},  // only the range moves
  };
  for (const Case& c : cases) {
    image = original;
    SortChannelRange(image, c.first, c.last, c.key);
    for (std::size_t i = 0; i < c.order.size(); ++i)
      EXPECT_EQ(Of(image, c.first + static_cast<int>(i)), Of(original, c.order[i])) << i;
    if (c.last == kChannelCount)
      for (int n = c.first + static_cast<int>(c.order.size()); n <= kChannelCount; ++n) EXPECT_TRUE(Erased(image, n));
    else
      EXPECT_EQ(Of(image, 198), Of(original, 198));
  }
  // Equal keys keep their order: two DELTAs sort by frequency, and sorting
  // again changes nothing.
  SortChannelRange(image, 1, 199, ChannelSortKey::NameThenFrequency);
  const RadioImage once = image;
  SortChannelRange(image, 1, 199, ChannelSortKey::NameThenFrequency);
  EXPECT_EQ(image.Bytes(), once.Bytes());
}

}  // namespace
}  // namespace qx70

namespace qx70 {
namespace {

TEST_F(ChannelRangesTest, ClearErasesInPlaceAndMovesNothing) {
  ClearChannelRange(image, 3, 198);
  for (int n : {3, 4, 198}) EXPECT_TRUE(Erased(image, n)) << n;
  EXPECT_EQ(Of(image, 1), Of(original, 1));
  EXPECT_EQ(Of(image, 199), Of(original, 199));
}

// Fill down of each column from channel 1 over 1..4: the same setting on the
// programmed channels, by the rule of the cell's own edit; a receive
// frequency also programs the erased channel 2.
TEST_F(ChannelRangesTest, FillDownGivesTheFirstChannelsSettingToTheRange) {
  const ChannelIndex one = ChannelIndex::FromNumber(1);
  StoreTxFrequency(image, one, 15060000);
  ChooseSignal(image, one, SignalField::Receive, SignalCode::Tone(12));
  ChooseSignal(image, one, SignalField::Transmit, SignalCode::Tone(3));
  ChoosePower(image, one, Power::Low);
  StoreTxFrequency(image, ChannelIndex::FromNumber(4), 14560000);
  const RadioImage start = image;
  auto channel = [&](int n) { return ReadChannel(image, ChannelIndex::FromNumber(n)); };
  struct Case {
    int column;
    std::function<bool(const Channel&)> holds;
  };
  const Case cases[] = {
      {kColRxFreq, [](const Channel& c) { return c.receive == 15000000; }},
      {kColTxFreq, [](const Channel& c) { return c.transmit == 15060000; }},
      {kColDecode, [](const Channel& c) { return c.decode == SignalCode::Tone(12); }},
      {kColEncode, [](const Channel& c) { return !c.transmit || c.encode == SignalCode::Tone(3); }},
      {kColPower, [](const Channel& c) { return c.power == Power::Low; }},
      {kColName, [](const Channel& c) { return c.name == "DELTA"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    image = start;
    EXPECT_TRUE(FillDownColumn(image, 1, 4, c.column));
    EXPECT_EQ(channel(2).has_value(), c.column == kColRxFreq);
    for (int n : {3, 4}) {
      ASSERT_TRUE(channel(n)) << n;
      EXPECT_TRUE(c.holds(*channel(n))) << n;
    }
    EXPECT_EQ(Of(image, 198), Of(start, 198));
    EXPECT_EQ(channel(4)->receive, c.column == kColRxFreq ? 15000000 : 14500000);
  }
  // An erased first channel has nothing to give.
  image = start;
  EXPECT_FALSE(FillDownColumn(image, 2, 4, kColName));
  EXPECT_EQ(image.Bytes(), start.Bytes());
}

}  // namespace
}  // namespace qx70

namespace qx70 {
namespace {

// A name sort puts unnamed channels after the named ones; a signalling sort
// follows the list's order with the channels without signalling last, each
// key then by frequency.
TEST_F(ChannelRangesTest, SortsByNameAndBySignalling) {
  StoreName(image, ChannelIndex::FromNumber(198), "");
  ChooseSignal(image, ChannelIndex::FromNumber(1), SignalField::Receive, SignalCode::Tone(5));
  ChooseSignal(image, ChannelIndex::FromNumber(4), SignalField::Receive, SignalCode::Tone(2));
  const RadioImage start = image;
  struct Case {
    ChannelSortKey key;
    std::vector<int> order;
  };
  const Case cases[] = {
      {ChannelSortKey::NameThenFrequency, {3, 4, 1, 199, 198}},
      {ChannelSortKey::DecodeThenFrequency, {4, 1, 199, 3, 198}},
      {ChannelSortKey::EncodeThenFrequency, {199, 3, 4, 1, 198}},  // no transmit side anywhere: by frequency
  };
  for (const Case& c : cases) {
    image = start;
    SortChannelRange(image, 1, 199, c.key);
    for (std::size_t i = 0; i < c.order.size(); ++i)
      EXPECT_EQ(Of(image, 1 + static_cast<int>(i)), Of(start, c.order[i])) << static_cast<int>(c.key) << " " << i;
  }
}

}  // namespace
}  // namespace qx70

namespace qx70 {
namespace {

TEST_F(ChannelRangesTest, FindLooksAtFrequenciesNamesAndTonesAndWraps) {
  ChooseSignal(image, ChannelIndex::FromNumber(4), SignalField::Receive,
               SignalCode::Tone(ToneIndexOfTenths(885).value()));
  struct Case {
    const char* query;
    int from;
    bool forward;
    int channel, column;  // 0: not found
  };
  const Case cases[] = {
      {"delta", 1, true, 4, kColName},  {"DELTA", 4, true, 1, kColName},  // wraps round
      {"delta", 4, false, 1, kColName}, {"137.5", 1, true, 199, kColRxFreq},
      {"88.5", 1, true, 4, kColDecode}, {"echo", 199, true, 199, kColName},  // only itself: round to it
      {"nothing", 1, true, 0, 0},       {"", 1, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const auto found = FindChannel(image, c.query, c.from, c.forward, Language::English);
    ASSERT_EQ(found.has_value(), c.channel != 0);
    if (!found) continue;
    EXPECT_EQ(found->channel, c.channel);
    EXPECT_EQ(found->column, c.column);
  }
}

}  // namespace
}  // namespace qx70

namespace qx70 {
namespace {

// Channels taken one by one: each operation on exactly those, the others in
// their places (clear, fill down, sort) or closing up in order (delete), and
// an insert that opens as many erased channels before each run.
TEST_F(ChannelRangesTest, SeparateChannelsAsASelection) {
  const ChannelSelection taken{1, 4, 198};
  const std::vector<ChannelClipboard> copied = CopyChannelSelection(image, taken);
  ASSERT_EQ(copied.size(), 3u);
  ASSERT_TRUE(PasteChannelRange(image, 50, copied));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Of(image, 50 + i), Of(original, taken[static_cast<std::size_t>(i)])) << i;

  struct Case {
    const char* name;
    std::function<void(RadioImage&)> act;
    std::vector<int> from;  // channel n afterwards is the original channel from[n - 1] (0: erased), n = 1..
  };
  const Case cases[] = {
      {"clear", [&](RadioImage& i) { ClearChannelSelection(i, taken); }, {0, 0, 3, 0, 0}},
      {"delete", [&](RadioImage& i) { DeleteChannelSelection(i, taken); }, {2, 3, 5}},
      {"sort by frequency",
       [&](RadioImage& i) {
         SortChannelSelection(i, {1, 3, 199}, ChannelSortKey::ReceiveFrequency);
       },
       {199, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image = original;
    c.act(image);
    for (std::size_t n = 0; n < c.from.size(); ++n) {
      const int number = static_cast<int>(n) + 1;
      if (c.from[n] == 0)
        EXPECT_TRUE(Erased(image, number)) << number;
      else
        EXPECT_EQ(Of(image, number), Of(original, c.from[n])) << number;
    }
  }
  EXPECT_EQ(Of(image, 199), Of(original, 1));  // the sort's last place
  image = original;
  DeleteChannelSelection(image, taken);
  EXPECT_EQ(Of(image, 196), Of(original, 199));
  for (int n : {197, 198, 199}) EXPECT_TRUE(Erased(image, n)) << n;

  // Insert before 1 and before the run 3..4: channels 198 and 199 must be
  // free for the three opened channels, otherwise nothing changes.
  image = original;
  EXPECT_FALSE(InsertBeforeSelection(image, {1, 3, 4}));
  EXPECT_EQ(image.Bytes(), original.Bytes());
  ClearChannelRange(image, 197, 199);
  const RadioImage freed = image;
  ASSERT_TRUE(InsertBeforeSelection(image, {1, 3, 4}));
  for (int n : {1, 3, 4, 5}) EXPECT_TRUE(Erased(image, n)) << n;
  EXPECT_EQ(Of(image, 2), Of(freed, 1));
  EXPECT_EQ(Of(image, 6), Of(freed, 3));
  EXPECT_EQ(Of(image, 7), Of(freed, 4));

  // Fill down from the first selected channel to the others only.
  image = original;
  ChooseSignal(image, ChannelIndex::FromNumber(3), SignalField::Receive, SignalCode::Tone(7));
  const RadioImage toned = image;
  EXPECT_TRUE(FillDownSelection(image, {3, 199}, kColDecode));
  EXPECT_EQ(ReadChannel(image, ChannelIndex::FromNumber(199))->decode, SignalCode::Tone(7));
  EXPECT_EQ(Of(image, 4), Of(toned, 4));
  EXPECT_EQ(Of(image, 198), Of(toned, 198));
  EXPECT_FALSE(FillDownSelection(image, {3}, kColDecode));
}

}  // namespace
}  // namespace qx70
