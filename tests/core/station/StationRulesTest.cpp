// The rules a programming run follows for each radio: its numbered power-on
// message, the check of a write against the read-back, and its line in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/link/WriteVerify.h"
#include "core/station/PowerOnPattern.h"
#include "core/station/WorkLog.h"
#include "core/station/WorkLogReport.h"
#include "support/BlankImage.h"
#include "support/RecordingSurface.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

// Runs the per-radio rules on images in memory, a temporary log file and a recording print
// surface. A power-on pattern is parsed together with the number of radios, so one that outgrows
// the display late in a run is refused as a whole, with the reason in an out parameter. The write
// check compares two images and gives the first differing address. One WorkLogEntry per radio
// feeds both the CSV log and the printed page.
TEST(PowerOnPattern, NumbersRadiosOrSaysWhyNot) {
  const struct {
    const char* pattern;
    int count;
    const char* first;  // radio 1's message, or nullptr when refused
    const char* last;   // radio count's message, or the start of the reason
  } cases[] = {
      {"U{n:02}", 8, "U01", "U08"},
      {"U{n:02}", 99, "U01", "U99"},
      {"u{n:02}", 3, "U01", "U03"},  // letters as the message box takes them
      {"{n}", 120, "1", "120"},
      {"C{n:03}X", 5, "C001X", "C005X"},
      {"RX-{n}", 9, "RX-1", "RX-9"},
      {"[{n:05}]", 1, nullptr, "the power-on pattern \"[{n:05}]\" gives \"[00001]\" for radio 1"},
      {"U{n:02}", 100, "U01", "U100"},
      {"UN{n:03}", 1000, nullptr,
       "the power-on pattern \"UN{n:03}\" gives \"UN1000\" for radio 1000: the radio shows at most 5"},
      {"UNIT", 2, nullptr, "the power-on pattern \"UNIT\" has no {n}"},
      {"{n}{n}", 2, nullptr, "the power-on pattern \"{n}{n}\" has more than one {n}"},
      {"A{n:2}", 2, nullptr, "the power-on pattern \"A{n:2}\" has \"{n:2}\", which is neither"},
      {"A{x}", 2, nullptr, "the power-on pattern \"A{x}\" has \"{x}\""},
      {"A{n", 2, nullptr, "the power-on pattern \"A{n\" has \"{n\""},
      {"A{n:06}", 2, nullptr, "the power-on pattern \"A{n:06}\" has \"{n:06}\""},
      {"A.{n}", 2, nullptr, "the power-on pattern \"A.{n}\" has \".\", which the radio cannot show"},
      {"é{n}", 2, nullptr, "the power-on pattern \"é{n}\" has \"é\", which the radio cannot show"},
  };
  // The width in {n:02} is a minimum, so radio 100 gives "U100", which still fits. "UN{n:03}" fits
  // up to "UN999" and fails only at radio 1000, which the reason names.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string reason;
    const auto pattern = PowerOnPattern::Parse(c.pattern, c.count, Language::English, reason);
    if (!c.first) {
      EXPECT_FALSE(pattern);
      // rfind with position 0 matches only at the start of the text, so the table can give just
      // the beginning of a long reason.
      EXPECT_EQ(reason.rfind(c.last, 0), 0u) << reason;
      continue;
    }
    ASSERT_TRUE(pattern) << reason;
    EXPECT_EQ(pattern->MessageFor(1), c.first);
    EXPECT_EQ(pattern->MessageFor(c.count), c.last);
  }
  std::string reason;
  EXPECT_FALSE(PowerOnPattern::Parse("UN{n:03}", 1000, Language::Chinese, reason));
  // The wording is translated, so only the offending message itself is looked for.
  EXPECT_NE(reason.find("UN1000"), std::string::npos) << reason;
}

TEST(WriteVerify, ComparesOnlyTheBytesAWriteSends) {
  const ImageBytes written = test::BlankImage().Bytes();
  ImageBytes back = written;
  EXPECT_EQ(FirstWrittenDifference(written, back), std::nullopt);
  // Flipping one bit makes the byte differ whatever the blank image holds there.
  back[0xED0] ^= 1;  // never sent: the radio's own
  back[0xFEF] ^= 1;
  EXPECT_EQ(FirstWrittenDifference(written, back), std::nullopt);
  back[0xFF2] ^= 1;
  EXPECT_EQ(FirstWrittenDifference(written, back), 0xFF2);
  // 0xECF is the byte just before the unsent 0xED0 and is compared. The result is the lowest
  // differing address, so 0x123 wins although it was changed last.
  back[0xECF] ^= 1;
  back[0x123] ^= 1;
  EXPECT_EQ(FirstWrittenDifference(written, back), 0x123);
}

