#include <gtest/gtest.h>

#include <random>

#include "core/files/Eliminator.h"

namespace qx70 {
namespace {

constexpr std::size_t kCap = 1 << 20;

ByteString Repeat(std::uint8_t value, std::size_t count) { return ByteString(count, value); }

ByteString Concat(std::initializer_list<ByteString> parts) {
  ByteString out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(Eliminator, WorkedExamplesByteForByte) {
  const ByteString input = Concat(
      {Repeat(0x00, 14), {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49}, Repeat(0x00, 7), {0x5A, 0x5A, 0x5A}});
  const ByteString pass1 = {0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x15, 0x7F, 0x7F, 0x82, 0x7E, 0x41,
                            0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x5A, 0x5A, 0x5A};
  EXPECT_EQ(EliminatorPass(input).output, pass1);
  EXPECT_EQ(EliminatorPass(pass1).output.size(), 26u);  // would grow by 3: discarded
  ByteString encoded = pass1;
  encoded.push_back(0x01);
  EXPECT_EQ(EncodeEliminator(input), encoded);
  EXPECT_EQ(DecodeEliminator(encoded, kCap), input);

  EXPECT_EQ(EncodeEliminator(Repeat(0xFF, 10)),
            (ByteString{0x00, 0x00, 0x06, 0xFF, 0x00, 0x00, 0x0A, 0x7F, 0x70, 0x01}));
  EXPECT_EQ(EncodeEliminator(ByteString{0x05}), (ByteString{0x05, 0x00}));
}

TEST(Eliminator, TiesGoToTheHigherValue) {
  const PassResult pass = EliminatorPass(ByteString{0x01, 0x02});
  EXPECT_EQ(pass.output[3], 0x02);
  ByteString all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(EliminatorPass(all).output[3], 0xFF);
}

TEST(Eliminator, LongRunsOfLiterals) {
  // 134 literals then b: 0xFF for the run, then a record for what follows.
  ByteString in;
  for (int i = 0; i < 134; ++i) in.push_back(static_cast<std::uint8_t>(1 + i % 100));
  in.push_back(0xEE);
  for (int i = 0; i < 300; ++i) in.push_back(0xEE);
  const ByteString out134 = EliminatorPass(in).output;
  EXPECT_EQ(out134[7], 0xFF);
  EXPECT_EQ(out134[8], 0x7F);  // then the b's in groups of seven
  const auto back = DecodeEliminator(*EncodeEliminator(in), kCap);
  EXPECT_EQ(back, in);
  // 133 literals followed by b: the single run byte FE.
  ByteString in133(in.begin() + 1, in.end());
  EXPECT_EQ(EliminatorPass(in133).output[7], 0xFE);
}

TEST(Eliminator, EveryEncoderOutputDecodesBack) {
  std::mt19937 random(7);
  std::vector<ByteString> inputs = {
      {0x05},
      Repeat(0xAA, 1),
      Repeat(0x00, 5000),
      Concat({ByteString{1, 2, 3, 4, 5, 6, 7, 8}, Repeat(9, 1)}),
      Concat({Repeat(0x11, 300), ByteString{0x22}}),  // the eliminated value only before the end
  };
  ByteString all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  inputs.push_back(all);
  for (int n : {2, 7, 8, 133, 134, 135, 1000, 4112}) {
    for (int density : {1, 3, 50}) {
      ByteString in(n);
      for (auto& b : in)
        b = (static_cast<int>(random() % 100) < density) ? 0xFF : static_cast<std::uint8_t>(random() % 4);
      inputs.push_back(in);
    }
  }
  for (const ByteString& in : inputs) {
    const auto encoded = EncodeEliminator(in);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(DecodeEliminator(*encoded, kCap), in) << "input of " << in.size() << " bytes";
  }
}

TEST(Eliminator, PassGrowingByOneByteIsAccepted) {
  // Find a short string whose pass output is exactly one byte longer and check
  // that the encoder counts that pass.
  std::mt19937 random(3);
  for (int attempt = 0; attempt < 20000; ++attempt) {
    ByteString in(3 + random() % 10);
    for (auto& b : in) b = static_cast<std::uint8_t>(random() % 3);
    if (EliminatorPass(in).output.size() != in.size() + 1) continue;
    const auto encoded = EncodeEliminator(in);
    ASSERT_TRUE(encoded);
    EXPECT_GE(encoded->back(), 1);
    EXPECT_EQ(DecodeEliminator(*encoded, kCap), in);
    return;
  }
  FAIL() << "no such string found";
}

TEST(Eliminator, MalformedStreamsFail) {
  const std::vector<ByteString> bad = {
      {},                                                      // empty
      {0x01},                                                  // shorter than two bytes
      {0x00, 0x00, 0x01},                                      // pass input shorter than its head
      {0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x01},        // output length zero or less
      {0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x01},        // flag bytes missing
      {0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x80, 0x01},  // a run asks for literals that are not there
  };
  for (const ByteString& in : bad) EXPECT_FALSE(DecodeEliminator(in, kCap)) << in.size() << " bytes";
  // Zero passes: the body unchanged.
  EXPECT_EQ(DecodeEliminator(ByteString{0x41, 0x42, 0x00}, kCap), (ByteString{0x41, 0x42}));
}

TEST(Eliminator, DecoderStopsAtTheOutputCap) {
  // A pass that claims 16 million copies of one byte with a single flag byte
  // per seven; 255 of them nested would ask for gigabytes.
  ByteString crafted = {0x00, 0x00, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x01};
  EXPECT_FALSE(DecodeEliminator(crafted, 64 * 1024));
}

}  // namespace
}  // namespace qx70
