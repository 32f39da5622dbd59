#pragma once
// Text that came from a file, made safe to print on a terminal or show in a
// window. A channel list, a data file's name or a name typed in a spreadsheet
// may hold control characters: written out raw, an escape sequence retitles
// the terminal, clears the screen or hides what came before, and a NUL cuts
// the text short. A value quoted in a message may also be of any length (a
// 1 MiB field), which floods a report.

#include <cstddef>
#include <string>
#include <string_view>

namespace qx70 {

// The longest value a message quotes, in characters; a longer one is cut and
// ends in "…".
inline constexpr std::size_t kMaxQuotedCharacters = 64;

// Every control character (C0, DEL, C1) and every byte that is not part of a
// well-formed UTF-8 character written as \xHH ("\x1b", "\x00", "\xc2\x9b"
// for U+009B); everything else as it is.
std::string EscapeControls(std::string_view text);

// A value quoted in a message: EscapeControls, then cut after
// kMaxQuotedCharacters characters (a character shown escaped counts as one)
// with "…" added.
std::string QuotedValue(std::string_view text);

}  // namespace qx70
