// The CSV text of channel lists, split and written by npm's csv-parse and
// csv-stringify and handed to the core's channel-list rules (the module's
// CsvCodecWeb.cpp calls these through `qx70Csv`). The reading follows the
// rules the core's CSV codec has everywhere: LF, CRLF and CR end rows, lines
// with nothing on them give no row, spaces belong to the field, a quote left
// open or out of place is a fault at the line it lies on.
import { parse } from 'csv-parse/browser/esm/sync';
import { stringify } from 'csv-stringify/browser/esm/sync';

export interface CsvRead {
  rows: { line: number; fields: string[] }[];
  fault: number; // 0 none, 1 a quote left open, 2 a quote out of place
  faultLine: number;
}

interface Info {
  lines: number;
  empty_lines: number;
}

export function readCsv(text: string, maxRows: number, delimiter = ','): CsvRead {
  const rows: CsvRead['rows'] = [];
  // Where the last row ended, to tell on which line the next one starts.
  let endLine = 0;
  let emptyLines = 0;
  try {
    parse(text, {
      delimiter,
      skip_empty_lines: true,
      relax_column_count: true,
      record_delimiter: ['\r\n', '\n', '\r'],
      to: maxRows,
      on_record: (record: string[], context: Info) => {
        rows.push({ line: endLine + 1 + (context.empty_lines - emptyLines), fields: record });
        endLine = context.lines;
        emptyLines = context.empty_lines;
        return null;
      },
    });
    return { rows, fault: 0, faultLine: 0 };
  } catch (error) {
    const e = error as { code?: string; lines?: number; empty_lines?: number };
    // A quote left open lies on the line its row starts on: after the last
    // complete row and the empty lines since.
    if (e.code === 'CSV_QUOTE_NOT_CLOSED')
      return { rows: [], fault: 1, faultLine: endLine + 1 + ((e.empty_lines ?? emptyLines) - emptyLines) };
    return { rows: [], fault: 2, faultLine: e.lines ?? 1 };
  }
}

// Each row ended by CRLF; a field quoted only when it holds a comma, a quote
// or a line break.
export function writeCsv(rows: string[][]): string {
  return stringify(rows, { record_delimiter: '\r\n', eof: true, quoted_match: /[\r\n]/ });
}
