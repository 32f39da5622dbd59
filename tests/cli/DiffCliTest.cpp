// qx70-cli diff between data files, run as a user runs it.
#include <gtest/gtest.h>

#include <functional>

#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/image/ChannelRecord.h"
#include "core/image/FrequencyCodec.h"
#include "core/settings/BroadcastRadio.h"
#include "support/CliRunner.h"
#include "support/RadioMemories.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

using test::CliRun;

// GoogleTest builds a new fixture for each test, so each has its own folder_. A test saves images
// there, passes the paths to the tool and checks its exit status: 0 for no difference, 1 for
// differences, 2 for trouble.
class DiffCliTest : public testing::Test {
 protected:
  // Returns the path even when the write fails: EXPECT_TRUE records the failure and the test goes
  // on.
  std::string Save(const std::string& name, const ImageBytes& image) const {
    EXPECT_TRUE(WriteFileAtomically(folder_.Path(name), *EncodeDataFile(image)).ok);
    return folder_.Path(name);
  }
  test::TempFolder folder_;
};

TEST_F(DiffCliTest, IdenticalFilesSayNothingAndExit0) {
  const std::string a = Save("a.dat", test::AsSaved(test::RadioMemory()));
  const std::string b = Save("b.dat", test::AsSaved(test::RadioMemory()));
  const CliRun run = test::RunCli("diff " + a + " " + b);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

TEST_F(DiffCliTest, EachDifferenceIsReportedInTheOrderOfTheViews) {
  const ImageBytes base = test::AsSaved(test::RadioMemory());
  // Both sides start from the same saved image, so only the four edits below can show up in the
  // report.
  RadioImage changed;
  changed.Assign(base);
  // ChannelIndex counts from 0 but FromNumber from 1, hence index 3 is channel 4 here while the
  // flag edit below is in channel 3.
  EncodeFrequency(changed, ChannelIndex(3), FrequencyField::Receive, "151.00000");  // channel 4
  changed[0xE13] = 7;                                                               // squelch level
  EncodeRadioChannel(changed, 25, "107.90000");                                     // the last broadcast channel
  // XOR makes the byte differ whatever it held. No view shows this bit, so it is reported by
  // address: (3 - 1) * 16 + 12 = 0x002C. That line comes last although the address is the lowest
  // of the four.
  changed[FlagsAddress(ChannelIndex::FromNumber(3))] ^= 0x80;                       // an unused flag bit of channel 3
  const std::string a = Save("a.dat", base);
  const std::string b = Save("b.dat", changed.Bytes());
  const CliRun run = test::RunCli("diff " + a + " " + b);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "-\t4\t150.00000\t\tNone\t\tCarrier\tAdd\tHigh\t\n"
            "+\t4\t151.00000\t\tNone\t\tCarrier\tAdd\tHigh\t\n"
            "Squelch Level\t3\t7\n"
            "RadioCH 25\t\t107.90000\n"
            "Other bytes that differ\t1\t0x002C\n");

  // Swapped, the signs and the two values change places; in Chinese the labels.
  const CliRun back = test::RunCli("diff --lang zh " + b + " " + a);
  EXPECT_EQ(back.status, 1);
  EXPECT_EQ(back.out.substr(0, back.out.find('\n')), "-\t4\t151.00000\t\t无\t\t载波\t添加\t高\t");
  // The leading newline makes the match start at a line's beginning. This line names no side, so
  // swapping the files leaves its count and address alone.
  EXPECT_NE(back.out.find("\n其他不同的字节\t1\t0x002C\n"), std::string::npos) << back.out;
}

TEST_F(DiffCliTest, TroubleExits2) {
  const std::string good = Save("good.dat", test::AsSaved(test::RadioMemory()));
  // The write must succeed, since a missing file would also end in status 2 and hide what is
  // tested.
  ASSERT_TRUE(WriteFileAtomically(folder_.Path("bad.dat"), ByteString{'n', 'o', 't', ' ', 'a'}).ok);
  const CliRun bad = test::RunCli("diff " + good + " " + folder_.Path("bad.dat"));
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "qx70-cli diff: " + folder_.Path("bad.dat") + ": Incorrect File Type.\n");
  // Here the bad file is the first operand, and the message still names it. Only the reason is
  // translated.
  EXPECT_EQ(test::RunCli("diff --lang zh " + folder_.Path("bad.dat") + " " + good).err,
            "qx70-cli diff: " + folder_.Path("bad.dat") + ": 文件类型不正确。\n");
  // Too few sides, too many, an unknown language, --port without a device, a radio beside two
  // files, and a file that does not exist.
  for (const std::string& args : std::vector<std::string>{
           "diff " + good, "diff " + good + " " + good + " " + good, "diff --lang fr " + good + " " + good,
           std::string("diff --port"), "diff --port /dev/null " + good + " " + good,
           "diff " + good + " " + folder_.Path("missing.dat")})
    EXPECT_EQ(test::RunCli(args).status, 2) << args;
}

}  // namespace
}  // namespace qx70
