// qx70-cli batch, run as a script runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/image/SignalCodec.h"
#include "core/text/TextTable.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

namespace fs = std::filesystem;

using test::CliRun;

// Runs the batch command of qx70-cli end to end and checks the data file it writes, its exit
// status and its messages. Each test starts with two fresh blank files, one with the default band
// and one for 400-470 MHz. Batch turns options into a run and hands back the decoded bytes, Image
// makes them readable by the core's codecs, and last_ keeps the run's status and stderr for the
// checks that follow.
class BatchCliTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Run("new -o " + Path("blank.dat")).status, 0);
    ASSERT_EQ(Run("new --band 400-470 -o " + Path("uhf.dat")).status, 0);
  }
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  CliRun Run(const std::string& arguments) const { return test::RunCli(arguments); }
  // Runs batch on a file into out.dat and returns the image written.
  std::optional<ImageBytes> Batch(const std::string& options, const std::string& input = "blank.dat") {
    // An out.dat from an earlier run in the same test must go first, or it could pass for this
    // run's output.
    fs::remove(Path("out.dat"));
    last_ = Run("batch " + Path(input) + " -o " + Path("out.dat") + " " + options);
    if (last_.status != 0) return std::nullopt;
    ByteString bytes;
    // EXPECT rather than ASSERT: a fatal assertion needs a function that returns void.
    EXPECT_TRUE(ReadWholeFile(Path("out.dat"), bytes).ok);
    return DecodeDataFile(bytes);
  }
  static RadioImage Image(const ImageBytes& bytes) {
    RadioImage image;
    image.Assign(bytes);
    // This has to follow Assign, so that it works on the bytes just loaded.
    image.ReadBandLimits();
    return image;
  }

  test::TempFolder folder_;
  CliRun last_{};
};

// ChannelIndex counts from 0 and FromNumber from 1, so ChannelIndex(4) and FromNumber(5) are both
// channel 5.
TEST_F(BatchCliTest, FillsARangeByRule) {
  const auto bytes = Batch(
      "--from 3 --to 5 --rx-start 145 --rx-step 12.5 --tx-mode offset --offset 0.6 --offset-sign minus "
      "--decode 67.0 --decode-interval 2 --encode-mode own --encode D023N --power low --bcl carrier --name ch "
      "--numbered");
  ASSERT_TRUE(bytes) << last_.err;
  const RadioImage image = Image(*bytes);
  EXPECT_EQ(DecodeFrequency(image, ChannelIndex(2), FrequencyField::Receive), "145.00000");
  // Channel 5 is two steps past channel 3: 145 MHz + 2 x 12.5 kHz = 145.025, and less the 0.6
  // offset it transmits on 144.425.
  EXPECT_EQ(DecodeFrequency(image, ChannelIndex(4), FrequencyField::Receive), "145.02500");
  EXPECT_EQ(DecodeFrequency(image, ChannelIndex(4), FrequencyField::Transmit), "144.42500");
  // Interval 2 moves two tones per channel: 67.0 on channel 3, 71.9 on channel 4, 77.0 on channel
  // 5.
  EXPECT_EQ(DecodeSignal(image, ChannelIndex::FromNumber(5), SignalField::Receive, Language::English), "77.0");
  EXPECT_EQ(DecodeSignal(image, ChannelIndex::FromNumber(5), SignalField::Transmit, Language::English), "D023N");
  EXPECT_EQ(image[FlagsAddress(ChannelIndex::FromNumber(5))] & 0x2E, 0x0A);  // scan add, low power, carrier
  EXPECT_EQ(DecodeName(image, ChannelIndex(4)), "CH005");
  // Channels 2 and 6 border the range and must stay blank, which shows that --from and --to are
  // inclusive and nothing spills over.
  EXPECT_EQ(image[RecordAddress(ChannelIndex::FromNumber(2))], 0xFF);
  EXPECT_EQ(image[RecordAddress(ChannelIndex::FromNumber(6))], 0xFF);
  // 0x1C has bits 2, 3 and 4 set, which are channels 3, 4 and 5.
  EXPECT_EQ(image[addr::InUseBitmap], 0x1C);
  EXPECT_EQ(image[addr::FirstProgrammed], 2);  // as a save records it: channel 3 is the first

  // The defaults are the dialog's: all 199 channels at the lower band limit.
  const auto defaults = Batch("", "uhf.dat");
  ASSERT_TRUE(defaults) << last_.err;
  EXPECT_EQ(DecodeFrequency(Image(*defaults), ChannelIndex(198), FrequencyField::Receive), "400.00000");
  EXPECT_EQ(DecodeFrequency(Image(*defaults), ChannelIndex(198), FrequencyField::Transmit), "400.00000");
}

