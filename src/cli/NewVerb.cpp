// qx70-cli new: the data file of a blank image for a band.
#include <charconv>

#include "cli/Cli.h"
#include "core/program/Product.h"
#include "core/settings/GeneralSettings.h"

namespace qx70::cli {

namespace {

// Creates a data file from nothing but a band. RunNew checks the output path and the band before
// it builds the image, so a usage mistake writes nothing.
int RunNew(const Args& args);

const Verb& NewVerb() {
  static const Verb verb{"new",
                         "new [--band LOWER-UPPER] -o FILE",
                         "Writes the data file of a blank image for a band in whole MHz (default 136-174, "
                         "any range within 50-520).",
                         {{"--band", "LOWER-UPPER"}, {"-o", "FILE"}},
                         RunNew};
  return verb;
}

int RunNew(const Args& args) {
  const auto band = args.Option("--band");
  const auto out = args.Option("-o");
  const auto& operands = args.Operands();
  if (!args.Ok()) return UsageFailure(NewVerb(), args.UsageError());
  // A missing -o is reported first, even when there is an unexpected operand too.
  if (!out || !operands.empty()) return UsageFailure(NewVerb(), out ? "unexpected operand" : "-o FILE is needed");
  if (const std::string problem = OutputPathProblem(*out); !problem.empty()) return UsageFailure(NewVerb(), problem);
  // Without --band the limits keep the defaults of BandLimits itself, so the range named in the
  // help text must match them.
  BandLimits limits;
  if (band) {
    const auto parsed = ParseBand(*band);
    if (!parsed) return UsageFailure(NewVerb(), "the band must be LOWER-UPPER in whole MHz within 50-520");
    limits = *parsed;
  }
  const RadioImage image = FirstRunBlankImage(limits);
  // The write reports success or failure, which becomes the exit status.
  return WriteDataFile(*out, image.Bytes()) ? kExitOk : kExitFailure;
}

}  // namespace

CLI_VERB(NewVerb());

}  // namespace qx70::cli
