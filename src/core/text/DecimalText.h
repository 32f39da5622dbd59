#pragma once
// Decimal numbers as the program reads and writes them: digits, at most one
// point, more digits; never a sign, an exponent or the locale's separators.
// Every rule that turns text into a number or a number into text goes through
// here (or std::from_chars / std::to_chars), so nothing depends on the C
// library's locale, which Qt sets from the environment.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx70 {

// The leading decimal number of a text.
struct DecimalText {
  std::int64_t whole = 0;  // held at kDecimalWholeCap
  std::string fraction;    // the digits after the point, as written
  std::size_t length = 0;  // characters taken, point included
  int digits = 0;          // digits taken on both sides of the point
  bool FractionNonZero() const { return fraction.find_first_not_of('0') != std::string::npos; }
};

// Whole parts beyond this are held at it; no frequency, step or count comes near.
inline constexpr std::int64_t kDecimalWholeCap = 1'000'000'000;

// Reads digits, an optional point and digits from the start of `text`;
// reading stops at any other character.
DecimalText ReadDecimal(std::string_view text);

// The number in units of 10^-decimals, the last unit rounded half to even
// (0 <= decimals <= 12, and whole parts small enough for 64 bits).
std::int64_t ScaledHalfEven(const DecimalText& number, int decimals);

// A whole text of digits only ("0042"), or nothing.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

// `value` in units of 10^-decimals written with exactly `decimals` decimals
// ("-1.50000" for -150000 with 5); no point when decimals is 0.
std::string FormatScaled(std::int64_t value, int decimals);

// `value` in fixed notation with exactly `decimals` decimals, computed from its
// exact binary value and rounded half to even ("2.50" for 2.5 with 2, "-0.0"
// for -0.01 with 1, "nan", "inf"): the text std::to_chars gives with
// std::chars_format::fixed, on every platform, including those whose standard
// library has no floating-point to_chars.
std::string FormatFixed(double value, int decimals);

}  // namespace qx70
