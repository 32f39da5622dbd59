/*
 * Lays out the report and prints it through a ReportSurface. PrintReport runs a temporary Report,
 * which derives the page units once and then prints the channel pages and the feature page, each
 * framed by a header and a footer. Every printing step returns false when the surface fails and
 * its caller passes that straight up, so EndDocument is reached only after all requested output
 * succeeded. The surface's current font is shared state: the header leaves it at 10 points
 * regular, and the body and footer rely on that.
 */
#include "core/print/ReportLayout.h"

#include <algorithm>
#include <cmath>

#include "core/editor/ChannelRows.h"
#include "core/image/ChannelRecordView.h"
#include "core/program/Product.h"
#include "core/settings/OptionalFeatures.h"
#include "core/text/TextTable.h"

namespace qx70 {

namespace {

int Round(double value) { return static_cast<int>(std::lround(value)); }

// The heading of pages that list channels is English in both languages; only
// the page that finds no channel uses the localised text.
constexpr const char* kChannelPagesHeading = "Memory Channel";

// The four label/value pairs under the "Channel n" line of a block: label text,
// cell column, whether an empty cell prints the empty mark.
struct BlockPair {
  TextId label;
  int cell;
  bool markEmpty;
};
struct BlockLine {
  BlockPair left;
  BlockPair right;
};
// The cell numbers are the table's 1-based columns. Only the transmit frequency and Encode show
// the empty mark; the other cells stay blank when empty.
constexpr BlockLine kBlockLines[4] = {
    {{TextId::RxFreq, kColRxFreq, false}, {TextId::TxFreq, kColTxFreq, true}},
    {{TextId::Decode, kColDecode, false}, {TextId::Encode, kColEncode, true}},
    {{TextId::Bcl, kColBcl, false}, {TextId::Scan, kColScan, false}},
    {{TextId::TxPower, kColPower, false}, {TextId::ChName, kColName, false}},
};
constexpr int kBlockLabelColumn[2] = {6, 70};
constexpr int kBlockValueColumn[2] = {35, 105};

constexpr int kFeatureLabelColumn = 6;
constexpr int kFeatureValueColumn = 40;

// Keeps references to the surface, image and request, so all three must outlive it; PrintReport
// uses it within a single expression.
class Report {
 public:
  Report(ReportSurface& surface, const RadioImage& image, const ReportRequest& request)
      : surface_(surface), image_(image), request_(request) {}

  bool Print() {
    units_ = ComputeReportUnits(surface_.PrintableWidth(), surface_.PrintableHeight());
    if (request_.channels) {
      if (!PrintChannelPages()) return false;
      // A feature page needs a fresh page only after channel pages. Printed alone, it goes on the
      // page that is already current.
      if (request_.features && !surface_.NewPage()) return false;
    }
    if (request_.features && !PrintFeaturePage()) return false;
    return surface_.EndDocument();
  }

 private:
  std::string Text(TextId id) const { return LoadText(id, request_.language); }
  int ColumnX(int k) const { return units_.margin + k * units_.column; }
  int LineY(int n) const { return units_.top + n * units_.line; }

  bool PrintAt(int x, int y, const std::string& text) { return surface_.PrintText(x, y, text); }

  // Horizontally centred on the printable width, at y.
  bool PrintCentred(int y, const std::string& text) {
    // Measured in the current font, so the font must be set before the call. On a width of 1000, a
    // text 200 wide starts at 500 - 100 = 400.
    const auto width = surface_.TextWidth(text);
    return width && PrintAt(Round(units_.width / 2.0 - *width / 2.0), y, text);
  }

