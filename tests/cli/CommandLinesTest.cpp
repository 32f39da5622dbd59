// The three programs' own options as a user meets them: --version and --help
// answer without a display, and the manual pages and the bash completion that
// are installed beside the programs name every verb and option their --help
// lists.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "support/CliRunner.h"

namespace qx70 {
namespace {

using test::CliRun;
using test::RunCommand;

struct Program {
  const char* name;
  const char* path;
  const char* manPage;  // under data/man
};

const Program kPrograms[] = {
    {"qx70", QX70_DESKTOP, "qx70.1.in"},
    {"qx70-cli", QX70_CLI, "qx70-cli.1.in"},
    {"qx70-radio-sim", QX70_SIM, "qx70-radio-sim.1.in"},
};

// As from a terminal with no display at all: a program that reached for one
// would fail here.
CliRun RunWithoutDisplay(const Program& program, const std::string& arguments) {
  return RunCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") + program.path + " " +
                    arguments);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The options a help text lists: "--rx-start", "-o".
std::set<std::string> OptionsIn(const std::string& help) {
  static const std::regex option(R"((^|[\s\[|])(--?[a-z][a-z-]*))");
  std::set<std::string> options;
  for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) options.insert((*it)[2]);
  return options;
}

// The man page's text with roff's escaped hyphens made plain.
std::string ManPageText(const Program& program) {
  std::string text = ReadText(std::string(QX70_DATA_DIR) + "/man/" + program.manPage);
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
  return text;
}

TEST(CommandLines, VersionAndHelpNeedNoDisplay) {
  const std::regex version(std::string("^([a-z0-9-]+) ") +
                           std::regex_replace(QX70_VERSION, std::regex(R"(\.)"), R"(\.)") +
                           R"(( \(git [A-Za-z0-9._+-]+\))?\n$)");
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const CliRun run = RunWithoutDisplay(program, "--version");
    EXPECT_EQ(run.status, 0) << run.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(run.out, m, version)) << run.out;
    EXPECT_EQ(m[1], program.name);

    const CliRun help = RunWithoutDisplay(program, "--help");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("usage: " + std::string(program.name)), std::string::npos) << help.out;
    EXPECT_TRUE(OptionsIn(help.out).count("--version")) << help.out;
  }
  // Without a display the window program says so in one line instead of aborting.
  const CliRun noDisplay = RunWithoutDisplay(kPrograms[0], "bank.dat");
  EXPECT_EQ(noDisplay.status, 1) << noDisplay.err;
  EXPECT_EQ(
      noDisplay.err,
      "qx70: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); qx70-cli does the same "
      "jobs without one\n");
  // The device after --port is a value, not an option of its own.
  const CliRun afterPort = RunWithoutDisplay(kPrograms[0], "--port /dev/ttyUSB0 --version");
  EXPECT_EQ(afterPort.status, 0) << afterPort.err;
  EXPECT_EQ(afterPort.out.rfind("qx70 ", 0), 0u) << afterPort.out;
}

TEST(CommandLines, ManPagesNameEveryOptionOfTheHelp) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const std::string help = RunWithoutDisplay(program, "--help").out;
    const std::set<std::string> options = OptionsIn(help);
    ASSERT_GT(options.size(), 2u) << help;
    const std::string page = ManPageText(program);
    for (const std::string& option : options)
      EXPECT_TRUE(std::regex_search(page, std::regex("(^|[^a-z-])" + option + "([^a-z-]|$)")))
          << option << " is missing from " << program.manPage;
  }
}

TEST(CommandLines, ManPageAndCompletionNameEveryVerbAndOption) {
  const Program& cli = kPrograms[1];
  const std::string help = RunWithoutDisplay(cli, "--help").out;
  // The help lists each verb's usage on a line of its own: "  batch FILE -o OUT ...".
  static const std::regex verbLine(R"(\n  ([a-z]+)( |\n))");
  std::set<std::string> verbs;
  for (std::sregex_iterator it(help.begin(), help.end(), verbLine), end; it != end; ++it) verbs.insert((*it)[1]);
  ASSERT_GE(verbs.size(), 8u) << help;

  const std::string page = ManPageText(cli);
  const std::string completion = ReadText(std::string(QX70_DATA_DIR) + "/completions/qx70-cli");
  std::smatch listed;
  ASSERT_TRUE(std::regex_search(completion, listed, std::regex(R"re(local verbs="([^"]*)")re")));
  const std::string completedVerbs = " " + listed[1].str() + " ";
  // The options offered after each verb: the branches "new) options=...;" and
  // "unpack | pack) options=...;" of the completion's case.
  std::map<std::string, std::string> offered;
  static const std::regex branch(R"re(\n\s*([a-z][a-z |]*)\)\s*options="([^"]*)")re");
  static const std::regex word("[a-z]+");
  for (std::sregex_iterator it(completion.begin(), completion.end(), branch), end; it != end; ++it) {
    const std::string names = (*it)[1];
    for (std::sregex_iterator n(names.begin(), names.end(), word); n != end; ++n)
      offered[n->str()] = " " + std::regex_replace((*it)[2].str(), std::regex(R"(\s+)"), " ") + " ";
  }
  for (const std::string& verb : verbs) {
    EXPECT_NE(page.find("\n.SS " + verb + " "), std::string::npos) << verb << " has no section in the man page";
    EXPECT_NE(completedVerbs.find(" " + verb + " "), std::string::npos) << verb << " is not completed";
    ASSERT_TRUE(offered.count(verb)) << verb << " has no options in the completion";
    // Each verb's options, as its own help gives them, are offered after it.
    for (const std::string& option : OptionsIn(RunWithoutDisplay(cli, verb + " --help").out)) {
      if (option == "--help") continue;
      EXPECT_NE(offered[verb].find(" " + option + " "), std::string::npos)
          << option << " is not completed after " << verb;
    }
  }
}

}  // namespace
}  // namespace qx70
