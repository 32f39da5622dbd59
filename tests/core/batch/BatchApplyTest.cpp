// The batch fill and the rules of the batch dialog's boxes.
#include <gtest/gtest.h>

#include "support/BlankImage.h"

#include <functional>
#include <set>

#include "core/batch/BatchApply.h"
#include "core/editor/ChannelRows.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/image/SignalCodec.h"
#include "core/text/TextTable.h"

namespace qx70 {
namespace {

RadioImage Blank(BandLimits band = {136, 174}) { return test::BlankImage(band); }

// Tests speak of channels by their numbers from 1, while the image code works on ChannelIndex,
// which counts from 0; FromNumber does the conversion here, so channel 9 becomes index 8.
std::string Rx(const RadioImage& image, int channel) {
  return DecodeFrequency(image, ChannelIndex::FromNumber(channel), FrequencyField::Receive);
}
std::string Tx(const RadioImage& image, int channel) {
  return DecodeFrequency(image, ChannelIndex::FromNumber(channel), FrequencyField::Transmit);
}
// Goes through the English text and back to its position in the signalling list, so the cases can
// compare plain numbers such as 258 or 0. Both calls must use the same language, because the
// decoded text is the key of the lookup.
int SignalAt(const RadioImage& image, int channel, SignalField field) {
  return SignalIndex(DecodeSignal(image, ChannelIndex::FromNumber(channel), field, Language::English),
                     Language::English);
}

// One row of the table: the band, how the rules differ from the defaults, and
// what channels from..to must hold afterwards (empty lists are not checked).
struct Case {
  // Goes into SCOPED_TRACE, so a failing row of the table can be told from the others.
  const char* what;
  BandLimits band;
  // Runs on top of DefaultBatchRules for the band, so a row names just the rules it changes and
  // the expected values rest on the defaults for the others.
  std::function<void(BatchRules&)> rules;
  // Entry i of each list belongs to channel fromChannel + i. The loops run to the length of the
  // list, so a list shorter than the range checks only its first channels.
  std::vector<std::string> rx = {};
  std::vector<std::string> tx = {};
  std::vector<int> decode = {};
  std::vector<int> encode = {};
  std::vector<std::string> names = {};
};

TEST(ApplyBatch, CasesOfTheRules) {
  const BandLimits vhf{136, 174};
  // A stepped value that reaches the upper limit restarts at the lower limit: 173.99000,
  // 173.99500, then 174.00000 becomes 136.00000. Downwards, 136.00000 less 5 kHz lies below the
  // band and becomes 173.99500, which is 174 less 0.005. The start itself is stored as given, so
  // 174.00000 may stand on the first channel only. What goes past a limit is dropped: 173.5 plus 1
  // MHz gives 136.00000, not 136.50000.
  const Case cases[] = {
      {"step up wraps to the lower limit",
       vhf,
       [](BatchRules& r) { r.toChannel = 4, r.receiveStart = "173.99000", r.receiveStep = StepMHz("5"); },
       {"173.99000", "173.99500", "136.00000", "136.00500"}},
      {"step down wraps 5 kHz below the upper limit",
       vhf,
       [](BatchRules& r) { r.toChannel = 3, r.receiveStep = StepMHz("5"), r.receiveDirection = -1; },
       {"136.00000", "173.99500", "173.99000"}},
      {"1000 kHz does not carry the excess over the wrap",
       vhf,
       [](BatchRules& r) { r.toChannel = 2, r.receiveStart = "173.50000", r.receiveStep = StepMHz("1000"); },
       {"173.50000", "136.00000"}},
      {"12.5 kHz steps",
       vhf,
       [](BatchRules& r) { r.toChannel = 4, r.receiveStep = StepMHz("12.5"); },
       {"136.00000", "136.01250", "136.02500", "136.03750"}},
      {"step 0 repeats the start",
       vhf,
       [](BatchRules& r) { r.toChannel = 3, r.receiveStart = "145.00000"; },
       {"145.00000", "145.00000", "145.00000"},
       {"145.00000", "145.00000", "145.00000"}},
      {"step 0 from the upper limit wraps after the first channel",
       vhf,
       [](BatchRules& r) { r.toChannel = 3, r.receiveStart = "174.00000"; },
       {"174.00000", "136.00000", "136.00000"}},
      {"offset 0 at the upper limit wraps the transmit frequency",
       vhf,
       [](BatchRules& r) {
         // The offset stays at its default of 0. The receive start of 174.00000 is kept, but the
         // transmit frequency is a calculated value, and 174 + 0 reaches the upper limit, so it
         // wraps to 136.00000.
         r.fromChannel = r.toChannel = 9, r.receiveStart = "174.00000", r.transmitMode = TransmitMode::Offset;
       },
       {"174.00000"},
       {"136.00000"}},
      {"minus 5 MHz below the band lands under the upper limit",
       vhf,
       [](BatchRules& r) {
         // The 1000 kHz step gives receive frequencies 137 and 138, so the two transmit results
         // fall short of the band by different amounts.
         r.toChannel = 2, r.receiveStart = "137.00000", r.receiveStep = StepMHz("1000");
         // 137 - 5 = 132 and 138 - 5 = 133 both lie below 136, and both become 173.99500: the size
         // of the shortfall plays no part.
         r.transmitMode = TransmitMode::Offset, r.offset = 5.0f, r.offsetSign = -1;
       },
       {"137.00000", "138.00000"},
       {"173.99500", "173.99500"}},
      {"plus offset follows each receive frequency",
       {400, 470},
       [](BatchRules& r) {
         // The offset is added to the receive frequency of the same channel, so the transmit side
         // moves with the 25 kHz step: 430.02500 + 5 = 435.02500.
         r.toChannel = 3, r.receiveStart = "430.00000", r.receiveStep = StepMHz("25");
         r.transmitMode = TransmitMode::Offset, r.offset = FrequencyValue("5.00000");
       },
       {"430.00000", "430.02500", "430.05000"},
       {"435.00000", "435.02500", "435.05000"}},
      {"own transmit start steps down on the 6.25 kHz grid",
       vhf,
       [](BatchRules& r) {
         // No receive step is set, so the receive side repeats the default start, the lower limit
         // 136.00000, while the transmit side runs from its own start with its own step and
         // direction.
         r.toChannel = 3, r.transmitMode = TransmitMode::OwnStart, r.transmitStart = "150.00000";
         r.transmitStep = StepMHz("6.25"), r.transmitDirection = -1;
       },
       {"136.00000", "136.00000", "136.00000"},
       {"150.00000", "149.99375", "149.98750"}},
      {"signalling from 258 up by 5 wraps to 0",
       vhf,
       [](BatchRules& r) { r.toChannel = 4, r.receiveSignal = 258, r.receiveInterval = 5; },
       {},
       {},
       {258, 0, 5, 10},
       {258, 0, 5, 10}},
      {"signalling from 2 down by 5 wraps to 260",
       vhf,
       [](BatchRules& r) {
         // Signalling positions run from 0 to 260. 2 - 5 falls below 0 and lands on 260, not on
         // 258, and the next step goes on from there to 255. Upwards the rule is the mirror image:
         // 258 + 5 passes 260 and restarts at 0.
         r.toChannel = 3, r.receiveSignal = 2, r.receiveInterval = 5, r.receiveSignalDirection = -1;
       },
       {},
       {},
       {2, 260, 255}},
      {"interval 0 keeps the start position; own transmit signalling",
       vhf,
       [](BatchRules& r) {
         // With transmitSignalOwn set, the transmit side no longer copies the receive side. In the
         // rows that leave it at its default, such as the one starting from 258, the encode list
         // equals the decode list.
         r.toChannel = 3, r.receiveSignal = 13, r.transmitSignalOwn = true, r.transmitSignal = 60;
         r.transmitInterval = 7;
       },
       {},
       {},
       {13, 13, 13},
       {60, 67, 74}},
      {"named by channel with prefix CH",
       vhf,
       [](BatchRules& r) { r.fromChannel = 7, r.toChannel = 8, r.name = "CH", r.namedByChannel = true; },
       {},
       {},
       {},
       {},
       {"CH007", "CH008"}},
      {"named by channel with prefix A",
       vhf,
       [](BatchRules& r) { r.fromChannel = r.toChannel = 7, r.name = "A", r.namedByChannel = true; },
       {},
       {},
       {},
       {},
       {"A007"}},
      {"named by channel without prefix",
       vhf,
       [](BatchRules& r) { r.fromChannel = r.toChannel = 7, r.namedByChannel = true; },
       {},
       {},
       {},
       {},
       {"007"}},
      {"named by channel keeps two characters of the prefix",
       vhf,
       [](BatchRules& r) { r.fromChannel = 7, r.toChannel = 8, r.name = "ABC", r.namedByChannel = true; },
       {},
       {},
       {},
       {},
       {"AB007", "AB008"}},
      {"one fixed name",
       vhf,
       [](BatchRules& r) { r.toChannel = 2, r.name = "ABCDE"; },
       {},
       {},
       {},
       {},
       {"ABCDE", "ABCDE"}},
      {"a range of one channel gets the start values",
       vhf,
       [](BatchRules& r) {
         // 199 is the last channel. With equal ends there is no second channel for the 25 kHz step
         // to act on, so the start value is stored unchanged, and the transmit frequency and
         // signalling follow the receive side.
         r.fromChannel = r.toChannel = 199, r.receiveStart = "146.52500", r.receiveStep = StepMHz("25");
         r.receiveSignal = 51;
       },
       {"146.52500"},
       {"146.52500"},
       {51},
       {51}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RadioImage image = Blank(k.band);
    // The defaults are built from the same band as the image, which keeps the default start texts
    // inside it. A start from another band would be clamped and make the warning due.
    BatchRules rules = DefaultBatchRules(k.band);
    k.rules(rules);
    const BatchOutcome outcome = ApplyBatch(image, rules);
    EXPECT_TRUE(outcome.applied);
    // Wrapping at a limit is normal operation and raises no warning, although many of these cases
    // wrap.
    EXPECT_FALSE(outcome.warningDue);
    for (std::size_t i = 0; i < k.rx.size(); ++i) EXPECT_EQ(Rx(image, rules.fromChannel + int(i)), k.rx[i]) << i;
    for (std::size_t i = 0; i < k.tx.size(); ++i) EXPECT_EQ(Tx(image, rules.fromChannel + int(i)), k.tx[i]) << i;
    for (std::size_t i = 0; i < k.decode.size(); ++i)
      EXPECT_EQ(SignalAt(image, rules.fromChannel + int(i), SignalField::Receive), k.decode[i]) << i;
    for (std::size_t i = 0; i < k.encode.size(); ++i)
      EXPECT_EQ(SignalAt(image, rules.fromChannel + int(i), SignalField::Transmit), k.encode[i]) << i;
    // Subtracting 1 does by hand what FromNumber does in the lines above.
    for (std::size_t i = 0; i < k.names.size(); ++i)
      EXPECT_EQ(DecodeName(image, ChannelIndex(rules.fromChannel + int(i) - 1)), k.names[i]) << i;
  }
}

// Channels 9 to 17 are indexes 8 to 16, so their bits fill one bitmap byte and spill into the
// lowest bit of the next. That tests the write across a byte boundary and the bits next to it.
TEST(ApplyBatch, WritesOnlyTheRangeWithBothBitmaps) {
  RadioImage image = Blank();
  // Keeps the state before the fill. IsImageModified and SavedImage below both refer to this
  // snapshot.
  image.TakeSnapshot();
  BatchRules rules = DefaultBatchRules(image.Limits());
  rules.fromChannel = 9;
  rules.toChannel = 17;
  ApplyBatch(image, rules);
  EXPECT_TRUE(image.IsImageModified());
  const ImageBytes& before = image.SavedImage();
  for (int a = 0; a < kImageSize; ++a) {
    // The end is the address of channel 18, one past the range, so the last record counts in full.
    const bool record =
        a >= RecordAddress(ChannelIndex::FromNumber(9)) && a < RecordAddress(ChannelIndex::FromNumber(18));
    const bool extension = a >= NameExtensionAddress(ChannelIndex(8)) && a < NameExtensionAddress(ChannelIndex(17));
    // Index 8 starts byte 1 of each bitmap and index 16 is bit 0 of byte 2. Byte 2 is exempt here
    // as a whole, so the loop over the channels below has to check that its other seven bits
    // stayed clear.
    const bool bitmapByte = a == addr::InUseBitmap + 1 || a == addr::InUseBitmap + 2 || a == addr::ScanBitmap + 1 ||
                            a == addr::ScanBitmap + 2;
    if (!record && !extension && !bitmapByte) {
      ASSERT_EQ(image[a], before[a]) << std::hex << a;
    }
  }
  for (int c = 0; c < kChannelCount; ++c) {
    const bool inRange = c >= 8 && c <= 16;
    EXPECT_EQ(image.Bit(addr::InUseBitmap, c), inRange) << c;
    EXPECT_EQ(image.Bit(addr::ScanBitmap, c), inRange) << c;
  }
  // An empty name text writes a blank name over whatever was there.
  EXPECT_EQ(image[NameExtensionAddress(ChannelIndex(8))], 0xFF);
  // A name is stored in two places: its first characters in the channel record, the rest in the
  // extension area. Both must be blanked, or part of an old name would show through.
  EXPECT_EQ(image[NameByteAddress(ChannelIndex::FromNumber(9), 1)], 0xFF);
}

TEST(ApplyBatch, FlagBitsAndScanBitmap) {
  struct Case {
    // The fill replaces bits 1, 2, 3 and 5 and keeps the rest. 0xFF loses 0x2E and leaves 0xD1;
    // QT/DQT then adds 0x04 for 0xD5, while scan with lockout Off adds 0x08 for 0xD9.
    std::uint8_t before;
    bool scan, high;
    Lockout lockout;
    std::uint8_t after;
  };
  const Case cases[] = {
      {0x26, true, true, Lockout::Carrier, 0x2A},  // 0x20 power, 0x08 scan, 0x02 carrier
      {0xFF, true, true, Lockout::Carrier, 0xFB}, {0xFF, false, false, Lockout::QtDqt, 0xD5},  // bits 0, 4, 6, 7 stay
      {0xFF, true, false, Lockout::Off, 0xD9},    {0x00, false, true, Lockout::QtDqt, 0x24},
  };
  for (const Case& k : cases) {
    RadioImage image = Blank();
    image[FlagsAddress(ChannelIndex::FromNumber(40))] = k.before;
    // The scan bit starts as the opposite of what is expected, so the check below passes only if
    // the fill really wrote it.
    image.SetBit(addr::ScanBitmap, 39, !k.scan);
    BatchRules rules = DefaultBatchRules(image.Limits());
    rules.fromChannel = rules.toChannel = 40;
    rules.scanAdd = k.scan;
    rules.highPower = k.high;
    rules.lockout = k.lockout;
    ApplyBatch(image, rules);
    EXPECT_EQ(image[FlagsAddress(ChannelIndex::FromNumber(40))], k.after) << int(k.before);
    EXPECT_EQ(image.Bit(addr::ScanBitmap, 39), k.scan);
    EXPECT_TRUE(image.Bit(addr::InUseBitmap, 39));
  }
}

TEST(ApplyBatch, LongRunsStayOnTheGrid) {
  // 199 channels of 6.25 kHz steps through float arithmetic: every channel on
  // the exact grid point, across the wrap at the upper limit.
  RadioImage image = Blank({440, 441});
  // The default range covers channels 1 to 199, so only the start and the step need setting.
  BatchRules rules = DefaultBatchRules(image.Limits());
  rules.receiveStart = "440.50000";
  rules.receiveStep = StepMHz("6.25");
  ApplyBatch(image, rules);
  // The expected value is counted in whole units of 10 Hz, where 6.25 kHz is exactly 625, so it
  // gathers no rounding error of its own. From 440.50000 it takes 80 steps to 441, so channel 81
  // is the one that wraps to 440.00000.
  std::int64_t expected = FrequencyUnits("440.50000");
  for (int ch = 1; ch <= kChannelCount; ++ch) {
    ASSERT_EQ(Rx(image, ch), FormatUnits(expected)) << ch;
    expected += 625;
    if (expected >= FrequencyUnits("441")) expected = FrequencyUnits("440");
  }
}

TEST(ApplyBatch, RandomSignallingDrawsReceiveThenTransmitFromOneGenerator) {
  RadioImage image = Blank();
  BatchRules rules = DefaultBatchRules(image.Limits());
  rules.toChannel = 50;
  rules.receiveRandom = true;
  rules.transmitSignalOwn = true;
  rules.transmitRandom = true;
  // The generator is passed in and keeps its state between calls, which the second apply below
  // depends on. The seed makes the run repeatable.
  UniformRandom random(77);
  ApplyBatch(image, rules, random);
  // A second generator with the same seed yields the same draws, so the test can work out what the
  // fill must have stored.
  UniformRandom replay(77);
  std::set<int> seen;
  for (int ch = 1; ch <= 50; ++ch) {
    // Scaling by 261 and cutting off the fraction gives a list position; a draw of 0.5 would give
    // 130. The order matters: each channel uses one draw for receive, then one for transmit, and
    // swapping them would shift the sequence.
    const int p = static_cast<int>(replay.Next() * 261);
    const int q = static_cast<int>(replay.Next() * 261);
    EXPECT_EQ(SignalAt(image, ch, SignalField::Receive), p);
    EXPECT_EQ(SignalAt(image, ch, SignalField::Transmit), q);
    seen.insert(p);
  }
  // 50 even draws from 261 positions give about 45 different ones, so 30 leaves room for chance
  // yet still catches a generator that barely varies.
  EXPECT_GT(seen.size(), 30u);
  // The generator goes on from where it stopped: a second apply draws new values.
  RadioImage again = Blank();
  ApplyBatch(again, rules, random);
  EXPECT_NE(again.Bytes(), image.Bytes());
  // Receive random with the transmit signalling following it.
  rules.transmitSignalOwn = false;
  ApplyBatch(again, rules, random);
  for (int ch = 1; ch <= 50; ++ch)
    EXPECT_EQ(SignalAt(again, ch, SignalField::Transmit), SignalAt(again, ch, SignalField::Receive));
}

TEST(ApplyBatch, RefusesAnInvalidRangeAndClampsAStaleStart) {
  RadioImage image = Blank();
  image.TakeSnapshot();
  // The three pairs are a start below channel 1, an end above 199, and a start after the end. The
  // first element names the pair type, which the bare braces after it rely on.
  for (auto [from, to] : {std::pair{0, 5}, {5, 200}, {9, 8}}) {
    BatchRules rules = DefaultBatchRules(image.Limits());
    rules.fromChannel = from;
    rules.toChannel = to;
    EXPECT_FALSE(ApplyBatch(image, rules).applied);
    EXPECT_FALSE(image.IsImageModified());
  }
  // A start text from a band no longer in force is clamped into the band, and
  // the warning is due once for the apply.
  RadioImage uhf = Blank({400, 470});
  // The rules come from 136 to 174 MHz but the image is 400 to 470, so both start texts lie below
  // its band and move up to 400.00000.
  BatchRules rules = DefaultBatchRules({136, 174});
  rules.toChannel = 3;
  rules.transmitMode = TransmitMode::OwnStart;
  const BatchOutcome outcome = ApplyBatch(uhf, rules);
  EXPECT_TRUE(outcome.warningDue);
  for (int ch = 1; ch <= 3; ++ch) {
    EXPECT_EQ(Rx(uhf, ch), "400.00000");
    EXPECT_EQ(Tx(uhf, ch), "400.00000");
    EXPECT_EQ(RenderChannelRow(uhf, ch, Language::English)[0], "400.00000");  // the row stays programmed
  }
}

TEST(BatchBoxes, RangeBoxes) {
  EXPECT_EQ(ChannelBoxText(""), "1");
  EXPECT_EQ(ChannelBoxText("0"), "1");
  EXPECT_EQ(ChannelBoxText("007"), "7");
  EXPECT_EQ(ChannelBoxText("250"), "199");
  struct Case {
    const char *first, *last;
    // Says which of the two boxes is being validated. That box keeps its value and the other gives
    // way: with 150 and 100, validating the first raises the last to 150, and validating the last
    // lowers the first to 100.
    bool validatingFirst;
    const char *firstAfter, *lastAfter;
  };
  // Empty and 0 become 1 before the boxes are compared. With 5 and an empty last box under
  // validation, the last turns into 1 and then pulls the first down to 1.
  const Case cases[] = {{"150", "100", true, "150", "150"},
                        {"150", "100", false, "100", "100"},
                        {"0", "", true, "1", "1"},
                        {"5", "", false, "1", "1"},
                        {"20", "30", true, "20", "30"}};
  for (const Case& k : cases) {
    std::string first = k.first, last = k.last;
    ValidateRangeBoxes(first, last, k.validatingFirst);
    EXPECT_EQ(first, k.firstAfter) << k.first << " " << k.last;
    EXPECT_EQ(last, k.lastAfter) << k.first << " " << k.last;
  }
  // The flag true steps down and false steps up, and both directions wrap round the ends of the
  // range. The interval box below does the same between 0 and 20.
  EXPECT_EQ(ChannelBoxStep(1, true), 199);
  EXPECT_EQ(ChannelBoxStep(199, false), 1);
  EXPECT_EQ(ChannelBoxStep(0, true), 199);
  EXPECT_EQ(ChannelBoxStep(50, true), 49);
  EXPECT_EQ(IntervalBoxStep(0, true), 20);
  EXPECT_EQ(IntervalBoxStep(20, false), 0);
  EXPECT_EQ(WholeNumberText("007"), "7");
  EXPECT_EQ(WholeNumberText(""), "0");
}

TEST(BatchBoxes, StepIntervalAndNameBoxes) {
  // Typed text goes to the nearest step on offer: 3 is closer to 5 than to 0, 2 is closer to 0,
  // and 7 is closer to 6.25. Anything above the largest step ends at 1000.
  const std::pair<const char*, const char*> steps[] = {
      {"12.5", "12.5"}, {"7", "6.25"}, {"25", "25"}, {"6.25", "6.25"}, {"0", "0"},  {"", "0"},
      {"1500", "1000"}, {"3", "5"},    {"2", "0"},   {"100.", "100"},  {".5", "0"}, {"18.76", "18.75"}};
  for (auto [typed, shown] : steps) EXPECT_EQ(StepBoxText(typed), shown) << typed;
  EXPECT_FLOAT_EQ(StepMHz("12.5"), 0.0125f);
  EXPECT_EQ(IntervalBoxText("25"), "20");
  EXPECT_EQ(IntervalBoxText(""), "0");
  EXPECT_EQ(IntervalBoxText("05"), "5");
  EXPECT_TRUE(StepBoxTakes('0', "100"));
  EXPECT_FALSE(StepBoxTakes('a', "1"));
  // A typed 250 is allowed here although no such channel exists; ChannelBoxText brings it down to
  // 199 afterwards. The interval box already refuses a third digit while typing.
  EXPECT_TRUE(ChannelBoxTakes('0', "25"));
  EXPECT_FALSE(IntervalBoxTakes('1', "25"));
  // Letters are turned into capitals. nullopt refuses the whole text, either because it is longer
  // than five characters or because it holds a character that names cannot store, such as #.
  EXPECT_EQ(NameBoxText("ab-c1"), "AB-C1");
  EXPECT_EQ(NameBoxText("%+/=[] "), std::nullopt);  // seven characters
  EXPECT_EQ(NameBoxText("[=] %"), "[=] %");
  EXPECT_EQ(NameBoxText("A#"), std::nullopt);
  EXPECT_EQ(NameBoxText("ab-c12"), std::nullopt);
  EXPECT_EQ(NameBoxCharacter('#'), '\0');
  EXPECT_EQ(NameBoxCharacter('q'), 'Q');
}

}  // namespace
}  // namespace qx70
