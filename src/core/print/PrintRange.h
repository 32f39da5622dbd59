#pragma once
// The channel range of the print dialog: two boxes of at most three digits,
// corrected (never refused) when the focus leaves them, so that a printout
// always sees 1 <= From <= To <= 199.

#include <string>
#include <string_view>

namespace qx70 {

inline constexpr int kRangeDigits = 3;

// The number a range box's text reads as: its leading digits, 0 when it has none.
int RangeValue(std::string_view text);
// The From box after leaving it: "1" when it reads 0 or more than To, else the
// number without leading zeros.
std::string CorrectRangeFrom(std::string_view fromText, std::string_view toText);
// The To box after leaving it: "199" when it reads more than 199 or less than
// From, else the number without leading zeros.
std::string CorrectRangeTo(std::string_view toText, std::string_view fromText);
// Whether a typed digit goes into a box holding `length` characters, `selected`
// of them selected (a selection is replaced by the digit).
constexpr bool RangeAcceptsDigit(int length, int selected) { return length < kRangeDigits || selected > 0; }

}  // namespace qx70
