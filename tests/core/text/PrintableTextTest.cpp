// Text from a file as it is printed or shown: control characters escaped,
// quoted values cut.
#include <gtest/gtest.h>

#include "core/text/PrintableText.h"

namespace qx70 {
namespace {

TEST(PrintableText, ControlCharactersAreEscapedAndLongValuesCut) {
  const std::string sixtyFour(64, 'A');
  struct Case {
    std::string text;
    std::string escaped;
    std::string quoted;
  };
  const Case cases[] = {
      {"CH 1", "CH 1", "CH 1"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07", "\\x1b]0;title\\x07"},
      {std::string("a\0b", 3), "a\\x00b", "a\\x00b"},
      {"\x1b[2J\r\n\t\x7f", "\\x1b[2J\\x0d\\x0a\\x09\\x7f", "\\x1b[2J\\x0d\\x0a\\x09\\x7f"},
      // U+009B, the one-byte CSI of some terminals; a byte that is no UTF-8.
      {"x\xc2\x9by\xff", "x\\xc2\\x9by\\xff", "x\\xc2\\x9by\\xff"},
      {"信道 ä", "信道 ä", "信道 ä"},
      {sixtyFour, sixtyFour, sixtyFour},
      {sixtyFour + "B", sixtyFour + "B", sixtyFour + "…"},
      {std::string(64, '\x1b') + "B", "", ""},
      {std::string(100, 'x') + "\x1b", std::string(100, 'x') + "\\x1b", std::string(64, 'x') + "…"},
  };
  std::string escapes;
  for (int i = 0; i < 64; ++i) escapes += "\\x1b";
  for (Case c : cases) {
    if (c.escaped.empty()) {
      c.escaped = escapes + "B";
      c.quoted = escapes + "…";
    }
    SCOPED_TRACE(c.escaped);
    EXPECT_EQ(EscapeControls(c.text), c.escaped);
    EXPECT_EQ(QuotedValue(c.text), c.quoted);
  }
  // "…" counts one character: 64 ideographs and one more.
  std::string wide;
  for (int i = 0; i < 65; ++i) wide += "信";
  EXPECT_EQ(QuotedValue(wide), wide.substr(0, 64 * 3) + "…");
  EXPECT_EQ(QuotedValue(std::string(1 << 20, 'N')).size(), 64u + 3u);
}

}  // namespace
}  // namespace qx70
