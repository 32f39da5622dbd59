// qx70-cli diff: what differs between two data files, or between a file and
// the radio on a port, in the words of the program's views.
#include <QCoreApplication>
#include <iostream>

#include "cli/Cli.h"
#include "cli/ConsoleClone.h"
#include "core/diff/ImageDiff.h"
#include "core/text/TextTable.h"

namespace qx70::cli {

namespace {

// Exit status as diff(1) has it.
constexpr int kExitSame = 0;
constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;

int RunDiff(const Args& args);

const Verb& DiffVerb() {
  static const Verb verb{
      "diff",
      "diff A B [--lang en|zh]   (--port DEVICE in place of A or B reads that side from the radio)",
      "Prints only what differs between two data files: the band, each differing channel row as a '-' and a '+' "
      "line of the table's tab-separated cells, each differing optional-feature and broadcast-radio line (label, "
      "both values), and last the count and address ranges of the other bytes that differ (bytes no view shows). "
      "With --port, that side is read from the radio first (its ident must match the file's; nothing is written). "
      "Exit status 0 when the images are identical, 1 when they differ, 2 on trouble.",
      {kLanguageOption, {"--port", "DEVICE"}, kRetriesOption},
      RunDiff,
      kExitTrouble};
  return verb;
}

// Where --port stands among the operands: 0 before the first, 1 after it.
int PortSide(const std::vector<std::string>& raw) {
  int operands = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const std::string& a = raw[i];
    if (a == "--port" || a.rfind("--port=", 0) == 0) return operands;
    if (a == "--lang" || a == "--retries")
      ++i;  // skips the value
    else if (a == "--")
      return operands;  // the rest are operands, the port among the options before them
    else if (a.empty() || a[0] != '-' || a == "-")
      ++operands;  // "-" is standard input
  }
  return operands;
}

int RunDiff(const Args& args) {
  const int portSide = PortSide(args.Given());
  const auto lang = TakeLanguage(args);
  const auto port = args.Option("--port");
  const auto retriesText = args.Option("--retries");
  const auto& operands = args.Operands();
  auto usage = [](const std::string& problem) {
    UsageFailure(DiffVerb(), problem);
    return kExitTrouble;
  };
  if (!args.Ok()) return usage(args.UsageError());
  if (!lang) return usage("--lang is en or zh");
  if (port && port->empty()) return usage("--port needs a device");
  if (operands.size() != (port ? 1u : 2u))
    return usage(port ? "one data file is needed beside --port" : "two data files are needed");
  const auto retries = ParseRetryCount(retriesText);
  if (!retries) return usage("--retries takes a whole number from 0 to 1000");

  std::vector<ImageBytes> sides;
  for (const std::string& path : operands) {
    const auto bytes = ReadDataFile(path, *lang);
    if (!bytes) return kExitTrouble;
    sides.push_back(*bytes);
  }
  if (port) {
    // The radio must answer with the file's ident, as a write would need.
    RadioImage image = OpenedImage(sides[0]);
    int argc = 1;
    char name[] = "qx70-cli";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const ConsoleCloneResult result = RunConsoleClone(CloneDirection::Read, image, *port, *retries, *lang);
    if (result.outcome != CloneOutcome::Completed || result.signal) {
      Failure(result.message);
      return result.signal ? 128 + result.signal : kExitTrouble;
    }
    sides.insert(sides.begin() + (portSide == 0 ? 0 : 1), image.Bytes());
  }

  const ImageDiff diff = DiffImages(sides[0], sides[1], *lang);
  for (const std::string& line : DiffLines(diff, *lang)) std::cout << line << "\n";
  return diff.Empty() ? kExitSame : kExitDifferent;
}

}  // namespace

CLI_VERB(DiffVerb());

}  // namespace qx70::cli
