#include <gtest/gtest.h>

#include "core/files/DataFile.h"

namespace qx70 {
namespace {

ImageBytes BlankImage() {
  RadioImage image;
  image[addr::BandCode] = 243;
  image.ClearImage();
  return image.Bytes();
}

TEST(DataFile, LayoutHeaderThenImage) {
  ImageBytes image = BlankImage();
  image[0] = 0x12;
  image[0xFFF] = 0x34;
  const ByteString laid = LayOutDataFile(image);
  ASSERT_EQ(laid.size(), 4112u);
  EXPECT_EQ(std::string(laid.begin(), laid.begin() + 4), "QX70");
  for (int i = 4; i < 16; ++i) EXPECT_EQ(laid[i], 0xFF);
  EXPECT_EQ(laid[16], 0x12);
  EXPECT_EQ(laid[4111], 0x34);
}

TEST(DataFile, BlankImageCompressesFarWithSeveralPasses) {
  const auto file = EncodeDataFile(BlankImage());
  ASSERT_TRUE(file);
  EXPECT_LT(file->size(), 200u);
  EXPECT_GT(file->back(), 1);
  EXPECT_EQ(DecodeDataFile(*file), BlankImage());
}

TEST(DataFile, RecognitionRule) {
  ImageBytes image = BlankImage();
  ByteString uncompressed = LayOutDataFile(image);

  ByteString zeroPasses = uncompressed;
  zeroPasses.push_back(0x00);
  EXPECT_EQ(DecodeDataFile(zeroPasses), image);

  EXPECT_FALSE(DecodeDataFile(uncompressed)) << "never compressed, no pass count";

  ByteString otherModel = uncompressed;
  otherModel[3] = '5';
  EXPECT_FALSE(DecodeDataFile(*EncodeEliminator(otherModel)));
  ByteString lowerCase = uncompressed;
  lowerCase[0] = 'q';
  EXPECT_FALSE(DecodeDataFile(*EncodeEliminator(lowerCase)));

  ByteString shortFile(uncompressed.begin(), uncompressed.end() - 1);
  EXPECT_FALSE(DecodeDataFile(*EncodeEliminator(shortFile)));
  EXPECT_FALSE(DecodeDataFile(ByteString{}));
}

TEST(DataFile, CraftedOversizedFilesAreRefused) {
  // 255 nested passes, each claiming to restore 16 million bytes of one value.
  ByteString crafted;
  for (int i = 0; i < 255; ++i) {
    const ByteString pass = {0x00, 0x00, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0x7F};
    crafted.insert(crafted.begin(), pass.begin(), pass.end());
  }
  crafted.push_back(0xFF);
  EXPECT_FALSE(DecodeDataFile(crafted));
  // A file longer than any that can open is refused.
  ByteString huge(kMaxDataFileBytes + 1, 0x00);
  EXPECT_FALSE(DecodeDataFile(huge));
}

TEST(DataFile, TheDecoderCapIsTheLongestFileThatOpens) {
  // Genuine files stay far below it: even an image of noise barely compresses.
  ImageBytes noise;
  std::uint32_t x = 12345;
  for (auto& b : noise) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  ASSERT_LT(EncodeDataFile(noise)->size(), 4400u);

  // One pass whose flag stream is padded with bytes the decoder never reaches
  // (it stops reading flags once every removed byte is back) grows a file to
  // any length: it opens up to the cap, and one byte more is refused.
  const ImageBytes image = BlankImage();
  const ByteString pass = EliminatorPass(LayOutDataFile(image)).output;
  const auto padded = [&pass](std::size_t fileSize) {
    const std::size_t padding = fileSize - 1 - pass.size();
    const std::size_t flagsLength = ((std::size_t{pass[0]} << 16) | (std::size_t{pass[1]} << 8) | pass[2]) + padding;
    ByteString file = pass;
    file[0] = static_cast<std::uint8_t>(flagsLength >> 16);
    file[1] = static_cast<std::uint8_t>(flagsLength >> 8);
    file[2] = static_cast<std::uint8_t>(flagsLength);
    file.insert(file.begin() + 3 + static_cast<std::ptrdiff_t>(flagsLength - padding), padding, 0x55);
    file.push_back(1);
    return file;
  };
  EXPECT_EQ(kMaxDataFileBytes, kDecodeOutputCap + 1);
  ASSERT_EQ(padded(kMaxDataFileBytes).size(), kMaxDataFileBytes);
  EXPECT_EQ(DecodeDataFile(padded(5000)), image);
  EXPECT_EQ(DecodeDataFile(padded(kMaxDataFileBytes)), image);
  EXPECT_FALSE(DecodeDataFile(padded(kMaxDataFileBytes + 1)));
}

}  // namespace
}  // namespace qx70
