#pragma once
// The three values the program remembers between runs, LastModel, LastFreq
// and Language, and how they are read back. A first run writes LastModel as
// the text "0", LastFreq as the text "ED" and Language as the number 1; the
// run's exit replaces them with numbers. A value that is missing or is not a
// 32-bit number (the text forms of a first run that never reached its exit)
// still yields a valid band code and language.

#include <cstdint>
#include <optional>

#include "core/program/Product.h"
#include "core/text/TextTable.h"

namespace qx70 {

// BandCode (0xE0A) from LastFreq: the number when it lies in 243..249, else 243.
constexpr std::uint8_t BandCodeFromSetting(std::optional<std::int32_t> lastFreq) {
  if (lastFreq && *lastFreq >= kFirstBandCode && *lastFreq <= kLastBandCode)
    return static_cast<std::uint8_t>(*lastFreq);
  return kFirstRunBandCode;
}

// The language from the Language value: 0 is English, any other number
// Chinese; a missing value starts in Chinese, as a first run does.
constexpr Language LanguageFromSetting(std::optional<std::int32_t> language) {
  return language && *language == 0 ? Language::English : Language::Chinese;
}

// The Language value written at exit: 0 English, 1 Chinese.
constexpr std::int32_t LanguageSetting(Language language) { return language == Language::English ? 0 : 1; }

// LastFreq as written at exit: the image's BandCode when it lies in 243..249, else 243.
constexpr std::int32_t LastFreqForExit(std::uint8_t bandCode) { return BandCodeFromSetting(bandCode); }

}  // namespace qx70
