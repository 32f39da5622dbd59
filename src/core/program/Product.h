#pragma once
// The product's fixed names and numbers, shared by the desktop program, the
// command-line tool and the simulated radio.

#include <cstdint>

namespace qx70 {

// The name in window titles, message boxes, the report and the settings key.
inline constexpr const char* kProductName = "QX70";
// The file name the program shows before a file is opened or saved.
inline constexpr const char* kUntitled = "Untitled";

// The band codes (BandCode, 0xE0A) the program remembers: 243..249. A first
// run, a new image and a remembered value outside the range use 243.
inline constexpr std::uint8_t kFirstBandCode = 243;
inline constexpr std::uint8_t kLastBandCode = 249;
inline constexpr std::uint8_t kFirstRunBandCode = kFirstBandCode;

}  // namespace qx70
