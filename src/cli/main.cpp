// qx70-cli: the radio programming tool for scripts.
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "cli/Cli.h"
#include "core/program/Version.h"

using namespace qx70::cli;

namespace {

// The width help paragraphs are wrapped to: the terminal's, or 80 columns
// when the help goes to a file or a pipe.
int HelpWidth(int fd) {
  winsize size{};
  if (::isatty(fd) && ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col >= 20) return size.ws_col;
  return 80;
}

// A paragraph in lines of at most `width` columns, each after `indent`
// spaces; a word longer than a line stands alone on its line. Columns are
// counted as characters, not bytes.
std::string Wrapped(const std::string& text, int width, int indent) {
  const auto columns = [](const std::string& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  std::string out;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && indent + columns(line) + 1 + columns(word) > width) {
      out += std::string(static_cast<std::size_t>(indent), ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out += std::string(static_cast<std::size_t>(indent), ' ') + line + "\n";
  return out;
}

void PrintHelp(std::ostream& out, int width) {
  out << "qx70-cli: programs QX70 radios and their data files from the command line.\n\n"
         "usage: qx70-cli VERB [options]\n\nverbs:\n";
  auto verbs = Verbs();
  std::sort(verbs.begin(), verbs.end(), [](const Verb& a, const Verb& b) { return a.name < b.name; });
  for (const Verb& v : verbs) out << "  " << v.usage << "\n" << Wrapped(v.summary, width, 6);
  out << "\n"
      << Wrapped("'qx70-cli VERB --help' shows the usage of one verb; 'qx70-cli --version' the version.", width, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away (a pipe into "grep -m1", a closed terminal) makes
  // a write to standard output or error fail, and never ends the program: a
  // clone under way runs to its end and the radio leaves programming mode.
  ::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) {
    PrintHelp(std::cerr, HelpWidth(STDERR_FILENO));
    return kExitUsage;
  }
  // The first argument is the verb or one of the tool's own options; the
  // rest belong to the verb.
  const Args tool({{"--version"}}, {arguments[0]});
  if (tool.Ok() && (tool.HelpAsked() || arguments[0] == "help")) {
    PrintHelp(std::cout, HelpWidth(STDOUT_FILENO));
    return FinishStandardOutput(kExitOk, kExitFailure);
  }
  if (tool.Ok() && tool.Flag("--version")) {
    std::cout << qx70::VersionLine("qx70-cli") << "\n";
    return FinishStandardOutput(kExitOk, kExitFailure);
  }
  for (const Verb& verb : Verbs()) {
    if (verb.name != arguments[0]) continue;
    SetCurrentVerb(verb.name);
    const Args verbArgs(verb.options, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    if (verbArgs.HelpAsked()) {
      std::cout << "usage: qx70-cli " << verb.usage << "\n" << Wrapped(verb.summary, HelpWidth(STDOUT_FILENO), 0);
      return FinishStandardOutput(kExitOk, verb.troubleStatus);
    }
    return FinishStandardOutput(verb.run(verbArgs), verb.troubleStatus);
  }
  std::cerr << "qx70-cli: unknown verb '" << arguments[0] << "'\n";
  PrintHelp(std::cerr, HelpWidth(STDERR_FILENO));
  return kExitUsage;
}
