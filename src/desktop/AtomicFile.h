#pragma once
// A whole file written beside the old one and then put in its place
// (QSaveFile): a write that fails leaves the previous file as it was. And the
// one way the windows read a file they open.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <string>

namespace qx70 {

// Writes `bytes` to `path` atomically. False on any failure, with `failure`
// saying why (never empty then).
//
// The file is written unbuffered and until every byte is out: a short write
// (a full disk) then shows as the error of the next write. Through QSaveFile's
// own buffer it would only surface at commit, which Qt 6.4 does not notice, and
// the save would report success over a cut-off file.
// Once the new file is in place, its folder is synced too, so that the
// rename is on the disk (as the command-line tool's writes do).
bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString& failure);

// A file read whole for opening (a little past limit at most). Only a regular
// file is opened, and without waiting: a FIFO's open() would wait for a writer
// for ever in the window's thread, and a device might never end.
struct FileForOpening {
  bool ok = false;
  bool notRegularFile = false;  // a FIFO, a device or a socket: refused unopened
  QByteArray bytes;
  QString problem;  // the system's reason when !ok
};
FileForOpening ReadFileForOpening(const std::string& path, std::size_t limit);

}  // namespace qx70
