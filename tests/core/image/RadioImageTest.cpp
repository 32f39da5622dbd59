#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/image/ChannelRecord.h"
#include "core/image/RadioImage.h"

namespace qx70 {
namespace {

RadioImage BlankImage(BandLimits limits = {}) {
  RadioImage image;
  image[addr::BandCode] = 0xF5;
  image[addr::ModelByte] = 0x00;
  image.SetBandLimits(limits);
  image.ClearImage();
  return image;
}

// blank-image.bin: the blank image of band code 0xF5, model 0x00 and the
// default band 136-174 MHz, written once by ClearImage and checked byte range
// by byte range (0xFF everywhere except the band code and model at
// 0xE0A-0xE0B, the feature defaults at 0xE10-0xE16, zeros at 0xE17-0xE1A and
// in both bitmaps 0xE20-0xE5F, 00 00 75 08 at 0xEC4-0xEC7 and the band limits
// 13 17 64 at 0xFF0-0xFF2). A change to the blank image is a change to this file.
std::vector<std::uint8_t> GoldenBlankImage() {
  std::ifstream in(QX70_TEST_DATA_DIR "/blank-image.bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RadioImage, ClearImageLeavesTheBlankImage) {
  const std::vector<std::uint8_t> golden = GoldenBlankImage();
  ASSERT_EQ(golden.size(), static_cast<std::size_t>(kImageSize)) << "tests/core/image/blank-image.bin";
  // From a fresh image and from one with every byte written, only the band
  // code and the model survive.
  RadioImage written;
  for (int a = 0; a < kImageSize; ++a) written[a] = static_cast<std::uint8_t>(a * 37 + 11);
  written[addr::BandCode] = 0xF5;
  written[addr::ModelByte] = 0x00;
  written.ClearImage();
  for (const RadioImage& image : {BlankImage(), written})
    for (int a = 0; a < kImageSize; ++a) ASSERT_EQ(image[a], golden[a]) << "address " << std::hex << a;
}

TEST(RadioImage, ClearImageKeepsBandCodeAndModelAndWritesTheLimitsInForce) {
  RadioImage image = BlankImage({50, 520});
  EXPECT_EQ(image[addr::BandCode], 0xF5);
  EXPECT_EQ(image[0xFF0], 0x05);
  EXPECT_EQ(image[0xFF1], 0x52);
  EXPECT_EQ(image[0xFF2], 0x00);
}

TEST(RadioImage, ModifiedTestComparesEveryByte) {
  RadioImage image = BlankImage();
  image.TakeSnapshot();
  EXPECT_FALSE(image.IsImageModified());
  image[0xFFF] = 0x00;  // an unused byte counts too
  EXPECT_TRUE(image.IsImageModified());
  image[0xFFF] = 0xFF;  // undone by hand
  EXPECT_FALSE(image.IsImageModified());
}

TEST(RadioImage, ReadBandLimits) {
  struct Case {
    std::uint8_t b0, b1, b2;
    int lower, upper, index;
  };
  const Case cases[] = {
      {0x13, 0x17, 0x64, 136, 174, 0}, {0x13, 0x15, 0x60, 136, 150, 1}, {0x24, 0x24, 0x56, 245, 246, 3},
      {0x05, 0x52, 0x00, 50, 520, 7},  {0xFF, 0xFF, 0xFF, 136, 174, 0}, {0x13, 0x00, 0x64, 136, 174, 0},
      {0x40, 0x47, 0x00, 400, 470, 4}, {0x00, 0x00, 0x00, 136, 174, 0},  // all zeros at start-up: invalid
      {0x1A, 0x17, 0x64, 1, 174, 7},  // 0x1A <= 0x99 passes; the digits "1A6" read as 1
  };
  for (const Case& c : cases) {
    RadioImage image;
    image[0xFF0] = c.b0;
    image[0xFF1] = c.b1;
    image[0xFF2] = c.b2;
    image.ReadBandLimits();
    SCOPED_TRACE(testing::Message() << std::hex << int(c.b0) << " " << int(c.b1) << " " << int(c.b2));
    EXPECT_EQ(image.Limits(), (BandLimits{c.lower, c.upper}));
    EXPECT_EQ(image.BandIndex(), c.index);
    EXPECT_EQ(image.BandSpan(), c.upper - c.lower);
  }
}

TEST(RadioImage, WriteBandLimitsAndText) {
  RadioImage image;
  image.SetBandLimits({400, 440});
  image.WriteBandLimits();
  EXPECT_EQ(image[0xFF0], 0x40);
  EXPECT_EQ(image[0xFF1], 0x44);
  EXPECT_EQ(image[0xFF2], 0x00);
  image.SetBandLimits({136, 150});
  image.WriteBandLimits();
  EXPECT_EQ(image[0xFF0], 0x13);
  EXPECT_EQ(image[0xFF1], 0x15);
  EXPECT_EQ(image[0xFF2], 0x60);
  EXPECT_EQ(image.BandText(), "136 - 150 MHz");
}

TEST(RadioImage, AddressHelpers) {
  EXPECT_EQ(RecordAddress(ChannelIndex::FromNumber(199)), 0xC60);
  EXPECT_EQ(NameExtensionAddress(ChannelIndex(0)), 0xC70);
  EXPECT_EQ(NameExtensionAddress(ChannelIndex(198)), 0xDFC);
  EXPECT_EQ(BitmapBitOf(addr::InUseBitmap, 198).address, 0xE38);
  EXPECT_EQ(BitmapBitOf(addr::InUseBitmap, 198).bit, 6);
  EXPECT_EQ(BitmapBitOf(addr::ScanBitmap, 8).address, 0xE41);
  EXPECT_EQ(BitmapBitOf(addr::ScanBitmap, 8).bit, 0);

  RadioImage image = BlankImage();
  image[0xE38] = 0x81;
  image.SetBit(addr::InUseBitmap, 198, true);
  EXPECT_EQ(image[0xE38], 0xC1);
  image.SetBit(addr::InUseBitmap, 198, false);
  EXPECT_EQ(image[0xE38], 0x81);
  EXPECT_TRUE(image.Bit(addr::InUseBitmap, 192));
  EXPECT_FALSE(image.Bit(addr::InUseBitmap, 193));
}

}  // namespace
}  // namespace qx70
