// qx70-cli read: the radio's memory into a data file, as Read from Radio
// followed by Save As does it in the desktop program.
#include <QCoreApplication>
#include <iostream>

#include "cli/Cli.h"
#include "cli/ConsoleClone.h"
#include "core/backup/Backups.h"
#include "core/editor/ChannelRows.h"
#include "core/files/FileIo.h"
#include "core/program/Product.h"
#include "core/settings/GeneralSettings.h"
#include "core/text/TextTable.h"
#include "qt/BackupLocation.h"

namespace qx70::cli {

namespace {

int RunRead(const Args& args);

const Verb& ReadVerb() {
  static const Verb verb{
      "read",
      "read --port DEVICE [--from FILE] -o FILE [--image OUT.bin] [--retries N] [--backup DIR] [--lang en|zh]",
      "Reads the radio's memory over the programming cable into the blank image (or into FILE's image, whose "
      "ident the radio must match) and writes the data file Save As would write; --image also keeps the 4096 "
      "bytes as they came. A failed clone starts again from the handshake up to N times (default 0). Nothing is "
      "written unless the whole memory arrived. The radio's memory is also kept in the backups folder (the "
      "program's data folder's backups, or DIR) as <port>-<UTC time>.dat.",
      {{"--port", "DEVICE"},
       {"--from", "FILE"},
       {"-o", "FILE"},
       {"--image", "OUT.bin"},
       kRetriesOption,
       {"--backup", "DIR"},
       kLanguageOption},
      RunRead};
  return verb;
}

int RunRead(const Args& args) {
  const auto port = args.Option("--port");
  const auto from = args.Option("--from");
  const auto out = args.Option("-o");
  const auto raw = args.Option("--image");
  const auto retriesText = args.Option("--retries");
  const auto lang = TakeLanguage(args);
  const auto backup = args.Option("--backup");
  const auto& operands = args.Operands();
  if (!args.Ok()) return UsageFailure(ReadVerb(), args.UsageError());
  if (!lang) return UsageFailure(ReadVerb(), "--lang is en or zh");
  if (!port || port->empty()) return UsageFailure(ReadVerb(), "--port DEVICE is needed");
  if (!out) return UsageFailure(ReadVerb(), "-o FILE is needed");
  if (!operands.empty()) return UsageFailure(ReadVerb(), "unexpected operand " + operands[0]);
  if (backup && backup->empty()) return UsageFailure(ReadVerb(), "--backup needs a folder");
  if (const std::string problem = OutputPathProblem(*out); !problem.empty()) return UsageFailure(ReadVerb(), problem);
  if (raw) {
    if (const std::string problem = OutputPathProblem(*raw); !problem.empty()) return UsageFailure(ReadVerb(), problem);
    if (SameFile(*out, *raw)) return UsageFailure(ReadVerb(), "-o and --image name the same file");
  }
  const auto retries = ParseRetryCount(retriesText);
  if (!retries) return UsageFailure(ReadVerb(), "--retries takes a whole number from 0 to 1000");

  // The image the read starts from: its ident is what the radio must answer.
  RadioImage image;
  if (from) {
    const auto bytes = ReadDataFile(*from, *lang);
    if (!bytes) return kExitFailure;
    image = OpenedImage(*bytes);
  } else {
    image = FirstRunBlankImage();
  }

  int argc = 1;
  char name[] = "qx70-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  BackupFolder backups(backup ? *backup : DefaultBackupFolder(), SystemBackupClock());
  // Old backups are removed only from the program's own folder: a folder the
  // user names is the user's to tidy.
  if (!backup) backups.CleanUp();
  const ConsoleCloneResult result = RunConsoleClone(CloneDirection::Read, image, *port, *retries, *lang);
  if (result.outcome != CloneOutcome::Completed || result.signal) return CloneFailureStatus(result);
  // The radio's memory is kept in the backups folder before anything else is
  // written; when it cannot be kept there, neither output is written either.
  if (const auto saved = backups.Save(*port, image); !saved.ok)
    return Failure("the backup could not be saved: " + saved.error);

  // The image now holds what the radio sent, with its band limits read.
  const ImageBytes asReceived = image.Bytes();
  EraseOutOfBandFields(image);
  StoreFirstProgrammedChannel(image);
  // Both outputs are complete before either replaces its target: when one
  // cannot be written, neither is.
  const auto dataFile = EncodedDataFile(*out, image.Bytes());
  if (!dataFile) return kExitFailure;
  std::vector<Output> outputs{{*out, *dataFile}};
  if (raw) outputs.push_back({*raw, ByteString(asReceived.begin(), asReceived.end())});
  if (!WriteOutputs(outputs)) return kExitFailure;
  std::cerr << result.message << "\n";
  return kExitOk;
}

}  // namespace

CLI_VERB(ReadVerb());

}  // namespace qx70::cli
