#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <type_traits>
#include <vector>

#include "core/text/TextTable.h"

namespace qx70 {
namespace {

// A bare number is not a text: it neither converts nor constructs, and the
// text functions do not take one.
static_assert(!std::is_convertible_v<int, TextId>);
static_assert(!std::is_constructible_v<TextId, int>);
static_assert(!std::is_invocable_v<decltype(&LoadText), int, Language>);
static_assert(!std::is_invocable_v<decltype(&LoadText), TextId, int>);
static_assert(!std::is_invocable_v<decltype(&HasText), int, Language>);

TEST(TextTable, LoadTextFollowsTheLanguage) {
  EXPECT_EQ(LoadText(TextId::FrequencyOutOfRange, Language::English), "Frequency is out of range.");
  EXPECT_EQ(LoadText(TextId::FrequencyOutOfRange, Language::Chinese), "频率超出范围。");
  EXPECT_EQ(LoadText(TextId::FileMenu, Language::Chinese), "文件(&F)");
  EXPECT_EQ(LoadText(TextId::DataFileFilter, Language::English), "FPU Data Files (*.dat)|*.dat");
  const std::string chineseFilter = LoadText(TextId::DataFileFilter, Language::Chinese);
  EXPECT_EQ(chineseFilter.substr(chineseFilter.find('|')), "|*.dat");
  EXPECT_EQ(LoadText(TextId::NamedByChannel, Language::English), "Named by Channel.");
}

TEST(TextTable, EveryNumberHasBothLanguages) {
  for (TextId id : TextIds()) {
    EXPECT_TRUE(HasText(id, Language::English)) << TextNumber(id);
    EXPECT_TRUE(HasText(id, Language::Chinese)) << TextNumber(id);
  }
}

// The enum names exactly the table's texts, by their numbers, and every id it
// lists loads a text in both languages (not the "#n" of a missing entry).
TEST(TextTable, TheEnumAndTheTableAgree) {
  EXPECT_EQ(TextIds(), std::vector<TextId>(std::begin(kAllTextIds), std::end(kAllTextIds)));
  for (TextId id : kAllTextIds) {
    for (Language language : {Language::English, Language::Chinese}) {
      EXPECT_TRUE(HasText(id, language)) << TextNumber(id);
      EXPECT_NE(LoadText(id, language), "#" + std::to_string(TextNumber(id)));
    }
  }
  EXPECT_EQ(TextNumber(TextId::FileMenu), 1000);
  EXPECT_EQ(TextNumber(TextId::FrequencyOutOfRange), 1229);
  EXPECT_EQ(TextNumber(TextId::CheckConnectionRetry), 1607);
}

// Texts are named by TextId: no source passes a bare text number to a text
// function such as LoadText(1229, ...), state.Text(1604) or text(1686), nor
// makes a TextId from a number (TextId{1229}, static_cast<TextId>(n)).
TEST(TextTable, NoSourcePassesABareNumberToATextFunction) {
  const std::regex bareNumber(
      R"(\b(?:LoadText|HasText|Text|text)\((?:\s*\w+,)?\s*1[0-9]{3}\b|\bTextId\s*[{(]|static_cast<\s*TextId\s*>)");
  std::string found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(QX70_SOURCE_DIR)) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
      if (std::regex_search(line, bareNumber))
        found += entry.path().string() + ":" + std::to_string(number) + ": " + line + "\n";
  }
  EXPECT_EQ(found, "");
}

}  // namespace
}  // namespace qx70
