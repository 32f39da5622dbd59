#include "core/files/CsvCodec.h"

// libcsv: a small RFC 4180 reader and writer in plain C.
#include <csv.h>

namespace qx70 {

namespace {

struct Reading {
  std::vector<CsvRow> rows;
  CsvRow row;
  int line = 0;  // the line being fed
  bool rowOpen = false;
};

void OnField(void* data, std::size_t length, void* user) {
  auto& r = *static_cast<Reading*>(user);
  if (!r.rowOpen) {
    // A row that follows a lone CR on the same line.
    r.row.line = r.line;
    r.rowOpen = true;
  }
  r.row.fields.emplace_back(static_cast<const char*>(data), length);
}

void OnRowEnd(int, void* user) {
  auto& r = *static_cast<Reading*>(user);
  r.rows.push_back(std::move(r.row));
  r.row = CsvRow();
  r.rowOpen = false;
}

// Every byte belongs to its field: a leading or trailing space is data.
int NoSpaces(unsigned char) { return 0; }

// Frees the parser however reading ends.
class Parser {
 public:
  Parser() : ok_(csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) == 0) {
    if (ok_) csv_set_space_func(&parser_, NoSpaces);
  }
  ~Parser() {
    if (ok_) csv_free(&parser_);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  bool Ok() const { return ok_; }
  csv_parser* get() { return &parser_; }

 private:
  csv_parser parser_{};
  bool ok_;
};

}  // namespace

CsvRead ReadCsv(std::string_view text, std::size_t maxRows, char separator) {
  CsvRead result;
  Reading reading;
  Parser parser;
  if (!parser.Ok()) {  // csv_init fails only for a null parser; read nothing rather than guess
    result.fault = CsvFault::QuoteLeftOpen;
    result.faultLine = 1;
    return result;
  }
  csv_set_delim(parser.get(), static_cast<unsigned char>(separator));
  // Fed one line at a time, so that each row knows the line it starts on and
  // a fault the line it lies on. A line ends in LF, CRLF or a CR alone (the
  // line end of old Macintosh spreadsheets).
  std::size_t at = 0;
  while (at < text.size() && reading.rows.size() < maxRows) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos)
      end = text.size();
    else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      end += 2;
    else
      ++end;
    const std::string_view line = text.substr(at, end - at);
    ++reading.line;
    if (!reading.rowOpen && line.find_first_not_of("\r\n") != std::string_view::npos) {
      reading.row.line = reading.line;
      reading.rowOpen = true;
    }
    // In strict mode the parser stops at a quote inside an unquoted field or
    // at text after a closing quote. (Running out of memory, the only other
    // way it stops, cannot happen for the 1 MiB a channel list may have.)
    if (csv_parse(parser.get(), line.data(), line.size(), OnField, OnRowEnd, &reading) != line.size()) {
      result.fault = CsvFault::QuoteOutOfPlace;
      result.faultLine = reading.line;
      return result;
    }
    at = end;
  }
  const int openRow = reading.row.line;
  if (csv_fini(parser.get(), OnField, OnRowEnd, &reading) != 0 || csv_error(parser.get()) != CSV_SUCCESS) {
    result.fault = CsvFault::QuoteLeftOpen;
    result.faultLine = openRow;
    return result;
  }
  if (reading.rows.size() > maxRows) reading.rows.resize(maxRows);
  result.rows = std::move(reading.rows);
  return result;
}

std::string WriteCsv(const std::vector<std::vector<std::string>>& rows) {
  std::string out;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i) out += ',';
      const std::string& field = row[i];
      if (field.find_first_of(",\"\r\n") == std::string::npos) {
        out += field;
        continue;
      }
      const std::size_t size = csv_write(nullptr, 0, field.data(), field.size());
      std::string quoted(size, '\0');
      csv_write(quoted.data(), quoted.size(), field.data(), field.size());
      out += quoted;
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace qx70
