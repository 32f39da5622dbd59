/*
 * Converts frequencies between decimal text, whole 10 Hz units and four BCD bytes in the image,
 * and fits typed values to the band and the tuning grid. The functions taking a channel index only
 * work out the field's address and pass on to the versions taking an address. The checks return a
 * corrected value and a warning flag and write nothing, so storing the result is a separate step
 * for the caller.
 */
#include "core/image/FrequencyCodec.h"

#include <cstdlib>

#include "core/text/DecimalText.h"

namespace qx70 {

namespace {

constexpr int kDecimals = 5;
constexpr std::int64_t kBcdLimit = 100'000'000;  // eight BCD digits

// Widened to 64 bits before the multiplication, so the product is not computed in int.
std::int64_t WholeMHz(int mhz) { return std::int64_t{mhz} * kUnitsPerMHz; }

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

std::int64_t FrequencyUnits(std::string_view text) { return ScaledHalfEven(ReadDecimal(text), kDecimals); }

std::string FormatUnits(std::int64_t units) { return FormatScaled(units, kDecimals); }

bool InBand(std::int64_t units, BandLimits limits) {
  return units >= WholeMHz(limits.lower) && units <= WholeMHz(limits.upper);
}

bool InBand(std::string_view text, BandLimits limits) { return InBand(FrequencyUnits(text), limits); }

std::int64_t DecodeFrequencyUnitsAt(const RadioImage& image, int address) {
  std::int64_t number = 0;
  // Starts at the highest address, which holds the leading digits: the bytes 00 25 51 14 read
  // 14512500, or 145.12500 MHz.
  for (int i = 3; i >= 0; --i) {
    const std::uint8_t byte = image[address + i];
    const int nibbles[2] = {byte >> 4, byte & 15};
    for (int v : nibbles) {
      // The digits read so far are not scaled up for the missing ones: 14 50 followed by FF gives
      // 1450 units.
      if (v > 9) return number;  // a nibble above 9 ends the digits
      number = number * 10 + v;
    }
  }
  return number;
}

std::string DecodeFrequencyAt(const RadioImage& image, int address) {
  return FormatUnits(DecodeFrequencyUnitsAt(image, address));
}

void EncodeFrequencyAt(RadioImage& image, int address, std::string_view text) {
  // The text right-aligned in "ddd.ddddd"; the character in the point's place
  // is skipped, and anything but a digit counts as 0.
  std::string t(text);
  while (t.size() < 9) t.insert(t.begin(), '0');
  // k counts characters from 1, and place 4 is the point. "145.12500" gives 0x14, 0x51, 0x25, 0x00
  // from the highest address down; characters past the ninth are ignored.
  auto c = [&](int k) { return IsDigit(t[k - 1]) ? t[k - 1] - '0' : 0; };
  const int o = address;
  image[o + 3] = static_cast<std::uint8_t>(16 * c(1) + c(2));
  image[o + 2] = static_cast<std::uint8_t>(16 * c(3) + c(5));
  image[o + 1] = static_cast<std::uint8_t>(16 * c(6) + c(7));
  image[o] = static_cast<std::uint8_t>(16 * c(8) + c(9));
}

void EncodeFrequencyUnitsAt(RadioImage& image, int address, std::int64_t units) {
  if (units < 0 || units >= kBcdLimit) {
    // Nothing the program checks comes here; the text rule decides what such a value becomes.
    EncodeFrequencyAt(image, address, FormatUnits(units));
    return;
  }
  // Each pass stores the two lowest digits and drops them: 14512500 is written as 00, 25, 51, 14.
  for (int i = 0; i < 4; ++i) {
    const int low = static_cast<int>(units % 10);
    const int high = static_cast<int>(units / 10 % 10);
    image[address + i] = static_cast<std::uint8_t>(16 * high + low);
    units /= 100;
  }
}

std::string DecodeFrequency(const RadioImage& image, ChannelIndex index, FrequencyField field) {
  return DecodeFrequencyAt(image, FieldAddress(index, field));
}

std::int64_t DecodeFrequencyUnits(const RadioImage& image, ChannelIndex index, FrequencyField field) {
  return DecodeFrequencyUnitsAt(image, FieldAddress(index, field));
}

void EncodeFrequency(RadioImage& image, ChannelIndex index, FrequencyField field, std::string_view text) {
  EncodeFrequencyAt(image, FieldAddress(index, field), text);
}

void EncodeFrequencyUnits(RadioImage& image, ChannelIndex index, FrequencyField field, std::int64_t units) {
  EncodeFrequencyUnitsAt(image, FieldAddress(index, field), units);
}

// Finds the nearest point on each grid and takes the closer one. 14501300 lies 200 from 14501500
// and 50 from 14501250, so it becomes 14501250. A tie goes to the 5 kHz grid: 1125 becomes 1000.
std::int64_t RoundFrequency(std::int64_t a) {
  const std::int64_t c = 500 * ((a + 250) / 500);  // exact half rounds up
  const std::int64_t d = 625 * ((a + 312) / 625);  // a / 625 is never exactly half
  if (a == c) return c;
  if (a == d) return d;
  return std::llabs(a - d) < std::llabs(a - c) ? d : c;
}

std::string RoundFrequency(std::string_view text) { return FormatUnits(RoundFrequency(FrequencyUnits(text))); }

CheckedUnits CheckFrequencyUnits(std::string_view text, BandLimits limits) {
  const DecimalText v = ReadDecimal(text);  // compared before rounding
  // With an upper limit of 174, "174.000001" is clamped with a warning, although rounding first
  // would have made it exactly 174.
  if (v.whole > limits.upper || (v.whole == limits.upper && v.FractionNonZero())) return {WholeMHz(limits.upper), true};
  // Rounding cannot leave the band, because a whole MHz is a point of both grids. A changed value
  // gives no warning here.
  if (v.whole >= limits.lower) return {RoundFrequency(FrequencyUnits(text)), false};
  return {WholeMHz(limits.lower), true};
}

CheckedText CheckFrequency(std::string_view text, BandLimits limits) {
  const CheckedUnits checked = CheckFrequencyUnits(text, limits);
  return {FormatUnits(checked.units), checked.warn};
}

CheckedUnits CheckFrequency(std::int64_t units, BandLimits limits) {
  if (units > WholeMHz(limits.upper)) return {WholeMHz(limits.upper), true};
  if (units >= WholeMHz(limits.lower)) return {RoundFrequency(units), false};
  return {WholeMHz(limits.lower), true};
}

CheckedText CheckOffset(std::string_view text, int bandSpan) {
  const std::int64_t spanUnits = WholeMHz(bandSpan);
  // The largest offset allowed is one 5 kHz step below the span: 37.99500 for a span of 38.
  const std::int64_t below = spanUnits - 500;
  if (ReadDecimal(text).whole >= bandSpan) return {FormatUnits(below), true};
  std::int64_t result = RoundFrequency(FrequencyUnits(text));
  // Rounding can still reach the span: "37.99999" rounds to 38.00000 and is set back to 37.99500,
  // without a warning.
  if (result >= spanUnits) result = below;
  return {FormatUnits(result), false};
}

}  // namespace qx70
