// qx70-cli print, run as the program itself: the PDF of a data file with ten
// channels and the features, and the refusals that leave the target alone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/image/FrequencyCodec.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int PdfPageCount(const std::string& pdf) {
  int pages = 0;
  for (auto at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    pages += at + 11 >= pdf.size() || pdf[at + 11] != 's';
  return pages;
}

class PrintVerbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = dir / "bank.dat";
    pdf = dir / "report.pdf";
    RadioImage image;
    image[addr::BandCode] = 243;
    image.ClearImage();
    for (int c = 1; c <= 10; ++c)
      EncodeFrequency(image, ChannelIndex::FromNumber(c), FrequencyField::Receive, "146.52000");
    ASSERT_TRUE(WriteFileAtomically(data.string(), *EncodeDataFile(image.Bytes())).ok);
  }
  int Run(const std::string& arguments) { return test::RunCli("print " + arguments).status; }

  test::TempFolder folder;
  const fs::path& dir = folder.Root();
  fs::path data;
  fs::path pdf;
};

TEST_F(PrintVerbTest, WritesTheReportAsPdf) {
  ASSERT_EQ(Run(data.string() + " --pdf " + pdf.string()), 0);
  EXPECT_EQ(PdfPageCount(ReadAll(pdf)), 2);  // all channels: 9, then 1
  ASSERT_EQ(Run(data.string() + " --pdf " + pdf.string() + " --channels 1-199 --features"), 0);
  EXPECT_EQ(PdfPageCount(ReadAll(pdf)), 3);  // and the features
  ASSERT_EQ(Run(data.string() + " --pdf " + pdf.string() + " --features --lang zh"), 0);
  EXPECT_EQ(PdfPageCount(ReadAll(pdf)), 1);  // --features alone
  ASSERT_EQ(Run(data.string() + " --pdf " + pdf.string() + " --channels 5-12 --lang zh"), 0);
  EXPECT_EQ(PdfPageCount(ReadAll(pdf)), 1);  // channels 5..10
  for (const fs::path& entry : fs::directory_iterator(dir))
    EXPECT_TRUE(entry == data || entry == pdf) << "left behind: " << entry;
}

TEST_F(PrintVerbTest, RefusalsLeaveTheTargetAlone) {
  { std::ofstream(pdf) << "old"; }
  EXPECT_EQ(Run(data.string() + " --pdf " + pdf.string() + " --channels 20-5"), 2);
  EXPECT_EQ(Run(data.string() + " --pdf " + pdf.string() + " --channels 0-5"), 2);
  EXPECT_EQ(Run(data.string()), 2);
  { std::ofstream(dir / "not.dat") << "not a data file"; }
  EXPECT_EQ(Run((dir / "not.dat").string() + " --pdf " + pdf.string()), 1);
  EXPECT_EQ(Run((dir / "missing.dat").string() + " --pdf " + pdf.string()), 1);
  EXPECT_EQ(ReadAll(pdf), "old");

  const std::string before = ReadAll(data);  // the report never replaces its own data file
  EXPECT_EQ(Run(data.string() + " --pdf " + data.string()), 2);
  EXPECT_EQ(Run(data.string() + " --pdf " + (dir / "." / "bank.dat").string()), 2);
  EXPECT_TRUE(ReadAll(data) == before) << "the data file was replaced";
}

}  // namespace
}  // namespace qx70
