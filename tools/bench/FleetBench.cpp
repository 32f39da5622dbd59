// qx70-fleet-bench: one qx70-cli write to N simulated radios at once, each on
// its own pseudo-terminal with 9600-baud wire timing, for N = 1, 2, 4, 8 side
// by side in one run (the rounds alternate N, so a busy moment of the machine
// falls on all of them). Prints, for each N, the tool's wall time (best and
// median), its ratio to writing one radio, and the tool's peak memory. Run by
// hand.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/image/ChannelRecord.h"
#include "core/image/FrequencyCodec.h"

using namespace qx70;

namespace {

struct Run {
  bool ok = false;
  double seconds = 0;
  long maxRssKb = 0;
};

// One write to every radio, the tool's own resources measured.
Run WriteAll(const std::string& cli, const std::string& file,
             const std::vector<std::unique_ptr<sim::SimProcess>>& radios) {
  std::vector<std::string> words{cli, "write"};
  for (const auto& radio : radios) words.insert(words.end(), {"--port", radio->Device()});
  words.push_back(file);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    if (FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
    if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.maxRssKb = usage.ru_maxrss;
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cli = QX70_CLI;
  std::string simulator = QX70_SIM;
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: qx70-fleet-bench [--rounds N]\n");
      return 2;
    }
  }
  const std::vector<int> sizes{1, 2, 4, 8};
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qx70-fleet-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  RadioImage image;
  image.ClearImage();
  for (int c = 0; c < 150; ++c) EncodeFrequency(image, ChannelIndex(c), FrequencyField::Receive, "146.52000");
  const std::string file = (folder / "fleet.dat").string();
  if (!WriteFileAtomically(file, *EncodeDataFile(image.Bytes())).ok) return 1;

  // Eight simulators for the whole run; a write to N radios uses the first N.
  std::vector<std::unique_ptr<sim::SimProcess>> radios;
  for (int n = 0; n < sizes.back(); ++n) {
    radios.push_back(std::make_unique<sim::SimProcess>(simulator, std::vector<std::string>{"--wire-timing"}));
    if (radios.back()->Device().empty()) {
      std::fprintf(stderr, "the simulator did not start\n");
      return 1;
    }
  }
  std::vector<std::vector<double>> seconds(sizes.size());
  std::vector<long> memory(sizes.size(), 0);
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t s = 0; s < sizes.size(); ++s) {
      std::vector<std::unique_ptr<sim::SimProcess>> used;
      for (int n = 0; n < sizes[s]; ++n) used.push_back(std::move(radios[static_cast<std::size_t>(n)]));
      const Run run = WriteAll(cli, file, used);
      for (int n = 0; n < sizes[s]; ++n)
        radios[static_cast<std::size_t>(n)] = std::move(used[static_cast<std::size_t>(n)]);
      if (!run.ok) {
        std::fprintf(stderr, "the write to %d radios failed\n", sizes[s]);
        return 1;
      }
      seconds[s].push_back(run.seconds);
      memory[s] = std::max(memory[s], run.maxRssKb);
    }
  }
  std::printf("qx70-cli write to N radios at 9600 baud, %d rounds\n", rounds);
  std::printf("%3s  %8s  %8s  %14s  %10s  %12s\n", "N", "best", "median", "ratio to N=1", "peak RSS", "RSS to N=1");
  const double one = Median(seconds[0]);
  for (std::size_t s = 0; s < sizes.size(); ++s) {
    const double median = Median(seconds[s]);
    std::printf("%3d  %7.2fs  %7.2fs  %14.3f  %7ld KB  %12.2f\n", sizes[s],
                *std::min_element(seconds[s].begin(), seconds[s].end()), median, median / one, memory[s],
                static_cast<double>(memory[s]) / static_cast<double>(memory[0]));
  }
  radios.clear();
  std::filesystem::remove_all(folder);
  return 0;
}
