// The byte rules of the radio-wide settings: optional features, the broadcast
// receiver and the memory map.
#include <gtest/gtest.h>

#include <vector>

#include "core/settings/BroadcastRadio.h"
#include "core/settings/MemoryMap.h"
#include "core/settings/OptionalFeatures.h"
#include "core/text/TextTable.h"

namespace qx70 {
namespace {

// Loads settings from a blank or patched image into a struct or cell texts, stores them back and
// checks the raw bytes. Optional features and the broadcast receiver share 0xE10 and 0xE12, so
// each store must merge its own bits into what the image already holds; several tests fill the
// other side's bits first to prove it. The memory map works on the same image as plain two-digit
// hex cells. Each test starts from a fresh image, so the order of the tests does not matter.
RadioImage BlankImage() {
  RadioImage image;
  image.ClearImage();
  return image;
}

// Takes a count, not an end address: (0xE1B, 5) covers 0xE1B to 0xE1F, the whole power-on message.
std::vector<int> Bytes(const RadioImage& image, int first, int count) {
  std::vector<int> bytes;
  for (int a = first; a < first + count; ++a) bytes.push_back(image[a]);
  return bytes;
}

// ---- optional features -------------------------------------------------------

TEST(OptionalFeatures, BlankImageReadsAsTheDialogListsIt) {
  const RadioImage image = BlankImage();
  std::vector<std::string> values;
  for (const FeatureLine& line : FeatureReportLines(image, Language::English)) values.push_back(line.value);
  const std::vector<std::string> expected{"60",      "3",      "Off",     "Manual",  "Frequency", "Time", "Auto", "Off",
                                          "Disable", "Enable", "Disable", "Disable", "3",         "1.0",  "Off",  ""};
  EXPECT_EQ(values, expected);
  // Voice prompt is read from the loaded struct here, not from a report line.
  EXPECT_EQ(LoadOptionalFeatures(image).voicePrompt, 0);
}

TEST(OptionalFeatures, ReportLabelsFollowTheLanguage) {
  RadioImage image = BlankImage();
  // The blank byte is 0x85, so 0x86 moves only the low two bits, from 01 to 10, and leaves the
  // other options in the byte alone.
  image[0xE10] = 0x86;  // work mode 2
  const auto en = FeatureReportLines(image, Language::English);
  const auto zh = FeatureReportLines(image, Language::Chinese);
  ASSERT_EQ(en.size(), 16u);
  ASSERT_EQ(zh.size(), 16u);
  EXPECT_EQ(en[0].label, "Time Out Timer[s]");
  EXPECT_EQ(en[4].value, "CH+Frequency");
  EXPECT_EQ(zh[4].value,
            LoadText(TextId::Ch, Language::Chinese) + "+" + LoadText(TextId::FrequencyLabel, Language::Chinese));
  EXPECT_EQ(en[15].label, "PowerOn Msg");
  EXPECT_EQ(zh[15].label, LoadText(TextId::PowerOnMessage, Language::Chinese));
  EXPECT_EQ(zh[13].value, "1.0");  // VOX delays are the same in both languages
}

TEST(OptionalFeatures, StoringABlankImageOnlyFillsTheMessageWithSpaces) {
  RadioImage image = BlankImage();
  StoreOptionalFeatures(LoadOptionalFeatures(image), image);
  // The bytes from 0xE13 on are list positions, not the values shown: squelch 3, time-out 2 for
  // "60", VOX gain 2 for "3" and VOX delay 2 for "1.0".
  EXPECT_EQ(Bytes(image, 0xE10, 7), (std::vector<int>{0x85, 0x18, 0x88, 3, 2, 2, 2}));
  EXPECT_EQ(Bytes(image, 0xE1B, 5), (std::vector<int>{36, 36, 36, 36, 36}));
  // Comparing the whole image proves that the five message bytes, now code 36 for a space, are the
  // only difference.
  RadioImage expected = BlankImage();
  for (int a = 0xE1B; a <= 0xE1F; ++a) expected[a] = 36;
  EXPECT_EQ(image.Bytes(), expected.Bytes());
}

TEST(OptionalFeatures, ValuesWithoutAListItemFallBackAndAreStoredAsShown) {
  struct Case {
    int address;
    int before;
    int after;  // the byte once loaded and stored again
  };
  // Each packed field falls back alone while the rest of its byte stays. 0x38 is 00 11 10 00 in
  // bit pairs from the top; the lamp pair 11 becomes 01 and gives 0x18. The fallback need not be
  // the blank image's value: work mode falls to 00, though a blank image holds 01.
  const Case cases[] = {
      {0xE14, 0x0C, 2},     // time-out above 9 -> "60"
      {0xE13, 0x0A, 3},     // squelch above 9 -> "3"
      {0xE15, 0x09, 2},     // VOX gain above 8 -> "3"
      {0xE16, 0x06, 2},     // VOX delay above 5 -> "1.0"
      {0xE10, 0x87, 0x84},  // work mode 11 -> CH (00)
      {0xE11, 0x1B, 0x18},  // scan mode 11 -> time (00)
      {0xE11, 0x38, 0x18},  // lamp 11 -> auto (01)
      {0xE11, 0xD8, 0x18},  // display mode 11 -> off (00)
  };
  for (const Case& c : cases) {
    RadioImage image = BlankImage();
    image[c.address] = static_cast<std::uint8_t>(c.before);
    StoreOptionalFeatures(LoadOptionalFeatures(image), image);
    EXPECT_EQ(image[c.address], c.after) << std::hex << c.address << " " << c.before;
  }
  // The report applies the same fallbacks straight from the image, with no store needed first.
  RadioImage image = BlankImage();
  image[0xE14] = 0x0C;
  EXPECT_EQ(FeatureReportLines(image, Language::English)[0].value, "60");
  image[0xE11] = 0x38;
  EXPECT_EQ(FeatureReportLines(image, Language::English)[6].value, "Auto");
}

TEST(OptionalFeatures, UnownedAndBroadcastBitsSurviveEveryStore) {
  // 0xE10 bits 2, 4, 5, 6, 7; 0xE11 bit 3; 0xE12 bits 2, 7.
  const int kept[3] = {0xF4, 0x08, 0x84};
  // Together with the loaded values and the default struct, this drives the owned bits both up and
  // down, so a store that wrote a whole byte instead of merging would disturb a kept bit in one of
  // the three passes.
  OptionalFeatures all;  // every owned field set
  all.timeOutTimer = 9;
  all.squelchLevel = 9;
  all.beep = all.keyLock = all.channelTeam = all.voicePrompt = 1;
  all.workMode = all.scanMode = all.lamp = all.powerOnDisplay = 2;
  all.showChannelName = all.batterySave = all.inverseFrequency = all.vox = true;
  all.voxGain = 8;
  all.voxDelay = 5;
  for (int value = 0; value < 256; ++value) {
    for (int i = 0; i < 3; ++i) {
      RadioImage image = BlankImage();
      image[0xE10 + i] = static_cast<std::uint8_t>(value);
      const RadioImage before = image;
      for (const OptionalFeatures& f : {LoadOptionalFeatures(before), all, OptionalFeatures{}}) {
        // Each feature set starts from the untouched copy; otherwise a bit lost in one pass would
        // carry over into the next.
        image = before;
        StoreOptionalFeatures(f, image);
        ASSERT_EQ(image[0xE10 + i] & kept[i], value & kept[i]) << i << " " << value;
        for (int a = 0; a < kImageSize; ++a) {
          // The features own 0xE10 to 0xE16 and the message at 0xE1B to 0xE1F. The four bytes
          // between must stay as they were; 0xE19 and 0xE1A hold the broadcast receiver's channel
          // and squelch.
          if (a < 0xE10 || a > 0xE1F || a == 0xE17 || a == 0xE18 || a == 0xE19 || a == 0xE1A) {
            ASSERT_EQ(image[a], before[a]) << std::hex << a;
          }
        }
      }
    }
  }
}

TEST(OptionalFeatures, EveryFieldRoundTrips) {
  OptionalFeatures f;
  f.timeOutTimer = 7;
  f.squelchLevel = 5;
  f.beep = 1;
  f.keyLock = 1;
  f.workMode = 2;
  f.scanMode = 1;
  f.lamp = 2;
  f.channelTeam = 1;
  f.voicePrompt = 1;
  f.showChannelName = true;
  f.inverseFrequency = true;
  f.vox = true;
  f.voxGain = 8;
  f.voxDelay = 4;
  f.powerOnDisplay = 1;
  // The trailing space matters: encoding pads to five places and loading returns the padding, so
  // "HI-5" would come back one character longer and fail the comparison.
  f.powerOnMessage = "HI-5 ";
  RadioImage image = BlankImage();
  StoreOptionalFeatures(f, image);
  EXPECT_EQ(LoadOptionalFeatures(image), f);
}

TEST(OptionalFeatures, PowerOnMessageDecoding) {
  struct Case {
    std::vector<int> bytes;
    std::string text;
  };
  // Codes 0 to 9 are the digits, 10 to 35 the letters, 36 the space and 37 to 43 the signs + = % /
  // [ ] -. A code outside the table, such as 44 or 255, drops the text gathered so far and
  // decoding goes on; 44 in the last place therefore leaves nothing.
  const Case cases[] = {
      {{10, 11, 36, 36, 36}, "AB   "}, {{10, 255, 11, 12, 13}, "BCD"},  // the 255 throws away the A before it
      {{255, 255, 255, 255, 255}, ""}, {{10, 11, 12, 13, 44}, ""},     {{43, 37, 38, 39, 40}, "-+=%/"},
  };
  for (const Case& c : cases) {
    RadioImage image = BlankImage();
    for (int i = 0; i < 5; ++i) image[0xE1B + i] = static_cast<std::uint8_t>(c.bytes[static_cast<std::size_t>(i)]);
    EXPECT_EQ(DecodePowerOnMessage(image), c.text);
  }
}

TEST(OptionalFeatures, PowerOnMessageEncoding) {
  struct Case {
    std::string text;
    std::vector<int> bytes;
  };
  // A character with no exact match still takes its place, as 255, and only the unused places
  // become spaces. Text past the fifth character is dropped.
  const Case cases[] = {
      {"AB", {10, 11, 36, 36, 36}},      {"", {36, 36, 36, 36, 36}},
      {"09[]-", {0, 9, 41, 42, 43}},     {"a#", {255, 255, 36, 36, 36}},  // exact match only
      {"ABCDEFG", {10, 11, 12, 13, 14}},
  };
  for (const Case& c : cases) {
    RadioImage image = BlankImage();
    EncodePowerOnMessage(c.text, image);
    EXPECT_EQ(Bytes(image, 0xE1B, 5), c.bytes) << c.text;
  }
}

// The filter turns small letters into capitals because the encoder matches exactly and would store
// 'a' as 255. A '\0' result means the key is refused.
TEST(OptionalFeatures, PowerOnKeyFilter) {
  EXPECT_EQ(FilterPowerOnKey('a'), 'A');
  EXPECT_EQ(FilterPowerOnKey('z'), 'Z');
  for (char ch : std::string("09AZ %+-/=[]")) EXPECT_EQ(FilterPowerOnKey(ch), ch);
  for (char ch : std::string("#.,_!\t")) EXPECT_EQ(FilterPowerOnKey(ch), '\0');
}

// ---- broadcast radio ---------------------------------------------------------

TEST(BroadcastRadio, BlankImageOpensEmptyAndStoresBackUnchanged) {
  RadioImage image = BlankImage();
  const BroadcastRadioSettings s = LoadBroadcastRadio(image);
  EXPECT_FALSE(s.on);
  EXPECT_EQ(s.workMode, 0);
  EXPECT_EQ(s.squelch, 0);
  EXPECT_EQ(s.monitor, 0);
  EXPECT_EQ(s.currentChannel, 0);
  for (const std::string& text : s.channels) EXPECT_EQ(text, "");
  // An empty channel text is written as four 0xFF bytes, which is what the blank table holds, so
  // opening and storing changes nothing.
  StoreBroadcastRadio(s, image);
  EXPECT_EQ(image.Bytes(), BlankImage().Bytes());
}

TEST(BroadcastRadio, EntryRule) {
  struct Case {
    const char* typed;
    const char* shown;
    bool warn;
  };
  // The range 87.5 to 107.975 is judged on the typed value, before rounding to the nearest 0.005
  // with halves going up. So 107.9750001 warns although it would round to the end itself, while
  // 88.0026 becomes 88.005 without a warning. Reading stops at a second point, a lone point counts
  // as 0, and an empty text stays empty.
  const Case cases[] = {
      {"88.1", "88.10000", false},
      {"108", "107.97500", true},
      {"50", "87.50000", true},
      {".", "87.50000", true},
      {"87.5", "87.50000", false},
      {"107.975", "107.97500", false},
      {"88.0024", "88.00000", false},
      {"88.0026", "88.00500", false},
      {"88.0025", "88.00500", false},
      {"99.9999", "100.00000", false},
      {"107.9750001", "107.97500", true},
      {"87.4999999", "87.50000", true},
      {"88.1.5", "88.10000", false},
      {"0088.1", "88.10000", false},
      {"", "", false},
      {"99999999999999999999", "107.97500", true},
  };
  for (const Case& c : cases) {
    const CheckedText result = CheckRadioFrequency(c.typed);
    EXPECT_EQ(result.text, c.shown) << c.typed;
    EXPECT_EQ(result.warn, c.warn) << c.typed;
  }
}

TEST(BroadcastRadio, ChannelEncodingAndDecoding) {
  struct Case {
    std::vector<int> bytes;
    const char* text;
  };
  // Eight decimal digits are packed two to a byte, lowest pair first: 107.97500 is 10797500,
  // stored as 00 75 79 10.
  const Case cases[] = {
      {{0x00, 0x00, 0x81, 0x08}, "88.10000"},
      {{0x00, 0x75, 0x79, 0x10}, "107.97500"},
      {{0x00, 0x00, 0x75, 0x08}, "87.50000"},
      {{0x00, 0x00, 0x50, 0x00}, "5.00000"},  // shown as stored, whatever the range
  };
  for (const Case& c : cases) {
    RadioImage image = BlankImage();
    // Channel 25 is the last row, at 0xEC0 to 0xEC3, so a write that ran over would hit the
    // frequency checked below.
    EncodeRadioChannel(image, 25, c.text);
    EXPECT_EQ(Bytes(image, RadioChannelAddress(25), 4), c.bytes) << c.text;
    EXPECT_EQ(DecodeRadioChannel(image, 25), c.text);
    EXPECT_EQ(image[0xEC4], 0x00);  // the frequency after the table is not touched
    EXPECT_EQ(image[0xEC7], 0x08);
  }
  RadioImage image = BlankImage();
  EXPECT_EQ(DecodeRadioChannel(image, 1), "");  // 0xFF
  for (int i = 0; i < 4; ++i) image[0xE60 + i] = 0;
  EXPECT_EQ(DecodeRadioChannel(image, 1), "");      // 0 is empty too
  // Decoding starts at the last byte: 08 and 75 give the digits 0875, then the A ends it. The
  // number 875 is read in units of 0.00001 MHz, hence 0.00875 and not 87.5.
  const int damaged[4] = {0x00, 0xA0, 0x75, 0x08};  // digits stop at the nibble A
  for (int i = 0; i < 4; ++i) image[0xE60 + i] = static_cast<std::uint8_t>(damaged[i]);
  EXPECT_EQ(DecodeRadioChannel(image, 1), "0.00875");
}

TEST(BroadcastRadio, StoreWritesOnlyItsBitsAndTheTable) {
  RadioImage image = BlankImage();
  image[0xE10] = 0xCF;  // every optional-feature bit set
  image[0xE12] = 0xFB;
  image[0xE19] = 30;  // above 24: opens as channel 1
  image[0xE1A] = 12;  // above 9: opens as squelch 0
  // 5 MHz lies outside the range the entry rule allows. Load and store do not apply that rule, so
  // an old value the user never edits survives.
  EncodeRadioChannel(image, 2, "5.00000");
  EncodeRadioChannel(image, 3, "88.10000");
  BroadcastRadioSettings s = LoadBroadcastRadio(image);
  EXPECT_EQ(s.currentChannel, 0);
  EXPECT_EQ(s.squelch, 0);
  EXPECT_EQ(s.channels[1], "5.00000");
  s.on = true;
  // The vector counts from 0 and the radio from 1: index 2 is channel 3 and index 24 is channel
  // 25.
  s.channels[2].clear();
  s.channels[24] = "107.97500";
  StoreBroadcastRadio(s, image);
  EXPECT_EQ(image[0xE10], 0xDF);
  EXPECT_EQ(image[0xE12], 0xFB);
  EXPECT_EQ(image[0xE19], 0);
  EXPECT_EQ(image[0xE1A], 0);
  EXPECT_EQ(Bytes(image, RadioChannelAddress(2), 4), (std::vector<int>{0x00, 0x00, 0x50, 0x00}));
  EXPECT_EQ(Bytes(image, RadioChannelAddress(3), 4), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Bytes(image, RadioChannelAddress(25), 4), (std::vector<int>{0x00, 0x75, 0x79, 0x10}));

  // This store works on the bytes the first one left: 0xDF loses bit 4 (on) and gains bit 5 (work
  // mode), giving 0xEF, and monitor sets bit 2 of 0xE12.
  s.on = false;
  s.workMode = 1;
  s.monitor = 1;
  StoreBroadcastRadio(s, image);
  EXPECT_EQ(image[0xE10], 0xEF);
  EXPECT_EQ(image[0xE12], 0xFF);
}

TEST(BroadcastRadio, ListTexts) {
  const auto channels = RadioListItems(RadioList::CurrentChannel, Language::English);
  // List positions are the stored values: "CH1" is 0 in 0xE19, and 25 entries match the channel
  // table.
  ASSERT_EQ(channels.size(), 25u);
  EXPECT_EQ(channels.front(), "CH1");
  EXPECT_EQ(channels.back(), "CH25");
  EXPECT_EQ(RadioListItems(RadioList::WorkMode, Language::English), (std::vector<std::string>{"VFO", "CH"}));
  EXPECT_EQ(RadioListItems(RadioList::Squelch, Language::Chinese).size(), 10u);
  EXPECT_EQ(RadioGridChannelHeading(Language::English), "RadioCH");
  EXPECT_EQ(RadioGridFrequencyHeading(Language::English), "Frequency(MHz)");
  EXPECT_EQ(RadioSetupCaption(Language::English), "RadioSetup");
  EXPECT_EQ(RadioChannelCaption(Language::English), "RadioChannel");
}

// ---- memory map --------------------------------------------------------------

TEST(MemoryMap, LabelsAndCellTexts) {
  EXPECT_EQ(MemoryRowLabel(0x00), "000_");
  EXPECT_EQ(MemoryRowLabel(0x1A), "01A_");
  EXPECT_EQ(MemoryRowLabel(0xFF), "0FF_");
  EXPECT_EQ(MemoryHeaderText(1), "0");
  EXPECT_EQ(MemoryHeaderText(16), "F");
  EXPECT_EQ(MemoryHeaderText(0), "");
  EXPECT_EQ(MemoryAddressLabel(1, 1), "0000");
  // Grid rows and columns count from 1, since row 0 and column 0 hold headings: row 27, column 8
  // is 26 * 16 + 7 = 0x1A7. MemoryRowLabel takes the row number from 0 instead.
  EXPECT_EQ(MemoryAddressLabel(0x1A + 1, 8), "01A7");
  EXPECT_EQ(MemoryAddressLabel(256, 16), "0FFF");
  RadioImage image;
  image[0xFFF] = 0xA5;
  image[0x010] = 0x07;
  EXPECT_EQ(MemoryCellText(image, 0xFFF), "A5");
  EXPECT_EQ(MemoryCellText(image, 0x010), "07");
}

// Leaving a cell pads it to two digits, and an empty cell becomes "FF". MemoryCellByte accepts
// exactly two hex digits, so a lone "1" must be committed before it can be read.
TEST(MemoryMap, CommitAndKeyRules) {
  EXPECT_EQ(CommitMemoryText("7"), "07");
  EXPECT_EQ(CommitMemoryText(""), "FF");
  EXPECT_EQ(CommitMemoryText("a5"), "A5");
  EXPECT_EQ(FilterMemoryKey('a', 0, false), 'A');
  EXPECT_EQ(FilterMemoryKey('5', 1, false), '5');
  EXPECT_EQ(FilterMemoryKey('5', 2, false), '\0');  // a third digit is refused
  EXPECT_EQ(FilterMemoryKey('5', 2, true), '5');    // unless it replaces a selection
  EXPECT_EQ(FilterMemoryKey('g', 0, false), '\0');
  EXPECT_EQ(MemoryCellByte("A5"), 0xA5);
  EXPECT_EQ(MemoryCellByte("0f"), 0x0F);
  EXPECT_FALSE(MemoryCellByte("G1"));
  EXPECT_FALSE(MemoryCellByte("1"));
}

TEST(MemoryMap, EnterMovesRightThenDownUntilRow199) {
  struct Case {
    GridCell from, to;
  };
  // Only the step down stops at row 199. Below it Enter still moves right within a row, as from
  // column 3 to 4 in row 256, and then stays in column 16.
  const Case cases[] = {
      {{1, 1}, {1, 2}},       {{1, 15}, {1, 16}},     {{1, 16}, {2, 1}},      {{198, 16}, {199, 1}},
      {{199, 16}, {199, 16}}, {{200, 16}, {200, 16}}, {{256, 16}, {256, 16}}, {{256, 3}, {256, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(NextMemoryCell(c.from), c.to) << c.from.row << "," << c.from.column;
}

TEST(MemoryMap, StoreWritesEveryCell) {
  RadioImage image = BlankImage();
  const RadioImage before = image;
  MemoryCells cells = ReadMemoryCells(image);
  StoreMemoryCells(cells, image);
  EXPECT_EQ(image.Bytes(), before.Bytes());
  cells[0xE05] = "12";
  cells[0x000] = "zz";  // never left by the editors; the byte is kept
  StoreMemoryCells(cells, image);
  // The loop also covers 0x000: its unreadable "zz" is skipped without stopping the store from
  // reaching 0xE05.
  for (int a = 0; a < kImageSize; ++a) EXPECT_EQ(image[a], a == 0xE05 ? 0x12 : before[a]) << std::hex << a;
}

}  // namespace
}  // namespace qx70
