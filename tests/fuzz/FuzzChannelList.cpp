// Feeds arbitrary bytes to the channel-list import the way Import Channels
// does. A refused file changes nothing; an accepted one ends its report with
// the summary (and the count of rows skipped for their Location), and what it
// imported exports and imports again unchanged with nothing to report.
// Nothing may crash, leak or run away in time or memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/editor/ChannelRows.h"
#include "core/files/ChannelList.h"

namespace {

qx70::RadioImage Blank() {
  qx70::RadioImage image;
  image.SetBandLimits({136, 174});
  image.ClearImage();
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const qx70::Language en = qx70::Language::English;
  qx70::RadioImage image = Blank();
  const qx70::ImageBytes before = image.Bytes();
  const qx70::ChannelListImport import = qx70::ImportChannelList(image, file, {size % 3 ? 0 : 190, size % 2 == 0}, en);
  if (!import.accepted) {
    if (image.Bytes() != before || import.refusal.empty()) std::abort();
    return 0;
  }
  // The summary ends the report, before the count of rows skipped for their Location when there are any.
  const std::size_t summary = import.locationSkipped > 0 ? 2 : 1;
  if (import.report.size() < summary || import.report[import.report.size() - summary].rfind("imported ", 0) != 0)
    std::abort();

  const std::string list = qx70::ExportChannelList(image);
  qx70::RadioImage again = Blank();
  const qx70::ChannelListImport second = qx70::ImportChannelList(again, list, {0, true}, en);
  if (!second.accepted || second.report.size() != 1 || second.skipped != 0 || second.changed != 0) std::abort();
  for (int row = 1; row <= qx70::kChannelCount; ++row)
    if (qx70::RenderChannelRow(image, row, en) != qx70::RenderChannelRow(again, row, en)) std::abort();
  return 0;
}
