#include "desktop/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include "core/files/FileIo.h"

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
    return false;
  }
#ifndef _WIN32
  // QSaveFile syncs the new file before its rename but not the folder, which
  // only then holds the new name for good. The folder of the file itself:
  // QSaveFile writes through a link.
  const QString real = QFileInfo(path).canonicalFilePath();
  const QByteArray folder = QFile::encodeName(QFileInfo(real.isEmpty() ? path : real).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: a folder that cannot be synced
    const int error = errno;
    ::close(fd);
    if (!synced) {
      failure = QString::fromLocal8Bit(std::strerror(error));
      return false;
    }
  }
#endif
  return true;
}

FileForOpening ReadFileForOpening(const std::string& path, std::size_t limit) {
  FileForOpening file;
  ByteString bytes;
  const FileResult read = ReadWholeFile(path, bytes, limit);
  file.ok = read.ok;
  file.notRegularFile = read.notRegularFile;
  if (!read.ok) {
    // "PATH: reason" -> "reason"; the window names the file itself.
    const std::string prefix = path + ": ";
    file.problem =
        QString::fromStdString(read.error.rfind(prefix, 0) == 0 ? read.error.substr(prefix.size()) : read.error);
    return file;
  }
  file.bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  return file;
}

}  // namespace qx70
