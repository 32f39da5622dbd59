/*
 * Checks how a channel's 16-byte record, together with the band limits, becomes the eight text
 * cells of a table row. Each test clears an image, pokes record bytes into it and renders rows
 * from it. Rendering must leave the image as it was, which snapshots and byte checks confirm. A
 * frequency outside the band is hidden while rendering, and EraseOutOfBandFields is the separate
 * step that removes its bytes. The last test covers the byte that holds the first programmed
 * channel.
 */
#include <gtest/gtest.h>

#include "core/editor/ChannelRows.h"
#include "core/image/FrequencyCodec.h"
#include "core/text/TextTable.h"

namespace qx70 {
namespace {

// The limits are set before anything is rendered because they decide which frequencies show;
// default limits behave as 136 to 174 in these tests.
RadioImage Blank(BandLimits band = {}) {
  RadioImage image;
  image.SetBandLimits(band);
  image.ClearImage();
  return image;
}

// A programmed channel: receive frequency, optional transmit frequency, flags.
void Program(RadioImage& image, int row, const char* rx, const char* tx, std::uint8_t flags) {
  // Rows count from 1 and records from 0, so row 5 has its flags at 16 * 4 + 12 = 76. The in-use
  // and scan bits are not set here, and the rows render without them.
  const int c = row - 1;
  EncodeFrequency(image, ChannelIndex(c), FrequencyField::Receive, rx);
  if (tx) EncodeFrequency(image, ChannelIndex(c), FrequencyField::Transmit, tx);
  image[16 * c + 12] = flags;
}

TEST(ChannelRows, BlankImageRendersEmptyRowsAndStaysUnchanged) {
  RadioImage image = Blank();
  image.TakeSnapshot();
  for (int row = 1; row <= kChannelCount; ++row)
    for (const std::string& cell : RenderChannelRow(image, row, Language::English)) EXPECT_EQ(cell, "");
  EXPECT_FALSE(image.IsImageModified());
}

TEST(ChannelRows, ProgrammedRowTexts) {
  RadioImage image = Blank();
  Program(image, 5, "145.00000", "146.52500", 0xFF);
  image[16 * 4 + 8] = 0x70;  // decode 67.0
  image[16 * 4 + 9] = 0x06;
  image[16 * 4 + 10] = 0x23;  // encode D023I
  image[16 * 4 + 11] = 0xC0;
  // The middle name byte 0xFF stands for no character, and the letters on either side close up to
  // "AB".
  image[16 * 4 + 13] = 0x0A;
  image[16 * 4 + 14] = 0xFF;
  image[16 * 4 + 15] = 0x0B;
  const ChannelRowTexts en = RenderChannelRow(image, 5, Language::English);
  EXPECT_EQ(en, (ChannelRowTexts{"145.00000", "146.52500", "67.0", "D023I", "Carrier", "Add", "High", "AB"}));
  const ChannelRowTexts zh = RenderChannelRow(image, 5, Language::Chinese);
  EXPECT_EQ(zh[kColBcl - 1], "载波");
  EXPECT_EQ(zh[kColRxFreq - 1], "145.00000");
}

TEST(ChannelRows, FlagTexts) {
  struct Case {
    std::uint8_t flags;
    const char *bcl, *scan, *power;
  };
  // Bits 1 and 2 select the lockout, bit 3 scan and bit 5 high power. 0xFF has both lockout bits
  // set and reads as Carrier, so bit 1 wins over bit 2; 0x04 has bit 2 alone and gives QT/DQT.
  const Case cases[] = {{0xFF, "Carrier", "Add", "High"},
                        {0xF9, "Off", "Add", "High"},
                        {0x00, "Off", "Del", "Low"},
                        {0x04, "QT/DQT", "Del", "Low"}};
  for (const Case& k : cases) {
    RadioImage image = Blank();
    Program(image, 1, "150.00000", nullptr, k.flags);
    const ChannelRowTexts cells = RenderChannelRow(image, 1, Language::English);
    EXPECT_EQ(cells[kColBcl - 1], k.bcl);
    EXPECT_EQ(cells[kColScan - 1], k.scan);
    EXPECT_EQ(cells[kColPower - 1], k.power);
    // A receive-only channel: TX Freq and Encode empty, Decode None.
    EXPECT_EQ(cells[kColTxFreq - 1], "");
    EXPECT_EQ(cells[kColEncode - 1], "");
    EXPECT_EQ(cells[kColDecode - 1], "None");
  }
}

TEST(ChannelRows, BandEdgesAndOutOfBandErasure) {
  RadioImage image = Blank();
  Program(image, 1, "136.00000", nullptr, 0xF9);
  Program(image, 2, "174.00000", nullptr, 0xF9);
  Program(image, 3, "174.00001", nullptr, 0xF9);
  Program(image, 4, "135.99999", nullptr, 0xF9);
  for (int row : {3, 4}) image[NameExtensionAddress(ChannelIndex::FromNumber(row))] = 0x01;
  // The bitmaps count channels from 0, so bit 2 belongs to channel 3, one of the two channels
  // erased below.
  image.SetBit(addr::InUseBitmap, 2, true);
  image.SetBit(addr::ScanBitmap, 2, true);
  image.TakeSnapshot();
  EXPECT_EQ(RenderChannelRow(image, 1, Language::English)[0], "136.00000");
  EXPECT_EQ(RenderChannelRow(image, 2, Language::English)[0], "174.00000");
  for (int row : {3, 4}) EXPECT_EQ(RenderChannelRow(image, row, Language::English), ChannelRowTexts{});
  EXPECT_FALSE(image.IsImageModified());  // showing changes nothing
  // What the table runs before it draws a row erases what the row cannot show.
  for (int row : {1, 2}) EXPECT_FALSE(EraseOutOfBandFields(image, ChannelIndex::FromNumber(row)));
  for (int row : {3, 4}) {
    EXPECT_TRUE(EraseOutOfBandFields(image, ChannelIndex::FromNumber(row)));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(image[16 * (row - 1) + i], 0xFF);
    EXPECT_EQ(image[NameExtensionAddress(ChannelIndex::FromNumber(row))], 0xFF);
  }
  // The bitmaps are left alone by the erase.
  EXPECT_TRUE(image.Bit(addr::InUseBitmap, 2));
  EXPECT_TRUE(image.Bit(addr::ScanBitmap, 2));
}

TEST(ChannelRows, OutOfBandTransmitErasesOnlyTransmitBytes) {
  RadioImage image = Blank({400, 470});
  Program(image, 7, "462.50000", "150.00000", 0xD9);
  image[16 * 6 + 10] = 0x23;
  image[16 * 6 + 11] = 0x80;
  image[16 * 6 + 13] = 0x01;
  const ChannelRowTexts cells = RenderChannelRow(image, 7, Language::English);
  EXPECT_EQ(cells[kColRxFreq - 1], "462.50000");
  EXPECT_EQ(cells[kColTxFreq - 1], "");
  EXPECT_EQ(cells[kColEncode - 1], "");
  EXPECT_EQ(image[16 * 6 + 10], 0x23);
  // Without a channel argument the erase covers the whole image. The row looks the same before and
  // after, because rendering already hid the transmit side whose bytes 4-7 and 10-11 now go.
  EXPECT_TRUE(EraseOutOfBandFields(image));
  EXPECT_EQ(RenderChannelRow(image, 7, Language::English), cells);
  for (int i : {4, 5, 6, 7, 10, 11}) EXPECT_EQ(image[16 * 6 + i], 0xFF) << i;
  EXPECT_EQ(image[16 * 6 + 12], 0xD9);
  EXPECT_EQ(image[16 * 6 + 13], 0x01);
}

TEST(ChannelRows, StoreFirstProgrammedChannel) {
  RadioImage image = Blank();
  image[addr::FirstProgrammed] = 0x00;
  StoreFirstProgrammedChannel(image);
  EXPECT_EQ(image[addr::FirstProgrammed], 0x00);  // nothing programmed: unchanged
  image[addr::FirstProgrammed] = 0x33;
  StoreFirstProgrammedChannel(image);
  EXPECT_EQ(image[addr::FirstProgrammed], 0x33);
  Program(image, 5, "150.00000", nullptr, 0xF9);
  Program(image, 9, "151.00000", nullptr, 0xF9);
  StoreFirstProgrammedChannel(image);
  // The lowest programmed channel is stored counted from 0, so channel 5 gives 4 and channel 9
  // plays no part.
  EXPECT_EQ(image[addr::FirstProgrammed], 4);
}

}  // namespace
}  // namespace qx70
