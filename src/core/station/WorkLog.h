#pragma once
// The record of the work: one CSV line per radio programmed, appended to a
// log file that grows run by run, for the dealer's customer. Columns, in this
// order: Time (UTC, "2025-01-01T12:00:00Z"), Port, Adapter Serial (when the
// system knows it), Radio Ident (the eight bytes as the radio sends them, in
// hex), Image (the data file's name), Image SHA-256 (of the image written),
// PowerOn Message, Result ("verified", "written", "failed: ...", "wrong
// model", "interrupted ...", "not started"), Failed Step ("backup", "write",
// "verify" or empty) and Backup File.

#include <string>
#include <vector>

#include "core/backup/Backups.h"
#include "core/files/FileIo.h"
#include "core/image/RadioImage.h"

namespace qx70 {

struct WorkLogEntry {
  BackupTime time;
  std::string port;
  std::string adapterSerial;
  std::string radioIdent;
  std::string imageName;
  std::string imageSha256;
  std::string powerOnMessage;
  std::string result;
  std::string failedStep;
  std::string backupFile;
};

// The header line and one entry's line, CRLF-ended, fields quoted where CSV
// needs it (a comma, a quote, a line end).
std::string WorkLogHeader();
std::string WorkLogLine(const WorkLogEntry& entry);
// "2025-01-01T12:00:00Z"
std::string WorkLogTime(BackupTime time);
// The ident a radio of this image answers with, in hex as it is sent.
std::string RadioIdentText(const RadioImage& image);

// Appends the entries (with the header first when the file is new or empty)
// in one write, so that lines of two runs never mix. A file that is not a
// regular file is refused unopened.
FileResult AppendWorkLog(const std::string& path, const std::vector<WorkLogEntry>& entries);

}  // namespace qx70
