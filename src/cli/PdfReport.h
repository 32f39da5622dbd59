#pragma once
// The PDF of the printed report, made by a small library of its own that
// qx70-cli loads only when the print verb runs: drawing text needs Qt Gui
// (fonts, QPdfWriter), some fifty libraries that every other verb would
// otherwise load at each start for nothing. The library is built and
// installed with the tool (beside it in the build tree, in LIBDIR/qx70/cli when
// installed) and exports one function, kMakePdfReportSymbol, of this type.

#include <string>

#include "core/image/RadioImage.h"
#include "core/print/ReportLayout.h"

namespace qx70::cli {

// The report of `image` as `request` asks, as the bytes of an A4 PDF titled
// `title`. False when it could not be drawn.
using MakePdfReportFunction = bool (*)(const RadioImage& image, const ReportRequest& request, const std::string& title,
                                       std::string& pdf);
inline constexpr const char* kMakePdfReportSymbol = "qx70MakePdfReport";
inline constexpr const char* kPdfReportLibrary = "libqx70-cli-pdf.so";

}  // namespace qx70::cli
