// qx70-cli show --features, run as a user runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/settings/OptionalFeatures.h"
#include "core/text/TextTable.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

namespace fs = std::filesystem;

// Drives the show, new, set and diff commands on data files in a temporary folder and checks their
// exit status and printed text. The first test builds an image in the test process and expects
// show to print what FeatureReportLines gives for it; the second makes and edits its files through
// the program alone and reads each result back with another command. Here status 1 stands for a
// file that cannot be read and 2 for wrong usage.
std::string RunCli(const std::string& arguments, int& status) {
  const test::CliRun run = test::RunCli(arguments);
  status = run.status;
  return run.out;
}

TEST(ShowFeatures, PrintsTheSixteenReportLinesInEitherLanguage) {
  const test::TempFolder folder;
  const fs::path file = folder.Root() / "features.dat";
  RadioImage image;
  image.ClearImage();
  image[0xE12] = 0xC8;  // VOX on, battery save on
  EncodePowerOnMessage("HI", image);
  const auto bytes = EncodeDataFile(image.Bytes());
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(WriteFileAtomically(file.string(), *bytes).ok);

  for (Language lang : {Language::English, Language::Chinese}) {
    std::string expected;
    // The expected text comes from the library's own lines, so this loop checks the file round
    // trip and the tab layout; the literal strings further down pin the wording.
    for (const FeatureLine& line : FeatureReportLines(image, lang)) expected += line.label + "\t" + line.value + "\n";
    int status = -1;
    const std::string out = RunCli(
        "show --features --lang " + std::string(lang == Language::Chinese ? "zh " : "en ") + file.string(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, expected);
  }
  int status = -1;
  const std::string en = RunCli("show " + file.string() + " --features", status);
  EXPECT_NE(en.find("VOX Function\tEnable\n"), std::string::npos);
  // The two letters of HI come back padded to five characters, and the trailing spaces are printed
  // too.
  EXPECT_NE(en.find("PowerOn Msg\tHI   \n"), std::string::npos);
  EXPECT_EQ(en.find("RX Freq"), std::string::npos);
  fs::remove(file);
  RunCli("show --features " + file.string(), status);  // gone: a failure, not a usage error
  EXPECT_EQ(status, 1);
}

// set writes what show --features then prints, edits a file in place, and a
// wrong name or value is wrong usage that touches nothing.
TEST(SetSettings, WritesWhatShowPrintsAndRefusesWhatItCannotTake) {
  const test::TempFolder folder;
  const std::string blank = (folder.Root() / "blank.dat").string();
  const std::string set = (folder.Root() / "set.dat").string();
  ASSERT_EQ(test::RunCli("new -o " + blank).status, 0);

  const test::CliRun run = test::RunCli("set " + blank +
                                        " timeout=90 squelch=7 lamp=on vox=Enable vox-delay=2.0 "
                                        "power-on-display='PowerOn Msg' power-on-message=CQ-73 radio=On -o " +
                                        set);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string shown = test::RunCli("show --features " + set).out;
  for (const char* line : {"Time Out Timer[s]\t90\n", "Squelch Level\t7\n", "Lamp\tOn\n", "VOX Function\tEnable\n",
                           "VOX Delay Time[s]\t2.0\n", "Display Mode\tPowerOn Msg\n", "PowerOn Msg\tCQ-73\n"})
    EXPECT_NE(shown.find(line), std::string::npos) << line << shown;
  // The value from the first file comes before that of the second, so Off then On also shows that
  // -o left blank.dat as it was.
  EXPECT_NE(test::RunCli("diff " + blank + " " + set).out.find("Radio\tOff\tOn"), std::string::npos);

  // In place, as batch edits in place.
  ASSERT_EQ(test::RunCli("set " + set + " beep=On -o " + set).status, 0);
  EXPECT_NE(test::RunCli("show --features " + set).out.find("BEEP\tOn\n"), std::string::npos);

  const std::string before = test::RunCli("show --features " + set).out;
  // In turn: a value the setting does not accept, an unknown name, a name without a value, and a
  // message of seven characters where CQ-73 with five was accepted.
  for (const char* wrong : {"beep=loud", "nonsense=1", "vox", "power-on-message=TOOLONG"}) {
    // The valid squelch=1 stands ahead of the wrong argument, so if settings were saved as they
    // were parsed, the squelch would go from 7 to 1 and the comparison with before would fail.
    const test::CliRun refused = test::RunCli("set " + set + " squelch=1 " + wrong + " -o " + set);
    EXPECT_EQ(refused.status, 2) << wrong;
    EXPECT_NE(refused.err.find("usage: qx70-cli set"), std::string::npos) << refused.err;
  }
  EXPECT_EQ(test::RunCli("show --features " + set).out, before);
  EXPECT_NE(test::RunCli("set --list").out.find("vox-delay\tVOX Delay Time[s]\t0.3, 0.5, 1.0, 1.5, 2.0, 3.0\n"),
            std::string::npos);
}

}  // namespace
}  // namespace qx70
