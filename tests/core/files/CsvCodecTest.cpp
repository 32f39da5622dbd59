// CSV text to rows and back (RFC 4180), with the line each row starts on.
#include <gtest/gtest.h>

#include "core/files/CsvCodec.h"

namespace qx70 {
namespace {

using Fields = std::vector<std::string>;

std::vector<Fields> FieldsOf(const CsvRead& read) {
  std::vector<Fields> rows;
  for (const CsvRow& row : read.rows) rows.push_back(row.fields);
  return rows;
}

std::vector<int> LinesOf(const CsvRead& read) {
  std::vector<int> lines;
  for (const CsvRow& row : read.rows) lines.push_back(row.line);
  return lines;
}

TEST(CsvCodec, ReadsQuotedFieldsAndCountsLines) {
  // A quoted field with a comma, a doubled quote and a line break; CRLF and
  // LF line ends; empty lines; spaces that belong to their fields.
  const CsvRead read = ReadCsv("a,b,c\r\n\r\n\"x,\"\"y\"\"\nz\", 2 ,\n\n\nlast,\"\"", 10);
  ASSERT_EQ(read.fault, CsvFault::None);
  EXPECT_EQ(FieldsOf(read), (std::vector<Fields>{{"a", "b", "c"}, {"x,\"y\"\nz", " 2 ", ""}, {"last", ""}}));
  EXPECT_EQ(LinesOf(read), (std::vector<int>{1, 3, 7}));
}

TEST(CsvCodec, StopsAfterTheRowsAskedFor) {
  const CsvRead read = ReadCsv("1\n2\n3\n4\n", 2);
  EXPECT_EQ(FieldsOf(read), (std::vector<Fields>{{"1"}, {"2"}}));
}

TEST(CsvCodec, NamesTheLineOfAQuoteFault) {
  const struct {
    const char* text;
    CsvFault fault;
    int line;
  } cases[] = {
      {"a,b\n1,\"open\n2,3\n", CsvFault::QuoteLeftOpen, 2},  // the row the open field starts
      {"a,b\n1,2\n3,\"x\ny", CsvFault::QuoteLeftOpen, 3},
      {"a,b\n1,2\n3,4\"5\n", CsvFault::QuoteOutOfPlace, 3},  // a quote inside an unquoted field
      {"a,b\n\"1\"x,2\n", CsvFault::QuoteOutOfPlace, 2},     // text after the closing quote
  };
  for (const auto& c : cases) {
    const CsvRead read = ReadCsv(c.text, 100);
    EXPECT_EQ(read.fault, c.fault) << c.text;
    EXPECT_EQ(read.faultLine, c.line) << c.text;
  }
}

TEST(CsvCodec, WritesCrlfAndQuotesOnlyWhereNeeded) {
  const std::vector<Fields> rows = {
      {"Location", "Name", "BCL"}, {"1", " A B ", "QT/DQT"}, {"2", "a,b", "say \"hi\""}, {"3", "two\nlines", ""}};
  const std::string text = WriteCsv(rows);
  EXPECT_EQ(text, "Location,Name,BCL\r\n1, A B ,QT/DQT\r\n2,\"a,b\",\"say \"\"hi\"\"\"\r\n3,\"two\nlines\",\r\n");
  EXPECT_EQ(FieldsOf(ReadCsv(text, 10)), rows);
}

}  // namespace
}  // namespace qx70
