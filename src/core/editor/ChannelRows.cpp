/*
 * Turns a decoded channel into the eight cell texts of its table row, and records the first
 * programmed channel in the image. A row is read from the image, decoded to an optional channel
 * and then rendered, so rendering itself needs no image.
 */
#include "core/editor/ChannelRows.h"

#include "core/image/FrequencyCodec.h"
#include "core/text/TextTable.h"

namespace qx70 {

TextId LockoutText(Lockout lockout) {
  switch (lockout) {
    case Lockout::Carrier: return TextId::Carrier;
    case Lockout::QtDqt: return TextId::QtDqt;
    case Lockout::Off: break;
  }
  // Off also covers a value outside the named cases.
  return TextId::Off;
}
TextId ScanText(Scan scan) { return scan == Scan::Add ? TextId::Add : TextId::Del; }
TextId PowerText(Power power) { return power == Power::High ? TextId::High : TextId::Low; }

ChannelRowTexts RenderChannel(const std::optional<Channel>& channel, Language language) {
  ChannelRowTexts cells;
  // The strings start out empty, so an absent channel gives a blank row.
  if (!channel) return cells;
  cells[kColRxFreq - 1] = FormatUnits(channel->receive);
  cells[kColDecode - 1] = SignalText(channel->decode, language);
  // Without a transmit frequency both cells stay blank, whatever encode holds.
  if (channel->transmit) {
    cells[kColTxFreq - 1] = FormatUnits(*channel->transmit);
    cells[kColEncode - 1] = SignalText(channel->encode, language);
  }
  cells[kColBcl - 1] = LoadText(LockoutText(channel->lockout), language);
  cells[kColScan - 1] = LoadText(ScanText(channel->scan), language);
  cells[kColPower - 1] = LoadText(PowerText(channel->power), language);
  cells[kColName - 1] = channel->name;
  return cells;
}

ChannelRowTexts RenderChannelRow(const RadioImage& image, int channelNumber, Language language) {
  return RenderChannel(ReadChannel(image, ChannelIndex::FromNumber(channelNumber)), language);
}

void StoreFirstProgrammedChannel(RadioImage& image) {
  for (ChannelIndex index = kFirstChannel; index <= kLastChannel; ++index.value) {
    if (IsProgrammed(image, index)) {
      // The cast loses nothing, as channel numbers end at 199.
      image[addr::FirstProgrammed] = static_cast<std::uint8_t>(index.value);
      return;
    }
  }
}

}  // namespace qx70