TEST(WorkLog, AppendsQuotedLinesUnderOneHeader) {
  const test::TempFolder temp;
  WorkLogEntry entry;
  entry.time = *ParseUtcStamp("20250101T120000Z");
  entry.port = "/dev/ttyUSB0";
  entry.radioIdent = RadioIdentText(test::BlankImage());
  entry.imageName = "fleet, 2.dat";
  entry.result = "failed: the radio said \"no\"";
  entry.failedStep = "write";
  const std::string path = temp.Path("log.csv");
  ASSERT_TRUE(AppendWorkLog(path, {entry}).ok);
  entry.port = "/dev/ttyUSB1";
  ASSERT_TRUE(AppendWorkLog(path, {entry}).ok);
  // Binary mode keeps the \r\n line ends as written, so the comparison covers them.
  std::ifstream in(path, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  // A field holding a comma or a quote is wrapped in quotes, with inner quotes doubled. Empty
  // fields keep their commas, so the columns stay aligned.
  const std::string line = "2025-01-01T12:00:00Z,/dev/ttyUSB0,," + entry.radioIdent +
                           ",\"fleet, 2.dat\",,,\"failed: the radio said \"\"no\"\"\",write,\r\n";
  std::string second = line;
  second.replace(second.find("USB0"), 4, "USB1");
  EXPECT_EQ(text, WorkLogHeader() + line + second);
  EXPECT_EQ(entry.radioIdent.size(), 16u);

  // A folder in the log's place must give a refusal with its own flag, not just a failed write.
  std::filesystem::create_directory(temp.Path("folder"));
  const FileResult refused = AppendWorkLog(temp.Path("folder"), {entry});
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.notRegularFile);
}

// The record of a run on one page: every radio a line, and a run longer than
// the page a count of the radios left out in the last line.
TEST(WorkLogReport, OnePageWhateverTheRun) {
  std::vector<WorkLogEntry> entries(3);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].time = *ParseUtcStamp("20250101T120000Z");
    entries[i].port = "/dev/ttyUSB" + std::to_string(i);
    entries[i].imageName = "fleet.dat";
    entries[i].imageSha256 = "ab12";
    entries[i].powerOnMessage = "U0" + std::to_string(i + 1);
    entries[i].result = i == 1 ? "failed: verify: the byte at 0x0123 reads 0xFE, 0xFF was written" : "verified";
  }
  test::RecordingSurface surface;
  ASSERT_TRUE(PrintWorkLogReport(surface, entries, Language::English));
  EXPECT_TRUE(surface.ended);
  EXPECT_EQ(surface.Pages(), 1);
  ASSERT_NE(surface.Find("Programming record: fleet.dat"), nullptr);
  EXPECT_TRUE(surface.Find("Programming record: fleet.dat")->bold);
  EXPECT_NE(surface.Find("SHA-256 ab12"), nullptr);
  // Equal heights show that port, result and message of one radio share a row. Entry 1 carries
  // "U02", as messages count from 1.
  const test::PrintedText* port = surface.Find("/dev/ttyUSB1");
  const test::PrintedText* result = surface.Find(entries[1].result);
  ASSERT_NE(port, nullptr);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(port->y, result->y);
  EXPECT_EQ(surface.Find("U02")->y, port->y);
  EXPECT_LT(surface.Find("/dev/ttyUSB0")->y, port->y);

  // Adds 97 copies of the first entry. Of the 100 radios, 51 get a line of their own and the last
  // line counts the other 49.
  entries.resize(100, entries[0]);
  test::RecordingSurface full;
  ASSERT_TRUE(PrintWorkLogReport(full, entries, Language::English));
  EXPECT_EQ(full.Pages(), 1);
  EXPECT_NE(full.Find("… and 49 more radios: see the work log"), nullptr);
  // y grows down the page, so the largest y is the lowest text, and it must stay within the
  // printable height.
  int lowest = 0;
  for (const auto& t : full.texts) lowest = std::max(lowest, t.y);
  EXPECT_LT(lowest, full.PrintableHeight());
}

}  // namespace
}  // namespace qx70
