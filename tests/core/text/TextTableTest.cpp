#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "core/text/TextTable.h"

namespace qx70 {
namespace {

TEST(TextTable, LoadTextFollowsTheLanguage) {
  EXPECT_EQ(LoadText(1229, kEnglish), "Frequency is out of range.");
  EXPECT_EQ(LoadText(1229, kChinese), "频率超出范围。");
  EXPECT_EQ(LoadText(1000, kChinese), "文件(&F)");
  EXPECT_EQ(LoadText(1109, kEnglish), "FPU Data Files (*.dat)|*.dat");
  EXPECT_EQ(LoadText(1109, kChinese).substr(LoadText(1109, kChinese).find('|')), "|*.dat");
  EXPECT_EQ(LoadText(1697, kEnglish), "Named by Channel.");
}

TEST(TextTable, EveryNumberHasBothLanguages) {
  for (int n : TextNumbers()) {
    EXPECT_TRUE(HasText(n, kEnglish)) << n;
    EXPECT_TRUE(HasText(n, kChinese)) << n;
  }
}

// Every text number the program's sources name (on lines that fetch or list
// texts) must be in the table in both languages, since there is no fallback.
TEST(TextTable, EveryNumberTheSourcesUseExists) {
  const std::regex number(R"((?:^|[^0-9A-Za-z_x.])(1[0-9]{3})(?![0-9.]))");
  const std::regex textLine(R"(Text|text)");
  std::set<int> used;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(QX70_SOURCE_DIR)) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, textLine)) continue;
      for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end; ++it) used.insert(std::stoi((*it)[1]));
    }
  }
  ASSERT_FALSE(used.empty());
  for (int n : used) {
    EXPECT_TRUE(HasText(n, kEnglish) && HasText(n, kChinese)) << "text " << n << " is used but missing";
  }
}

}  // namespace
}  // namespace qx70
