#pragma once
// The printed report: the channel list and the optional features laid out on
// pages of a printer. The layout works on an abstract printer surface, so the
// desktop program (QPrinter), the PDF of the command-line tool and the tests
// (a recording surface) all print exactly the same report.
//
// Positions are in the printer's own units. The page is divided once per
// printout into a left margin M, a column unit C, a top margin T and a line
// height L; "line n, column k" is the point (M + k C, T + n L), and every text
// is placed with its top-left corner on such a point.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70 {

// The printer as the report uses it. Every operation that can fail reports it;
// the report stops at the first failure and prints nothing more.
class ReportSurface {
 public:
  virtual ~ReportSurface() = default;
  // Printable area in the printer's units.
  virtual int PrintableWidth() = 0;
  virtual int PrintableHeight() = 0;
  virtual bool SetFontSize(int points) = 0;
  virtual bool SetFontBold(bool bold) = 0;
  // Width of a UTF-8 text in the current font; nullopt when the printer fails.
  virtual std::optional<int> TextWidth(const std::string& text) = 0;
  // Prints a UTF-8 text with its top-left corner at (x, y).
  virtual bool PrintText(int x, int y, const std::string& text) = 0;
  // Number of the page being printed, 1 for the first page of the document.
  virtual int PageNumber() = 0;
  virtual bool NewPage() = 0;
  virtual bool EndDocument() = 0;
};

struct ReportUnits {
  int width = 0;   // W, printable width
  int height = 0;  // H, printable height
  int margin = 0;  // M = W x 0.2 / 2
  int column = 0;  // C = W x 0.9 / 130
  int top = 0;     // T = H x 0.1 / 2
  int line = 0;    // L = H x 0.9 / 60
};
ReportUnits ComputeReportUnits(int width, int height);

// What to print and the page header's values.
struct ReportRequest {
  bool channels = false;  // memory channels From..To
  int from = 1;
  int to = kChannelCount;
  bool features = false;  // the optional features page
  Language language = Language::English;
  std::string bandText;  // "136 - 174 MHz"
  std::string fileName;  // the data file in use, or "Untitled"
  std::string date;      // the system's short date
  std::string time;      // the system's long time
};

// Lines of the page (line n lies at T + n L).
inline constexpr int kHeadingLine = 9;     // "Memory Channel" / "Optional Features"
inline constexpr int kFirstBodyLine = 11;  // first channel block, first feature line
inline constexpr int kChannelsPerPage = 9;
inline constexpr int kFooterLine = 60;  // 0.95 H, where the page number stands
inline constexpr const char* kEmptyCellMark = "---------";

// Channel block g (0..8) of a page starts at line 11 + 6 g: five lines and a
// blank one. Blocks 1 to 8 stand at those lines exactly. The ninth, from line
// 59, would run to line 63 and past the lower edge of the printable area at
// line 63 1/3; it keeps its first line at 59 and takes a line spacing of its
// own, so that its last line ends on that edge. Its second line then comes
// level with the page number, which stands in the gap between the receive
// frequency and "TX Freq".
inline constexpr int kNinthBlockLine = kFirstBodyLine + 6 * (kChannelsPerPage - 1);  // 59
// Top of line k (0..4) of the g-th block of a page (g = 0..8).
int ChannelBlockLineY(const ReportUnits& units, int g, int k);

// The text cut in the middle, "…" in place of what is left out, so that its
// width is at most maxWidth: head and tail kept as long as they fit, the tail
// (a path's file name) never shorter than the head. A text that fits comes
// back unchanged. `width` measures a UTF-8 text; nullopt (a printer failure)
// is passed on.
std::optional<std::string> ElideMiddle(const std::string& text, int maxWidth,
                                       const std::function<std::optional<int>(const std::string&)>& width);

// The channels a printout lists: every channel From..To whose receive
// frequency is programmed (its record not erased), ascending.
std::vector<int> CollectPrintedChannels(const RadioImage& image, int from, int to);

// Prints the report, ends the document and returns true; returns false at the
// first printer failure, leaving the document unended. The channels are
// printed as the table shows them (RenderChannelRow in the request's
// language); the feature lines are those the optional features dialog shows
// for `image`.
bool PrintReport(ReportSurface& surface, const RadioImage& image, const ReportRequest& request);

}  // namespace qx70
