// The printed report on a recording printer: pages, positions, texts, the
// page numbers across the printout and the stop at a printer failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/editor/ChannelRows.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/print/ReportLayout.h"
#include "core/settings/OptionalFeatures.h"
#include "core/text/TextTable.h"
#include "support/RecordingSurface.h"

namespace qx70 {
namespace {

using test::PrintedText;
using test::RecordingSurface;

// A blank image with channels programmed as the table would show them, and
// the table's cell texts rendered from it.
struct Fixture {
  RadioImage image;
  // Rows are counted from 1 like the channels, so slot 0 stays unused. The cells inside a row
  // count from 0, which is why the tests write kColName - 1.
  std::array<ChannelRowTexts, kChannelCount + 1> rows{};

  // Clears the image first, then gives each listed channel the same frequencies and flags and a
  // name made from its number. Rendering comes last, so that the rows show the finished image.
  explicit Fixture(std::initializer_list<int> channels = {}, Language language = Language::English) {
    image.ClearImage();
    for (int c : channels) {
      EncodeFrequency(image, ChannelIndex::FromNumber(c), FrequencyField::Receive, "145.00000");
      EncodeFrequency(image, ChannelIndex::FromNumber(c), FrequencyField::Transmit, "145.60000");
      image[FieldAddress(ChannelIndex::FromNumber(c), SignalField::Receive)] = 0x00;
      image[FieldAddress(ChannelIndex::FromNumber(c), SignalField::Receive) + 1] = 0x00;
      // The transmit signal is set on purpose: left as ClearImage leaves it, it would print as a
      // row of dashes, as the test of empty transmit cells shows.
      image[FieldAddress(ChannelIndex::FromNumber(c), SignalField::Transmit)] = 0x00;
      image[FieldAddress(ChannelIndex::FromNumber(c), SignalField::Transmit) + 1] = 0x00;
      image[FlagsAddress(ChannelIndex::FromNumber(c))] = 0x28;  // scan add, high power
      EncodeName(image, ChannelIndex::FromNumber(c), "CH" + std::to_string(c));
    }
    Render(language);
  }
  // The rows are a snapshot. A test that changes the image afterwards must call this again before
  // it compares with them; PrintReport itself is given the image, not the rows.
  void Render(Language language) {
    for (int r = 1; r <= kChannelCount; ++r) rows[r] = RenderChannelRow(image, r, language);
  }
};

// The channel range is left at its defaults, wide enough for channels 1 to 150 in these tests.
// Date and time are separate here and come out as one text with two blanks between them.
ReportRequest Request(bool channels, bool features, Language language = Language::English) {
  ReportRequest r;
  r.channels = channels;
  r.features = features;
  r.language = language;
  r.bandText = "136 - 174 MHz";
  r.fileName = "/home/op/bank1.dat";
  r.date = "3/14/24";
  r.time = "9:05:12 AM";
  return r;
}

// Expected positions are worked out from the units of a 4800 by 6600 page, so a test can speak of
// lines and columns. The recording surface keeps the texts in print order, which several tests
// rely on.
class ReportLayout : public ::testing::Test {
 protected:
  RecordingSurface surface;  // 4800 x 6600: M 480, C 33, T 330, L 99
  ReportUnits u = ComputeReportUnits(4800, 6600);
  int Line(int n) const { return u.top + n * u.line; }
  int Column(int k) const { return u.margin + k * u.column; }
  int Footer() const { return 6270; }  // 0.95 H

