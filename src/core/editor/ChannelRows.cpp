#include "core/editor/ChannelRows.h"

#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/image/SignalCodec.h"
#include "core/text/TextTable.h"

namespace qx70 {

TextId BclText(std::uint8_t flags) {
  if ((flags & kBclMask) == 0) return TextId::Off;
  return (flags & kBclCarrier) ? TextId::Carrier : TextId::QtDqt;
}
TextId ScanText(std::uint8_t flags) { return (flags & kScanFlag) ? TextId::Add : TextId::Del; }
TextId PowerText(std::uint8_t flags) { return (flags & kHighPowerFlag) ? TextId::High : TextId::Low; }

ChannelRowTexts RenderChannelRow(RadioImage& image, int row, Language language) {
  const int c = row - 1;
  const int o = kBlockSize * c;
  ChannelRowTexts cells;
  const std::string rx = DecodeFrequency(image, c, 0);
  if (!InBand(rx, image.Limits())) {
    for (int i = 0; i < kBlockSize; ++i) image[o + i] = 0xFF;
    image[NameExtension(c)] = 0xFF;
    image[NameExtension(c) + 1] = 0xFF;
    return cells;
  }
  cells[kColRxFreq - 1] = rx;
  cells[kColDecode - 1] = DecodeSignal(image[o + 8], image[o + 9], language);
  const std::string tx = DecodeFrequency(image, c, 4);
  if (InBand(tx, image.Limits())) {
    cells[kColTxFreq - 1] = tx;
    cells[kColEncode - 1] = DecodeSignal(image[o + 10], image[o + 11], language);
  } else {
    for (int i : {4, 5, 6, 7, 10, 11}) image[o + i] = 0xFF;
  }
  const std::uint8_t flags = image[o + kFlagsByte];
  cells[kColBcl - 1] = LoadText(BclText(flags), language);
  cells[kColScan - 1] = LoadText(ScanText(flags), language);
  cells[kColPower - 1] = LoadText(PowerText(flags), language);
  cells[kColName - 1] = DecodeName(image, c);
  return cells;
}

void StoreFirstProgrammedChannel(RadioImage& image, const std::function<bool(int row)>& rowShowsRx) {
  for (int row = 1; row <= kChannelCount; ++row) {
    if (rowShowsRx(row)) {
      image[addr::FirstProgrammed] = static_cast<std::uint8_t>(row - 1);
      return;
    }
  }
}

void StoreFirstProgrammedChannel(RadioImage& image) {
  StoreFirstProgrammedChannel(image, [&](int row) { return InBand(DecodeFrequency(image, row - 1, 0), image.Limits()); });
}

}  // namespace qx70
