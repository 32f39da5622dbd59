// qx70-cli: the radio programming tool for scripts.
#include <signal.h>

#include <algorithm>
#include <iostream>

#include "cli/Cli.h"
#include "core/program/Version.h"

using namespace qx70::cli;

namespace {

void PrintHelp(std::ostream& out) {
  out << "qx70-cli: programs QX70 radios and their data files from the command line.\n\n"
         "usage: qx70-cli VERB [options]\n\nverbs:\n";
  auto verbs = Verbs();
  std::sort(verbs.begin(), verbs.end(), [](const Verb& a, const Verb& b) { return a.name < b.name; });
  for (const Verb& v : verbs) out << "  " << v.usage << "\n      " << v.summary << "\n";
  out << "\n'qx70-cli VERB --help' shows the usage of one verb; 'qx70-cli --version' the version.\n";
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away (a pipe into "grep -m1", a closed terminal) makes
  // a write to standard output or error fail, and never ends the program: a
  // clone under way runs to its end and the radio leaves programming mode.
  ::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) {
    PrintHelp(std::cerr);
    return kExitUsage;
  }
  // The first argument is the verb or one of the tool's own options; the
  // rest belong to the verb.
  const Args tool({{"--version"}}, {arguments[0]});
  if (tool.Ok() && (tool.HelpAsked() || arguments[0] == "help")) {
    PrintHelp(std::cout);
    return FinishStandardOutput(kExitOk, kExitFailure);
  }
  if (tool.Ok() && tool.Flag("--version")) {
    std::cout << qx70::VersionLine("qx70-cli") << "\n";
    return FinishStandardOutput(kExitOk, kExitFailure);
  }
  for (const Verb& verb : Verbs()) {
    if (verb.name != arguments[0]) continue;
    const Args verbArgs(verb.options, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    if (verbArgs.HelpAsked()) {
      std::cout << "usage: qx70-cli " << verb.usage << "\n" << verb.summary << "\n";
      return FinishStandardOutput(kExitOk, verb.troubleStatus);
    }
    return FinishStandardOutput(verb.run(verbArgs), verb.troubleStatus);
  }
  std::cerr << "qx70-cli: unknown verb '" << arguments[0] << "'\n";
  PrintHelp(std::cerr);
  return kExitUsage;
}
