#include "core/image/FrequencyCodec.h"

#include <algorithm>
#include <cstdlib>

namespace qx70 {

namespace {

constexpr std::int64_t kUnitsPerMHz = 100000;
// Integer parts longer than this are held at it; no band comes near.
constexpr std::int64_t kIntegerCap = 1000000000;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A decimal text split into its integer part and its fraction digits.
struct Decimal {
  std::int64_t integer = 0;
  std::string fraction;
  bool FractionNonZero() const { return fraction.find_first_not_of('0') != std::string::npos; }
};

Decimal ParseDecimal(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) d.integer = std::min(kIntegerCap, d.integer * 10 + (text[i] - '0'));
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) d.fraction += text[i];
  }
  return d;
}

std::string Formatted(std::int64_t whole) { return FormatUnits(whole * kUnitsPerMHz); }

}  // namespace

std::int64_t FrequencyUnits(std::string_view text) {
  const Decimal d = ParseDecimal(text);
  std::string digits = d.fraction;
  while (digits.size() < 5) digits += '0';
  std::int64_t units = d.integer * kUnitsPerMHz + std::atoll(digits.substr(0, 5).c_str());
  const std::string rest = digits.substr(5);
  if (!rest.empty() && rest[0] >= '5') {
    const bool exactHalf = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
    if (!exactHalf || units % 2 == 1) ++units;  // a half goes to the even neighbour
  }
  return units;
}

std::string FormatUnits(std::int64_t units) {
  std::string sign;
  if (units < 0) {
    sign = "-";
    units = -units;
  }
  std::string fraction = std::to_string(units % kUnitsPerMHz);
  fraction.insert(0, 5 - fraction.size(), '0');
  return sign + std::to_string(units / kUnitsPerMHz) + "." + fraction;
}

bool InBand(std::string_view text, BandLimits limits) {
  const std::int64_t units = FrequencyUnits(text);
  return units >= limits.lower * kUnitsPerMHz && units <= limits.upper * kUnitsPerMHz;
}

std::string DecodeFrequencyAt(const RadioImage& image, int address) {
  const int o = address;
  std::int64_t number = 0;
  for (int i = 3; i >= 0; --i) {
    const std::uint8_t byte = image[o + i];
    const int nibbles[2] = {byte >> 4, byte & 15};
    for (int v : nibbles) {
      if (v > 9) return FormatUnits(number);  // a nibble above 9 ends the digits
      number = number * 10 + v;
    }
  }
  return FormatUnits(number);
}

void EncodeFrequencyAt(RadioImage& image, int address, std::string_view text) {
  std::string t(text);
  while (t.size() < 9) t.insert(t.begin(), '0');
  auto c = [&](int k) { return IsDigit(t[k - 1]) ? t[k - 1] - '0' : 0; };
  const int o = address;
  image[o + 3] = static_cast<std::uint8_t>(16 * c(1) + c(2));
  image[o + 2] = static_cast<std::uint8_t>(16 * c(3) + c(5));
  image[o + 1] = static_cast<std::uint8_t>(16 * c(6) + c(7));
  image[o] = static_cast<std::uint8_t>(16 * c(8) + c(9));
}

std::string DecodeFrequency(const RadioImage& image, ChannelIndex index, FrequencyField field) {
  return DecodeFrequencyAt(image, FieldAddress(index, field));
}

void EncodeFrequency(RadioImage& image, ChannelIndex index, FrequencyField field, std::string_view text) {
  EncodeFrequencyAt(image, FieldAddress(index, field), text);
}

std::string RoundFrequency(std::string_view text) {
  const std::int64_t a = FrequencyUnits(text);
  const std::int64_t c = 500 * ((a + 250) / 500);  // exact half rounds up
  const std::int64_t d = 625 * ((a + 312) / 625);  // a / 625 is never exactly half
  std::int64_t r;
  if (a == c)
    r = c;
  else if (a == d)
    r = d;
  else if (std::llabs(a - d) < std::llabs(a - c))
    r = d;
  else
    r = c;
  return FormatUnits(r);
}

CheckedText CheckFrequency(std::string_view text, BandLimits limits) {
  const Decimal v = ParseDecimal(text);  // compared before rounding
  if (v.integer > limits.upper || (v.integer == limits.upper && v.FractionNonZero()))
    return {Formatted(limits.upper), true};
  if (v.integer >= limits.lower) return {RoundFrequency(text), false};
  return {Formatted(limits.lower), true};
}

CheckedText CheckOffset(std::string_view text, int bandSpan) {
  const std::int64_t spanUnits = bandSpan * kUnitsPerMHz;
  const std::string below = FormatUnits(spanUnits - 500);
  if (ParseDecimal(text).integer >= bandSpan) return {below, true};
  std::string result = RoundFrequency(text);
  if (FrequencyUnits(result) >= spanUnits) result = below;
  return {result, false};
}

}  // namespace qx70
