// qx70-cli set: the radio-wide settings of a data file from a script, by short
// names (set --list prints them with the values each takes).
#include <cstdio>
#include <iostream>

#include "cli/Cli.h"
#include "core/editor/ChannelRows.h"
#include "core/settings/NamedSettings.h"

namespace qx70::cli {

namespace {

// Changes named settings in a data file, or lists the names and their values. RunSet handles
// --list on its own and returns. Otherwise it tries each NAME=VALUE on a scratch image, and only
// when all are accepted does it read the file, apply the same pairs and write the output.
int RunSet(const Args& args);

const Verb& SetVerb() {
  static const Verb verb{"set",
                         "set FILE NAME=VALUE... -o OUT | set --list",
                         "Sets radio-wide settings (the optional features and the broadcast radio's settings) by "
                         "name; --list prints every name with the values it takes, in the words of the features "
                         "report.",
                         {{"-o", "OUT"}, {"--list"}},
                         RunSet};
  return verb;
}

void PrintList() {
  // One line per setting with tabs between name, label and values. Values are joined with ", ", so
  // "a" and "b" print as "a, b"; an empty list means the setting takes free text.
  for (const NamedSetting& setting : NamedSettings()) {
    std::string values;
    for (const std::string& v : setting.values) values += (values.empty() ? "" : ", ") + v;
    if (setting.values.empty()) values = "up to five characters of A-Z 0-9 space + = % / [ ] -";
    std::printf("%s\t%s\t%s\n", setting.name.c_str(), setting.label.c_str(), values.c_str());
  }
}

int RunSet(const Args& args) {
  const auto out = args.Option("-o");
  const auto& operands = args.Operands();
  if (!args.Ok()) return UsageFailure(SetVerb(), args.UsageError());
  if (args.Flag("--list")) {
    if (out || !operands.empty()) return UsageFailure(SetVerb(), "--list takes nothing else");
    PrintList();
    // Output is buffered, so a write error may show only at the flush; both checks are needed for
    // a true exit status.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitOk
                                                            : Failure("qx70-cli set: standard output: write error");
  }
  if (operands.size() < 2) return UsageFailure(SetVerb(), "a data file and at least one NAME=VALUE are needed");
  if (!out) return UsageFailure(SetVerb(), "-o OUT is needed");
  if (const std::string problem = OutputPathProblem(*out); !problem.empty()) return UsageFailure(SetVerb(), problem);

  // Every assignment is checked before the file is read, so a typo costs nothing.
  std::vector<std::pair<std::string, std::string>> assignments;
  // Takes the trial assignments and is then dropped; only its acceptance of them counts.
  RadioImage trial;
  // Operand 0 is the data file, so the assignments start at 1.
  for (std::size_t i = 1; i < operands.size(); ++i) {
    const std::string& operand = operands[i];
    // The split is at the first "=", so a value may contain one itself: "X=A=B" gives the name "X"
    // and the value "A=B".
    const std::size_t equals = operand.find('=');
    if (equals == std::string::npos) return UsageFailure(SetVerb(), "\"" + operand + "\" is not NAME=VALUE");
    assignments.emplace_back(operand.substr(0, equals), operand.substr(equals + 1));
    if (const auto problem = SetNamedSetting(trial, assignments.back().first, assignments.back().second))
      return UsageFailure(SetVerb(), *problem);
  }

  const auto bytes = ReadDataFile(operands[0], Language::English);
  if (!bytes) return kExitFailure;
  RadioImage image = OpenedImage(*bytes);
  // The result is not looked at because each pair passed the trial, which holds as long as
  // acceptance does not depend on the image's contents. Pairs apply in the order given, so the
  // last one for a repeated name wins.
  for (const auto& [name, value] : assignments) SetNamedSetting(image, name, value);
  // A saved file carries the first programmed channel, as a save does.
  StoreFirstProgrammedChannel(image);
  return WriteDataFile(*out, image.Bytes()) ? kExitOk : kExitFailure;
}

}  // namespace

CLI_VERB(SetVerb());

}  // namespace qx70::cli
