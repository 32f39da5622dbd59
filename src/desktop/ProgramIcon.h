#pragma once
// Icon 102, the program's icon, shown by the main window and every dialog.

#include <QIcon>

namespace qx70 {

inline QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) icon.addFile(QStringLiteral(":/qx70/icon102-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace qx70
