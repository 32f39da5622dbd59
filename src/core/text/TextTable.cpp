#include "core/text/TextTable.h"

#include <algorithm>
#include <iterator>

namespace qx70 {

namespace {

struct TextEntry {
  int number;
  const char* english;
  const char* chinese;
};

constexpr TextEntry kTexts[] = {
#include "TextTableData.inc"
};

constexpr bool Ascending() {
  for (std::size_t i = 1; i < std::size(kTexts); ++i)
    if (kTexts[i - 1].number >= kTexts[i].number) return false;
  return true;
}
static_assert(Ascending(), "texts.tsv must list its numbers in ascending order");

const TextEntry* Find(int n) {
  auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), n,
                             [](const TextEntry& e, int number) { return e.number < number; });
  return it != std::end(kTexts) && it->number == n ? it : nullptr;
}

}  // namespace

std::string LoadText(int n, int languageIndex) {
  const TextEntry* e = Find(n);
  if (!e) return "#" + std::to_string(n);
  return languageIndex == kEnglish ? e->english : e->chinese;
}

bool HasText(int n, int languageIndex) {
  const TextEntry* e = Find(n);
  return e && *(languageIndex == kEnglish ? e->english : e->chinese) != '\0';
}

std::vector<int> TextNumbers() {
  std::vector<int> numbers;
  for (const TextEntry& e : kTexts) numbers.push_back(e.number);
  return numbers;
}

}  // namespace qx70
