#pragma once
// A whole file written beside the old one and then put in its place
// (QSaveFile): a write that fails leaves the previous file as it was.

#include <QByteArrayView>
#include <QString>

namespace qx70 {

// Writes `bytes` to `path` atomically. False on any failure, with `failure`
// saying why (never empty then).
//
// The file is written unbuffered and until every byte is out: a short write
// (a full disk) then shows as the error of the next write. Through QSaveFile's
// own buffer it would only surface at commit, which Qt 6.4 does not notice, and
// the save would report success over a cut-off file.
bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString& failure);

}  // namespace qx70
