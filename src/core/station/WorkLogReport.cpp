/*
 * Prints a run's work log entries on a report surface as a single page. PrintWorkLogReport works
 * from top to bottom: title, hash, column headings, rows, and a closing count if some rows were
 * left out. Positions are given in columns and lines, which the units computed from the printable
 * area turn into surface coordinates. The first call that fails ends the report with false, and
 * EndDocument is then not reached.
 */
#include "core/station/WorkLogReport.h"

namespace qx70 {

namespace {

constexpr int kTitlePoints = 14;
constexpr int kBodyPoints = 9;
// Columns of the 130 the page is divided into.
constexpr int kTimeColumn = 0;
constexpr int kPortColumn = 22;
constexpr int kMessageColumn = 42;
constexpr int kResultColumn = 52;
constexpr std::size_t kResultCharacters = 90;

std::string Fill(TextId id, Language language, const std::string& value) {
  std::string text = LoadText(id, language);
  // Only the first %1 is replaced, and the value put in is not searched again, so an image name
  // containing "%1" prints as it is.
  if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// Cut between UTF-8 characters.
std::string Cut(const std::string& text, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes are not counted, so the cut falls on the first byte of a character.
    // "abcd" cut at 2 gives "ab…"; a text of exactly that many characters stays whole.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (seen++ == characters) return text.substr(0, i) + "…";
  }
  return text;
}

}  // namespace

bool PrintWorkLogReport(ReportSurface& surface, const std::vector<WorkLogEntry>& entries, Language language) {
  const ReportUnits u = ComputeReportUnits(surface.PrintableWidth(), surface.PrintableHeight());
  const auto at = [&](int column, int line, const std::string& text) {
    return surface.PrintText(u.margin + column * u.column, u.top + line * u.line, text);
  };
  // The name and hash come from the first entry and stand for the whole run. With no entries the
  // title has an empty name and the hash line is left out, but the headings still print.
  const std::string image = entries.empty() ? std::string() : entries.front().imageName;
  if (!surface.SetFontSize(kTitlePoints) || !surface.SetFontBold(true) ||
      !at(0, 0, Fill(TextId::WorkLogReportTitle, language, image)))
    return false;
  if (!surface.SetFontSize(kBodyPoints) || !surface.SetFontBold(false)) return false;
  if (!entries.empty() && !at(0, 2, "SHA-256 " + entries.front().imageSha256)) return false;
  if (!surface.SetFontBold(true) || !at(kTimeColumn, 4, LoadText(TextId::WorkLogReportTime, language)) ||
      !at(kPortColumn, 4, LoadText(TextId::WorkLogReportPort, language)) ||
      !at(kMessageColumn, 4, LoadText(TextId::PowerOnMessage, language)) ||
      !at(kResultColumn, 4, LoadText(TextId::WorkLogReportResult, language)) || !surface.SetFontBold(false))
    return false;
  // 52 entries all fit. With 53, 51 are shown and the last line counts the other 2.
  const std::size_t shown =
      entries.size() > kWorkLogReportRows ? kWorkLogReportRows - 1 : entries.size();  // room for the count
  for (std::size_t i = 0; i < shown; ++i) {
    const WorkLogEntry& e = entries[i];
    const int line = 6 + static_cast<int>(i);
    if (!at(kTimeColumn, line, WorkLogTime(e.time)) || !at(kPortColumn, line, e.port) ||
        !at(kMessageColumn, line, e.powerOnMessage) || !at(kResultColumn, line, Cut(e.result, kResultCharacters)))
      return false;
  }
  if (shown < entries.size() && !at(0, 6 + static_cast<int>(shown),
                                    Fill(TextId::WorkLogReportMore, language, std::to_string(entries.size() - shown))))
    return false;
  return surface.EndDocument();
}

}  // namespace qx70
