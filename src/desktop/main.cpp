// qx70: the desktop programming tool.
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/program/Product.h"
#include "core/program/Version.h"
#include "desktop/MainWindow.h"
#include "desktop/ProgramIcon.h"
#include "desktop/QtFileDialogs.h"
#include "desktop/QtMessageBoxes.h"
#include "qt/PortChoice.h"
#include "qt/SettingsKey.h"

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

// The program's own command line: --help, --version, --port DEVICE and FILE.
// Qt's options (-platform NAME, ...) are QApplication's; any other option is
// passed over.
struct CommandLine {
  enum class Early { None, Help, Version } early = Early::None;  // the first of them given
  QString file;  // the first operand but "-" (a data file never comes from standard input)
};

CommandLine ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // One dash and a word, as Qt writes its own options: "-stylesheet" is one
  // option, not -s -t -y ... -h.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  parser.addOptions({help, version, qx70::PortOption()});
  parser.parse(arguments);  // what it does not know is Qt's or passed over
  CommandLine line;
  for (const QString& name : parser.optionNames()) {
    if (help.names().contains(name) || version.names().contains(name)) {
      line.early = help.names().contains(name) ? CommandLine::Early::Help : CommandLine::Early::Version;
      break;
    }
  }
  for (const QString& operand : parser.positionalArguments()) {
    if (operand != QLatin1String("-")) {
      line.file = operand;
      break;
    }
  }
  return line;
}

// Why the window could not be shown, when it plainly could not: on X11 and
// Wayland systems with neither display named and no platform chosen.
const char* MissingDisplay(int argc, char** argv) {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
  if (std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return nullptr;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0) return nullptr;
  return "neither DISPLAY nor WAYLAND_DISPLAY is set";
#else
  (void)argc;
  (void)argv;
  return nullptr;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version are answered before the GUI starts, so that they
  // work without a display.
  QStringList given;
  for (int i = 0; i < argc; ++i) given.append(QString::fromLocal8Bit(argv[i]));
  switch (ReadCommandLine(given).early) {
    case CommandLine::Early::Help: std::fputs(kHelp, stdout); return 0;
    case CommandLine::Early::Version: std::printf("%s\n", qx70::VersionLine("qx70").c_str()); return 0;
    case CommandLine::Early::None: break;
  }

  if (const char* missing = MissingDisplay(argc, argv)) {
    // Qt would abort here with a core dump; say what is wrong instead.
    std::fprintf(stderr, "qx70: no display to show the window on (%s); qx70-cli does the same jobs without one\n",
                 missing);
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(qx70::kProductName));
  // The installed desktop entry: how a desktop (Wayland's app id) finds the
  // program's name and icon for its window.
  QApplication::setDesktopFileName(QStringLiteral("org.qx70.programmer"));
  qx70::QtMessageBoxes messages;
  qx70::QtFileDialogs files;
  qx70::MainWindow window({messages, files});
  // The system's ports are listed (a walk through the device tree that takes
  // longer than building the window) only when there is a remembered cable
  // port to look for, and only when its device is not plainly there.
  if (const std::string remembered = qx70::ReadRememberedPort(); !remembered.empty()) {
    const bool present = QFileInfo::exists(QString::fromStdString(remembered));
    qx70::ApplyRememberedPort(window.State(), remembered,
                              present ? std::vector<qx70::ListedPort>{} : qx70::ListedSerialPorts());
  }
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
  // The arguments QApplication has left, its own options taken out.
  if (const QString file = ReadCommandLine(QCoreApplication::arguments()).file; !file.isEmpty())
    QTimer::singleShot(0, &window, [&window, file] { window.OpenGivenFile(file.toStdString()); });
  return app.exec();
}
