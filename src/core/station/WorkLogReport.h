#pragma once
// A programming run's record as a one-page printed report, for the customer:
// a title with the image written and its SHA-256, then one line per radio
// (time, port, power-on message, result). It prints on the surface the
// channel report prints on; a run longer than a page ends with a line that
// counts the radios left out, so the record stays one page.

#include <string>
#include <vector>

#include "core/print/ReportLayout.h"
#include "core/station/WorkLog.h"
#include "core/text/TextTable.h"

namespace qx70 {

// The report's lines beneath the title, in page order, as printed.
inline constexpr int kWorkLogReportRows = 52;

// False when the surface failed; the report stops there.
bool PrintWorkLogReport(ReportSurface& surface, const std::vector<WorkLogEntry>& entries, Language language);

}  // namespace qx70
