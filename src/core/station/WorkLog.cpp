/*
 * Builds the work log's CSV text and appends it to the log file. WorkLogLine formats one entry,
 * with its time from WorkLogTime and every field passed through Field; AppendWorkLog joins such
 * lines, after the header if needed, and writes them in one go. The order of fields in WorkLogLine
 * must match the names in WorkLogHeader.
 */
#include "core/station/WorkLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qx70 {

namespace {

std::string Field(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  // A quote inside a quoted field is doubled: a"b becomes "a""b".
  for (const char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string WorkLogHeader() {
  return "Time,Port,Adapter Serial,Radio Ident,Image,Image SHA-256,PowerOn Message,Result,Failed Step,Backup File\r\n";
}

std::string WorkLogTime(BackupTime time) {
  // 20250101T120000Z -> 2025-01-01T12:00:00Z
  const std::string s = UtcStamp(time);
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + "T" + s.substr(9, 2) + ":" + s.substr(11, 2) +
         ":" + s.substr(13, 2) + "Z";
}

std::string RadioIdentText(const RadioImage& image) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string text;
  // The image holds the ident in the reverse of the order it is sent in, so the last byte comes
  // first.
  for (int i = 7; i >= 0; --i) {
    const std::uint8_t b = image[addr::RadioIdent + i];
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

std::string WorkLogLine(const WorkLogEntry& e) {
  const std::string fields[] = {WorkLogTime(e.time), e.port,           e.adapterSerial, e.radioIdent, e.imageName,
                                e.imageSha256,       e.powerOnMessage, e.result,        e.failedStep, e.backupFile};
  std::string line;
  // An empty line marks the first field, which works because that field is the time and never
  // empty.
  for (const std::string& f : fields) line += (line.empty() ? "" : ",") + Field(f);
  return line + "\r\n";
}

FileResult AppendWorkLog(const std::string& path, const std::vector<WorkLogEntry>& entries) {
  namespace fs = std::filesystem;
  FileResult result;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  const bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) {
    result.error = path + ": is not a regular file";
    result.notRegularFile = true;
    return result;
  }
  std::string text;
  if (!exists || fs::file_size(path, error) == 0) text = WorkLogHeader();
  for (const WorkLogEntry& entry : entries) text += WorkLogLine(entry);
  // Binary mode keeps each CRLF as written; text mode on Windows would add a second CR.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) {
    result.error = path + ": " + std::strerror(errno);
    return result;
  }
  // One buffer, one write: lines of runs that share the log stay whole.
  std::setvbuf(file, nullptr, _IOFBF, text.size() + 1);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Saved here because fclose may change errno.
  const int savedErrno = errno;
  // Buffered bytes may reach the disk only now, so a full disk can show up as a failed close after
  // a good fwrite.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    result.error = path + ": " + std::strerror(written ? errno : savedErrno);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace qx70
