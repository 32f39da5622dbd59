// What differs between two images, view by view, and the bytes no view shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/diff/ImageDiff.h"
#include "core/image/ChannelRecord.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/settings/BroadcastRadio.h"

namespace qx70 {
namespace {

// A blank image with two channels, as a user would have programmed them.
RadioImage Base() {
  // The tests rely on the band of this image being 136 to 174 MHz: the case with 440 MHz needs it
  // as out of band, and the band test prints it as the old value.
  RadioImage image;
  image.ClearImage();
  // Indexes 0 and 4 are channels 1 and 5. The choice on c gives channel 1 146.52 MHz and channel 5
  // 150 MHz, so a narrower band can exclude one and keep the other.
  for (int c : {0, 4}) {
    EncodeFrequency(image, ChannelIndex(c), FrequencyField::Receive, c ? "150.00000" : "146.52000");
    EncodeFrequency(image, ChannelIndex(c), FrequencyField::Transmit, c ? "150.00000" : "146.52000");
    image[FlagsAddress(ChannelIndex::FromNumber(c + 1))] = 0x28;  // scan Add, high power, BCL off
    image.SetBit(addr::InUseBitmap, c, true);
    image.SetBit(addr::ScanBitmap, c, true);
  }
  // Only channel 5 gets a name, which is why PARK1 ends its lines in the expected texts.
  EncodeName(image, ChannelIndex(4), "PARK1");
  return image;
}

std::vector<std::string> Lines(const RadioImage& a, const RadioImage& b, Language language = Language::English) {
  return DiffLines(DiffImages(a.Bytes(), b.Bytes(), language), language);
}

TEST(ImageDiff, IdenticalImagesHaveNothingToSay) {
  const RadioImage image = Base();
  EXPECT_TRUE(DiffImages(image.Bytes(), image.Bytes(), Language::English).Empty());
  EXPECT_TRUE(Lines(image, image).empty());
}

TEST(ImageDiff, EachViewReportsItsOwnLines) {
  struct Case {
    const char* what;
    // Applied to a fresh Base(), so the cases do not build on each other.
    std::function<void(RadioImage&)> change;
    std::vector<std::string> lines;
  };
  // Channels are reported as a pair of whole rows, "-" for the old and "+" for the new, while
  // settings give one line with label, old and new value. For channel 5, flags going from 0x28 to
  // 0x0D turn power to Low and lockout to QT/DQT, which the rows show, but also set bit 0, which
  // they cannot, so address 0x004C is listed as well.
  const std::vector<Case> cases{
      {"a channel's frequency",
       [](RadioImage& i) { EncodeFrequency(i, ChannelIndex(4), FrequencyField::Transmit, "155.00000"); },
       {"-\t5\t150.00000\t150.00000\tNone\tNone\tOff\tAdd\tHigh\tPARK1",
        "+\t5\t150.00000\t155.00000\tNone\tNone\tOff\tAdd\tHigh\tPARK1"}},
      {"a channel added, with its bitmap bits",
       [](RadioImage& i) {
         // Index 9 is channel 10. Its row was empty before, so the old line holds only the number
         // and tabs. The change of the in-use bitmap gets no line of its own, because the new row
         // accounts for it.
         EncodeFrequency(i, ChannelIndex(9), FrequencyField::Receive, "160.00000");
         EncodeFrequency(i, ChannelIndex(9), FrequencyField::Transmit, "160.00000");
         // 0x00 means Scan Del, so the scan bit may stay clear and still agree with the flags.
         i[FlagsAddress(ChannelIndex::FromNumber(10))] = 0x00;
         i.SetBit(addr::InUseBitmap, 9, true);
       },
       {"-\t10\t\t\t\t\t\t\t\t", "+\t10\t160.00000\t160.00000\tNone\tNone\tOff\tDel\tLow\t"}},
      {"a feature", [](RadioImage& i) { i[0xE14] = 0x05; }, {"Time Out Timer[s]\t60\t150"}},
      {"the voice prompt the report leaves out", [](RadioImage& i) { i[0xE12] |= 0x02; }, {"Voice\tOff\tOn"}},
      {"a broadcast channel", [](RadioImage& i) { EncodeRadioChannel(i, 3, "100.00000"); }, {"RadioCH 3\t\t100.00000"}},
      {"the receiver's squelch", [](RadioImage& i) { i[addr::RadioSquelch] = 4; }, {"Radio Squelch Lever\t0\t4"}},
      {"an unused flag bit of a channel",
       [](RadioImage& i) { i[FlagsAddress(ChannelIndex::FromNumber(5))] |= 0x01; },
       {"Other bytes that differ\t1\t0x004C"}},
      {"a flag bit that changes with a shown one still counts",
       [](RadioImage& i) { i[FlagsAddress(ChannelIndex::FromNumber(5))] = 0x0D; },
       {"-\t5\t150.00000\t150.00000\tNone\tNone\tOff\tAdd\tHigh\tPARK1",
        "+\t5\t150.00000\t150.00000\tNone\tNone\tQT/DQT\tAdd\tLow\tPARK1", "Other bytes that differ\t1\t0x004C"}},
      {"bytes nothing reads, in ranges",
       [](RadioImage& i) {
         // Neighbouring addresses are joined into one range and a lone byte stands by itself,
         // while the count is of bytes, so this gives 3 for two entries.
         i[0xE08] = i[0xE09] = 0;
         i[0xFFF] = 0;
       },
       {"Other bytes that differ\t3\t0x0E08-0x0E09 0x0FFF"}},
      {"a channel outside the band on both sides",
       [](RadioImage& i) { EncodeFrequency(i, ChannelIndex(20), FrequencyField::Receive, "440.00000"); },
       {"Other bytes that differ\t4\t0x0140-0x0143"}},
      {"a stored value the list shows as its fallback",
       [](RadioImage& i) { i[0xE13] = 0x0C; },
       {"Other bytes that differ\t1\t0x0E13"}},
  };
  for (const Case& c : cases) {
    RadioImage changed = Base();
    c.change(changed);
    // Compares the full list of lines, so an unexpected extra line fails the case as much as a
    // missing one.
    EXPECT_EQ(Lines(Base(), changed), c.lines) << c.what;
  }
}

TEST(ImageDiff, TheBandComesFirstAndRedrawsTheRows) {
  RadioImage narrow = Base();
  // DiffImages receives nothing but the bytes, so changing the limits on the object is not enough;
  // WriteBandLimits has to store them in the image before the diff can see them.
  narrow.SetBandLimits({136, 149});
  narrow.WriteBandLimits();
  const auto lines = Lines(Base(), narrow);
  // Three lines and no more: channel 1 at 146.52 MHz fits both bands and gets no row, and the
  // bytes holding the limits are not repeated as other bytes.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Band\t136 - 174 MHz\t136 - 149 MHz");
  EXPECT_EQ(lines[1], "-\t5\t150.00000\t150.00000\tNone\tNone\tOff\tAdd\tHigh\tPARK1");  // 150 MHz is out
  EXPECT_EQ(lines[2], "+\t5\t\t\t\t\t\t\t\t");
}

// Every bit of the radio-wide block either changes a line that accounts for it
// or is reported as another byte: nothing that differs goes unsaid.
TEST(ImageDiff, EveryRadioWideBitIsAccountedFor) {
  const RadioImage base = Base();
  for (int address = addr::Features; address < addr::InUseBitmap; ++address) {
    for (int bit = 0; bit < 8; ++bit) {
      RadioImage changed = base;
      // Exactly one bit differs from the base in each round, so whatever the diff reports can be
      // traced to that bit.
      changed[address] ^= static_cast<std::uint8_t>(1u << bit);
      const ImageDiff diff = DiffImages(base.Bytes(), changed.Bytes(), Language::English);
      const bool lines = !diff.features.empty() || !diff.radio.empty();
      if (lines) {
        // A bit that already shows up in a settings line must not be counted a second time among
        // the other bytes.
        EXPECT_EQ(diff.otherByteCount, 0) << std::hex << address << " bit " << bit;
      } else {
        // Both ends of a range are inclusive, so a single byte is written with the same address
        // twice.
        EXPECT_EQ(diff.otherBytes, (std::vector<ByteRange>{{address, address}}))
            << std::hex << address << " bit " << bit;
      }
    }
  }
}

TEST(ImageDiff, ChineseLabels) {
  RadioImage changed = Base();
  changed[0xFFF] = 0;
  changed[0xE14] = 0x05;
  const auto lines = Lines(Base(), changed, Language::Chinese);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], LoadText(TextId::TimeOutTimer, Language::Chinese) + "\t60\t150");
  // The language passed to DiffLines also selects the wording of the line for unexplained bytes;
  // the tabs, count and address format stay the same as in English.
  EXPECT_EQ(lines[1], "其他不同的字节\t1\t0x0FFF");
}

}  // namespace
}  // namespace qx70
