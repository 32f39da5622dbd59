// qx70-cli write: a data file into the radio, as Open followed by Write to
// Radio does it in the desktop program.
#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "cli/Cli.h"
#include "cli/ConsoleClone.h"
#include "cli/FleetWrite.h"
#include "core/editor/ChannelRows.h"
#include "core/files/FileIo.h"
#include "core/station/PowerOnPattern.h"
#include "core/text/TextTable.h"

namespace qx70::cli {

namespace {

// Declared ahead because WriteVerb() stores it as the handler while its body needs WriteVerb() for
// the usage errors.
int RunWrite(const Args& args);

const Verb& WriteVerb() {
  static const Verb verb{
      "write",
      "write --port DEVICE [--port DEVICE ...] FILE [--retries N] [--backup DIR] [--verify] [--log FILE.csv] "
      "[--poweron-pattern PATTERN] [--lang en|zh]",
      "Writes a data file into the radio over the programming cable: blocks 0-236 and the band block, after "
      "recording the first programmed channel, exactly as the desktop program does. The radio's ident must "
      "match the file's. A failed clone starts again from the handshake up to N times (default 0). With several "
      "--port options every radio is written at once, each over its own port, and a table of the results follows; "
      "--backup first reads each radio into DIR/<port>-<UTC time>.dat and writes only the radios whose backup was "
      "saved. --verify reads each radio back after its write and compares every byte the write sent, naming the "
      "first that differs. --poweron-pattern gives each radio its own power-on message, numbered in --port order "
      "(U{n:02}: U01, U02, ...). --log appends a line per radio to a CSV work log. Exit status 0 only when every "
      "radio was written (and verified).",
      {{"--port", "DEVICE", true},
       {"--backup", "DIR"},
       kRetriesOption,
       {"--verify"},
       {"--log", "FILE.csv"},
       {"--poweron-pattern", "PATTERN"},
       kLanguageOption},
      RunWrite};
  return verb;
}

int RunWrite(const Args& args) {
  const std::vector<std::string> ports = args.Values("--port");
  const auto backup = args.Option("--backup");
  const auto retriesText = args.Option("--retries");
  const auto lang = TakeLanguage(args);
  const bool verify = args.Flag("--verify");
  const auto log = args.Option("--log");
  const auto patternText = args.Option("--poweron-pattern");
  const auto& operands = args.Operands();
  if (!args.Ok()) return UsageFailure(WriteVerb(), args.UsageError());
  if (!lang) return UsageFailure(WriteVerb(), "--lang is en or zh");
  // Catches a --port given with an empty value as well as none at all, so ports[0] further down
  // exists and is not empty.
  if (ports.empty() || std::find(ports.begin(), ports.end(), "") != ports.end())
    return UsageFailure(WriteVerb(), "--port DEVICE is needed");
  // With several ports each radio is written at the same time over its own port, so one device
  // must not be named for two of them.
  if (const auto twice = RepeatedPort(ports))
    return UsageFailure(WriteVerb(), "the port " + *twice + " is named twice");
  if (backup && backup->empty()) return UsageFailure(WriteVerb(), "--backup needs a folder");
  if (operands.size() != 1) return UsageFailure(WriteVerb(), "one data file is needed");
  // The optional goes in as it is, so an absent --retries is settled by ParseRetryCount; only a
  // text it refuses ends here.
  const auto retries = ParseRetryCount(retriesText);
  if (!retries) return UsageFailure(WriteVerb(), "--retries takes a whole number from 0 to 1000");
  if (log && log->empty()) return UsageFailure(WriteVerb(), "--log needs a file");
  // The log is appended to, so naming the data file would add text lines to the image being
  // written.
  if (log && SameFile(*log, operands[0])) return UsageFailure(WriteVerb(), "--log names the data file written");
  std::optional<PowerOnPattern> pattern;
  if (patternText) {
    // Checked for every radio before any is touched.
    std::string reason;
    // The port count goes in because the message is numbered per radio: three ports need the
    // pattern to work for numbers 1 to 3. On failure, reason holds the text shown to the user.
    pattern = PowerOnPattern::Parse(*patternText, static_cast<int>(ports.size()), *lang, reason);
    if (!pattern) return UsageFailure(WriteVerb(), reason);
  }

  const auto bytes = ReadDataFile(operands[0], *lang);
  if (!bytes) return kExitFailure;
  RadioImage image = OpenedImage(*bytes);
  // Done once on the image in memory, before either route below, so that a single radio and a
  // fleet get the same contents. The data file itself is not changed here.
  StoreFirstProgrammedChannel(image);

  // QCoreApplication keeps references to argc and argv, so they are locals that outlive app. It
  // gets only the program name, which keeps Qt from interpreting the verb's own options.
  int argc = 1;
  char name[] = "qx70-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  // The plain console clone serves one port with no extras. A single --port with --verify, for
  // example, already takes the fleet route, because backup, verification, log and power-on message
  // are handled there.
  if (ports.size() > 1 || backup || verify || log || pattern) {
    FleetOptions options{ports, *retries, backup};
    options.verify = verify;
    options.logPath = log;
    options.powerOn = pattern;
    // Only the last path component is passed on: "jobs/site.dat" becomes "site.dat".
    options.imageName = std::filesystem::path(operands[0]).filename().string();
    options.language = *lang;
    return RunFleetWrite(image, std::move(options));
  }
  const ConsoleCloneResult result = RunConsoleClone(CloneDirection::Write, image, ports[0], *retries, *lang);
  // A completed clone still counts as a failure here when result.signal is set, so a script sees
  // exit status 0 only for a run that was not interrupted.
  if (result.outcome != CloneOutcome::Completed || result.signal) return CloneFailureStatus(result);
  // The success message goes to standard error too, which leaves standard output empty on this
  // route.
  std::cerr << result.message << "\n";
  return kExitOk;
}

}  // namespace

CLI_VERB(WriteVerb());

}  // namespace qx70::cli
