#include "core/text/DecimalText.h"

#include <algorithm>
#include <charconv>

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
  for (int k = 0; k < decimals; ++k)
    value += (k < static_cast<int>(number.fraction.size()) ? number.fraction[static_cast<std::size_t>(k)] - '0' : 0) *
             PowerOfTen(decimals - 1 - k);
  const std::string_view rest = number.fraction.size() > static_cast<std::size_t>(decimals)
                                    ? std::string_view(number.fraction).substr(static_cast<std::size_t>(decimals))
                                    : std::string_view();
  if (!rest.empty() && rest[0] >= '5') {
    const bool exactHalf = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string_view::npos;
    if (!exactHalf || value % 2 == 1) ++value;  // a half goes to the even neighbour
  }
  return value;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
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
    magnitude = 0 - magnitude;
  }
  const auto scale = static_cast<std::uint64_t>(PowerOfTen(decimals));
  std::string text = sign + std::to_string(magnitude / scale);
  if (decimals == 0) return text;
  std::string fraction = std::to_string(magnitude % scale);
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  return text + "." + fraction;
}

}  // namespace qx70
