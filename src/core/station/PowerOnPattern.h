#pragma once
// Numbering radios: every radio of a batch gets its own power-on message from
// a pattern, "U{n:02}" giving U01, U02, ... for the first, second, ... radio.
//
// A pattern is the message's text with one number in it: {n} writes the
// radio's number as it is, {n:0W} fills it with zeros to W digits (W 1..5).
// Letters are taken as capitals, as the message box takes them; any other
// character must be one the radio shows (the 44 of the name alphabet). The
// message the radio can hold is five characters long, so a pattern is checked
// for the whole batch before any radio is touched: the longest number it will
// write must fit as well.

#include <optional>
#include <string>
#include <string_view>

#include "core/text/TextTable.h"

namespace qx70 {

class PowerOnPattern {
 public:
  // nullopt and the reason (in the language given) when the pattern is no
  // pattern or cannot number radios 1..count.
  static std::optional<PowerOnPattern> Parse(std::string_view text, int count, Language language, std::string& reason);

  // The message of radio n (1 = the first).
  std::string MessageFor(int n) const;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;    // as given
  std::string before_;  // the literal text around the number, in capitals
  std::string after_;
  int width_ = 0;  // zeros fill the number up to this many digits
};

}  // namespace qx70
