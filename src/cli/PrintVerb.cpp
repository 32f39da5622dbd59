// qx70-cli print: the printed report of a data file, written as a PDF (drawn
// by the PDF library, which only this verb loads).
#include <QDateTime>
#include <QLocale>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "cli/Cli.h"
#include "cli/PdfReport.h"
#include "core/editor/ChannelRows.h"
#include "core/print/ReportLayout.h"
#include "core/program/ProgramState.h"
#include "core/text/TextTable.h"
#include "qt/DateText.h"
#include "qt/OwnLibrary.h"

namespace qx70::cli {

namespace {

int RunPrint(const Args& args);

const Verb& PrintVerb() {
  static const Verb verb{
      "print",
      "print FILE --pdf OUT.pdf [--channels FROM-TO] [--features] [--lang en|zh]",
      "Writes the printed report of a data file as an A4 PDF: the programmed channels FROM-TO (1..199) and, "
      "with --features, the optional features page. Without --channels or --features it lists all channels.",
      {{"--pdf", "OUT.pdf"}, {"--channels", "FROM-TO"}, {"--features"}, kLanguageOption},
      RunPrint};
  return verb;
}

struct ChannelRange {
  int from;
  int to;
};

// "FROM-TO" with 1 <= FROM <= TO <= 199.
std::optional<ChannelRange> ParseRange(const std::string& text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) return std::nullopt;
  ChannelRange range{};
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto a = std::from_chars(begin, begin + dash, range.from);
  auto b = std::from_chars(begin + dash + 1, end, range.to);
  if (a.ec != std::errc() || a.ptr != begin + dash || b.ec != std::errc() || b.ptr != end) return std::nullopt;
  if (range.from < 1 || range.to > kChannelCount || range.from > range.to) return std::nullopt;
  return range;
}

// The PDF library: beside the tool in the build tree, in its own folder under
// the library folder when installed (QX70_PDF_LIBRARY_DIR, relative to the
// tool's folder).
MakePdfReportFunction LoadPdfReport(std::string& problem) {
  return reinterpret_cast<MakePdfReportFunction>(
      ResolveOwnLibrary(kPdfReportLibrary, QX70_PDF_LIBRARY_DIR, kMakePdfReportSymbol, problem));
}

int RunPrint(const Args& args) {
  const auto lang = TakeLanguage(args);
  const auto pdf = args.Option("--pdf");
  const auto channels = args.Option("--channels");
  const bool features = args.Flag("--features");
  const auto& operands = args.Operands();
  if (!args.Ok()) return UsageFailure(PrintVerb(), args.UsageError());
  if (!lang) return UsageFailure(PrintVerb(), "--lang is en or zh");
  if (operands.size() != 1) return UsageFailure(PrintVerb(), "one data file is needed");
  if (!pdf || pdf->empty()) return UsageFailure(PrintVerb(), "--pdf OUT.pdf is needed");
  if (const std::string problem = OutputPathProblem(*pdf); !problem.empty()) return UsageFailure(PrintVerb(), problem);
  ChannelRange range{1, kChannelCount};
  if (channels) {
    const auto parsed = ParseRange(*channels);
    if (!parsed) return UsageFailure(PrintVerb(), "--channels is FROM-TO with 1 <= FROM <= TO <= 199");
    range = *parsed;
  }
  // A PDF written over the data file it is made from would destroy the data.
  std::error_code same;
  if (std::filesystem::equivalent(operands[0], *pdf, same) && !same)
    return UsageFailure(PrintVerb(), "--pdf names the data file itself");

  const auto bytes = ReadDataFile(operands[0], *lang);
  if (!bytes) return kExitFailure;
  // The table as the desktop program shows it after opening the file.
  const RadioImage image = OpenedImage(*bytes);

  ReportRequest request;
  request.channels = channels.has_value() || !features;
  request.from = range.from;
  request.to = range.to;
  request.features = features;
  request.language = *lang;
  request.bandText = image.BandText();
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(operands[0], ec);
  request.fileName = ec ? operands[0] : absolute.string();
  const QDateTime now = QDateTime::currentDateTime();
  request.date = DateText(now.date(), *lang).toStdString();
  request.time = QLocale::system().toString(now.time(), QLocale::LongFormat).toStdString();

  std::string problem;
  const MakePdfReportFunction makePdf = LoadPdfReport(problem);
  if (!makePdf) return Failure("the PDF cannot be made: " + problem);
  std::string data;
  if (!makePdf(image, request, LoadText(TextId::ReportTitle, *lang), data))
    return Failure(*pdf + ": the report could not be drawn");
  return WriteOutput(*pdf, ByteString(data.begin(), data.end())) ? kExitOk : kExitFailure;
}

}  // namespace

CLI_VERB(PrintVerb());

}  // namespace qx70::cli
