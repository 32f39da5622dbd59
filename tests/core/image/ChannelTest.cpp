// The typed channel value against the byte forms it reads and writes.
#include <gtest/gtest.h>

#include "support/BlankImage.h"

#include "core/editor/ChannelEdits.h"
#include "core/editor/ChannelRows.h"
#include "core/image/Channel.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/SignalCodec.h"
#include "core/text/DecimalText.h"

namespace qx70 {
namespace {

RadioImage Blank(BandLimits band = {136, 174}) { return test::BlankImage(band); }

// Every entry of the list: its code writes the bytes its text writes, and
// those bytes read back as the same code and the same text.
TEST(SignalCode, EveryListEntryMatchesItsText) {
  for (Language language : {Language::English, Language::Chinese}) {
    const std::vector<std::string> table = BuildSignalTable(language);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kSignalCount));
    for (int position = 0; position < kSignalCount; ++position) {
      const SignalCode code = SignalCode::AtListPosition(position);
      EXPECT_EQ(code.ListPosition(), position);
      RadioImage byText = Blank();
      RadioImage byCode = Blank();
      EncodeSignal(byText, kFirstChannel, SignalField::Receive, table[static_cast<std::size_t>(position)]);
      EncodeSignalCode(byCode, kFirstChannel, SignalField::Receive, code);
      EXPECT_EQ(byText.Bytes(), byCode.Bytes()) << table[static_cast<std::size_t>(position)];
      EXPECT_EQ(DecodeSignalCode(byCode, kFirstChannel, SignalField::Receive), code);
      EXPECT_EQ(SignalText(code, language), table[static_cast<std::size_t>(position)]);
    }
  }
}

TEST(SignalCode, FieldsTheListDoesNotHoldReadAsNone) {
  const std::uint8_t fields[][2] = {{0x00, 0x00}, {0x12, 0x34}, {0x3A, 0x08}, {0x24, 0x80}, {0x2A, 0xC0}, {0x00, 0x40}};
  for (const auto& f : fields) EXPECT_TRUE(DecodeSignalCode(f[0], f[1]).IsNone()) << int(f[0]) << " " << int(f[1]);
  EXPECT_EQ(DecodeSignalCode(0x85, 0x08), SignalCode::Tone(8));                       // 88.5
  EXPECT_EQ(DecodeSignalCode(0x54, 0xC7), SignalCode::Dcs(kDcsCodeCount - 1, true));  // D754I
}

TEST(FrequencyUnits, WriteTheBytesTheirTextWrites) {
  for (const char* text : {"0.00000", "87.50000", "136.00000", "145.00625", "462.56250", "999.99999"}) {
    RadioImage byText = Blank();
    RadioImage byUnits = Blank();
    EncodeFrequency(byText, kFirstChannel, FrequencyField::Transmit, text);
    EncodeFrequencyUnits(byUnits, kFirstChannel, FrequencyField::Transmit, FrequencyUnits(text));
    EXPECT_EQ(byText.Bytes(), byUnits.Bytes()) << text;
    EXPECT_EQ(FormatUnits(DecodeFrequencyUnits(byUnits, kFirstChannel, FrequencyField::Transmit)), text);
  }
}

TEST(DecimalText, OneReaderForEveryNumber) {
  struct Case {
    const char* text;
    int decimals;
    std::int64_t scaled;
    std::size_t length;
  };
  const Case cases[] = {
      {"146.52", 5, 14652000, 6},
      {"146,52", 5, 14600000, 3},
      {"146.520005", 5, 14652000, 10},
      {"146.520015", 5, 14652002, 10},
      {"146.5200051", 5, 14652001, 11},
      {".5", 1, 5, 2},
      {"", 5, 0, 0},
      {"1e3", 2, 100, 1},
      {"88.5", 1, 885, 4},
  };
  for (const Case& k : cases) {
    const DecimalText d = ReadDecimal(k.text);
    EXPECT_EQ(ScaledHalfEven(d, k.decimals), k.scaled) << k.text;
    EXPECT_EQ(d.length, k.length) << k.text;
  }
  EXPECT_EQ(FormatScaled(-150000, 5), "-1.50000");
  EXPECT_EQ(FormatScaled(885, 1), "88.5");
  EXPECT_EQ(FormatScaled(7, 0), "7");
  EXPECT_EQ(ParseWholeNumber("0042"), 42);
  EXPECT_EQ(ParseWholeNumber("4 2"), std::nullopt);
}

