/*
 * Turns the text of the two range boxes into corrected numbers, both read through RangeValue.
 */
#include "core/print/PrintRange.h"

#include "core/image/RadioImage.h"

namespace qx70 {

int RangeValue(std::string_view text) {
  int value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') break;
    // Tested before multiplying, so value peaks at 100000 * 10 + 9 = 1000009, well inside an int.
    if (value > 100000) break;  // far beyond any channel number; keeps the sum small
    value = value * 10 + (ch - '0');
  }
  return value;
}

std::string CorrectRangeFrom(std::string_view fromText, std::string_view toText) {
  const int from = RangeValue(fromText);
  if (from == 0 || from > RangeValue(toText)) return "1";
  return std::to_string(from);
}

std::string CorrectRangeTo(std::string_view toText, std::string_view fromText) {
  const int to = RangeValue(toText);
  // An emptied To box reads 0, so with From at 5 it becomes 199.
  if (to > kChannelCount || to < RangeValue(fromText)) return std::to_string(kChannelCount);
  return std::to_string(to);
}

}  // namespace qx70
