/*
 * Makes text from outside fit to display by writing control characters and malformed bytes as
 * \xHH. Printable walks the text one character at a time: CharacterLength decides whether
 * well-formed UTF-8 starts there, IsControl whether it must be escaped, and the result is copied
 * or passed to AppendEscaped. Both public functions are this walk, with and without a limit on
 * length.
 */
#include "core/text/PrintableText.h"

#include <cstdint>

namespace qx70 {

namespace {

// The length of the well-formed UTF-8 character at the start of text, or 0.
std::size_t CharacterLength(std::string_view text) {
  // The text must not be empty, as the lead byte is read before any size check.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 only codes past U+10FFFF,
  // so none of them is accepted as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and what lies past U+10FFFF are not characters.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return length;
}

bool IsControl(std::string_view character) {
  const auto lead = static_cast<std::uint8_t>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  // U+0080..U+009F, the C1 controls (0x9B alone starts a sequence on some terminals).
  return character.size() == 2 && lead == 0xC2 && static_cast<std::uint8_t>(character[1]) < 0xA0;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
}

std::string Printable(std::string_view text, std::size_t maxCharacters) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Tested only while text remains, so a value of exactly the maximum length gets no "…".
    if (characters == maxCharacters) {
      out += "\xE2\x80\xA6";  // …
      break;
    }
    std::size_t length = CharacterLength(text.substr(i));
    // A malformed sequence gives up one byte, and reading resumes at the next, so a valid
    // character after a bad byte is kept.
    const std::string_view character = text.substr(i, length ? length : 1);
    if (length == 0 || IsControl(character)) {
      AppendEscaped(out, character);
      length = character.size();
    } else {
      out += character;
    }
    i += length;
    ++characters;
  }
  return out;
}

}  // namespace

// The count can never reach npos, so nothing is cut.
std::string EscapeControls(std::string_view text) { return Printable(text, std::string_view::npos); }

std::string QuotedValue(std::string_view text) { return Printable(text, kMaxQuotedCharacters); }

}  // namespace qx70
