// qx70-import-stall-bench: the desktop's longest event-loop stall while it
// imports a long channel list (File > Import Channels…, 10 000 rows by
// default) and shows the import report. A 1 ms tick runs beside the import;
// the longest gap between two ticks, from the command until the report has
// been shown and drawn, is the longest time the window could not answer.
// Runs on the offscreen platform unless another is chosen; the remembered
// settings live in a temporary folder.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/FileDialogs.h"
#include "desktop/MainWindow.h"
#include "desktop/MessageBoxes.h"

using namespace qx70;

namespace {

class Messages : public MessageBoxes {
 public:
  MessageResult Show(const MessageRequest&) override { return MessageResult::Ok; }
};

class Files : public FileDialogs {
 public:
  std::string list;
  std::optional<std::string> OpenFile(const OpenFileRequest&) override { return list; }
  std::optional<std::string> SaveFile(const SaveFileRequest&) override { return std::nullopt; }
};

struct Round {
  qint64 longestGapUs = 0;
  qint64 reportShownMs = 0;  // from the command until the report dialog was shown
};

Round ImportOnce(MainWindow& window) {
  Round round;
  QElapsedTimer clock;
  qint64 last = 0;
  bool measuring = false;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed() / 1000;
    if (measuring) round.longestGapUs = std::max(round.longestGapUs, now - last);
    last = now;
  });
  // The two dialogs: the placement question is answered at once; the report
  // stays up long enough to be drawn, then closes.
  QTimer dialogs;
  bool done = false;
  QObject::connect(&dialogs, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (modal->objectName() == QLatin1String("frmImportChannels")) {
      static_cast<QDialog*>(modal)->accept();
    } else if (modal->objectName() == QLatin1String("frmImportReport") && !round.reportShownMs) {
      round.reportShownMs = clock.elapsed();
      QTimer::singleShot(300, modal, [modal, &done] {
        done = true;
        static_cast<QDialog*>(modal)->accept();
      });
    }
  });
  auto* import = window.findChild<QAction*>(QStringLiteral("mnuFile_ImportChannels"));
  clock.start();
  tick.start(1);
  dialogs.start(5);
  QTimer::singleShot(20, [&] {
    measuring = true;
    last = clock.nsecsElapsed() / 1000;
    import->trigger();
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  tick.stop();
  dialogs.stop();
  return round;
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 10000;
  int rounds = 5;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--rows") && i + 1 < argc) {
      rows = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strncmp(argv[i], "-platform", 9) != 0) {
      std::fprintf(stderr, "usage: qx70-import-stall-bench [--rows N] [--rounds N]\n");
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir folder;
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
  QApplication app(argc, argv);

  // A list as a big export from another program gives: every row a channel,
  // most of them beyond the radio's 199, so most lines of the report say why
  // a row was skipped.
  Files files;
  files.list = folder.filePath(QStringLiteral("long.csv")).toStdString();
  {
    std::ofstream out(files.list);
    out << "Location,Name,Frequency,Tone,rToneFreq\n";
    for (int r = 1; r <= rows; ++r) out << r << ",ch" << (r % 1000) << ",146.52,Tone,100\n";
  }
  Messages messages;
  MainWindow window({messages, files});
  window.show();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();

  std::vector<qint64> gaps, shown;
  for (int r = 0; r < rounds; ++r) {
    const Round round = ImportOnce(window);
    gaps.push_back(round.longestGapUs);
    shown.push_back(round.reportShownMs);
  }
  std::sort(gaps.begin(), gaps.end());
  std::sort(shown.begin(), shown.end());
  std::printf("import of a %d-row channel list with its report, %d rounds (offscreen: %s)\n", rows, rounds,
              QApplication::platformName() == QLatin1String("offscreen") ? "yes" : "no");
  std::printf("  longest event-loop stall: best %.1f ms, median %.1f ms, worst %.1f ms\n", gaps.front() / 1000.0,
              gaps[gaps.size() / 2] / 1000.0, gaps.back() / 1000.0);
  std::printf("  command to report shown:  best %lld ms, median %lld ms, worst %lld ms\n",
              static_cast<long long>(shown.front()), static_cast<long long>(shown[shown.size() / 2]),
              static_cast<long long>(shown.back()));
  return 0;
}
