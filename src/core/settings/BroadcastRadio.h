#pragma once
// The broadcast FM receiver: its settings in block 225 and its 25 memory
// channels (RadioChannelTable, 0xE60..0xEC3, four bytes each in the same BCD
// layout as the channel frequencies; 0xFF 0xFF 0xFF 0xFF is an empty channel).
//
//   0xE10 bit 4  receiver on
//   0xE10 bit 5  receiver work mode   0 VFO, 1 channel
//   0xE12 bit 2  receiver monitor
//   0xE19        current receiver channel 0..24 (channels 1..25)
//   0xE1A        receiver squelch 0..9
//
// The other bits of 0xE10 and 0xE12 are the optional features' and are never
// touched here; nor is the frequency at 0xEC4..0xEC7 that follows the table.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/FrequencyCodec.h"
#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70 {

inline constexpr int kRadioChannelCount = 25;

// What the broadcast radio dialog edits. Channel texts are the frequency
// column's cells: five decimals, or empty for an empty channel.
struct BroadcastRadioSettings {
  bool on = false;                                       // Option1(1) selected
  int workMode = 0;                                      // CboRadio(0)
  int squelch = 0;                                       // CboRadio(1)
  int monitor = 0;                                       // CboRadio(2)
  int currentChannel = 0;                                // cboRadioCh
  std::array<std::string, kRadioChannelCount> channels;  // MSRadioGrid rows 1..25
  friend bool operator==(const BroadcastRadioSettings&, const BroadcastRadioSettings&) = default;
};

// The lists of the dialog; the selected index is the stored value.
enum class RadioList {
  WorkMode,        // CboRadio(0)
  Squelch,         // CboRadio(1)
  Monitor,         // CboRadio(2)
  CurrentChannel,  // cboRadioCh
};
std::vector<std::string> RadioListItems(RadioList list, Language language);
TextId RadioListLabelText(RadioList list);

// Captions built from two texts.
std::string RadioSetupCaption(Language language);          // Frame3, "RadioSetup"
std::string RadioChannelCaption(Language language);        // Frame1, "RadioChannel"
std::string RadioGridChannelHeading(Language language);    // "RadioCH"
std::string RadioGridFrequencyHeading(Language language);  // "Frequency(MHz)"

// RadioAddress of the first byte of receiver channel 1..25.
constexpr int RadioChannelAddress(int channel) { return addr::BroadcastTable + 4 * (channel - 1); }

// The cell text of a stored channel: its digits up to the first nibble above
// 9, as megahertz with five decimals; empty when that number is 0.
std::string DecodeRadioChannel(const RadioImage& image, int channel);
// Writes a cell text (five decimals) into the channel; an empty text writes
// four 0xFF.
void EncodeRadioChannel(RadioImage& image, int channel, std::string_view text);

// Decodes the receiver; a current channel above 24 or a squelch above 9 opens
// as index 0.
BroadcastRadioSettings LoadBroadcastRadio(const RadioImage& image);
// Writes the settings (read-modify-write of the bits), then the table: every
// channel byte to 0xFF, then each non-empty channel.
void StoreBroadcastRadio(const BroadcastRadioSettings& settings, RadioImage& image);

// The entry rule of the frequency editor: an empty text stays empty; anything
// else is read as a decimal number up to the first character that does not
// continue it, held to 87.5..107.975 MHz (with the range warning FrequencyOutOfRange),
// rounded to the nearest 5 kHz (halves away from zero) and written with five
// decimals ("87.50000", "100.00000").
CheckedText CheckRadioFrequency(std::string_view text);
// The editor's key filter: digits and the point are taken.
bool IsRadioFrequencyKey(char typed);

}  // namespace qx70
