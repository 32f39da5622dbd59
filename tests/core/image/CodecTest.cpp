/*
 * Pins down how frequencies, signal names and channel names become bytes of a RadioImage and come
 * back as text. A channel's record starts at index * 16, with the frequencies at +0 and +4, the
 * signals at +8 and +10 and the first three name characters at +13. Raw bytes are checked as well
 * as round trips, since an encoder and a decoder that share a mistake would still agree with each
 * other.
 */
#include <gtest/gtest.h>

#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/image/SignalCodec.h"
#include "core/text/TextTable.h"

namespace qx70 {
namespace {

void Put(RadioImage& image, int address, std::initializer_list<int> bytes) {
  for (int b : bytes) image[address++] = static_cast<std::uint8_t>(b);
}

TEST(FrequencyCodec, DecodeAndEncode) {
  RadioImage image;
  struct Case {
    std::initializer_list<int> bytes;
    const char* text;
  };
  // The four bytes hold eight decimal digits in units of 10 Hz, lowest pair first. 00 25 65 14
  // reads from the last byte as 14652500, which is 146.52500 MHz.
  const Case cases[] = {
      {{0x00, 0x00, 0x50, 0x14}, "145.00000"}, {{0x00, 0x25, 0x65, 0x14}, "146.52500"},
      {{0xFF, 0xFF, 0xFF, 0xFF}, "0.00000"},   {{0x00, 0x00, 0x75, 0x08}, "87.50000"},
      {{0x00, 0x00, 0x00, 0x05}, "50.00000"},  {{0x00, 0x00, 0x00, 0x52}, "520.00000"},
      {{0x34, 0x12, 0xA0, 0x14}, "0.00014"},  // a nibble above 9 ends the digits: "14"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Put(image, 0x10, c.bytes);
    EXPECT_EQ(DecodeFrequency(image, ChannelIndex(1), FrequencyField::Receive), c.text);
  }
  EncodeFrequency(image, ChannelIndex(2), FrequencyField::Transmit, "50.00000");
  EXPECT_EQ(image[0x24], 0x00);
  EXPECT_EQ(image[0x25], 0x00);
  EXPECT_EQ(image[0x26], 0x00);
  EXPECT_EQ(image[0x27], 0x05);
  EXPECT_EQ(DecodeFrequency(image, ChannelIndex(2), FrequencyField::Transmit), "50.00000");
  EncodeFrequency(image, ChannelIndex(2), FrequencyField::Receive, "462.51250");
  EXPECT_EQ(DecodeFrequency(image, ChannelIndex(2), FrequencyField::Receive), "462.51250");
}

TEST(FrequencyCodec, RoundFrequency) {
  // A tie in the second rounding goes up, 145.0025 to 145.00500. The grid is not purely 5 kHz:
  // 145.00625 stays, and 145.0128 goes to 145.01250 instead of 145.01500.
  const std::pair<const char*, const char*> cases[] = {
      {"145.0031", "145.00500"},   {"145.00625", "145.00625"}, {"145.0025", "145.00500"},
      {"145.009", "145.01000"},    {"145.0128", "145.01250"},  {"146.52", "146.52000"},
      {"145.003125", "145.00500"},  // 10 Hz rounding first: half to even gives 145.00312, then 5 kHz
      {"145.000005", "145.00000"},  // half of a 10 Hz unit goes to the even unit
      {"145", "145.00000"},        {".5", "0.50000"},          {"", "0.00000"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(RoundFrequency(in), out) << in;
}

TEST(FrequencyCodec, CheckFrequencyClampsWithWarning) {
  const BandLimits band{136, 174};
  struct Case {
    const char* in;
    const char* out;
    bool warn;
  };
  // The limits are compared with the value as given, before rounding: 174.001 and 135.99999 lie
  // within a rounding step of a limit, yet both warn. Rounding alone does not warn, and empty text
  // counts as 0.
  const Case cases[] = {
      {"180", "174.00000", true},  {"174.001", "174.00000", true},   {"174", "174.00000", false},
      {"100", "136.00000", true},  {"", "136.00000", true},          {"150.0031", "150.00500", false},
      {"136", "136.00000", false}, {"135.99999", "136.00000", true},
  };
  for (const Case& c : cases) {
    const CheckedText r = CheckFrequency(c.in, band);
    EXPECT_EQ(r.text, c.out) << c.in;
    EXPECT_EQ(r.warn, c.warn) << c.in;
  }
}

TEST(FrequencyCodec, CheckOffsetStaysBelowTheSpan) {
  struct Case {
    const char* in;
    const char* out;
    bool warn;
  };
  // The largest offset is one 5 kHz step below the span, 38 - 0.005 = 37.995. The warning needs an
  // input that reaches 38, so 37.999 is lowered without one.
  const Case cases[] = {
      {"40", "37.99500", true},
      {"38", "37.99500", true},
      {"37.999", "37.99500", false},
      {"5", "5.00000", false},
  };
  for (const Case& c : cases) {
    const CheckedText r = CheckOffset(c.in, 38);
    EXPECT_EQ(r.text, c.out) << c.in;
    EXPECT_EQ(r.warn, c.warn) << c.in;
  }
}

TEST(SignalCodec, TableHasItsEntriesInOrder) {
  const auto en = BuildSignalTable(Language::English);
  const auto zh = BuildSignalTable(Language::Chinese);
  // One entry for no signal, 50 tones, 105 codes ending in N and 105 ending in I: 1 + 50 + 105 +
  // 105 = 261.
  ASSERT_EQ(en.size(), 261u);
  EXPECT_EQ(en[0], "None");
  EXPECT_EQ(zh[0], "无");
  EXPECT_EQ(en[1], "67.0");
  EXPECT_EQ(en[13], "100.0");
  EXPECT_EQ(en[50], "254.1");
  EXPECT_EQ(en[51], "D023N");
  EXPECT_EQ(en[155], "D754N");
  EXPECT_EQ(en[156], "D023I");
  EXPECT_EQ(en[260], "D754I");
}

TEST(SignalCodec, Decode) {
  struct Case {
    std::uint8_t low, high;
    const char* text;
  };
  const Case cases[] = {
      {0x70, 0x06, "67.0"},  {0x41, 0x25, "254.1"}, {0x23, 0x80, "D023N"}, {0x54, 0xC7, "D754I"}, {0x45, 0xC6, "D645I"},
      {0x00, 0x10, "100.0"}, {0x12, 0xFF, "None"},  {0x23, 0x40, "None"},  {0x23, 0x7F, "None"},  {0x95, 0x06, "None"},
      {0x99, 0x80, "None"},  {0x7A, 0x06, "None"},  {0x23, 0xA0, "D023N"}, {0x23, 0xB0, "D023N"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeSignal(c.low, c.high, Language::English), c.text) << std::hex << int(c.low) << " " << int(c.high);
  EXPECT_EQ(DecodeSignal(0xFF, 0xFF, Language::Chinese), "无");
}

TEST(SignalCodec, EncodeAndEveryEntryRoundTrips) {
  RadioImage image;
  const std::pair<const char*, std::pair<int, int>> cases[] = {
      {"67.0", {0x70, 0x06}},  {"100.0", {0x00, 0x10}}, {"D023N", {0x23, 0x80}},
      {"D023I", {0x23, 0xC0}}, {"None", {0xFF, 0xFF}},  {"无", {0xFF, 0xFF}},
  };
  for (auto [text, bytes] : cases) {
    // Zeroed first, so that FF FF for None proves a write and cannot be left over from the case
    // before.
    image[0x08] = image[0x09] = 0x00;
    EncodeSignal(image, ChannelIndex(0), SignalField::Receive, text);
    EXPECT_EQ(image[0x08], bytes.first) << text;
    EXPECT_EQ(image[0x09], bytes.second) << text;
  }
  for (Language lang : {Language::English, Language::Chinese}) {
    for (const std::string& entry : BuildSignalTable(lang)) {
      EncodeSignal(image, ChannelIndex(3), SignalField::Transmit, entry);
      EXPECT_EQ(DecodeSignal(image[0x3A], image[0x3B], lang), entry);
    }
  }
}

TEST(NameCodec, EncodeAndDecode) {
  EXPECT_EQ(BuildNameAlphabet().size(), 44u);
  RadioImage image;
  struct Case {
    const char* text;
    std::array<int, 5> codes;
    const char* shown;
  };
  // Digits have the codes 0 to 9, letters start at 10, space is 36 and the hyphen 43. Unused
  // places and characters outside the alphabet become 255, and text past five characters is cut.
  const Case cases[] = {
      {"ABC", {10, 11, 12, 255, 255}, "ABC"}, {"A B", {10, 36, 11, 255, 255}, "A B"},
      {"AB ", {10, 11, 36, 255, 255}, "AB "}, {"CH-01", {12, 17, 43, 0, 1}, "CH-01"},
      {"aB", {255, 11, 255, 255, 255}, "B"},  {"ABCDEFG", {10, 11, 12, 13, 14}, "ABCDE"},
      {"", {255, 255, 255, 255, 255}, ""},
  };
  for (int c : {0, 198}) {
    for (const Case& k : cases) {
      EncodeName(image, ChannelIndex(c), k.text);
      for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(image[NameByteAddress(ChannelIndex(c), p)], k.codes[p - 1]) << k.text << " " << p;
      EXPECT_EQ(DecodeName(image, ChannelIndex(c)), k.shown);
    }
  }
  // Characters 4 and 5 lie outside the record, two bytes per channel from 0xC70: 0xC70 + 2 * 198 =
  // 0xDFC.
  EXPECT_EQ(NameByteAddress(ChannelIndex(198), 4), 0xDFC);
  EXPECT_EQ(NameByteAddress(ChannelIndex(198), 5), 0xDFD);
  // Bytes outside the alphabet are skipped, not shown as gaps.
  Put(image, 13, {10, 255, 11});
  Put(image, 0xC70, {12, 13});
  EXPECT_EQ(DecodeName(image, ChannelIndex(0)), "ABCD");
  Put(image, 13, {0xFF, 0xFF, 0xFF});
  Put(image, 0xC70, {1, 2});
  EXPECT_EQ(DecodeName(image, ChannelIndex(0)), "12");
}

}  // namespace
}  // namespace qx70
