/*
 * Converts between decimal text and numbers without the locale, in two independent ways.
 * ReadDecimal splits a text into its whole part and fraction digits, and ScaledHalfEven turns that
 * into an integer count of small units, which FormatScaled can write back. FormatFixed handles
 * doubles instead: it holds the exact value as a list of decimal digits, worked on by
 * MultiplySmall, Halve and AddOne, so no floating-point rounding enters the result.
 */
#include "core/text/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qx70 {

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

std::int64_t PowerOfTen(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

DecimalText ReadDecimal(std::string_view text) {
  DecimalText d;
  std::size_t i = 0;
  // The cap is applied at each digit, so the product stays near 10^10 at most and cannot overflow
  // however long the text is. Digits past the cap are still consumed and counted.
  for (; i < text.size() && IsDigit(text[i]); ++i, ++d.digits)
    d.whole = std::min(kDecimalWholeCap, d.whole * 10 + (text[i] - '0'));
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++d.digits) d.fraction += text[i];
  }
  d.length = i;
  return d;
}

std::int64_t ScaledHalfEven(const DecimalText& number, int decimals) {
  std::int64_t value = number.whole * PowerOfTen(decimals);
  // Missing fraction digits count as zeros: "1.5" with 3 decimals gives 1000 + 500 = 1500.
  for (int k = 0; k < decimals; ++k)
    value += (k < static_cast<int>(number.fraction.size()) ? number.fraction[static_cast<std::size_t>(k)] - '0' : 0) *
             PowerOfTen(decimals - 1 - k);
  const std::string_view rest = number.fraction.size() > static_cast<std::size_t>(decimals)
                                    ? std::string_view(number.fraction).substr(static_cast<std::size_t>(decimals))
                                    : std::string_view();
  if (!rest.empty() && rest[0] >= '5') {
    // With 2 decimals, "0.125" stays at 12, "0.135" goes from 13 to 14, and "0.1251" is past the
    // half and becomes 13.
    const bool exactHalf = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string_view::npos;
    if (!exactHalf || value % 2 == 1) ++value;  // a half goes to the even neighbour
  }
  return value;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
  // Eighteen digits always fit in 64 signed bits, so the from_chars result below needs no check.
  if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string FormatScaled(std::int64_t value, int decimals) {
  std::string sign;
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    sign = "-";
    // Negating the unsigned value also works for the smallest int64, whose positive counterpart
    // does not fit in the signed type.
    magnitude = 0 - magnitude;
  }
  const auto scale = static_cast<std::uint64_t>(PowerOfTen(decimals));
  std::string text = sign + std::to_string(magnitude / scale);
  if (decimals == 0) return text;
  std::string fraction = std::to_string(magnitude % scale);
  // Restores the zeros the remainder lost: 5 with 2 decimals has the remainder "5", padded to "05"
  // for "0.05".
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  return text + "." + fraction;
}

// A non-negative whole number as decimal digits, least significant first:
// exact for any size, which the binary value of a double needs.
using Digits = std::vector<int>;

void MultiplySmall(Digits& digits, int factor) {
  int carry = 0;
  for (int& d : digits) {
    const int v = d * factor + carry;
    d = v % 10;
    carry = v / 10;
  }
  for (; carry; carry /= 10) digits.push_back(carry % 10);
}

// Halves the number and returns the bit shifted out.
int Halve(Digits& digits) {
  int remainder = 0;
  // Long division from the most significant digit down: 13 gives 6 and returns 1. Leading zeros
  // are then dropped, so zero is the empty list.
  for (std::size_t i = digits.size(); i-- > 0;) {
    const int v = remainder * 10 + digits[i];
    digits[i] = v / 2;
    remainder = v % 2;
  }
  while (!digits.empty() && digits.back() == 0) digits.pop_back();
  return remainder;
}

void AddOne(Digits& digits) {
  for (int& d : digits) {
    if (++d < 10) return;
    d = 0;
  }
  digits.push_back(1);
}

std::string FormatFixed(double value, int decimals) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  decimals = std::max(decimals, 0);
  // |value| = mantissa * 2^exponent exactly, the mantissa a 53-bit whole number.
  int exponent = 0;
  // frexp gives a fraction in [0.5, 1), or 0 for zero; times 2^53 it is a whole number, since a
  // double has 53 significant bits.
  const double fraction = std::frexp(std::fabs(value), &exponent);
  std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  Digits scaled;
  for (; mantissa; mantissa /= 10) scaled.push_back(static_cast<int>(mantissa % 10));
  // The number times 10^decimals, then the binary exponent applied: a negative
  // one shifts bits out, and the last of them with any before it rounds.
  for (int i = 0; i < decimals; ++i) MultiplySmall(scaled, 10);
  for (int i = 0; i < exponent; ++i) MultiplySmall(scaled, 2);
  int half = 0;
  bool below = false;
  for (int i = 0; i < -exponent; ++i) {
    // half is the last bit shifted out and below tells whether an earlier one was set. For 2.5
    // with no decimals the digits end at 2 with half set and below clear: an exact tie, and 2 is
    // even, so it stays; 3.5 becomes 4.
    below = below || half;
    half = Halve(scaled);
  }
  const bool odd = !scaled.empty() && scaled[0] % 2;
  if (half && (below || odd)) AddOne(scaled);
  std::string text;
  for (std::size_t i = scaled.size(); i-- > 0;) text.push_back(static_cast<char>('0' + scaled[i]));
  // Ensures a digit before the point: 0.05 with 2 decimals has the digits "5", padded to "005" and
  // written "0.05". Zero, with no digits at all, is filled the same way.
  if (text.size() < static_cast<std::size_t>(decimals) + 1) text.insert(0, decimals + 1 - text.size(), '0');
  if (decimals > 0) text.insert(text.size() - decimals, 1, '.');
  return (std::signbit(value) ? "-" : "") + text;
}

}  // namespace qx70
