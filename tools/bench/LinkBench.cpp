// qx70-link-bench: full reads and writes against the simulated radio, timed.
//   (a) without wire timing: what the program itself spends per exchange;
//   (b) with 9600-baud wire timing: the clone's time against the time the
//       cable needs for its bytes (read 6677 bytes, write 5061 bytes).
// --window runs the clones through the desktop program's clone window
// instead of the command-line tool's windowless clone. Run by hand; prints
// its figures.
#include <QApplication>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "core/program/Product.h"
#include "core/settings/GeneralSettings.h"
#include "core/text/TextTable.h"
#include "desktop/CloneWindow.h"
#include "desktop/MessageBoxes.h"
#include "qt/HeadlessClone.h"

using namespace qx70;

namespace {

// Exchanges that await a reply: handshake, ident, acknowledge, then per block
// the read and its acknowledge (read) or the write (write).
constexpr int kReadExchanges = 3 + 2 * 256;
constexpr int kWriteExchanges = 3 + 3 + 237;
// Bytes on the wire, both ways, 10 bits each at 9600 baud.
constexpr int kReadWireBytes = 6677;
constexpr int kWriteWireBytes = 5061;
constexpr double kSecondsPerByte = 10.0 / 9600.0;

struct Run {
  bool ok = false;
  double seconds = 0;
};

bool throughWindow = false;  // --window: the desktop program's clone window

// The clone window's boxes, answered at once: Cancel, so a failure ends the run.
class CancellingMessages : public MessageBoxes {
 public:
  MessageResult Show(const MessageRequest&) override { return MessageResult::Cancel; }
};

Run Clone(CloneDirection direction, const std::string& device) {
  RadioImage image = FirstRunBlankImage();
  QtSerialPort port(QString::fromStdString(device));
  CancellingMessages messages;
  const auto start = std::chrono::steady_clock::now();
  CloneOutcome outcome;
  if (throughWindow) {
    CloneWindow window(direction, image, port, messages, Language::English, nullptr);
    outcome = window.Run();
  } else {
    HeadlessClone clone(direction, image, port, Language::English);  // without decisions, a failure cancels
    outcome = clone.Run();
  }
  const auto end = std::chrono::steady_clock::now();
  return {outcome == CloneOutcome::Completed, std::chrono::duration<double>(end - start).count()};
}

// A number with a point whatever the locale (the application has set the C
// library's from the environment, and printf's %f would follow it),
// right-aligned in `width` characters.
std::string Fixed(double value, int decimals, int width = 0) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string number(text, end.ptr);
  if (number.size() < static_cast<std::size_t>(width))
    number.insert(0, static_cast<std::size_t>(width) - number.size(), ' ');
  return number;
}

int Usage() {
  std::fprintf(stderr,
               "usage: qx70-link-bench [--sim PATH] [--runs N] [--wire-runs N] [--no-wire] [--wire-only] [--window]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The clone window needs a QApplication; without a display, run with
  // QT_QPA_PLATFORM=offscreen.
  bool window = false;
  for (int i = 1; i < argc; ++i) window = window || !std::strcmp(argv[i], "--window");
  std::unique_ptr<QCoreApplication> app(window ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
  std::string simulator = QX70_SIM;
  int runs = 5;
  int wireRuns = 3;
  bool fast = true;
  bool wire = true;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--sim") && i + 1 < argc) {
      simulator = argv[++i];
    } else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--wire-runs") && i + 1 < argc) {
      wireRuns = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--no-wire")) {
      wire = false;
    } else if (!std::strcmp(argv[i], "--wire-only")) {
      fast = false;
    } else if (!std::strcmp(argv[i], "--window")) {
      throughWindow = true;
    } else {
      return Usage();
    }
  }

  if (fast) {
    sim::SimProcess radio(simulator, {});
    if (radio.Device().empty()) {
      std::fprintf(stderr, "qx70-link-bench: %s did not start\n", simulator.c_str());
      return 1;
    }
    std::printf("(a) no wire timing, %s, %d runs each, best and mean\n", throughWindow ? "clone window" : "no window",
                runs);
    for (CloneDirection direction : {CloneDirection::Read, CloneDirection::Write}) {
      const int exchanges = direction == CloneDirection::Read ? kReadExchanges : kWriteExchanges;
      double best = 1e9, total = 0;
      for (int r = 0; r < runs; ++r) {
        const Run run = Clone(direction, radio.Device());
        if (!run.ok) {
          std::fprintf(stderr, "qx70-link-bench: a clone failed\n");
          return 1;
        }
        best = std::min(best, run.seconds);
        total += run.seconds;
      }
      const double mean = total / runs;
      std::printf("  %-5s %3d exchanges: best %s ms (%s us/exchange), mean %s ms (%s us/exchange)\n",
                  direction == CloneDirection::Read ? "read" : "write", exchanges, Fixed(best * 1e3, 1, 7).c_str(),
                  Fixed(best / exchanges * 1e6, 1, 6).c_str(), Fixed(mean * 1e3, 1, 7).c_str(),
                  Fixed(mean / exchanges * 1e6, 1, 6).c_str());
    }
  }

  if (wire) {
    sim::SimProcess radio(simulator, {"--wire-timing", "--timing-report"});
    if (radio.Device().empty()) {
      std::fprintf(stderr, "qx70-link-bench: %s did not start\n", simulator.c_str());
      return 1;
    }
    std::printf("(b) 9600-baud wire timing, %s, %d runs each, best and median\n",
                throughWindow ? "clone window" : "no window", wireRuns);
    for (CloneDirection direction : {CloneDirection::Read, CloneDirection::Write}) {
      const int bytes = direction == CloneDirection::Read ? kReadWireBytes : kWriteWireBytes;
      const double limit = bytes * kSecondsPerByte;
      std::vector<double> times;
      for (int r = 0; r < wireRuns; ++r) {
        const Run run = Clone(direction, radio.Device());
        if (!run.ok) {
          std::fprintf(stderr, "qx70-link-bench: a clone failed\n");
          return 1;
        }
        times.push_back(run.seconds);
      }
      std::sort(times.begin(), times.end());
      const double median = times[times.size() / 2];
      std::printf("  %-5s %4d bytes on the wire: limit %s s; clone best %s s, ratio %s; median %s s, ratio %s\n",
                  direction == CloneDirection::Read ? "read" : "write", bytes, Fixed(limit, 3).c_str(),
                  Fixed(times.front(), 3).c_str(), Fixed(times.front() / limit, 4).c_str(), Fixed(median, 3).c_str(),
                  Fixed(median / limit, 4).c_str());
    }
  }
  return 0;
}
