// Byte rules of the channel table's edits, without any window.
#include <gtest/gtest.h>

#include "core/editor/ChannelEdits.h"
#include "core/editor/ChannelRows.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/text/TextTable.h"

namespace qx70 {
namespace {

RadioImage Blank(BandLimits band) {
  RadioImage image;
  image.SetBandLimits(band);
  image.ClearImage();
  return image;
}

// Channel on row programmed the way the editor leaves one: receive and transmit
// frequency, flags, a name, and its bits.
void Program(RadioImage& image, int row, const char* rx, const char* name, std::uint8_t flags = 0xF9) {
  // Only the receive frequency is written, so on a blank image the channel is receive-only: its
  // transmit and Encode cells are empty until a test stores a transmit frequency. The default
  // flags 0xF9 read as lockout Off, Scan Add and High power.
  const int c = row - 1;
  EncodeFrequency(image, ChannelIndex(c), FrequencyField::Receive, rx);
  image[16 * c + 12] = flags;
  EncodeName(image, ChannelIndex(c), name);
  image.SetBit(addr::InUseBitmap, c, true);
  // The scan setting lives in two places, bit 3 of the flags and the scan bitmap. Both are set
  // alike here, as the edits under test must keep them.
  image.SetBit(addr::ScanBitmap, c, (flags & 0x08) != 0);
}

ChannelRowTexts Row(const RadioImage& image, int row) { return RenderChannelRow(image, row, Language::English); }

// Collects what makes up one channel in the order ChannelClipboard uses: the 16 record bytes, then
// the two name extension bytes. That lets a test compare the result with a clipboard directly. The
// two bitmap bits are not part of it.
std::array<std::uint8_t, 18> WholeChannel(const RadioImage& image, int row) {
  std::array<std::uint8_t, 18> bytes{};
  const int record = RecordAddress(ChannelIndex::FromNumber(row));
  for (int i = 0; i < 16; ++i) bytes[static_cast<std::size_t>(i)] = image[record + i];
  bytes[16] = image[NameExtensionAddress(ChannelIndex::FromNumber(row))];
  bytes[17] = image[NameExtensionAddress(ChannelIndex::FromNumber(row)) + 1];
  return bytes;
}

// Rows count from 1 and bitmap bits from 0.
bool InUse(const RadioImage& image, int row) { return image.Bit(addr::InUseBitmap, row - 1); }
bool InScan(const RadioImage& image, int row) { return image.Bit(addr::ScanBitmap, row - 1); }

TEST(ChannelEdits, ReceiveFrequencyMakesNewChannel) {
  RadioImage image = Blank({400, 470});
  // The arguments after the column are the text the cell showed before and the text typed. The
  // result tells whether a warning is due, so false is the normal outcome of a stored value.
  EXPECT_FALSE(CommitTextCell(image, 3, kColRxFreq, "", "462.5"));
  EXPECT_EQ(Row(image, 3), (ChannelRowTexts{"462.50000", "", "None", "", "Off", "Add", "High", ""}));
  // The frequency is stored as decimal digit pairs, lowest pair first: 462.50000 becomes 00 00 25
  // 46. A new channel also gets flags 0xF9, which is the erased 0xFF with the two lockout bits
  // cleared; the transmit, signalling and name bytes stay erased.
  const std::array<std::uint8_t, 16> record{0x00, 0x00, 0x25, 0x46, 0xFF, 0xFF, 0xFF, 0xFF,
                                            0xFF, 0xFF, 0xFF, 0xFF, 0xF9, 0xFF, 0xFF, 0xFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(image[32 + i], record[static_cast<std::size_t>(i)]) << i;
  // Row 3 is bit 2 of the first bitmap byte, hence 0x04.
  EXPECT_EQ(image[addr::InUseBitmap], 0x04);
  EXPECT_EQ(image[addr::ScanBitmap], 0x04);

  // A second frequency for the same channel changes bytes 0..3 and nothing else.
  image[addr::ScanBitmap] = 0x00;
  // Scan is switched off in both places first. If the second commit treated the channel as new
  // again, it would put back 0xF9 and the scan bit, and the checks below would show it.
  image[32 + 12] = 0xF1;
  EXPECT_FALSE(CommitTextCell(image, 3, kColRxFreq, "462.50000", "440.0125"));
  EXPECT_EQ(Row(image, 3)[0], "440.01250");
  EXPECT_EQ(image[32], 0x50);
  EXPECT_EQ(image[35], 0x44);
  EXPECT_EQ(image[32 + 12], 0xF1);
  EXPECT_EQ(image[addr::ScanBitmap], 0x00);
}

TEST(ChannelEdits, FrequenciesAreCheckedAgainstTheBand) {
  struct Case {
    int column;
    const char* typed;
    const char* stored;
    bool warn;
  };
  // Values outside the band go to the nearer limit with a warning, and the limits themselves are
  // allowed, so 400 gives none. A lone point counts as below the band. 462.5031 is rounded without
  // a warning to 462.50500, which is 1.9 kHz away, rather than to 462.50000, which is 3.1 kHz
  // away.
  const Case cases[] = {
      {kColRxFreq, "480", "470.00000", true},       {kColRxFreq, "470.001", "470.00000", true},
      {kColRxFreq, "399", "400.00000", true},       {kColRxFreq, ".", "400.00000", true},
      {kColRxFreq, "400", "400.00000", false},      {kColRxFreq, "462.5031", "462.50500", false},
      {kColTxFreq, "999999999", "470.00000", true}, {kColTxFreq, "445.00625", "445.00625", false},
  };
  for (const Case& k : cases) {
    RadioImage image = Blank({400, 470});
    Program(image, 1, "450.00000", "");
    // The current cell text has to be passed along, because a commit compares it with the typed
    // text and writes nothing when they are equal.
    const ChannelRowTexts cells = Row(image, 1);
    EXPECT_EQ(CommitTextCell(image, 1, k.column, cells[static_cast<std::size_t>(k.column - 1)], k.typed), k.warn)
        << k.typed;
    // Checked twice on purpose: once as the table shows it and once as decoded from the bytes.
    EXPECT_EQ(Row(image, 1)[static_cast<std::size_t>(k.column - 1)], k.stored) << k.typed;
    const FrequencyField field = k.column == kColRxFreq ? FrequencyField::Receive : FrequencyField::Transmit;
    EXPECT_EQ(DecodeFrequency(image, ChannelIndex(0), field), k.stored) << k.typed;
  }
}

TEST(ChannelEdits, DeletedReceiveFrequencyErasesOnlyThatChannel) {
  RadioImage image = Blank({136, 174});
  // Rows 145 to 152 are indexes 144 to 151, which fill exactly one bitmap byte. Flags 0xFF include
  // Scan Add, so that byte is full in both bitmaps and damage to a neighbour's bit would show.
  for (int row = 145; row <= 152; ++row) Program(image, row, "150.00000", "AB", 0xFF);
  const std::uint8_t inUse = image[addr::InUseBitmap + 149 / 8];
  EXPECT_FALSE(CommitTextCell(image, 150, kColRxFreq, Row(image, 150)[0], ""));
  EXPECT_EQ(Row(image, 150), ChannelRowTexts{});
  const std::array<std::uint8_t, 18> erased{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(WholeChannel(image, 150), erased);
  // Row 150 is bit 5 of the byte, as 149 % 8 is 5, so 0xFF becomes 0xDF. The same value serves for
  // the scan bitmap because both started out full.
  const std::uint8_t without = static_cast<std::uint8_t>(inUse & ~(1 << (149 % 8)));
  EXPECT_EQ(image[addr::InUseBitmap + 149 / 8], without);
  EXPECT_EQ(image[addr::ScanBitmap + 149 / 8], without);
  EXPECT_TRUE(InUse(image, 149) && InUse(image, 151) && InScan(image, 149) && InScan(image, 151));
}

TEST(ChannelEdits, TransmitFrequencyStoredAndCleared) {
  RadioImage image = Blank({136, 174});
  Program(image, 2, "145.00000", "");
  EXPECT_FALSE(CommitTextCell(image, 2, kColTxFreq, "", "145.6"));
  EXPECT_EQ(Row(image, 2)[kColTxFreq - 1], "145.60000");
  // Encode was empty while the channel was receive-only; storing a transmit frequency turns it
  // into None.
  EXPECT_EQ(Row(image, 2)[kColEncode - 1], "None");
  // Stored again, the Encode a user chose stays.
  image[16 + 10] = 0x70;
  // 0x70 and 0x06 are the digits 0670 with the low pair first, which reads as 67.0.
  image[16 + 11] = 0x06;
  // Called directly with a value in units, past the text handling of CommitTextCell, to show that
  // storing a frequency over an existing one leaves the Encode bytes alone.
  StoreTxFrequency(image, ChannelIndex(1), FrequencyUnits("146.00000"));
  EXPECT_EQ(Row(image, 2)[kColEncode - 1], "67.0");
  EXPECT_EQ(DecodeFrequency(image, ChannelIndex(1), FrequencyField::Transmit), "146.00000");

  const std::uint8_t flags = image[16 + 12];
  EXPECT_FALSE(CommitTextCell(image, 2, kColTxFreq, "146.00000", ""));
  EXPECT_EQ(Row(image, 2)[kColTxFreq - 1], "");
  EXPECT_EQ(Row(image, 2)[kColEncode - 1], "");
  // Bytes 4 to 7 hold the transmit frequency, 10 and 11 the Encode value. They are erased
  // together, since a channel without a transmit frequency has nothing to encode.
  for (int i : {4, 5, 6, 7, 10, 11}) EXPECT_EQ(image[16 + i], 0xFF) << i;
  EXPECT_EQ(DecodeFrequency(image, ChannelIndex(1), FrequencyField::Receive), "145.00000");
  EXPECT_EQ(image[16 + 12], flags);
}

TEST(ChannelEdits, NameStoredAndCleared) {
  RadioImage image = Blank({136, 174});
  // Row 199 is the last one; its record starts at 198 * 16 = 0xC60.
  Program(image, 199, "150.00000", "");
  CommitTextCell(image, 199, kColName, "", "AB1");
  EXPECT_EQ(Row(image, 199)[kColName - 1], "AB1");
  // Names use their own character codes: digits stand for themselves and letters start at 10, so A
  // is 10 and B is 11. Characters 1 to 3 sit in record bytes 13 to 15, characters 4 and 5 in the
  // extension at 0xDFC and 0xDFD.
  EXPECT_EQ(image[0xC60 + 13], 10);
  EXPECT_EQ(image[0xC60 + 14], 11);
  EXPECT_EQ(image[0xC60 + 15], 1);
  EXPECT_EQ(image[0xDFC], 0xFF);
  CommitTextCell(image, 199, kColName, "AB1", "CH-01");
  EXPECT_EQ(image[0xDFC], 0);
  EXPECT_EQ(image[0xDFD], 1);
  CommitTextCell(image, 199, kColName, "CH-01", "");
  EXPECT_EQ(Row(image, 199)[kColName - 1], "");
  // Positions 1 to 5 cover both places, so this also proves that the extension bytes of the longer
  // name are gone.
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(image[NameByteAddress(ChannelIndex(198), p)], 0xFF);
}

TEST(ChannelEdits, SameTextWritesNothing) {
  RadioImage image = Blank({136, 174});
  Program(image, 4, "150.00000", "AB");
  const ChannelRowTexts before = Row(image, 4);
  image.TakeSnapshot();
  for (int column : {kColRxFreq, kColTxFreq, kColName}) {
    // The transmit cell of this channel is empty, so one round commits empty text over empty text,
    // which must not be taken as a request to erase.
    const std::string& same = before[static_cast<std::size_t>(column - 1)];
    EXPECT_FALSE(CommitTextCell(image, 4, column, same, same));
    EXPECT_EQ(Row(image, 4), before);
  }
  EXPECT_FALSE(ChooseListEntry(image, 4, kColScan, "Add", Language::English));
  EXPECT_FALSE(ChooseListEntry(image, 4, kColDecode, "None", Language::English));
  // This overload takes the position in the list instead of its text. Unlike CommitTextCell, the
  // result of ChooseListEntry says whether something changed.
  EXPECT_FALSE(ChooseListEntry(image, 4, kColPower, static_cast<int>(Power::High)));
  EXPECT_FALSE(image.IsImageModified());
}

TEST(ChannelEdits, TypedCharacterFilter) {
  struct Case {
    int column;
    char typed;
    // 0 means the key is refused. Names accept lower case and turn it into capitals, and a column
    // that opens a list takes no typing at all. 0x16 is the control character that Ctrl+V
    // produces, and it must not end up in a name.
    char taken;
  };
  const Case cases[] = {{kColRxFreq, '7', '7'}, {kColRxFreq, '.', '.'}, {kColTxFreq, 'a', 0}, {kColTxFreq, ',', 0},
                        {kColTxFreq, '-', 0},   {kColName, 'a', 'A'},   {kColName, 'z', 'Z'}, {kColName, '1', '1'},
                        {kColName, ' ', ' '},   {kColName, '%', '%'},   {kColName, ']', ']'}, {kColName, '.', 0},
                        {kColName, '!', 0},     {kColName, '\x16', 0},  {kColDecode, '1', 0}};
  for (const Case& k : cases) EXPECT_EQ(FilterTypedCharacter(k.column, k.typed), k.taken) << k.typed;
  // Nine characters hold a full frequency such as 462.50000.
  EXPECT_EQ(TextCap(kColRxFreq), 9);
  EXPECT_EQ(TextCap(kColName), 5);
}

TEST(ChannelEdits, ListChoicesWriteFlagsAndScanBit) {
  struct Case {
    int column;
    std::uint8_t before;
    const char* entry;
    std::uint8_t after;
    Language language;
  };
  // Each choice replaces only its own bits: lockout 0x06, scan 0x08, power 0x20. Going from
  // Carrier to QT/DQT turns 0x02 into 0x04, so the old lockout bit has to be cleared before the
  // new one is set.
  const Case cases[] = {
      {kColBcl, 0xF9, "QT/DQT", 0xFD, Language::English}, {kColBcl, 0xF9, "Carrier", 0xFB, Language::English},
      {kColBcl, 0xFF, "Off", 0xF9, Language::English},    {kColBcl, 0x02, "QT/DQT", 0x04, Language::English},
      {kColBcl, 0xF9, "载波", 0xFB, Language::Chinese},   {kColScan, 0xFF, "Del", 0xF7, Language::English},
      {kColScan, 0x00, "Add", 0x08, Language::English},   {kColScan, 0xFF, "删除", 0xF7, Language::Chinese},
      {kColPower, 0xFF, "Low", 0xDF, Language::English},  {kColPower, 0x00, "High", 0x20, Language::English},
      {kColPower, 0x00, "高", 0x20, Language::Chinese},
  };
  for (const Case& k : cases) {
    RadioImage image = Blank({136, 174});
    Program(image, 9, "150.00000", "", k.before);
    // Bit 9 belongs to row 10, while row 9 is bit 8 of the same byte.
    image.SetBit(addr::ScanBitmap, 9, true);  // a neighbour's bit in the same byte
    EXPECT_TRUE(ChooseListEntry(image, 9, k.column, k.entry, k.language)) << k.entry;
    EXPECT_EQ(image[16 * 8 + 12], k.after) << k.entry;
    EXPECT_EQ(RenderChannelRow(image, 9, k.language)[static_cast<std::size_t>(k.column - 1)], k.entry);
    // Must hold for the lockout and power choices too: they leave the scan setting alone, and the
    // bitmap still agrees with flag bit 3.
    EXPECT_EQ(InScan(image, 9), (k.after & 0x08) != 0) << k.entry;
    EXPECT_TRUE(InScan(image, 10));
  }
}

TEST(ChannelEdits, SignallingChoices) {
  RadioImage image = Blank({136, 174});
  Program(image, 1, "150.00000", "");
  EXPECT_TRUE(ChooseListEntry(image, 1, kColDecode, "67.0", Language::English));
  EXPECT_EQ(image[8], 0x70);
  EXPECT_EQ(image[9], 0x06);
  // The channel is receive-only up to here, and such a channel has no Encode entry. It needs a
  // transmit frequency before an Encode value is chosen.
  EncodeFrequency(image, ChannelIndex(0), FrequencyField::Transmit, "150.00000");
  EXPECT_TRUE(ChooseListEntry(image, 1, kColEncode, "D754I", Language::English));
  // The digits 754 are stored low pair first as 0x54 and 7, and the upper half of the second byte
  // carries 0xC for this entry.
  EXPECT_EQ(image[10], 0x54);
  EXPECT_EQ(image[11], 0xC7);
  EXPECT_EQ(ListEntryOf(image, 1, kColEncode), SignalIndex("D754I", Language::English));
  EXPECT_TRUE(ChooseListEntry(image, 1, kColDecode, "无", Language::Chinese));
  // Choosing None writes the erased value 0xFF to both bytes, so it looks the same as a channel
  // that never had signalling.
  EXPECT_EQ(image[8], 0xFF);
  EXPECT_EQ(image[9], 0xFF);
}

TEST(ChannelEdits, ChoiceListEntries) {
  EXPECT_EQ(ChoiceEntries(kColBcl, Language::English), (std::vector<std::string>{"Off", "Carrier", "QT/DQT"}));
  EXPECT_EQ(ChoiceEntries(kColScan, Language::English), (std::vector<std::string>{"Add", "Del"}));
  EXPECT_EQ(ChoiceEntries(kColPower, Language::Chinese), (std::vector<std::string>{"低", "高"}));
  // The list opens on the channel's setting; on an empty row on the first entry.
  RadioImage image = Blank({136, 174});
  Program(image, 5, "150.00000", "", 0xFD);  // QT/DQT, Add, High
  Program(image, 6, "150.00000", "", 0xFB);  // Carrier
  // The positions follow the order of the entries, not the flag bits: Add is entry 0 although its
  // bit is set, and High is entry 1.
  EXPECT_EQ(ListEntryOf(image, 5, kColBcl), 2);
  EXPECT_EQ(ListEntryOf(image, 6, kColBcl), 1);
  EXPECT_EQ(ListEntryOf(image, 5, kColPower), 1);
  EXPECT_EQ(ListEntryOf(image, 5, kColScan), 0);
  EXPECT_EQ(ListEntryOf(image, 7, kColScan), 0);
  // The signalling lists report -1 where there is nothing to select, while the short lists fall
  // back to entry 0 on an empty row.
  EXPECT_EQ(ListEntryOf(image, 7, kColDecode), -1);
  EXPECT_EQ(ListEntryOf(image, 5, kColEncode), -1);  // receive-only
  // List 0 holds the signalling entries, list 1 the short choices, and -1 marks a column that is
  // typed into.
  EXPECT_EQ(ListOfColumn(kColEncode), 0);
  EXPECT_EQ(ListOfColumn(kColPower), 1);
  EXPECT_EQ(ListOfColumn(kColName), -1);
}

TEST(ChannelEdits, CopyAndPaste) {
  RadioImage image = Blank({136, 174});
  Program(image, 1, "150.00000", "CH-01", 0xD1);  // Scan Del, Low, Off
  EncodeFrequency(image, ChannelIndex(0), FrequencyField::Transmit, "155.00000");
  image[8] = 0x70;
  image[9] = 0x06;
  // The target differs from the source in frequency, name and flags, so leftovers would be
  // noticed.
  Program(image, 2, "160.00000", "XY", 0xFF);
  ChannelClipboard clipboard{};
  // An erased channel is not copied: the start-up zeros stay.
  EXPECT_FALSE(CopyChannel(image, 3, clipboard));
  EXPECT_EQ(clipboard, ChannelClipboard{});
  EXPECT_TRUE(CopyChannel(image, 1, clipboard));
  // A refused copy leaves the earlier contents in place, so the check below still finds channel 1
  // in the clipboard.
  EXPECT_FALSE(CopyChannel(image, 3, clipboard));
  EXPECT_EQ(clipboard, WholeChannel(image, 1));

  PasteChannel(image, 2, clipboard);
  EXPECT_EQ(WholeChannel(image, 2), WholeChannel(image, 1));
  EXPECT_EQ(Row(image, 2), Row(image, 1));
  EXPECT_TRUE(InUse(image, 2));
  // The clipboard carries no bitmap bits. Paste derives the scan bit from flag bit 3, which is
  // clear in 0xD1, and so removes the bit that row 2 had before.
  EXPECT_FALSE(InScan(image, 2));  // the pasted channel has Scan Del

  Program(image, 5, "170.00000", "", 0xFF);
  CopyChannel(image, 5, clipboard);
  PasteChannel(image, 7, clipboard);  // onto an erased channel
  EXPECT_TRUE(InUse(image, 7));
  EXPECT_TRUE(InScan(image, 7));
}

TEST(ChannelEdits, PasteOutOfBandLeavesChannelUnprogrammed) {
  RadioImage image = Blank({400, 470});
  Program(image, 6, "450.00000", "AB", 0xFF);
  ChannelClipboard startup{};  // receive frequency 0.00000
  // The digit pairs 00 00 50 14 read as 145.00000, a valid frequency in another band but outside
  // 400 to 470. The name codes 0x0A and 0x0B check that the name is not kept either.
  ChannelClipboard otherBand{0x00, 0x00, 0x50, 0x14, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0x0B, 0xFF, 0xFF, 0xFF};  // 145 MHz
  for (const ChannelClipboard& clipboard : {startup, otherBand}) {
    // A paste outside the band does not leave the old channel standing: the row ends up erased and
    // both its bits are cleared.
    PasteChannel(image, 6, clipboard);
    EXPECT_EQ(Row(image, 6), ChannelRowTexts{});
    EXPECT_EQ(WholeChannel(image, 6)[0], 0xFF);
    EXPECT_EQ(WholeChannel(image, 6)[13], 0xFF);
    EXPECT_FALSE(InUse(image, 6));
    EXPECT_FALSE(InScan(image, 6));
  }
}

TEST(ChannelEdits, DeleteClosesTheGap) {
  RadioImage image = Blank({136, 174});
  const char* names[] = {"C1", "C2", "C3", "C4", "C5", "C6", "C7"};
  for (int row = 1; row <= 7; ++row) Program(image, row, "150.00000", names[row - 1], row == 6 ? 0xF1 : 0xF9);
  // Taken before the deletion, because these rows are about to move up by one.
  const auto old6 = WholeChannel(image, 6);
  const auto old7 = WholeChannel(image, 7);
  DeleteChannel(image, 5);
  EXPECT_EQ(WholeChannel(image, 5), old6);
  EXPECT_EQ(WholeChannel(image, 6), old7);
  EXPECT_EQ(DecodeName(image, ChannelIndex(5)), "C7");
  // The bitmap bits have to move together with the records. Row 6 is the only one with Scan Del,
  // so its clear bit shows where it went.
  EXPECT_FALSE(InScan(image, 5));  // old 6 had Scan Del
  EXPECT_TRUE(InScan(image, 6) && InUse(image, 5) && InUse(image, 6));
  // The last programmed row moved up, and the empty row below it took its place, so no second copy
  // of C7 remains.
  EXPECT_EQ(WholeChannel(image, 7)[0], 0xFF);
  EXPECT_FALSE(InUse(image, 7) || InScan(image, 7));

  // Delete on row 199 erases channel 199.
  Program(image, 199, "150.00000", "LAST");
  // No row follows 199, so there is nothing to move up and the channel is just erased.
  DeleteChannel(image, 199);
  EXPECT_EQ(WholeChannel(image, 199)[0], 0xFF);
  EXPECT_FALSE(InUse(image, 199));
}

TEST(ChannelEdits, InsertOpensAGap) {
  RadioImage image = Blank({136, 174});
  Program(image, 1, "150.00000", "C1");
  Program(image, 2, "151.00000", "C2", 0xF1);
  Program(image, 3, "152.00000", "C3");
  const auto old1 = WholeChannel(image, 1);
  const auto old2 = WholeChannel(image, 2);
  const auto old3 = WholeChannel(image, 3);
  EXPECT_TRUE(InsertChannel(image, 2));
  EXPECT_EQ(WholeChannel(image, 1), old1);
  EXPECT_EQ(WholeChannel(image, 2)[0], 0xFF);
  EXPECT_FALSE(InUse(image, 2) || InScan(image, 2));
  // Old row 2 is the only one with Scan Del, so the scan checks below can tell whether the bits
  // moved down along with the records.
  EXPECT_EQ(WholeChannel(image, 3), old2);
  EXPECT_EQ(WholeChannel(image, 4), old3);
  EXPECT_TRUE(InUse(image, 3) && !InScan(image, 3) && InUse(image, 4) && InScan(image, 4));

  // Channel 199 in use: refused, also with empty rows below the current one.
  Program(image, 199, "150.00000", "LAST");
  // Taken after channel 199 is programmed, so the modified check covers the refused insert alone.
  // Moving the rows down would push channel 199 off the end, which is why the insert is refused as
  // a whole.
  image.TakeSnapshot();
  EXPECT_FALSE(InsertChannel(image, 2));
  EXPECT_FALSE(image.IsImageModified());
  // Row 199 with channel 199 erased: nothing to move, nothing changes.
  DeleteChannel(image, 199);
  image.TakeSnapshot();
  // True means the insert was not refused, even though the image stays as it was.
  EXPECT_TRUE(InsertChannel(image, 199));
  EXPECT_FALSE(image.IsImageModified());
}

}  // namespace
}  // namespace qx70
