// The layers of the source tree, checked from the includes themselves:
//
//   core     plain C++: includes only core/ and the standard library (plus the
//            few POSIX headers the safe file writes need, and libcsv's csv.h)
//   qt       Qt without widgets: includes core/ and qt/, never a Qt Widgets or
//            Qt PrintSupport header
//   desktop  includes core/, qt/ and desktop/
//   cli      includes core/, qt/ and cli/, never a Qt Widgets or PrintSupport header
//   web      the browser module's bindings: includes core/ and web/, never Qt
//
// and no loops: no two folders include each other (directly or round a
// longer cycle), and no two files do (a file and its header count as one).
#include <gtest/gtest.h>

#include "architecture/SourceTreeFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace qx70 {
namespace {

namespace fs = std::filesystem;
using test::Lines;

// System headers the core may use besides the C++ standard library's: the
// POSIX and Windows ones of the safe file writes, and csv.h of libcsv, the
// plain C library that reads and writes channel lists (files/CsvCodec.cpp).
const std::set<std::string> kCoreSystemHeaders = {"unistd.h", "fcntl.h", "sys/stat.h", "sys/types.h",
                                                  "signal.h", "io.h",    "windows.h",  "csv.h"};

struct Include {
  std::string target;  // as written between the quotes or brackets
  bool angled = false;
};

struct SourceFile {
  std::string path;  // relative to the source root, with '/'
  std::vector<Include> includes;
};

std::vector<SourceFile> ScanTree(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    SourceFile file{fs::relative(entry.path(), root).generic_string(), {}};
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, include)) file.includes.push_back({m[2], m[1] == "<"});
    files.push_back(std::move(file));
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  return files;
}

std::string LayerOf(const std::string& path) { return path.substr(0, path.find('/')); }

// The folder a file belongs to for the loop rule: core/<area>, or the layer.
std::string FolderOf(const std::string& path) {
  const std::string layer = LayerOf(path);
  if (layer != "core") return layer;
  const std::size_t second = path.find('/', layer.size() + 1);
  return second == std::string::npos ? layer : path.substr(0, second);
}

// A file and its header are one unit: "desktop/MainWindow".
std::string UnitOf(const std::string& path) { return path.substr(0, path.rfind('.')); }

bool IsStandardHeader(const std::string& header) {
  // The C++ standard library's headers have no extension and no folder.
  return header.find('.') == std::string::npos && header.find('/') == std::string::npos &&
         (header.empty() || header[0] != 'Q');
}

bool IsQtHeader(const std::string& header) {
  return !header.empty() && (header[0] == 'Q' || header.rfind("qt", 0) == 0);
}

// Cycles in a directed graph, each reported once as "a -> b -> a".
std::vector<std::string> Cycles(const std::map<std::string, std::set<std::string>>& edges) {
  std::vector<std::string> found;
  std::set<std::string> done;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::set<std::string> reported;
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    stack.push_back(node);
    onStack.insert(node);
    if (auto it = edges.find(node); it != edges.end()) {
      for (const std::string& next : it->second) {
        if (onStack.count(next)) {
          auto from = std::find(stack.begin(), stack.end(), next);
          std::vector<std::string> cycle(from, stack.end());
          std::vector<std::string> key = cycle;
          std::sort(key.begin(), key.end());
          std::string keyText;
          for (const auto& k : key) keyText += k + " ";
          if (reported.insert(keyText).second) {
            std::string text;
            for (const auto& c : cycle) text += c + " -> ";
            found.push_back(text + next);
          }
        } else if (!done.count(next)) {
          visit(next);
        }
      }
    }
    stack.pop_back();
    onStack.erase(node);
    done.insert(node);
  };
  for (const auto& [node, targets] : edges)
    if (!done.count(node)) visit(node);
  return found;
}

// Every breach of the layer rules in the tree under root, as readable lines.
// widgetHeaders: the header names of Qt Widgets and Qt PrintSupport.
std::vector<std::string> CheckLayers(const fs::path& root, const std::set<std::string>& widgetHeaders) {
  const std::map<std::string, std::set<std::string>> allowed = {
      {"core", {"core"}},
      {"qt", {"core", "qt"}},
      {"desktop", {"core", "qt", "desktop"}},
      {"cli", {"core", "qt", "cli"}},
      {"web", {"core", "web"}},
  };
  const std::vector<SourceFile> files = ScanTree(root);
  std::set<std::string> known;
  for (const SourceFile& f : files) known.insert(f.path);

  std::vector<std::string> problems;
  std::map<std::string, std::set<std::string>> folderEdges;
  std::map<std::string, std::set<std::string>> unitEdges;
  for (const SourceFile& file : files) {
    const std::string layer = LayerOf(file.path);
    const auto rule = allowed.find(layer);
    if (rule == allowed.end()) {
      problems.push_back(file.path + ": not in a layer folder (core, qt, desktop, cli, web)");
      continue;
    }
    for (const Include& inc : file.includes) {
      const std::string where =
          file.path + ": includes " + (inc.angled ? "<" + inc.target + ">" : "\"" + inc.target + "\"");
      if (inc.angled) {
        const std::string name = inc.target.substr(inc.target.rfind('/') + 1);
        if (layer == "core" && !IsStandardHeader(inc.target) && !kCoreSystemHeaders.count(inc.target))
          problems.push_back(where + (IsQtHeader(inc.target) ? " (the core uses no Qt)"
                                                             : " (the core uses the standard library only)"));
        if (layer == "web" && IsQtHeader(inc.target)) problems.push_back(where + " (the browser's module uses no Qt)");
        if ((layer == "qt" || layer == "cli") && IsQtHeader(inc.target) && widgetHeaders.count(name))
          problems.push_back(where + " (" + layer + " uses no Qt Widgets or PrintSupport)");
        continue;
      }
      if (!known.count(inc.target)) {
        // Generated files sit beside the build, not the sources.
        if (inc.target.find('/') == std::string::npos && inc.target.size() > 4 &&
            inc.target.substr(inc.target.size() - 4) == ".inc")
          continue;
        problems.push_back(where + " (no such file under src/; includes are rooted at src/)");
        continue;
      }
      const std::string targetLayer = LayerOf(inc.target);
      if (!rule->second.count(targetLayer))
        problems.push_back(where + " (" + layer + " may not include " + targetLayer + ")");
      if (FolderOf(inc.target) != FolderOf(file.path)) folderEdges[FolderOf(file.path)].insert(FolderOf(inc.target));
      if (UnitOf(inc.target) != UnitOf(file.path)) unitEdges[UnitOf(file.path)].insert(UnitOf(inc.target));
    }
  }
  for (const std::string& cycle : Cycles(folderEdges)) problems.push_back("folders include each other: " + cycle);
  for (const std::string& cycle : Cycles(unitEdges)) problems.push_back("files include each other: " + cycle);
  return problems;
}

