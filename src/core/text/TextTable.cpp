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
  return it != std::end(kTexts) && it->id == id ? it : nullptr;
}

}  // namespace

std::string LoadText(TextId id, Language language) {
  const TextEntry* e = Find(id);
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

}  // namespace qx70
