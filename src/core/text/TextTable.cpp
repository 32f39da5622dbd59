/*
 * Looks up the program's texts by number and fills in their arguments. The table is compiled in,
 * and its order is checked at compile time because Find searches it by halves. LoadText and
 * HasText both go through Find; FillText works on any text and does not touch the table.
 */
#include "core/text/TextTable.h"

#include <algorithm>
#include <iterator>

namespace qx70 {

namespace {

struct TextEntry {
  TextId id;
  const char* english;
  const char* chinese;
};

constexpr TextEntry kTexts[] = {
#include "TextTableData.inc"
};

constexpr bool Ascending() {
  for (std::size_t i = 1; i < std::size(kTexts); ++i)
    if (TextNumber(kTexts[i - 1].id) >= TextNumber(kTexts[i].id)) return false;
  return true;
}
static_assert(Ascending(), "texts.tsv must list its numbers in ascending order");

const TextEntry* Find(TextId id) {
  auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), TextNumber(id),
                             [](const TextEntry& e, int number) { return TextNumber(e.id) < number; });
  // lower_bound stops at the first number not below the one sought, which may belong to another
  // text, so the id is compared as well.
  return it != std::end(kTexts) && it->id == id ? it : nullptr;
}

}  // namespace

std::string LoadText(TextId id, Language language) {
  const TextEntry* e = Find(id);
  // An id without an entry shows as its number, such as "#1229", rather than failing.
  if (!e) return "#" + std::to_string(TextNumber(id));
  return language == Language::English ? e->english : e->chinese;
}

bool HasText(TextId id, Language language) {
  const TextEntry* e = Find(id);
  return e && *(language == Language::English ? e->english : e->chinese) != '\0';
}

std::vector<TextId> TextIds() {
  std::vector<TextId> ids;
  for (const TextEntry& e : kTexts) ids.push_back(e.id);
  return ids;
}

std::string FillText(const std::string& text, const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // One digit is read, so "%10" is argument 1 followed by "0". Arguments are not scanned again,
    // and a % without a digit 1 to 9 after it is kept.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      if (n < args.size()) out += args[n];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace qx70
