#pragma once
// One row of the channel table from one channel record. The table shows only
// these texts; drawing a row whose receive frequency is out of band erases the
// channel in the image (and a transmit frequency out of band erases that alone).

#include <array>
#include <functional>
#include <string>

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

// Texts of the flag columns, from the record's flags byte.
TextId BclText(std::uint8_t flags);    // Off, Carrier, QtDqt
TextId ScanText(std::uint8_t flags);   // Add, Del
TextId PowerText(std::uint8_t flags);  // High, Low

// Texts of the row of a channel number (1..199); may erase parts of the channel
// as described above.
ChannelRowTexts RenderChannelRow(RadioImage& image, int channelNumber, Language language);

// Index of the first channel whose row shows a receive frequency into 0xE18;
// left alone when there is none. rowShowsRx(row), row 1..199: whether that
// row's RX Freq cell has text.
void StoreFirstProgrammedChannel(RadioImage& image, const std::function<bool(int row)>& rowShowsRx);
// The same for rows just rendered from the image (the command-line tool's): a
// row shows its receive frequency when it is in band.
void StoreFirstProgrammedChannel(RadioImage& image);

}  // namespace qx70
