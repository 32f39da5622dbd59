#pragma once
// Channel frequencies: 4-byte BCD fields counting 10 Hz units, least significant
// byte first, shown as megahertz with five decimals ("145.00000").
//
// All arithmetic here is on whole 10 Hz units parsed exactly from the decimal
// text, so no binary floating point can move a result onto the wrong grid point.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/image/ChannelRecord.h"
#include "core/image/RadioImage.h"

namespace qx70 {

inline constexpr std::int64_t kUnitsPerMHz = 100000;

// A channel's receive or transmit frequency in 10 Hz units: the BCD digits up
// to the first nibble above 9 (an erased field reads 0).
std::int64_t DecodeFrequencyUnits(const RadioImage& image, ChannelIndex index, FrequencyField field);
std::int64_t DecodeFrequencyUnitsAt(const RadioImage& image, int address);
// Writes 10 Hz units (0 .. 999.99999 MHz) as BCD.
void EncodeFrequencyUnits(RadioImage& image, ChannelIndex index, FrequencyField field, std::int64_t units);
void EncodeFrequencyUnitsAt(RadioImage& image, int address, std::int64_t units);

// Frequency text of a channel's receive or transmit frequency.
std::string DecodeFrequency(const RadioImage& image, ChannelIndex index, FrequencyField field);
// Writes a frequency text ("145.00000", at most three digits before the point).
void EncodeFrequency(RadioImage& image, ChannelIndex index, FrequencyField field, std::string_view text);
// The same for the four bytes at any address (the broadcast memories).
std::string DecodeFrequencyAt(const RadioImage& image, int address);
void EncodeFrequencyAt(RadioImage& image, int address, std::string_view text);

// Nearest point of the 5 kHz or 6.25 kHz grid, five decimals.
std::string RoundFrequency(std::string_view text);
std::int64_t RoundFrequency(std::int64_t units);

// Result of a check: the text to store, and whether the range warning
// (FrequencyOutOfRange, "Frequency is out of range.") must be shown to the user.
struct CheckedText {
  std::string text;
  bool warn = false;
};

// The same in 10 Hz units.
struct CheckedUnits {
  std::int64_t units = 0;
  bool warn = false;
};

// A typed frequency clamped to the band (with warning) or rounded to the grid.
// The text's own digits decide whether it lies above the band, before rounding.
CheckedText CheckFrequency(std::string_view text, BandLimits limits);
CheckedUnits CheckFrequencyUnits(std::string_view text, BandLimits limits);
// The same for a frequency already in 10 Hz units.
CheckedUnits CheckFrequency(std::int64_t units, BandLimits limits);
// A transmit offset kept below the band span (with warning) or rounded.
CheckedText CheckOffset(std::string_view text, int bandSpan);

// The value of a text read as a number, in 10 Hz units, rounded half to even:
// leading digits with at most one point; reading stops at any other character
// and an empty or non-numeric text reads 0.
std::int64_t FrequencyUnits(std::string_view text);
// 10 Hz units as a frequency text with five decimals.
std::string FormatUnits(std::int64_t units);
// True when the frequency text's value lies within the band, both ends included.
bool InBand(std::string_view text, BandLimits limits);
bool InBand(std::int64_t units, BandLimits limits);

}  // namespace qx70