  bool PrintPageHeader() {
    if (!surface_.SetFontBold(true) || !surface_.SetFontSize(16)) return false;
    if (!PrintCentred(units_.top, Text(TextId::ReportTitle))) return false;

    if (!surface_.SetFontSize(11)) return false;
    const std::string stamp = request_.date + "  " + request_.time;
    const auto stampWidth = surface_.TextWidth(stamp);
    // Right-aligned to 0.9 of the width: at width 1300 a stamp 200 wide starts at 1170 - 200 = 970
    // and ends at 1170.
    if (!stampWidth || !PrintAt(Round(0.9 * units_.width - *stampWidth), LineY(2), stamp)) return false;

    const struct {
      int line;
      std::string label;
      std::string value;
    } rows[] = {
        {4, Text(TextId::ModelType), kProductName},
        {5, Text(TextId::Frequency), request_.bandText},
        {6, Text(TextId::FileName), request_.fileName},
    };
    // A long path is cut in the middle to end where the date and time end.
    const int valueRoom = Round(0.9 * units_.width) - ColumnX(30);
    for (const auto& row : rows) {
      if (!PrintAt(ColumnX(4), LineY(row.line), row.label)) return false;
      const auto value =
          ElideMiddle(row.value, valueRoom, [this](const std::string& text) { return surface_.TextWidth(text); });
      if (!value || !PrintAt(ColumnX(30), LineY(row.line), *value)) return false;
    }
    // Body and footer set no font themselves, so this must come last in the header, on every page.
    return surface_.SetFontBold(false) && surface_.SetFontSize(10);
  }

  bool PrintPageFooter() {
    return PrintCentred(Round(0.95 * units_.height), "- " + std::to_string(surface_.PageNumber()) + " -");
  }

  bool PrintChannelBlock(int g, int channel) {
    const std::string heading = Text(TextId::Channel) + " " + std::to_string(channel);
    const ChannelRowTexts cells = RenderChannelRow(image_, channel, request_.language);
    if (!PrintAt(ColumnX(0), ChannelBlockLineY(units_, g, 0), heading)) return false;
    for (int k = 0; k < 4; ++k) {
      const int y = ChannelBlockLineY(units_, g, k + 1);
      const BlockPair pairs[2] = {kBlockLines[k].left, kBlockLines[k].right};
      for (int side = 0; side < 2; ++side) {
        const BlockPair& pair = pairs[side];
        // Cell columns count from 1, the row's texts from 0.
        std::string value = cells[static_cast<std::size_t>(pair.cell - 1)];
        if (value.empty() && pair.markEmpty) value = kEmptyCellMark;
        if (!PrintAt(ColumnX(kBlockLabelColumn[side]), y, Text(pair.label))) return false;
        // An empty cell prints nothing.
        if (!value.empty() && !PrintAt(ColumnX(kBlockValueColumn[side]), y, value)) return false;
      }
    }
    return true;
  }

  bool PrintChannelPages() {
    const std::vector<int> channels = CollectPrintedChannels(image_, request_.from, request_.to);
    // With no channel to list, one page is still printed, with header, localised heading and
    // footer, so the document is not left without a channel page.
    if (channels.empty()) {
      return PrintPageHeader() && PrintAt(units_.margin, LineY(kHeadingLine), Text(TextId::MemoryChannel)) &&
             PrintPageFooter();
    }
    // Rounds up: 9 channels give 17 / 9 = 1 page, 10 give 18 / 9 = 2.
    const std::size_t pages = (channels.size() + kChannelsPerPage - 1) / kChannelsPerPage;
    for (std::size_t page = 0; page < pages; ++page) {
      if (!PrintPageHeader()) return false;
      if (!PrintAt(units_.margin, LineY(kHeadingLine), kChannelPagesHeading)) return false;
      const std::size_t first = page * kChannelsPerPage;
      const std::size_t last = std::min(first + kChannelsPerPage, channels.size());
      for (std::size_t i = first; i < last; ++i) {
        // The block position restarts at 0 on each page, while the channel number comes from the
        // list, which skips erased channels.
        if (!PrintChannelBlock(static_cast<int>(i - first), channels[i])) return false;
      }
      if (!PrintPageFooter()) return false;
      // Only between channel pages, so no blank page trails the list; Print adds the break before
      // the feature page.
      if (page + 1 < pages && !surface_.NewPage()) return false;
    }
    return true;
  }