TEST_F(BatchCliTest, SnapsToTheGridWithANoteAndRepeatsRandomDraws) {
  const auto snapped = Batch("--to 2 --rx-step 7");
  ASSERT_TRUE(snapped) << last_.err;
  EXPECT_NE(last_.err.find("6.25 kHz"), std::string::npos) << last_.err;
  // 136 MHz plus 7 kHz would be 136.00700; the nearest 6.25 kHz grid point is 136.00625. The run
  // still succeeds.
  EXPECT_EQ(DecodeFrequency(Image(*snapped), ChannelIndex(1), FrequencyField::Receive), "136.00625");

  const auto first = Batch("--decode-random --encode-mode own --encode-random");
  const auto second = Batch("--decode-random --encode-mode own --encode-random");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, *second);  // nothing reseeds the generator: every run draws the same
}

TEST_F(BatchCliTest, RefusesBadValuesAndWritesNothing) {
  // Each row pairs options with a fragment expected somewhere in stderr, not the whole message.
  // They run on blank.dat, whose band is 136 - 174 MHz: an offset of 40 from 136 gives 176 or 96,
  // outside it either way.
  const std::pair<const char*, const char*> refused[] = {
      {"--rx-start 180", "Frequency is out of range."},
      {"--rx-start 14a", "frequency"},
      {"--from 0", "1..199"},
      {"--to 200", "1..199"},
      {"--from 9 --to 8", "--from"},
      {"--rx-step 1500", "0..1000"},
      {"--decode-interval 21", "0..20"},
      {"--offset 5", "--tx-mode offset"},
      {"--tx-mode offset --offset 40", "Frequency is out of range."},
      {"--encode 67.0", "--encode-mode own"},
      {"--decode-random --decode 67.0", "--decode-random"},
      {"--decode 69.5", "signalling list"},
      {"--decode 261", "0..260"},
      {"--name A#", "five characters"},
      {"--name ABCDEF", "five characters"},
      {"--bcl on", "off|carrier|qt"},
      {"--frobnicate", "unknown option"},
  };
  for (auto [options, message] : refused) {
    EXPECT_FALSE(Batch(options)) << options;
    // Refused options exit with 2, while an input file that is missing or cannot be decoded exits
    // with 1, as checked below.
    EXPECT_EQ(last_.status, 2) << options;
    EXPECT_NE(last_.err.find(message), std::string::npos) << options << ": " << last_.err;
    EXPECT_FALSE(fs::exists(Path("out.dat"))) << options;
  }
  EXPECT_FALSE(Batch("", "missing.dat"));
  EXPECT_EQ(last_.status, 1);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // command reads it.
  std::ofstream(Path("junk.dat")) << "not a data file";
  EXPECT_FALSE(Batch("", "junk.dat"));
  EXPECT_EQ(last_.status, 1);
  EXPECT_NE(last_.err.find("Incorrect File Type."), std::string::npos) << last_.err;
  EXPECT_FALSE(fs::exists(Path("out.dat")));
}

}  // namespace
}  // namespace qx70