  std::vector<std::string> TextsOn(int page) const {
    std::vector<std::string> texts;
    for (const PrintedText& t : surface.OnPage(page)) texts.push_back(t.text);
    return texts;
  }
  // A failed ASSERT leaves just this helper, not the test that called it. That is enough to keep
  // the null pointer from being used below.
  void ExpectFooter(int page) {
    const std::string footer = "- " + std::to_string(page) + " -";
    const PrintedText* t = surface.Find(footer, page);
    ASSERT_NE(t, nullptr) << footer;
    EXPECT_EQ(t->y, Footer());
    // x is the left edge of a text, so centring takes half the text's width off the middle of the
    // page, 4800 / 2 = 2400.
    EXPECT_EQ(t->x, 2400 - RecordingSurface::Width(footer, 10) / 2);
    EXPECT_EQ(t->size, 10);
    EXPECT_FALSE(t->bold);
  }
  // Find yields a single text, so this suits texts that occur once on a page. Labels repeated in
  // several channel blocks are looked up through OnPage instead.
  void ExpectAt(const std::string& text, int page, int x, int y) {
    const PrintedText* t = surface.Find(text, page);
    ASSERT_NE(t, nullptr) << text << " on page " << page;
    EXPECT_EQ(t->x, x) << text;
    EXPECT_EQ(t->y, y) << text;
  }
};

TEST(ReportUnitsTest, RoundToWholeUnits) {
  struct Case {
    int width, height, margin, column, top, line;
  };
  // Units are rounded to the nearest whole, not cut off: the margin for width 4958 is 495.8 and
  // becomes 496, and the top for height 70 is 3.5 and becomes 4. On the tiny page, column and line
  // still come out as 1.
  for (const Case& c :
       {Case{4800, 6600, 480, 33, 330, 99}, Case{4958, 6814, 496, 34, 341, 102}, Case{100, 70, 10, 1, 4, 1}}) {
    const ReportUnits u = ComputeReportUnits(c.width, c.height);
    EXPECT_EQ(u.margin, c.margin) << c.width;
    EXPECT_EQ(u.column, c.column) << c.width;
    EXPECT_EQ(u.top, c.top) << c.height;
    EXPECT_EQ(u.line, c.line) << c.height;
  }
}

TEST_F(ReportLayout, PageHeaderPositionsAndFonts) {
  Fixture f;
  ASSERT_TRUE(PrintReport(surface, f.image, Request(false, true)));
  const std::string title = LoadText(TextId::ReportTitle, Language::English);
  ExpectAt(title, 1, 2400 - RecordingSurface::Width(title, 16) / 2, u.top);
  EXPECT_EQ(surface.Find(title)->size, 16);
  EXPECT_TRUE(surface.Find(title)->bold);
  // The date is set flush right: it ends at 4320, the page width of 4800 less the margin of 480,
  // so its start depends on its width.
  ExpectAt("3/14/24  9:05:12 AM", 1, 4320 - RecordingSurface::Width("3/14/24  9:05:12 AM", 11), Line(2));
  ExpectAt("Model Type", 1, Column(4), Line(4));
  ExpectAt("QX70", 1, Column(30), Line(4));
  ExpectAt("Frequency", 1, Column(4), Line(5));
  ExpectAt("136 - 174 MHz", 1, Column(30), Line(5));
  ExpectAt("File Name", 1, Column(4), Line(6));
  ExpectAt("/home/op/bank1.dat", 1, Column(30), Line(6));
  for (const char* text : {"3/14/24  9:05:12 AM", "Model Type", "QX70", "/home/op/bank1.dat"}) {
    EXPECT_EQ(surface.Find(text)->size, 11) << text;
    EXPECT_TRUE(surface.Find(text)->bold) << text;
  }
  const PrintedText* heading = surface.Find("Optional Features");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->size, 10);
  EXPECT_FALSE(heading->bold);
}

TEST_F(ReportLayout, TenChannelsFillTwoPagesThenTheFeaturesPage) {
  // Nine blocks fill a page, so the tenth channel opens the second. Number 150 shows that blocks
  // follow one another without gaps for the unprogrammed channels between.
  Fixture f({1, 2, 3, 4, 5, 6, 7, 8, 9, 150});
  ASSERT_TRUE(PrintReport(surface, f.image, Request(true, true)));
  EXPECT_TRUE(surface.ended);
  EXPECT_EQ(surface.Pages(), 3);
  for (int page = 1; page <= 3; ++page) {
    ExpectFooter(page);
    EXPECT_NE(surface.Find(LoadText(TextId::ReportTitle, Language::English), page), nullptr);
    EXPECT_NE(surface.Find("/home/op/bank1.dat", page), nullptr);
  }
  for (int c = 1; c <= 9; ++c) EXPECT_NE(surface.Find("Channel " + std::to_string(c), 1), nullptr) << c;
  ExpectAt("Channel 150", 2, Column(0), Line(11));
  EXPECT_EQ(surface.Find("Channel 9", 2), nullptr);
  ExpectAt("Memory Channel", 1, u.margin, Line(9));
  ExpectAt("Memory Channel", 2, u.margin, Line(9));
  ExpectAt("Optional Features", 3, u.margin, Line(9));
  EXPECT_EQ(surface.Find("Channel 1", 3), nullptr);

  // The first block of a page, cell by cell.
  ExpectAt("Channel 1", 1, Column(0), Line(11));
  // Four rows of label, value, label, value. Decode and Encode are taken from the table's own
  // rendering, so the report must print them just as the table shows them.
  const std::vector<std::array<std::string, 4>> block = {
      {"RX Freq", "145.00000", "TX Freq", "145.60000"},
      {"Decode", f.rows[1][kColDecode - 1], "Encode", f.rows[1][kColEncode - 1]},
      {"BCL", "Off", "Scan", "Add"},
      {"TX Power", "High", "ChName", "CH1"},
  };
  for (int k = 0; k < 4; ++k) {
    const auto line = surface.OnPage(1);
    const int y = Line(12 + k);
    const int xs[4] = {Column(6), Column(35), Column(70), Column(105)};
    for (int i = 0; i < 4; ++i) {
      bool found = false;
      // Text and position have to match in the same entry: the labels occur once per block on this
      // page, and a match by text alone could come from another channel.
      for (const PrintedText& t : line) found |= t.text == block[k][i] && t.x == xs[i] && t.y == y;
      EXPECT_TRUE(found) << block[k][i] << " at line " << 12 + k;
    }
  }
}

TEST_F(ReportLayout, BlocksStandAtTheirLinesAndTheNinthFitsThePage) {
  Fixture f({1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_TRUE(PrintReport(surface, f.image, Request(true, false)));
  ASSERT_EQ(surface.Pages(), 1);
  ExpectFooter(1);
  // The y of each line of block g: its heading, then the rows of its labels
  // and values, which all four columns share.
  auto blockLines = [&](int g) {
    // Collects the heading's y and then that of the four row labels. It returns fewer than five
    // values when a label is missing, which the size check on the ninth block catches.
    std::vector<int> ys{surface.Find("Channel " + std::to_string(g + 1))->y};
    for (const char* label : {"RX Freq", "Decode", "BCL", "TX Power"}) {
      int found = 0;
      for (const PrintedText& t : surface.OnPage(1)) {
        // The order of the two conditions matters: the counter goes up only on a matching label,
        // so the occurrence numbered g + 1 belongs to block g, given that blocks are printed in
        // order.
        if (t.text == label && ++found == g + 1) ys.push_back(t.y);
      }
    }
    return ys;
  };
  for (int g = 0; g < 8; ++g) {
    const int b = 11 + 6 * g;
    EXPECT_EQ(blockLines(g), (std::vector<int>{Line(b), Line(b + 1), Line(b + 2), Line(b + 3), Line(b + 4)}))
        << "block " << g + 1;
  }
  // The ninth starts at line 59 and ends on the lower edge of the printable
  // area, its lines evenly spaced and in order.
  const std::vector<int> ninth = blockLines(8);
  ASSERT_EQ(ninth.size(), 5u);
  EXPECT_EQ(ninth[0], Line(59));
  EXPECT_EQ(ninth[4] + u.line, 6600);
  for (int k = 1; k < 5; ++k) {
    EXPECT_GT(ninth[k], ninth[k - 1]);
    // From 6171 to 6501 there are four steps of 82.5 units. Positions are whole numbers, so a step
    // may be 82 or 83, and the tolerance of 1 allows for that.
    EXPECT_NEAR(ninth[k] - ninth[k - 1], (6600 - u.line - Line(59)) / 4.0, 1.0);
  }
  for (const PrintedText& t : surface.OnPage(1)) {
    if (t.y < Line(59)) continue;
    // The footer at 6270 falls between two lines of the squeezed block, so it is the one other
    // height allowed this far down.
    EXPECT_TRUE(t.y == Footer() || std::count(ninth.begin(), ninth.end(), t.y)) << t.text;
  }
}

TEST_F(ReportLayout, LongFileNameIsCutInTheMiddleToFitTheHeader) {
  Fixture f;
  ReportRequest request = Request(false, true);
  const std::string folder = "/home/op/" + std::string(300, 'd') + "/";
  request.fileName = folder + "\u6587\u4ef6\u540d-bank1.dat";  // the name in Chinese
  ASSERT_TRUE(PrintReport(surface, f.image, request));
  const PrintedText* shown = nullptr;
  // The shortened text is not known beforehand, so it is found by its place, the value column of
  // the File Name line.
  for (const PrintedText& t : surface.texts)
    if (t.x == Column(30) && t.y == Line(6)) shown = &t;
  ASSERT_NE(shown, nullptr);
  const std::string& text = shown->text;
  const int room = 4320 - Column(30);  // up to where the date ends
  EXPECT_LE(RecordingSurface::Width(text, 11), room);
  EXPECT_GT(RecordingSurface::Width(text, 11) + 11, room) << "cut more than needed: " << text;
  const std::size_t mark = text.find("\u2026");
  ASSERT_NE(mark, std::string::npos) << text;
  EXPECT_EQ(request.fileName.rfind(text.substr(0, mark), 0), 0u) << text;
  // The ellipsis takes three bytes in UTF-8, so the tail begins at mark + 3.
  const std::string tail = text.substr(mark + 3);
  EXPECT_TRUE(request.fileName.ends_with(tail)) << text;
  EXPECT_TRUE(tail.ends_with("\u6587\u4ef6\u540d-bank1.dat")) << text;
  // The end of a path tells more than its start, so the tail must be at least as long as the head.
  EXPECT_GE(RecordingSurface::CodePoints(tail), RecordingSurface::CodePoints(text.substr(0, mark)));

  // Cuts fall between characters, never inside one.
  for (int room : {30, 31, 32, 33, 40, 55}) {
    const auto cut = ElideMiddle("\u6587\u4ef6\u540d\u6587\u4ef6\u540d\u6587", room,
                                 [](const std::string& t) { return RecordingSurface::Width(t, 10); });
    ASSERT_TRUE(cut);
    EXPECT_LE(RecordingSurface::Width(*cut, 10), room);
    // The seven characters and the ellipsis are three bytes each in UTF-8. A cut inside a
    // character would leave a byte count that is not three times the number of characters.
    EXPECT_EQ(RecordingSurface::CodePoints(*cut) * 3, int(cut->size())) << *cut;
  }
}

TEST_F(ReportLayout, BlankImagePrintsTheHeadingAloneOnOnePage) {
  Fixture f;
  ASSERT_TRUE(PrintReport(surface, f.image, Request(true, false)));
  EXPECT_TRUE(surface.ended);
  EXPECT_EQ(surface.Pages(), 1);
  // The order counts as well: eight header texts, the section heading, and the footer last. With
  // no channels there is still a full page, not an empty printout.
  EXPECT_EQ(TextsOn(1),
            (std::vector<std::string>{LoadText(TextId::ReportTitle, Language::English), "3/14/24  9:05:12 AM",
                                      "Model Type", "QX70", "Frequency", "136 - 174 MHz", "File Name",
                                      "/home/op/bank1.dat", "Memory Channel", "- 1 -"}));
  ExpectAt("Memory Channel", 1, u.margin, Line(9));
  ExpectFooter(1);
}

TEST_F(ReportLayout, RangeLimitsTheListedChannels) {
  Fixture f({2, 4, 6, 8});
  ReportRequest request = Request(true, false);
  // Both ends belong to the range. Channel 3 is not programmed, so 4 takes the first block, and 6
  // is still printed.
  request.from = 3;
  request.to = 6;
  ASSERT_TRUE(PrintReport(surface, f.image, request));
  EXPECT_EQ(surface.Find("Channel 2"), nullptr);
  ExpectAt("Channel 4", 1, Column(0), Line(11));
  EXPECT_NE(surface.Find("Channel 6"), nullptr);
  EXPECT_EQ(surface.Find("Channel 8"), nullptr);
  EXPECT_EQ(CollectPrintedChannels(f.image, 1, 199), (std::vector<int>{2, 4, 6, 8}));
}

TEST_F(ReportLayout, EmptyTransmitCellsPrintTheMarkAndEmptyNamesNothing) {
  Fixture f;
  // ChannelIndex counts from 0, so this is the channel that FromNumber(1) names below. Its
  // transmit frequency, transmit signal and name stay as ClearImage left them.
  EncodeFrequency(f.image, ChannelIndex(0), FrequencyField::Receive, "150.00000");
  f.image[FieldAddress(ChannelIndex::FromNumber(1), SignalField::Receive)] = 0x00;
  f.image[FieldAddress(ChannelIndex::FromNumber(1), SignalField::Receive) + 1] = 0x00;
  f.image[FlagsAddress(ChannelIndex::FromNumber(1))] = 0x00;
  // The constructor rendered the rows while the image was blank, so without this call the two
  // checks below would pass without proving anything.
  f.Render(Language::English);
  ASSERT_TRUE(f.rows[1][kColTxFreq - 1].empty());
  ASSERT_TRUE(f.rows[1][kColName - 1].empty());
  ASSERT_TRUE(PrintReport(surface, f.image, Request(true, false)));
  std::vector<int> marks;  // lines of the mark, always in the right-hand value column
  for (const PrintedText& t : surface.texts) {
    if (t.text == "---------") {
      marks.push_back(t.y);
      EXPECT_EQ(t.x, Column(105));
    }
    EXPECT_FALSE(t.text.empty());
    EXPECT_FALSE(t.y == Line(15) && t.x == Column(105)) << "an empty name prints nothing";
  }
  EXPECT_EQ(marks, (std::vector<int>{Line(12), Line(13)}));  // after TX Freq and after Encode
}

TEST_F(ReportLayout, OnlyFeaturesIsOnePageNumberedOne) {
  Fixture f({1, 2});
  ASSERT_TRUE(PrintReport(surface, f.image, Request(false, true)));
  EXPECT_EQ(surface.Pages(), 1);
  ExpectFooter(1);
  EXPECT_EQ(surface.Find("Channel 1"), nullptr);
  const std::vector<FeatureLine> lines = FeatureReportLines(f.image, Language::English);
  ASSERT_EQ(lines.size(), 16u);
  const auto page = surface.OnPage(1);
  // Header (8 texts), heading, 16 label/value pairs, footer.
  ASSERT_EQ(page.size(), 8u + 1 + 32 + 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PrintedText& label = page[9 + 2 * i];
    const PrintedText& value = page[10 + 2 * i];
    EXPECT_EQ(label.text, lines[i].label);
    EXPECT_EQ(value.text, lines[i].value);
    EXPECT_EQ(label.x, Column(6));
    EXPECT_EQ(value.x, Column(40));
    EXPECT_EQ(label.y, Line(11 + int(i)));
    EXPECT_EQ(value.y, label.y);
  }
  EXPECT_EQ(page[9].text, "Time Out Timer[s]");
  EXPECT_EQ(page[39].text, "PowerOn Msg");
}

TEST_F(ReportLayout, ChineseKeepsTheEnglishHeadingOnChannelPages) {
  Fixture programmed({5}, Language::Chinese);
  ASSERT_TRUE(PrintReport(surface, programmed.image, Request(true, false, Language::Chinese)));
  ExpectAt("Memory Channel", 1, u.margin, Line(9));
  ExpectAt(LoadText(TextId::Channel, Language::Chinese) + " 5", 1, Column(0), Line(11));
  EXPECT_NE(surface.Find(LoadText(TextId::ReportTitle, Language::Chinese)), nullptr);
  EXPECT_NE(surface.Find(LoadText(TextId::RxFreq, Language::Chinese)), nullptr);

  // A second surface keeps the two printouts apart; on a shared one, the English heading of the
  // first would still be found in the last check.
  RecordingSurface blank;
  Fixture empty({}, Language::Chinese);
  ASSERT_TRUE(PrintReport(blank, empty.image, Request(true, false, Language::Chinese)));
  // Guards the two checks after it: if the Chinese text were the same as the English, they would
  // contradict each other.
  ASSERT_NE(LoadText(TextId::MemoryChannel, Language::Chinese), "Memory Channel");
  EXPECT_NE(blank.Find(LoadText(TextId::MemoryChannel, Language::Chinese)), nullptr);
  EXPECT_EQ(blank.Find("Memory Channel"), nullptr);
}

TEST_F(ReportLayout, StopsAtTheFirstPrinterFailure) {
  Fixture f({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  RecordingSurface complete;
  ASSERT_TRUE(PrintReport(complete, f.image, Request(true, true)));
  // A full run counts the printer operations, and each of them is then made to fail once. Ten
  // channels plus the features page bring page changes and both sections into the count.
  const int total = complete.operations;
  for (int failAt = 0; failAt < total; ++failAt) {
    RecordingSurface failing;
    failing.failAt = failAt;
    EXPECT_FALSE(PrintReport(failing, f.image, Request(true, true))) << failAt;
    // The failing operation counts itself: with failAt 0 the count must be 1. A higher number
    // would mean the report kept printing, or tried to end the document, after the failure.
    EXPECT_EQ(failing.operations, failAt + 1) << "went on after operation " << failAt;
    EXPECT_FALSE(failing.ended);
  }
}

}  // namespace
}  // namespace qx70
