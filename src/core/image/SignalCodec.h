#pragma once
// Receive and transmit signalling: none, one of 50 CTCSS tones, or one of 105
// DCS codes in normal or inverted polarity, stored as a 2-byte field (low byte
// first, then the high byte; the two top bits of the high byte give the kind).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/ChannelRecord.h"
#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70 {

inline constexpr int kSignalCount = 261;

// The 261 list texts; entry 0 is "None" in the given language.
std::vector<std::string> BuildSignalTable(Language language);
// Index of a text in the table (exact comparison), or -1.
int SignalIndex(std::string_view text, Language language);
// Table text of a field; entry 0 for anything the table does not hold.
std::string DecodeSignal(std::uint8_t low, std::uint8_t high, Language language);
// Table text of a channel's receive or transmit signalling.
std::string DecodeSignal(const RadioImage& image, ChannelIndex index, SignalField field, Language language);
// Writes a channel's receive or transmit signalling from a table text.
void EncodeSignal(RadioImage& image, ChannelIndex index, SignalField field, std::string_view text);

}  // namespace qx70
