// qx70-cli print, run as the program itself: the PDF of a data file with ten
// channels and the features, and the refusals that leave the target alone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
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

// What a poppler tool prints for the PDF (poppler-utils, a test tool).
std::string Poppler(const std::string& tool, const fs::path& pdf) {
  std::string out;
  const std::string command = tool + " '" + pdf.string() + "'" + (tool == "pdftotext" ? " -" : "") + " 2>&1";
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << tool << ": " << out;
  }
  return out;
}

// A Chinese report is drawn in the Simplified Chinese face (not the Japanese
// one a non-Chinese locale falls back to), and its text copies as the
// ordinary characters: 文件名, not the Kangxi radical in ⽂件名.
TEST_F(PrintVerbTest, ChineseReportUsesTheSimplifiedFaceAndCopiesAsOrdinaryText) {
  const fs::path folderName = dir / "\u6587\u4ef6\u5939";  // 文件夹
  fs::create_directory(folderName);
  const fs::path named = folderName / "\u6587\u4ef6\u540d.dat";  // 文件名.dat
  fs::copy_file(data, named);
  ASSERT_EQ(Run("'" + named.string() + "' --pdf " + pdf.string() + " --channels 1-199 --features --lang zh"), 0);
  const std::string fonts = Poppler("pdffonts", pdf);
  EXPECT_NE(fonts.find("NotoSansCJKsc-Regular"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("NotoSansCJKsc-Bold"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("CJKjp"), std::string::npos) << fonts;
  const std::string text = Poppler("pdftotext", pdf);
  // 文件名 (the header label and the file's name), 提示音 (beep), 手动 (key
  // lock), 自动 (lamp), 工作模式 (work mode), 显示方式 (display mode).
  for (const char* word :
       {"\u6587\u4ef6\u540d", "\u6587\u4ef6\u5939/\u6587\u4ef6\u540d.dat", "\u63d0\u793a\u97f3", "\u624b\u52a8",
        "\u81ea\u52a8", "\u5de5\u4f5c\u6a21\u5f0f", "\u663e\u793a\u65b9\u5f0f", "QX70", "146.52000"})
    EXPECT_NE(text.find(word), std::string::npos) << word << " in:\n" << text;
  // The header's date in the Chinese form: 2026年12月21日.
  EXPECT_TRUE(std::regex_search(text, std::regex("[0-9]{4}\u5e74[0-9]{1,2}\u6708[0-9]{1,2}\u65e5"))) << text;
  // No radical at all: U+2E80..U+2FDF is E2 BA 80 .. E2 BF 9F in UTF-8.
  for (std::size_t at = text.find('\xE2'); at != std::string::npos; at = text.find('\xE2', at + 1)) {
    const auto second = static_cast<unsigned char>(at + 1 < text.size() ? text[at + 1] : 0);
    EXPECT_FALSE(second >= 0xBA && second <= 0xBF) << "a radical at " << at << " in:\n" << text;
  }
}

}  // namespace
}  // namespace qx70
