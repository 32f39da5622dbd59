#pragma once
// Receive and transmit signalling: none, one of 50 CTCSS tones, or one of 105
// DCS codes in normal or inverted polarity, stored as a 2-byte field (low byte
// first, then the high byte; the two top bits of the high byte give the kind):
//   none  0xFF 0xFF
//   tone  the tone in tenths of a hertz as four BCD digits, high byte first
//         (88.5 Hz: high 0x08, low 0x85)
//   DCS   high 0x80 (normal) or 0xC0 (inverted) plus the first octal digit,
//         low the other two (D023N: high 0x80, low 0x23)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/ChannelRecord.h"
#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70 {

inline constexpr int kToneCount = 50;
inline constexpr int kDcsCodeCount = 105;
// None, the tones, the codes normal, the codes inverted.
inline constexpr int kSignalCount = 1 + kToneCount + 2 * kDcsCodeCount;

// One signalling setting. `index` counts the radio's tones (0..49, 67.0 Hz
// first) or DCS codes (0..104, 023 first).
struct SignalCode {
  enum class Kind : std::uint8_t { None, Tone, Dcs };
  Kind kind = Kind::None;
  int index = 0;
  bool inverted = false;  // DCS only

  static constexpr SignalCode NoSignal() { return {}; }
  static constexpr SignalCode Tone(int toneIndex) { return {Kind::Tone, toneIndex, false}; }
  static constexpr SignalCode Dcs(int codeIndex, bool inverted) { return {Kind::Dcs, codeIndex, inverted}; }
  bool IsNone() const { return kind == Kind::None; }
  // Position in the signalling list (0..260): none, the tones, the normal
  // codes, the inverted codes. The lists' order is the program's.
  int ListPosition() const;
  static SignalCode AtListPosition(int position);  // clamped to the list
  friend bool operator==(const SignalCode&, const SignalCode&) = default;
};

// The tone in tenths of a hertz (885 for 88.5 Hz), and back.
int ToneTenths(int toneIndex);
std::optional<int> ToneIndexOfTenths(std::int64_t tenths);
// The code's three octal digits ("023"), and back.
std::string_view DcsDigits(int codeIndex);
std::optional<int> DcsIndexOfDigits(std::string_view digits);

// The list text of a setting: "None" in the language, "88.5", "D023N", "D023I".
std::string SignalText(SignalCode code, Language language);
// The 261 list texts; entry 0 is "None" in the given language.
std::vector<std::string> BuildSignalTable(Language language);
// Index of a text in the table (exact comparison), or -1.
int SignalIndex(std::string_view text, Language language);

// The setting a field holds; anything the list does not hold reads as none.
SignalCode DecodeSignalCode(std::uint8_t low, std::uint8_t high);
SignalCode DecodeSignalCode(const RadioImage& image, ChannelIndex index, SignalField field);
void EncodeSignalCode(RadioImage& image, ChannelIndex index, SignalField field, SignalCode code);

// Table text of a field; entry 0 for anything the table does not hold.
std::string DecodeSignal(std::uint8_t low, std::uint8_t high, Language language);
// Table text of a channel's receive or transmit signalling.
std::string DecodeSignal(const RadioImage& image, ChannelIndex index, SignalField field, Language language);
// Writes a channel's receive or transmit signalling from a table text.
void EncodeSignal(RadioImage& image, ChannelIndex index, SignalField field, std::string_view text);

}  // namespace qx70