std::set<std::string> WidgetHeaders() {
  std::set<std::string> names;
  for (const char* dir : {QX70_QT_WIDGETS_INCLUDE, QX70_QT_PRINT_INCLUDE}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(IncludeRules, TheSourceTreeKeepsItsLayers) {
  const auto widgets = WidgetHeaders();
  ASSERT_TRUE(widgets.count("QWidget") && widgets.count("QPrinter")) << "Qt Widgets headers not found";
  const auto problems = CheckLayers(QX70_SOURCE_DIR, widgets);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// A small tree with one breach of each kind: the check must name every one.
class IncludeRulesFixture : public test::SourceTreeFixture {
 protected:
  std::vector<std::string> Check() { return CheckLayers(root_, {"QWidget", "QPrinter"}); }
  static bool Mentions(const std::vector<std::string>& problems, const std::string& what) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(what) != std::string::npos; });
  }
};

TEST_F(IncludeRulesFixture, ACleanTreePasses) {
  Write("core/image/Image.h", "#include <vector>\n#include <unistd.h>\n");
  Write("core/text/Text.h", "#include \"core/image/Image.h\"\n#include \"TextTableData.inc\"\n");
  Write("qt/Port.h", "#include <QSerialPort>\n#include \"core/text/Text.h\"\n");
  Write("desktop/Window.cpp", "#include <QWidget>\n#include \"qt/Port.h\"\n");
  Write("cli/Verb.cpp", "#include <QPdfWriter>\n#include \"qt/Port.h\"\n");
  Write("web/Bindings.cpp", "#include <emscripten/bind.h>\n#include \"core/text/Text.h\"\n");
  EXPECT_TRUE(Check().empty()) << Lines(Check());
}

TEST_F(IncludeRulesFixture, EveryBreachIsNamed) {
  Write("core/image/Image.h", "#include <QString>\n");
  Write("core/image/Other.h", "#include <boost/any.hpp>\n");
  Write("core/text/Text.h", "#include \"desktop/Window.h\"\n");
  Write("desktop/Window.h", "");
  Write("qt/Port.cpp", "#include <QWidget>\n#include \"desktop/Window.h\"\n");
  Write("cli/Verb.cpp", "#include <QPrinter>\n");
  Write("core/editor/A.h", "#include \"core/batch/B.h\"\n");
  Write("core/batch/B.h", "#include \"core/editor/A.h\"\n");
  Write("desktop/Main.cpp", "#include \"desktop/Main.h\"\n#include \"desktop/Commands.h\"\n");
  Write("desktop/Main.h", "");
  Write("desktop/Commands.h", "");
  Write("desktop/Commands.cpp", "#include \"desktop/Main.h\"\n");
  Write("shell/Loose.h", "");
  Write("web/Page.cpp", "#include <QString>\n#include \"desktop/Window.h\"\n");
  const auto problems = Check();
  EXPECT_TRUE(Mentions(problems, "core/image/Image.h: includes <QString> (the core uses no Qt)")) << Lines(problems);
  EXPECT_TRUE(Mentions(problems, "core/image/Other.h: includes <boost/any.hpp>")) << Lines(problems);
  EXPECT_TRUE(Mentions(problems, "core/text/Text.h: includes \"desktop/Window.h\" (core may not include desktop)"))
      << Lines(problems);
  EXPECT_TRUE(Mentions(problems, "qt/Port.cpp: includes <QWidget>")) << Lines(problems);
  EXPECT_TRUE(Mentions(problems, "qt/Port.cpp: includes \"desktop/Window.h\"")) << Lines(problems);
  EXPECT_TRUE(Mentions(problems, "cli/Verb.cpp: includes <QPrinter>")) << Lines(problems);
  EXPECT_TRUE(Mentions(problems, "web/Page.cpp: includes <QString> (the browser's module uses no Qt)"))
      << Lines(problems);
  EXPECT_TRUE(Mentions(problems, "web/Page.cpp: includes \"desktop/Window.h\" (web may not include desktop)"))
      << Lines(problems);
  EXPECT_TRUE(Mentions(problems, "folders include each other: core/batch -> core/editor -> core/batch"))
      << Lines(problems);
  EXPECT_TRUE(Mentions(problems, "files include each other: desktop/Commands -> desktop/Main -> desktop/Commands"))
      << Lines(problems);
  EXPECT_TRUE(Mentions(problems, "shell/Loose.h: not in a layer folder")) << Lines(problems);
}

}  // namespace
}  // namespace qx70
