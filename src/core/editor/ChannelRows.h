#pragma once
// One row of the channel table: the texts of one channel (image/Channel.h) in
// the user's language. This is the one place a channel becomes display text;
// nothing reads these texts back as data. Rendering changes nothing: the
// erase of what lies outside the band is its own step (EraseOutOfBandFields),
// which the desktop's table runs before it draws a row.

#include <array>
#include <optional>
#include <string>

#include "core/image/Channel.h"
#include "core/image/ChannelRecord.h"
#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70 {

// Columns of the channel table; column 0 holds the channel number.
enum ChannelColumn {
  kColNumber = 0,
  kColRxFreq = 1,
  kColTxFreq = 2,
  kColDecode = 3,
  kColEncode = 4,
  kColBcl = 5,
  kColScan = 6,
  kColPower = 7,
  kColName = 8,
};
inline constexpr int kColumnCount = 9;

// Header texts of the columns.
inline constexpr std::array<TextId, kColumnCount> kColumnHeaderTexts{TextId::Ch,     TextId::RxFreq,  TextId::TxFreq,
                                                                     TextId::Decode, TextId::Encode,  TextId::Bcl,
                                                                     TextId::Scan,   TextId::TxPower, TextId::ChName};

// Cell texts of columns 1..8 (index 0 is column 1); all empty for an erased channel.
using ChannelRowTexts = std::array<std::string, 8>;

// Texts of the flag columns.
TextId LockoutText(Lockout lockout);  // Off, Carrier, QtDqt
TextId ScanText(Scan scan);           // Add, Del
TextId PowerText(Power power);        // High, Low

// The texts of a channel; all empty for none.
ChannelRowTexts RenderChannel(const std::optional<Channel>& channel, Language language);
// Texts of the row of a channel number (1..199), as the image holds it.
ChannelRowTexts RenderChannelRow(const RadioImage& image, int channelNumber, Language language);

// Index of the first programmed channel (the first row that shows a receive
// frequency) into 0xE18; left alone when there is none.
void StoreFirstProgrammedChannel(RadioImage& image);

}  // namespace qx70
