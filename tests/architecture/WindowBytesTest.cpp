// The windows never index or write the image themselves: what a byte means and
// what an edit writes is the core's, and the desktop calls it. Nor does a rule
// read the channel table's cells back: they only show the image. Checked from the
// sources of src/desktop, with comments and string literals left out, so a
// comment may still name an address.
#include <gtest/gtest.h>

#include "architecture/SourceTreeFixture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace qx70 {
namespace {

namespace fs = std::filesystem;
using test::Lines;

// The code of a source file with its comments and the contents of its string
// and character literals blanked; line breaks stay, so line numbers hold.
std::string CodeOnly(const std::string& text) {
  std::string code;
  code.reserve(text.size());
  std::size_t i = 0;
  auto keepLineBreaks = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < text.size(); ++k) code += text[k] == '\n' ? '\n' : ' ';
  };
  while (i < text.size()) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '/' && next == '/') {
      const std::size_t end = text.find('\n', i);
      keepLineBreaks(i, end == std::string::npos ? text.size() : end);
      i = end == std::string::npos ? text.size() : end;
    } else if (c == '/' && next == '*') {
      const std::size_t end = text.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
      keepLineBreaks(i, stop);
      i = stop;
    } else if (c == 'R' && next == '"' &&
               (i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_'))) {
      const std::size_t open = text.find('(', i + 2);
      const std::string close = ")" + text.substr(i + 2, open - (i + 2)) + "\"";
      const std::size_t end = open == std::string::npos ? std::string::npos : text.find(close, open);
      const std::size_t stop = end == std::string::npos ? text.size() : end + close.size();
      code += "\"\"";
      keepLineBreaks(i + 2, stop);
      i = stop;
    } else if (c == '"' || c == '\'') {
      std::size_t k = i + 1;
      while (k < text.size() && text[k] != c && text[k] != '\n') k += text[k] == '\\' ? 2 : 1;
      code += c;
      keepLineBreaks(i + 1, k);
      code += c;
      i = k + 1;
    } else {
      code += c;
      ++i;
    }
  }
  return code;
}

struct Breach {
  std::regex pattern;
  const char* what;
  // The files it applies to (their path under root); all when empty.
  std::regex files = std::regex(".*");
};

// The channel table's own files: a row's cells are read nowhere in them.
const std::regex kChannelTableFiles(
    R"(desktop/(ChannelTable\w*|ChannelGrid|CellEditors|RangeSelection|ClipboardBridge)\.(h|cpp))");

// Every place under root/desktop where a window touches the image's bytes
// itself, as "desktop/File.cpp:12: <what> (<code>)".
std::vector<std::string> CheckWindowsLeaveBytes(const fs::path& root) {
  static const std::vector<Breach> breaches = {
      {std::regex(R"(\b[iI]mage\w*\s*(\(\s*\))?\s*\[)"), "indexes the image"},
      {std::regex(R"(\bBytes\s*\(\s*\)\s*\[)"), "indexes the image's bytes"},
      {std::regex(R"(\baddr\s*::)"), "names an image address"},
      {std::regex(R"(\bSetBit\s*\()"), "sets a bitmap bit"},
      {std::regex(R"((\.|->)\s*Bit\s*\()"), "reads a bitmap bit"},
      {std::regex(R"(\bWriteBandLimits\s*\()"), "writes the band limits' bytes"},
      {std::regex(R"(\bClearImage\s*\()"),
       "blanks the image itself (StartBlankImage does it with the snapshot and the name)"},
      {std::regex(R"((\.|->)\s*CellText\s*\()"), "reads a channel table cell back (ask the image)"},
      {std::regex(R"(\b[iI]tem\s*\([^;]*\)\s*->\s*text\s*\()"), "reads a channel table cell back (ask the image)",
       kChannelTableFiles},
  };
  std::vector<std::string> problems;
  const fs::path desktop = root / "desktop";
  if (!fs::is_directory(desktop)) return {"no folder " + desktop.generic_string()};
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(desktop)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::istringstream code(CodeOnly(text.str()));
    const std::string name = fs::relative(file, root).generic_string();
    std::string line;
    for (int number = 1; std::getline(code, line); ++number) {
      for (const Breach& breach : breaches) {
        if (!std::regex_match(name, breach.files)) continue;
        std::smatch m;
        if (std::regex_search(line, m, breach.pattern))
          problems.push_back(name + ":" + std::to_string(number) + ": " + breach.what + " (" + m.str() + ")");
      }
    }
  }
  return problems;
}

TEST(WindowBytes, TheDesktopLeavesEveryByteToTheCore) {
  const auto problems = CheckWindowsLeaveBytes(QX70_SOURCE_DIR);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

class WindowBytesFixture : public test::SourceTreeFixture {};

// Each kind of breach is named with its file and line; comments, strings and
// the core's own files are no breach.
TEST_F(WindowBytesFixture, EveryBreachIsNamedAndCommentsAndStringsAreNot) {
  Write("desktop/Window.cpp",
        "void A(State& state_) {\n"
        "  state_.image[addr::StepIndex] = 0;\n"
        "  image_.SetBit(base, 3, true);\n"
        "  if (state.image.Bit(base, 3)) {}\n"
        "  const int b = context.Image()[12];\n"
        "  state.image.ClearImage();\n"
        "  image.WriteBandLimits();\n"
        "  const auto x = state.image.Bytes()[7];\n"
        "  if (window.Table().CellText(3, 1).empty()) {}\n"
        "}\n");
  Write("desktop/CellEditors.cpp", "bool Empty(int row) { return Item(row, 1)->text().isEmpty(); }\n");
  Write("desktop/BroadcastRadioDialog.cpp", "auto t = grid_->item(r, 1)->text();  // its own grid\n");
  Write("desktop/Quiet.cpp",
        "// Writes image[addr::BandCode] through the core; SetBit( is the core's.\n"
        "/* state.image.ClearImage(); */\n"
        "const char* kHelp = \"image[0] addr::x SetBit(\";\n"
        "const char* kRaw = R\"(image[\n"
        "addr::StepIndex)\";\n"
        "void B(ProgramState& state) { SetStepIndex(state.image, 3); StartBlankImage(state); }\n");
  Write("core/settings/General.cpp", "void C(RadioImage& image) { image[addr::StepIndex] = 0; }\n");
  const auto problems = CheckWindowsLeaveBytes(root_);
  const std::vector<std::string> expected = {
      "desktop/CellEditors.cpp:1: reads a channel table cell back (ask the image) (Item(row, 1)->text()",
      "desktop/Window.cpp:2: indexes the image (image[)",
      "desktop/Window.cpp:2: names an image address (addr::)",
      "desktop/Window.cpp:3: sets a bitmap bit (SetBit()",
      "desktop/Window.cpp:4: reads a bitmap bit (.Bit()",
      "desktop/Window.cpp:5: indexes the image (Image()[)",
      "desktop/Window.cpp:6: blanks the image itself (StartBlankImage does it with the snapshot and the name) "
      "(ClearImage()",
      "desktop/Window.cpp:7: writes the band limits' bytes (WriteBandLimits()",
      "desktop/Window.cpp:8: indexes the image's bytes (Bytes()[)",
      "desktop/Window.cpp:9: reads a channel table cell back (ask the image) (.CellText()",
  };
  EXPECT_EQ(problems, expected) << Lines(problems);
}

}  // namespace
}  // namespace qx70
