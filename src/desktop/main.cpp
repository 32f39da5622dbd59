// qx70: the desktop programming tool.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string_view>

#include "core/program/Product.h"
#include "core/program/Version.h"
#include "desktop/MainWindow.h"
#include "desktop/ProgramIcon.h"
#include "desktop/QtFileDialogs.h"
#include "desktop/QtMessageBoxes.h"
#include "qt/PortChoice.h"

namespace {

constexpr const char* kHelp =
    "usage: qx70 [--port DEVICE] [FILE]\n"
    "\n"
    "The QX70 programming tool: reads a QX70 radio's memory through the programming\n"
    "cable, edits its channels and radio-wide settings, writes it back, and keeps it\n"
    "in data files (*.dat).\n"
    "\n"
    "  FILE            a data file (*.dat) to open, or a channel list (*.csv) to\n"
    "                  import into the blank image, once the program has started\n"
    "  --port DEVICE   clone through this serial device (/dev/ttyUSB0, COM3) for the\n"
    "                  run, as Setup > Communication Port > Other port does\n"
    "  --help          this text\n"
    "  --version       the program's version\n"
    "\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are accepted as well.\n";

enum class EarlyOption { None, Help, Version };

// The FILE operand among the arguments QApplication left: the first one that
// is not --port and its device (everything after "--" is an operand).
QString FileOperand(const QStringList& arguments) {
  bool operandsOnly = false;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (!operandsOnly && arg == QLatin1String("--port")) {
      ++i;
    } else if (!operandsOnly && arg == QLatin1String("--")) {
      operandsOnly = true;
    } else if (operandsOnly || !arg.startsWith(QLatin1Char('-'))) {
      return arg;
    }
  }
  return {};
}

// --help and --version are answered before the GUI starts, so that they work
// without a display. Every other argument is left to QApplication (Qt's own
// options) and to the start-up below.
EarlyOption FindEarlyOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--port") {
      ++i;  // its value is a device name, whatever it looks like
    } else if (arg == "--") {
      break;  // what follows are operands, not options
    } else if (arg == "--help" || arg == "-h") {
      return EarlyOption::Help;
    } else if (arg == "--version") {
      return EarlyOption::Version;
    }
  }
  return EarlyOption::None;
}

}  // namespace

int main(int argc, char** argv) {
  switch (FindEarlyOption(argc, argv)) {
    case EarlyOption::Help: std::fputs(kHelp, stdout); return 0;
    case EarlyOption::Version: std::printf("%s\n", qx70::VersionLine("qx70").c_str()); return 0;
    case EarlyOption::None: break;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(qx70::kProductName));
  // The installed desktop entry: how a desktop (Wayland's app id) finds the
  // program's name and icon for its window.
  QApplication::setDesktopFileName(QStringLiteral("org.qx70.programmer"));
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
  // Start-up has finished: arguments that act on the image take effect here,
  // before the window is first shown.
  window.show();
  if (const QString file = FileOperand(QCoreApplication::arguments()); !file.isEmpty())
    QTimer::singleShot(0, &window, [&window, file] { window.OpenGivenFile(file.toStdString()); });
  return app.exec();
}
