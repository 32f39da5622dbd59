#include "core/editor/ChannelRows.h"

#include "core/image/ChannelRecordView.h"
#include "core/image/FrequencyCodec.h"
#include "core/text/TextTable.h"

namespace qx70 {

TextId BclText(std::uint8_t flags) {
  if ((flags & kBclMask) == 0) return TextId::Off;
  return (flags & kBclCarrier) ? TextId::Carrier : TextId::QtDqt;
}
TextId ScanText(std::uint8_t flags) { return (flags & kScanFlag) ? TextId::Add : TextId::Del; }
TextId PowerText(std::uint8_t flags) { return (flags & kHighPowerFlag) ? TextId::High : TextId::Low; }

ChannelRowTexts RenderChannelRow(RadioImage& image, int channelNumber, Language language) {
  ChannelRecordView channel(image, ChannelIndex::FromNumber(channelNumber));
  ChannelRowTexts cells;
  const std::string rx = channel.Frequency(FrequencyField::Receive);
  if (!InBand(rx, image.Limits())) {
    channel.Erase();
    return cells;
  }
  cells[kColRxFreq - 1] = rx;
  cells[kColDecode - 1] = channel.Signal(SignalField::Receive, language);
  const std::string tx = channel.Frequency(FrequencyField::Transmit);
  if (InBand(tx, image.Limits())) {
    cells[kColTxFreq - 1] = tx;
    cells[kColEncode - 1] = channel.Signal(SignalField::Transmit, language);
  } else {
    channel.EraseTransmit();
  }
  const std::uint8_t flags = channel.Flags();
  cells[kColBcl - 1] = LoadText(BclText(flags), language);
  cells[kColScan - 1] = LoadText(ScanText(flags), language);
  cells[kColPower - 1] = LoadText(PowerText(flags), language);
  cells[kColName - 1] = channel.Name();
  return cells;
}

void StoreFirstProgrammedChannel(RadioImage& image, const std::function<bool(int channelNumber)>& rowShowsRx) {
  for (int channelNumber = 1; channelNumber <= kChannelCount; ++channelNumber) {
    if (rowShowsRx(channelNumber)) {
      image[addr::FirstProgrammed] = static_cast<std::uint8_t>(ChannelIndex::FromNumber(channelNumber).value);
      return;
    }
  }
}

void StoreFirstProgrammedChannel(RadioImage& image) {
  StoreFirstProgrammedChannel(image, [&](int channelNumber) {
    return InBand(DecodeFrequency(image, ChannelIndex::FromNumber(channelNumber), FrequencyField::Receive),
                  image.Limits());
  });
}

}  // namespace qx70
