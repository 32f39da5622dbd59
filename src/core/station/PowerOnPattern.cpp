/*
 * Turns a numbering pattern such as "U{n:02}" into power-on messages. Parse splits the text into
 * the literal before the number, the field in braces and the literal after it, and returns a
 * pattern only when every check passes. Otherwise it returns nullopt with a reason that quotes the
 * text as given. MessageFor joins the pieces around a number, and Parse itself calls it to measure
 * the longest message.
 */
#include "core/station/PowerOnPattern.h"

#include <vector>

#include "core/image/NameCodec.h"
#include "core/settings/OptionalFeatures.h"

namespace qx70 {

namespace {

std::string Fill(TextId id, Language language, const std::vector<std::string>& args) {
  return FillText(LoadText(id, language), args);
}

// The pattern's literal text as the radio will show it: capitals as the
// message box makes them; false and the character when one cannot be shown.
bool Literal(std::string_view text, std::string& out, std::string& refused) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char kept = FilterPowerOnKey(c);
    if (kept == '\0') {
      // A byte of a UTF-8 character is shown as the whole character.
      std::size_t from = i;
      std::size_t length = 1;
      if ((static_cast<unsigned char>(c) & 0x80) != 0) {
        while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
        while (from + length < text.size() && (static_cast<unsigned char>(text[from + length]) & 0xC0) == 0x80)
          ++length;
      }
      // The whole character goes into the reason, as a lone byte of it would leave the message
      // with broken UTF-8.
      refused = std::string(text.substr(from, length));
      return false;
    }
    out += kept;
  }
  return true;
}

}  // namespace

std::optional<PowerOnPattern> PowerOnPattern::Parse(std::string_view text, int count, Language language,
                                                    std::string& reason) {
  const std::string given(text);
  const std::size_t open = text.find('{');
  if (open == std::string_view::npos) {
    reason = Fill(TextId::PatternNoNumber, language, {given});
    return std::nullopt;
  }
  const std::size_t close = text.find('}', open);
  // The field keeps both braces, so its size also tells where the text after it begins. An
  // unclosed field runs to the end of the text and matches neither accepted form.
  const std::string_view field =
      close == std::string_view::npos ? text.substr(open) : text.substr(open, close - open + 1);
  PowerOnPattern pattern;
  pattern.text_ = given;
  if (field == "{n}") {
    pattern.width_ = 0;
  } else if (field.size() == 6 && field.substr(0, 4) == "{n:0" && field[4] >= '1' && field[4] <= '5' &&
             field[5] == '}') {
    pattern.width_ = field[4] - '0';
  } else {
    reason = Fill(TextId::PatternBadField, language, {given, std::string(field)});
    return std::nullopt;
  }
  const std::string_view rest = text.substr(open + field.size());
  // The text before the field cannot hold '{', since open is the first one; only a stray '}' is
  // looked for there.
  if (rest.find('{') != std::string_view::npos || text.substr(0, open).find('}') != std::string_view::npos ||
      rest.find('}') != std::string_view::npos) {
    reason = Fill(TextId::PatternTwoNumbers, language, {given});
    return std::nullopt;
  }
  std::string refused;
  if (!Literal(text.substr(0, open), pattern.before_, refused) || !Literal(rest, pattern.after_, refused)) {
    reason = Fill(TextId::PatternBadCharacter, language, {given, refused});
    return std::nullopt;
  }
  // The numbers only grow: the last radio's message is the longest.
  const std::string longest = pattern.MessageFor(count < 1 ? 1 : count);
  // With "RAD{n}", 99 radios end at "RAD99", which fits five characters, while 100 end at "RAD100"
  // and are refused.
  if (longest.size() > static_cast<std::size_t>(kNameLength)) {
    reason = Fill(TextId::PatternTooLong, language, {given, longest, std::to_string(count < 1 ? 1 : count)});
    return std::nullopt;
  }
  return pattern;
}

std::string PowerOnPattern::MessageFor(int n) const {
  std::string number = std::to_string(n);
  // Zeros are only added, never digits cut: with width 2, 7 gives "07" and 123 stays "123". Width
  // 0, from {n}, adds none.
  if (number.size() < static_cast<std::size_t>(width_))
    number.insert(0, static_cast<std::size_t>(width_) - number.size(), '0');
  return before_ + number + after_;
}

}  // namespace qx70
