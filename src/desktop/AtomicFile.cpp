#include "desktop/AtomicFile.h"

#include <QSaveFile>

namespace qx70 {

bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString& failure) {
  QSaveFile file(path);
  bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  const char* data = bytes.data();
  qint64 left = bytes.size();
  while (written && left > 0) {
    const qint64 n = file.write(data, left);
    written = n > 0;
    data += n;
    left -= n;
  }
  written = written && file.commit();
  if (!written) {
    failure = file.errorString();
    if (failure.isEmpty()) failure = QStringLiteral("The file cannot be written.");
  }
  return written;
}

}  // namespace qx70
