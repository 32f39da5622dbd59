// qx70-cli show: a data file's channel table as the desktop program shows it.
#include <iostream>

#include "cli/Cli.h"
#include "core/editor/ChannelRows.h"
#include "core/settings/OptionalFeatures.h"
#include "core/text/TextTable.h"

namespace qx70::cli {

namespace {

// Declared ahead because the two functions refer to each other: ShowVerb() stores RunShow as its
// handler, and RunShow hands ShowVerb() to UsageFailure.
int RunShow(const Args& args);

const Verb& ShowVerb() {
  static const Verb verb{"show",
                         "show FILE [--features] [--lang en|zh]",
                         "Prints the band, then the channel table of a data file as the desktop program shows it "
                         "after opening it: a header line and one tab-separated line per programmed channel. "
                         "With --features, prints the sixteen optional-feature lines of the printed report "
                         "instead: label, a tab, the value as the optional features dialog shows it.",
                         {{"--features"}, kLanguageOption},
                         RunShow};
  return verb;
}

int RunShow(const Args& args) {
  const auto lang = TakeLanguage(args);
  const bool features = args.Flag("--features");
  const auto& operands = args.Operands();
  // The checks run before the file is read, and a bad option is reported ahead of a bad --lang.
  // Below them lang may be dereferenced and operands[0] exists.
  if (!args.Ok()) return UsageFailure(ShowVerb(), args.UsageError());
  if (!lang) return UsageFailure(ShowVerb(), "--lang is en or zh");
  if (operands.size() != 1) return UsageFailure(ShowVerb(), "one data file is needed");
  const auto bytes = ReadDataFile(operands[0], *lang);
  if (!bytes) return kExitFailure;

  RadioImage image;
  image.Assign(*bytes);
  if (features) {
    for (const FeatureLine& line : FeatureReportLines(image, *lang))
      std::cout << line.label << "\t" << line.value << "\n";
    return kExitOk;
  }
  image.ReadBandLimits();
  std::cout << image.BandText() << "\n";
  // Column 0 heads the channel number, which the rows below print themselves; the tab goes before
  // each column but the first, so no line ends in one.
  for (int col = 0; col < kColumnCount; ++col)
    std::cout << (col ? "\t" : "") << LoadText(kColumnHeaderTexts[col], *lang);
  std::cout << "\n";
  for (int row = 1; row <= kChannelCount; ++row) {
    const ChannelRowTexts cells = RenderChannelRow(image, row, *lang);
    // The cells leave out the number column, so table column c is at index c - 1. A row with no
    // receive frequency is skipped but keeps its number: with only channels 1 and 3 programmed,
    // the lines start with 1 and 3.
    if (cells[kColRxFreq - 1].empty()) continue;
    std::cout << row;
    for (const std::string& cell : cells) std::cout << "\t" << cell;
    std::cout << "\n";
  }
  return kExitOk;
}

}  // namespace

CLI_VERB(ShowVerb());

}  // namespace qx70::cli