// What a channel is, read from the image: nothing when it is not programmed,
// no transmit side when its transmit frequency is out of band; and typing a
// channel gives the bytes typing its fields one by one into the table gives.
TEST(Channel, ReadAndTyped) {
  RadioImage image = Blank({400, 470});
  EXPECT_FALSE(ReadChannel(image, ChannelIndex(4)));
  Channel channel;
  channel.receive = FrequencyUnits("462.56250");
  channel.transmit = FrequencyUnits("467.56250");
  channel.decode = SignalCode::Tone(12);
  channel.encode = SignalCode::Dcs(3, true);
  channel.lockout = Lockout::QtDqt;
  channel.scan = Scan::Del;
  channel.power = Power::Low;
  channel.name = "GMRS1";
  EXPECT_FALSE(TypeChannel(image, ChannelIndex(4), channel));
  EXPECT_EQ(ReadChannel(image, ChannelIndex(4)), channel);

  RadioImage typed = Blank({400, 470});
  CommitTextCell(typed, 5, kColRxFreq, "", "462.5625");
  CommitTextCell(typed, 5, kColTxFreq, "", "467.5625");
  ChooseListEntry(typed, 5, kColDecode, "100.0", Language::English);
  ChooseListEntry(typed, 5, kColEncode, "D031I", Language::English);
  ChooseListEntry(typed, 5, kColBcl, "QT/DQT", Language::English);
  ChooseListEntry(typed, 5, kColScan, "Del", Language::English);
  ChooseListEntry(typed, 5, kColPower, "Low", Language::English);
  CommitTextCell(typed, 5, kColName, "", "GMRS1");
  EXPECT_EQ(typed.Bytes(), image.Bytes());

  // Out of band, the transmit side is no longer there; then the channel is not.
  image.SetBandLimits({400, 465});
  EXPECT_FALSE(ReadChannel(image, ChannelIndex(4))->transmit);
  EXPECT_TRUE(ReadChannel(image, ChannelIndex(4))->encode.IsNone());
  image.SetBandLimits({136, 174});
  EXPECT_FALSE(IsProgrammed(image, ChannelIndex(4)));
  EXPECT_FALSE(ReadChannel(image, ChannelIndex(4)));
}

// In a band from 0 MHz (a file can carry one) the missing digits of an erased
// field would read as 0.00000: still no channel, or a channel the user deleted
// would come back on the next redraw.
TEST(Channel, AnErasedFieldIsNoFrequencyInAnyBand) {
  RadioImage image = Blank({0, 10});
  for (int row = 1; row <= kChannelCount; ++row)
    EXPECT_EQ(RenderChannelRow(image, row, Language::English), ChannelRowTexts{});
  CommitTextCell(image, 3, kColRxFreq, "", "5");
  EXPECT_EQ(ReadChannel(image, ChannelIndex(2))->transmit, std::nullopt);
  CommitTextCell(image, 3, kColTxFreq, "", "6");
  CommitTextCell(image, 3, kColTxFreq, "6.00000", "");
  EXPECT_EQ(RenderChannelRow(image, 3, Language::English)[kColTxFreq - 1], "");
  CommitTextCell(image, 3, kColRxFreq, "5.00000", "");
  EXPECT_FALSE(IsProgrammed(image, ChannelIndex(2)));
  EXPECT_FALSE(EraseOutOfBandFields(image));
}

}  // namespace
}  // namespace qx70
