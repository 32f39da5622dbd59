// An arbitrary 4096-byte image (the input's first 4096 bytes, the rest 0xFF)
// through everything that reads it, as opening a file or reading a radio
// lets it in: the band limits, every row of the table, the optional features,
// the broadcast radio, the memory map, copy / paste / insert / delete, cell
// commits with texts from the input, a batch whose rules come from the input,
// the printed report on a recording surface, and a save and reopen. The input
// after the image picks the operations and their values.
//
// Nothing may crash, leak or read out of bounds, and what is stated as
// stable must be: a second rendering of the rows, a second store of settings,
// the memory map's write-back, a save and reopen.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/batch/BatchApply.h"
#include "core/editor/ChannelEdits.h"
#include "core/editor/ChannelRows.h"
#include "core/files/DataFile.h"
#include "core/image/FrequencyCodec.h"
#include "core/print/ReportLayout.h"
#include "core/settings/BroadcastRadio.h"
#include "core/settings/MemoryMap.h"
#include "core/settings/OptionalFeatures.h"
#include "support/RecordingSurface.h"

namespace {

using namespace qx70;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int Between(int low, int high) { return low + Byte() % (high - low + 1); }
  // Up to `most` characters, mostly ones a user would type into these boxes.
  std::string Text(int most) {
    static constexpr char kTyped[] = "0123456789.0123456789ABCXYZ- ";
    std::string text(static_cast<std::size_t>(Byte() % (most + 1)), ' ');
    for (char& ch : text) {
      const std::uint8_t b = Byte();
      ch = b < 224 ? kTyped[b % (sizeof kTyped - 1)] : static_cast<char>(b);
    }
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

using Rows = std::array<ChannelRowTexts, kChannelCount + 1>;

// The table drawn as the desktop draws it: what lies outside the band erased
// first, then every row shown; the showing itself changes nothing.
Rows RenderAll(RadioImage& image, Language language) {
  EraseOutOfBandFields(image);
  const ImageBytes erased = image.Bytes();
  Rows rows;
  for (int row = 1; row <= kChannelCount; ++row) rows[row] = RenderChannelRow(image, row, language);
  if (image.Bytes() != erased) std::abort();
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ImageBytes bytes;
  bytes.fill(0xFF);
  std::copy(data, data + std::min<std::size_t>(size, kImageSize), bytes.begin());
  Input in(data + std::min<std::size_t>(size, kImageSize), size > kImageSize ? size - kImageSize : 0);
  const Language language = in.Byte() & 1 ? Language::Chinese : Language::English;

  RadioImage image;
  image.Assign(bytes);
  image.ReadBandLimits();
  Rows rows = RenderAll(image, language);
  // Drawing erases all it would at once, so a second drawing shows the same
  // (also in a band from 0 MHz: an erased field is no frequency there either).
  if (RenderAll(image, language) != rows) std::abort();
  StoreFirstProgrammedChannel(image);

  // Settings: a dialog opened and closed with OK twice writes nothing the
  // second time (the first may tidy what no list item stands for).
  StoreOptionalFeatures(LoadOptionalFeatures(image), image);
  const ImageBytes featuresStored = image.Bytes();
  StoreOptionalFeatures(LoadOptionalFeatures(image), image);
  if (image.Bytes() != featuresStored) std::abort();
  FeatureReportLines(image, language);
  StoreBroadcastRadio(LoadBroadcastRadio(image), image);
  const ImageBytes radioStored = image.Bytes();
  StoreBroadcastRadio(LoadBroadcastRadio(image), image);
  if (image.Bytes() != radioStored) std::abort();
  CheckRadioFrequency(in.Text(9));
  const ImageBytes beforeMap = image.Bytes();
  StoreMemoryCells(ReadMemoryCells(image), image);
  if (image.Bytes() != beforeMap) std::abort();

  // Edits of the table, as many as the input asks for.
  ChannelClipboard clipboard{};
  for (int n = in.Byte() % 16; n > 0; --n) {
    const int row = in.Between(1, kChannelCount);
    switch (in.Byte() % 7) {
      case 0: CopyChannel(image, row, clipboard); break;
      case 1: PasteChannel(image, row, clipboard); break;
      case 2: InsertChannel(image, row); break;
      case 3: DeleteChannel(image, row); break;
      case 4: {
        static constexpr int kTextColumns[] = {kColRxFreq, kColTxFreq, kColName};
        const int column = kTextColumns[in.Byte() % 3];
        const std::string original = rows[row][column - 1];
        CommitTextCell(image, row, column, original, in.Text(TextCap(column)));
        break;
      }
      case 5: {
        const int column = in.Between(kColDecode, kColPower);
        if (column >= kColBcl) {
          const auto entries = ChoiceEntries(column, language);
          ChooseListEntry(image, row, column, entries[in.Byte() % entries.size()], language);
        }
        break;
      }
      case 6: CheckFrequency(in.Text(9), image.Limits()); break;
    }
    rows = RenderAll(image, language);
  }

  // A batch with rules as the dialog's boxes would pass them.
  BatchRules rules = DefaultBatchRules(image.Limits());
  std::string from = std::to_string(in.Between(0, 255));
  std::string to = std::to_string(in.Between(0, 255));
  ValidateRangeBoxes(from, to, true);
  rules.fromChannel = BoxWholeNumber(from);
  rules.toChannel = BoxWholeNumber(to);
  rules.receiveStart = CheckFrequency(in.Text(9), image.Limits()).text;
  rules.receiveStep = StepMHz(StepBoxText(in.Text(6)));
  rules.receiveDirection = in.Byte() & 1 ? -1 : +1;
  rules.transmitMode = static_cast<TransmitMode>(in.Byte() % 3);
  rules.offset = FrequencyValue(CheckOffset(in.Text(9), image.BandSpan()).text);
  rules.offsetSign = in.Byte() & 1 ? -1 : +1;
  rules.transmitStart = CheckFrequency(in.Text(9), image.Limits()).text;
  rules.transmitStep = StepMHz(StepBoxText(in.Text(6)));
  rules.receiveSignal = in.Between(0, kLastSignalPosition);
  rules.receiveRandom = in.Byte() & 1;
  rules.receiveInterval = BoxWholeNumber(IntervalBoxText(in.Text(2)));
  rules.transmitSignalOwn = in.Byte() & 1;
  rules.transmitSignal = in.Between(0, kLastSignalPosition);
  rules.transmitRandom = in.Byte() & 1;
  rules.transmitInterval = BoxWholeNumber(IntervalBoxText(in.Text(2)));
  rules.scanAdd = in.Byte() & 1;
  rules.highPower = in.Byte() & 1;
  rules.lockout = static_cast<Lockout>(in.Byte() % 3);
  rules.name = NameBoxText(in.Text(5)).value_or("");
  rules.namedByChannel = in.Byte() & 1;
  UniformRandom random(in.Byte());
  ApplyBatch(image, rules, random);
  rows = RenderAll(image, language);
  StoreFirstProgrammedChannel(image);

  // The report of all channels and the features page.
  test::RecordingSurface surface;
  ReportRequest request;
  request.channels = true;
  request.features = true;
  request.language = language;
  request.bandText = image.BandText();
  request.fileName = "fuzz.dat";
  if (!PrintReport(surface, image, request) || !surface.ended) std::abort();

  // Save and reopen.
  const auto saved = EncodeDataFile(image.Bytes());
  if (!saved || DecodeDataFile(*saved) != image.Bytes()) std::abort();
  return 0;
}
