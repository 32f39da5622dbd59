#pragma once
// What differs between two radio images, in the words of the program's views:
// the band, the channel table's rows, the optional-feature lines, the broadcast
// receiver's settings and channels, and last the bytes no view shows (unused
// flag bits, the areas nothing reads, a channel outside the band on both sides,
// values a list shows as its fallback item).
//
// A byte counts as shown only by a view whose line differs: the bits behind a
// differing line are accounted for by it, and every other bit that differs
// makes its byte one of the "other" bytes. So two images differ exactly when
// the diff has something in it.

#include <optional>
#include <string>
#include <vector>

#include "core/editor/ChannelRows.h"
#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70 {

// A line of a view shown as label and two values.
struct LineChange {
  std::string label;
  std::string before;
  std::string after;
  friend bool operator==(const LineChange&, const LineChange&) = default;
};

struct ChannelChange {
  int channel = 0;  // 1..199
  ChannelRowTexts before;
  ChannelRowTexts after;
};

// Addresses first..last, both included.
struct ByteRange {
  int first = 0;
  int last = 0;
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

struct ImageDiff {
  std::optional<LineChange> band;
  std::vector<ChannelChange> channels;
  std::vector<LineChange> features;  // the sixteen report lines, then the voice prompt
  std::vector<LineChange> radio;     // receiver settings, then its channels
  int otherByteCount = 0;
  std::vector<ByteRange> otherBytes;

  bool Empty() const { return !band && channels.empty() && features.empty() && radio.empty() && otherByteCount == 0; }
};

// Compares the images as the desktop program shows them after opening them
// (the rows drawn with each image's own band), and their bytes as they are.
ImageDiff DiffImages(const ImageBytes& before, const ImageBytes& after, Language language);

// The diff as text lines, in the order of the views, cells separated by tabs:
//   Band            <before> <after>
//   -  <channel>  <the eight cells of the row before>
//   +  <channel>  <the eight cells of the row after>
//   <label>         <before> <after>     (features, receiver settings, receiver channels)
//   Other bytes that differ  <count>  <ranges: 0x0E08-0x0E09 0x0FFF>
std::vector<std::string> DiffLines(const ImageDiff& diff, Language language);

// "0x0E08-0x0E09", or "0x0FFF" for a single byte.
std::string FormatByteRange(const ByteRange& range);

}  // namespace qx70
