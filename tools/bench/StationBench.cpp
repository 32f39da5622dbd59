// qx70-station-bench: the programming station's window, offscreen, programming
// 1, 4 and 8 simulated radios at 9600-baud wire timing (backup, write and
// verify each), the sizes alternating round by round. Prints for each size
// the time until every tile has ended (best and median), its ratio to one
// radio and to the wire limit of the three steps (read 6677 bytes, write 5061,
// read 6677), and the longest the window's event loop went without running
// (a 5 ms timer's largest gap beyond its period). Run by hand.
#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "SimProcess.h"
#include "core/program/ProgramState.h"
#include "desktop/MessageBoxes.h"
#include "desktop/StationWindow.h"

using namespace qx70;
using bench::Median;

namespace {

constexpr double kByteSeconds = 10.0 / 9600.0;
constexpr double kWireLimit = (6677 + 5061 + 6677) * kByteSeconds;  // read, write, read

class NoBoxes : public MessageBoxes {
 public:
  MessageResult Show(const MessageRequest& request) override {
    std::fprintf(stderr, "message: %s\n", request.text.c_str());
    return MessageResult::Ok;
  }
};

struct Run {
  double seconds = 0;
  double stallMs = 0;
  bool ok = false;
};

Run Program(ProgramState& state, const std::vector<std::unique_ptr<sim::SimProcess>>& radios) {
  std::vector<StationPort> ports;
  for (const auto& radio : radios) ports.push_back({radio->Device(), "simulated radio", ""});
  NoBoxes boxes;
  StationWindow window(state, boxes, [ports] { return ports; });
  window.show();
  for (QCheckBox* box : window.findChildren<QCheckBox*>(QStringLiteral("chkTakesPart"))) box->setChecked(true);
  const auto tiles = window.findChildren<QFrame*>(QStringLiteral("fraTile"));
  const auto running = [&] {
    for (QFrame* tile : tiles)
      if (tile->property("result").toString() == QLatin1String("running")) return true;
    return false;
  };
  // The event loop's health: a 5 ms timer, and the longest gap between its ticks.
  QElapsedTimer clock;
  qint64 last = 0, worst = 0;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    worst = std::max(worst, now - last);
    last = now;
  });
  clock.start();
  tick.start(5);
  window.findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
  while (running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  Run run;
  run.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  run.stallMs = std::max(0.0, static_cast<double>(worst) / 1e6 - 5.0);
  run.ok = std::all_of(tiles.begin(), tiles.end(),
                       [](QFrame* t) { return t->property("result").toString() == QLatin1String("verified"); });
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 1;
  std::vector<int> sizes{1, 4, 8};
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--sizes") && i + 1 < argc) {
      // How many radios each run drives, e.g. 1,4,8; the first is the one the ratios are to.
      sizes.clear();
      std::string list = argv[++i];
      for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        sizes.push_back(std::clamp(std::atoi(list.substr(start, comma - start).c_str()), 1, 64));
        start = comma + 1;
      }
    } else if (std::strncmp(argv[i], "-platform", 9) != 0) {
      std::fprintf(stderr, "usage: qx70-station-bench [--rounds N] [--sizes 1,4,8]\n");
      return 2;
    }
  }
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("qx70-station-bench-" + std::to_string(::getpid()))).string();
  ProgramState state;
  state.language = Language::English;
  state.backupFolder = folder + "/backups";
  state.image.SetBandLimits({136, 174});
  state.image.ClearImage();

  std::vector<std::unique_ptr<sim::SimProcess>> radios;
  for (int n = 0; n < *std::max_element(sizes.begin(), sizes.end()); ++n)
    radios.push_back(std::make_unique<sim::SimProcess>(QX70_SIM, std::vector<std::string>{"--wire-timing"}));
  std::vector<std::vector<Run>> runs(sizes.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t s = 0; s < sizes.size(); ++s) {
      std::vector<std::unique_ptr<sim::SimProcess>>& all = radios;
      std::vector<std::unique_ptr<sim::SimProcess>> chosen;
      for (int n = 0; n < sizes[s]; ++n) chosen.push_back(std::move(all[static_cast<std::size_t>(n)]));
      const Run run = Program(state, chosen);
      for (int n = 0; n < sizes[s]; ++n)
        all[static_cast<std::size_t>(n)] = std::move(chosen[static_cast<std::size_t>(n)]);
      if (!run.ok) std::fprintf(stderr, "round %d, %d radios: not every radio was verified\n", round + 1, sizes[s]);
      runs[s].push_back(run);
    }
  }
  std::printf("wire limit of backup + write + verify: %.3f s\n", kWireLimit);
  std::printf("radios  best      median    ratio to one  ratio to the wire limit  longest stall\n");
  double one = 0;
  for (std::size_t s = 0; s < sizes.size(); ++s) {
    std::vector<double> seconds;
    double stall = 0;
    for (const Run& run : runs[s]) {
      seconds.push_back(run.seconds);
      stall = std::max(stall, run.stallMs);
    }
    const double best = *std::min_element(seconds.begin(), seconds.end());
    if (s == 0) one = best;
    std::printf("%-6d  %6.2f s  %6.2f s  %12.3f  %23.3f  %10.1f ms\n", sizes[s], best, Median(seconds), best / one,
                best / kWireLimit, stall);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
