#pragma once
// Channel lists: the CSV layout radio users keep their channel plans in and
// pass around (repeater directories, club frequency lists, other programming
// tools). One header line of column names, then one row per memory:
//
//   Location, Name, Frequency, Duplex, Offset, Tone, rToneFreq, cToneFreq,
//   DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode, Mode, TStep, Skip, Power,
//   Comment, URCALL, RPT1CALL, RPT2CALL, DVCODE, and this program's own BCL.
//
// Export writes every programmed channel as the table shows it. Import reads a
// list into the image with the byte rules of the table's own edits, and
// reports each row it skipped or had to change. It takes the lists
// spreadsheets save in many locales too: separated by semicolons (with a
// decimal comma) or tabs, column names and value words in any case. The CSV text itself is read
// and written by files/CsvCodec.h; the rules here work on its rows.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/CsvCodec.h"
#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70 {

inline constexpr std::size_t kMaxChannelListBytes = 1024 * 1024;
inline constexpr std::size_t kMaxChannelListRows = 10000;  // rows below the header

// The header and one row per programmed channel, in channel order.
std::vector<std::vector<std::string>> ChannelListRows(const RadioImage& image);
// The same as CSV text with CRLF line ends.
std::string ExportChannelList(const RadioImage& image);

struct ChannelListPlacement {
  int at = 0;            // 0: each row to the channel its Location names; else consecutive channels from here
  bool replace = false;  // erase every channel first
};

struct ChannelListImport {
  // False when the text is not a channel list: `refusal` says why
  // ("not a channel list: line N: reason") and the image is as it was.
  bool accepted = false;
  std::string refusal;
  // One line per skipped or changed row ("line N: ..."), then the summary
  // "imported K channels, skipped S, changed C".
  std::vector<std::string> report;
  int imported = 0;
  int skipped = 0;
  int changed = 0;
  int outsideBand = 0;      // rows skipped because their receive frequency lies outside the band
  int locationSkipped = 0;  // rows skipped because their Location is no channel 1..199
  // When rows lie outside the band: the entry of BandTable (a preset band, not
  // the one in force) that holds the receive frequency of every row, or -1.
  int bandThatFits = -1;
};

// A name from a list made to fit the radio's five characters so that the
// names of a numbered series stay apart ("TAC-10" .. "TAC-19" become
// "TAC10" .. "TAC19", not ten times "TAC-1"):
//  1. lower case as capitals, characters the radio cannot show dropped, the
//     ends trimmed; a name of five characters or fewer is kept;
//  2. else without the separators (space, "-", "/"), if that fits;
//  3. else a final run of 1 to 4 digits is kept with the first characters
//     before it ("CADY11" -> "CAD11"); without one the first five ("MAGNOLIA"
//     -> "MAGNO").
// `how` is the report text that says which step made it fit (NameChanged when
// only characters were changed).
struct FittedName {
  std::string name;
  TextId how = TextId::NameChanged;
};
FittedName FitChannelName(std::string_view raw);

// A channel list file (UTF-8, with or without a byte-order mark) into the
// image. The band and the radio-wide settings stay as they are. The image
// changes in one step, and only when the file is a channel list.
ChannelListImport ImportChannelList(RadioImage& image, std::string_view file, const ChannelListPlacement& placement,
                                    Language language);
// Text pasted from the clipboard, from wherever it was copied: a channel list
// as above, the same in tab-separated form (as every spreadsheet copies
// cells), or rows of either form without their header in the export's column
// order. Text that holds no channel list is refused as a file is; header-less
// rows of which none could be read count as no channel list.
ChannelListImport ImportPastedChannelList(RadioImage& image, std::string_view text,
                                          const ChannelListPlacement& placement, Language language);
// The rows of a list (the header first) into the image, as above.
ChannelListImport ImportChannelRows(RadioImage& image, const std::vector<CsvRow>& rows,
                                    const ChannelListPlacement& placement, Language language);

}  // namespace qx70
