#pragma once
// The three values the program remembers between runs, LastModel, LastFreq
// and Language, and how they are read back. A first run writes LastModel as
// the text "0", LastFreq as the text "ED" and Language as the number 1; the
// run's exit replaces them with numbers. A value that is missing or is not a
// 32-bit number (the text forms of a first run that never reached its exit)
// still yields a valid band code and language.

#include <cstdint>
#include <optional>

#include "core/text/TextTable.h"

namespace qx70 {

inline constexpr int kFirstBandCode = 243;
inline constexpr int kLastBandCode = 249;

// BandCode (0xE0A) from LastFreq: the number when it lies in 243..249, else 243.
constexpr std::uint8_t BandCodeFromSetting(std::optional<std::int32_t> lastFreq) {
  if (lastFreq && *lastFreq >= kFirstBandCode && *lastFreq <= kLastBandCode) return static_cast<std::uint8_t>(*lastFreq);
  return kFirstBandCode;
}

// LanguageIndex from Language: 0 is English, any other number Chinese; a
// missing value starts in Chinese, as a first run does.
constexpr int LanguageFromSetting(std::optional<std::int32_t> language) {
  return language && *language == 0 ? kEnglish : kChinese;
}

// LastFreq as written at exit: the image's BandCode when it lies in 243..249, else 243.
constexpr std::int32_t LastFreqForExit(std::uint8_t bandCode) { return BandCodeFromSetting(bandCode); }

}  // namespace qx70
