// qx70-cli export: a data file's channels as a channel list (CSV), for a
// spreadsheet or another programming tool.
#include <iostream>

#include "cli/Cli.h"
#include "core/files/ChannelList.h"

namespace qx70::cli {

namespace {

// Declared ahead because the verb stores this function, while the function names the verb in its
// usage failures.
int RunExport(const Args& args);

const Verb& ExportVerb() {
  // Built on the first call and kept, so every caller gets the same object.
  static const Verb verb{"export",
                         "export FILE -o OUT.csv",
                         "Writes the programmed channels of a data file as a channel list: CSV with the columns "
                         "Location, Name, Frequency, Duplex, Offset, Tone, rToneFreq, cToneFreq, DtcsCode, "
                         "DtcsPolarity, RxDtcsCode, CrossMode, Mode, TStep, Skip, Power, Comment, URCALL, RPT1CALL, "
                         "RPT2CALL, DVCODE and BCL, one row per channel as the table shows it. -o - writes to "
                         "standard output.",
                         {{"-o", "OUT.csv"}},
                         RunExport};
  return verb;
}

int RunExport(const Args& args) {
  const auto out = args.Option("-o");
  const auto& operands = args.Operands();
  if (!args.Ok()) return UsageFailure(ExportVerb(), args.UsageError());
  if (operands.size() != 1) return UsageFailure(ExportVerb(), "one data file is needed");
  if (!out) return UsageFailure(ExportVerb(), "-o OUT.csv is needed (- for standard output)");
  // Checked before anything is read or written, so an output that would replace the input data
  // file ends as a usage failure. An empty string means there is no conflict.
  if (const std::string problem = OutputReplacesInput(*out, operands[0]); !problem.empty())
    return UsageFailure(ExportVerb(), problem);
  // This verb has no --lang option, so the language is fixed.
  const auto bytes = ReadDataFile(operands[0], Language::English);
  if (!bytes) return kExitFailure;
  const std::string list = ExportChannelList(OpenedImage(*bytes));
  if (*out == "-") {
    // Flushed before the stream is tested: output still in the buffer could fail later, and the
    // exit status would already have said success.
    std::cout << list << std::flush;
    return std::cout ? kExitOk : Failure("standard output: the channel list cannot be written");
  }
  return WriteOutput(*out, ByteString(list.begin(), list.end())) ? kExitOk : kExitFailure;
}

}  // namespace

CLI_VERB(ExportVerb());

}  // namespace qx70::cli
