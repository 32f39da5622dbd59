// qx70: the desktop programming tool.
#include <QApplication>

#include "core/program/Product.h"
#include "desktop/MainWindow.h"
#include "desktop/ProgramIcon.h"
#include "desktop/QtFileDialogs.h"
#include "desktop/QtMessageBoxes.h"
#include "qt/PortChoice.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(qx70::kProductName));
  qx70::QtMessageBoxes messages;
  qx70::QtFileDialogs files;
  qx70::MainWindow window({messages, files});
  qx70::ApplyPortOption(window.State(), QCoreApplication::arguments());  // --port DEVICE
  QApplication::setWindowIcon(qx70::ProgramIcon());
  if (!window.StartedUp()) {
    // The failure has been shown; closing runs the exit steps and asks nothing.
    window.close();
    return 1;
  }
  messages.SetParent(&window);
  files.SetParent(&window);
  window.show();
  return app.exec();
}
