// qx70-cli import: a channel list (CSV) into a data file's channels, for
// taking in a repeater directory or a club's frequency list.
#include <charconv>
#include <iostream>

#include "cli/Cli.h"
#include "core/editor/ChannelRows.h"
#include "core/files/ChannelList.h"
#include "core/files/FileIo.h"

namespace qx70::cli {

namespace {

// Merges a channel list into the image of a data file and writes the result as a new data file.
// RunImport checks the arguments first, then reads both inputs, lets ImportChannelList change the
// image in memory, and reports on standard error what happened to the rows. The write to the
// output is its last step, so a refused list, a failed --strict or an import that placed nothing
// returns before it. ImportVerb describes the command and is also what the usage failures refer
// to.
int RunImport(const Args& args);

const Verb& ImportVerb() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const Verb verb{
      "import",
      "import FILE LIST.csv -o OUT.dat [--at N] [--replace] [--band LOWER-UPPER] [--strict] [--lang en|zh]",
      "Reads a channel list (CSV with a header naming at least Location and Frequency; LIST.csv may be - for "
      "standard input) into the channels of a data file and writes the result to OUT.dat; the band and the "
      "radio-wide settings stay as they are (unless --band). Each row goes to the channel its Location names, "
      "or with --at N to consecutive channels from N in file order. --replace erases every channel first. "
      "--band starts from a blank image in that band (whole MHz), as picking a band does: every channel and "
      "setting of FILE is cleared. Every row skipped or changed (a frequency snapped to the grid, a tone the "
      "radio lacks, a shortened name...) is reported on standard error, with a summary. With --strict any such "
      "row fails the import and nothing is written. A file that is not a channel list is refused. When rows "
      "were skipped for their Location, or lie outside the band while one of the radio's bands holds every row, "
      "the report's last lines say how --at 1 or --band would place them.",
      {kLanguageOption, {"-o", "OUT.dat"}, {"--at", "N"}, {"--replace"}, {"--band", "LOWER-UPPER"}, {"--strict"}},
      RunImport};
  return verb;
}

int RunImport(const Args& args) {
  const auto lang = TakeLanguage(args);
  const auto out = args.Option("-o");
  const auto at = args.Option("--at");
  const bool replace = args.Flag("--replace");
  const bool strict = args.Flag("--strict");
  const auto bandText = args.Option("--band");
  const auto& operands = args.Operands();
  if (!args.Ok()) return UsageFailure(ImportVerb(), args.UsageError());
  if (!lang) return UsageFailure(ImportVerb(), "--lang is en or zh");
  if (operands.size() != 2) return UsageFailure(ImportVerb(), "a data file and a channel list are needed");
  if (!out) return UsageFailure(ImportVerb(), "-o OUT.dat is needed");
  // The list is compared with the output before either input is read.
  if (const std::string problem = OutputReplacesInput(*out, operands[1]); !problem.empty())
    return UsageFailure(ImportVerb(), problem);
  ChannelListPlacement placement;
  placement.replace = replace;
  if (at) {
    // The whole text must be one number in range: "12x" stops short of the end, "+5" does not
    // parse and "200" is above the last channel. The message spells out 199, so it must change
    // together with kChannelCount. Without --at, placement.at keeps its default.
    const char* end = at->data() + at->size();
    const auto parsed = std::from_chars(at->data(), end, placement.at);
    if (at->empty() || parsed.ec != std::errc() || parsed.ptr != end || placement.at < 1 ||
        placement.at > kChannelCount)
      return UsageFailure(ImportVerb(), "--at is a channel 1..199");
  }
  std::optional<BandLimits> band;
  if (bandText) {
    band = ParseBand(*bandText);
    if (!band) return UsageFailure(ImportVerb(), "the band must be LOWER-UPPER in whole MHz within 50-520");
  }

  // A failure here returns without a message of its own, while a failed read of the list is
  // printed below.
  const auto bytes = ReadDataFile(operands[0], *lang);
  if (!bytes) return kExitFailure;
  ByteString list;
  const FileResult read = ReadInput(operands[1], list, kMaxChannelListBytes);
  if (!read.ok) return Failure(read.error);

  RadioImage image = OpenedImage(*bytes);
  // This comes before the import, so the rows go into the cleared image and meet the new band.
  // Nothing sets the band again after ClearImage, so ClearImage must leave both band fields as
  // they are.
  if (band) {
    // As picking a band: a blank image in it.
    image.SetBandLimits(*band);
    image.SetBandIndex(BandIndexOf(*band));
    image.ClearImage();
  }
  // The view borrows the bytes of list, which must stay alive and unchanged during the call.
  const ChannelListImport import = ImportChannelList(
      image, std::string_view(reinterpret_cast<const char*>(list.data()), list.size()), placement, *lang);
  if (!import.accepted) return Failure(InputName(operands[1]) + ": " + import.refusal);
  // Printed before the --strict test, so a failed strict import still shows which rows caused it.
  for (const std::string& line : import.report) std::cerr << line << "\n";
  // How the rows the list could not place would go in.
  if (import.locationSkipped > 0) std::cerr << LoadText(TextId::PlaceWithAtHint, *lang) << "\n";
  // A negative value means no band fits; 0 is a valid index into BandTable.
  if (import.bandThatFits >= 0) {
    const BandLimits fits = BandTable[static_cast<std::size_t>(import.bandThatFits)].limits;
    std::string hint = LoadText(TextId::BandFitsHint, *lang);
    // The text must contain both %1 and %2, because replace throws when find returns npos. For
    // limits 136 and 174, %2 becomes "136-174".
    hint.replace(hint.find("%1"), 2, BandText(fits));
    hint.replace(hint.find("%2"), 2, std::to_string(fits.lower) + "-" + std::to_string(fits.upper));
    std::cerr << hint << "\n";
  }
  // The sum is compared with zero, so a single changed row fails a strict import even when none
  // was skipped.
  if (strict && import.skipped + import.changed > 0)
    return Failure("qx70-cli import: --strict: rows were skipped or changed, nothing written");
  // A list of which nothing fits (another band, an empty file) would write an
  // unchanged copy and look like success.
  if (import.imported == 0) {
    std::string why = "no channel of " + Printable(InputName(operands[1])) + " fits this radio";
    // The count is added only when the band was a reason: 3 gives ": 3 rows outside" and the
    // band's text, 1 gives "1 row".
    if (import.outsideBand > 0)
      why += ": " + std::to_string(import.outsideBand) + (import.outsideBand == 1 ? " row" : " rows") + " outside " +
             image.BandText();
    return Failure("qx70-cli import: " + why + "; nothing written");
  }
  // A saved file carries the first programmed channel, which the import may have changed.
  StoreFirstProgrammedChannel(image);
  return WriteDataFile(*out, image.Bytes()) ? kExitOk : kExitFailure;
}

}  // namespace

CLI_VERB(ImportVerb());

}  // namespace qx70::cli
