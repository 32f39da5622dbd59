// qx70-cli: the radio programming tool for scripts.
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
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintHelp(std::cerr);
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp(std::cout);
    return kExitOk;
  }
  if (args[0] == "--version") {
    std::cout << qx70::VersionLine("qx70-cli") << "\n";
    return kExitOk;
  }
  for (const Verb& verb : Verbs()) {
    if (verb.name != args[0]) continue;
    Args verbArgs(std::vector<std::string>(args.begin() + 1, args.end()));
    if (verbArgs.Flag("--help") || verbArgs.Flag("-h")) {
      std::cout << "usage: qx70-cli " << verb.usage << "\n" << verb.summary << "\n";
      return kExitOk;
    }
    return verb.run(verbArgs);
  }
  std::cerr << "qx70-cli: unknown verb '" << args[0] << "'\n";
  PrintHelp(std::cerr);
  return kExitUsage;
}
