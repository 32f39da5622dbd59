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
  EXPECT_NE(en.find("PowerOn Msg\tHI   \n"), std::string::npos);
  EXPECT_EQ(en.find("RX Freq"), std::string::npos);
  fs::remove(file);
  RunCli("show --features " + file.string(), status);  // gone: a failure, not a usage error
  EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace qx70
