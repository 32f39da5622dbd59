// The CSV text of channel lists in the browser. Debian ships libcsv only as a
// native library, so the page splits and writes CSV with npm's csv-parse and
// csv-stringify (page/csv.ts, put on the page as `qx70Csv`) and hands the rows
// back here: the channel-list rules (files/ChannelList.cpp) run unchanged on
// them, with the same faults for a quote left open or out of place.
#include <emscripten/val.h>

#include "core/files/CsvCodec.h"

namespace qx70 {

using emscripten::val;

CsvRead ReadCsv(std::string_view text, std::size_t maxRows, char separator) {
  const val read = val::global("qx70Csv").call<val>("read", std::string(text), static_cast<double>(maxRows),
                                                    std::string(1, separator));
  CsvRead result;
  const val rows = read["rows"];
  const int count = rows["length"].as<int>();
  for (int i = 0; i < count; ++i) {
    const val row = rows[i];
    CsvRow out;
    out.line = row["line"].as<int>();
    const val fields = row["fields"];
    const int n = fields["length"].as<int>();
    for (int j = 0; j < n; ++j) out.fields.push_back(fields[j].as<std::string>());
    result.rows.push_back(std::move(out));
  }
  const int fault = read["fault"].as<int>();
  result.fault = fault == 1 ? CsvFault::QuoteLeftOpen : fault == 2 ? CsvFault::QuoteOutOfPlace : CsvFault::None;
  result.faultLine = read["faultLine"].as<int>();
  return result;
}

std::string WriteCsv(const std::vector<std::vector<std::string>>& rows) {
  val table = val::array();
  for (const auto& row : rows) {
    val fields = val::array();
    for (const std::string& field : row) fields.call<void>("push", field);
    table.call<void>("push", fields);
  }
  return val::global("qx70Csv").call<std::string>("write", table);
}

}  // namespace qx70
