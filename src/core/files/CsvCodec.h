#pragma once
// CSV text (RFC 4180: comma separator, or the semicolon or tab spreadsheets
// write in many locales; fields quoted with '"', a doubled quote inside quotes
// is one quote, quoted fields may hold separators and line breaks)
// to rows of fields and back. This is all the channel-list format needs of a
// CSV library; the format's own rules work on the rows.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qx70 {

struct CsvRow {
  int line = 0;  // the line (1-based) the row starts on
  std::vector<std::string> fields;
};

enum class CsvFault {
  None,
  QuoteLeftOpen,    // the text ends inside a quoted field
  QuoteOutOfPlace,  // a quote inside an unquoted field, or text after a closing quote
};

struct CsvRead {
  std::vector<CsvRow> rows;
  CsvFault fault = CsvFault::None;
  int faultLine = 0;  // where the fault lies: the open field's row, or the line of the stray quote
};

// Rows of the text; LF, CRLF and CR end rows, and lines with nothing on them
// give no row. Spaces are part of a field. Reading stops after `maxRows` rows.
// `separator` stands between fields: a comma, or the semicolon or tab that
// spreadsheets write where the comma is the decimal sign.
CsvRead ReadCsv(std::string_view text, std::size_t maxRows, char separator = ',');

// The rows as CSV text, each ended by CRLF; a field is quoted only when it
// holds a comma, a quote or a line break.
std::string WriteCsv(const std::vector<std::vector<std::string>>& rows);

}  // namespace qx70