  bool PrintFeaturePage() {
    if (!PrintPageHeader()) return false;
    if (!PrintAt(units_.margin, LineY(kHeadingLine), Text(TextId::OptionalFeatures))) return false;
    const std::vector<FeatureLine> lines = FeatureReportLines(image_, request_.language);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int y = LineY(kFirstBodyLine + static_cast<int>(i));
      if (!PrintAt(ColumnX(kFeatureLabelColumn), y, lines[i].label)) return false;
      if (!PrintAt(ColumnX(kFeatureValueColumn), y, lines[i].value)) return false;
    }
    return PrintPageFooter();
  }

  ReportSurface& surface_;
  const RadioImage& image_;
  const ReportRequest& request_;
  // Filled at the start of Print; every position helper depends on it.
  ReportUnits units_;
};

}  // namespace

ReportUnits ComputeReportUnits(int width, int height) {
  ReportUnits units;
  units.width = width;
  units.height = height;
  units.margin = Round(width * 0.2 / 2);
  units.column = Round(width * 0.9 / 130);
  units.top = Round(height * 0.1 / 2);
  units.line = Round(height * 0.9 / 60);
  return units;
}

int ChannelBlockLineY(const ReportUnits& units, int g, int k) {
  const int first = kFirstBodyLine + 6 * g;
  if (g < kChannelsPerPage - 1) return units.top + (first + k) * units.line;
  // The ninth block: five lines from line 59 down to the lower edge, the last
  // one a full line high.
  const int top = units.top + kNinthBlockLine * units.line;
  const double pitch = (units.height - units.line - top) / 4.0;
  return top + Round(k * pitch);
}

std::optional<std::string> ElideMiddle(const std::string& text, int maxWidth,
                                       const std::function<std::optional<int>(const std::string&)>& width) {
  const auto whole = width(text);
  if (!whole) return std::nullopt;
  if (*whole <= maxWidth) return text;
  // Cut only between UTF-8 sequences.
  std::vector<std::size_t> starts;
  // Bytes of the form 10xxxxxx continue a sequence; any other byte begins one, so starts holds the
  // offset of each character.
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  const std::size_t count = starts.size();
  // Builds the text with kept characters left, the odd one going to the tail: "abcdefgh" keeping 5
  // has head 2 and tail 3, giving "ab…fgh".
  auto keeping = [&](std::size_t kept) {
    const std::size_t head = kept / 2;
    const std::size_t tail = kept - head;
    // With an empty tail, count - tail equals count, one past the last entry of starts, so the end
    // of the text is used instead.
    const std::size_t tailStart = count - tail < count ? starts[count - tail] : text.size();
    return text.substr(0, head < count ? starts[head] : text.size()) + "\xE2\x80\xA6" + text.substr(tailStart);
  };
  // The widest cut that fits: the width grows with what is kept.
  std::size_t low = 0;
  // At least one character must go, as the whole text was already found too wide.
  std::size_t high = count - 1;
  while (low < high) {
    // Rounded up so that the search ends: with low 3 and high 4, rounding down would try 3 again
    // and low would never move.
    const std::size_t mid = (low + high + 1) / 2;
    const auto w = width(keeping(mid));
    if (!w) return std::nullopt;
    if (*w <= maxWidth)
      low = mid;
    else
      high = mid - 1;
  }
  // If no kept character fits, low is still 0 and the ellipsis alone is returned.
  return keeping(low);
}

std::vector<int> CollectPrintedChannels(const RadioImage& image, int from, int to) {
  std::vector<int> channels;
  // The bounds are clamped to existing channels, so 0..500 lists from 1 to kChannelCount, and a
  // reversed range yields an empty list.
  for (int channelNumber = std::max(from, 1); channelNumber <= std::min(to, kChannelCount); ++channelNumber) {
    if (!ConstChannelRecordView(image, ChannelIndex::FromNumber(channelNumber)).IsErased())
      channels.push_back(channelNumber);
  }
  return channels;
}

bool PrintReport(ReportSurface& surface, const RadioImage& image, const ReportRequest& request) {
  return Report(surface, image, request).Print();
}

}  // namespace qx70
