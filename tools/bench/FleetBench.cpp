// qx70-fleet-bench: one qx70-cli write to N simulated radios at once, each on
// its own pseudo-terminal with 9600-baud wire timing, for N = 1, 2, 4, 8, 16,
// 32 and 64 side by side in one run (the rounds alternate N, so a busy moment
// of the machine falls on all of them; --sizes picks others). Prints, for each
// N, the tool's wall time (best, median, spread), its ratio to writing one
// radio, the tool's processor time and its peak memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "SimProcess.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/image/ChannelRecord.h"
#include "core/image/FrequencyCodec.h"

using namespace qx70;
using bench::Median;

namespace {

struct Run {
  bool ok = false;
  double seconds = 0;
  double cpuSeconds = 0;  // the tool's user and system time
  long maxRssKb = 0;
};

// One write to every radio, the tool's own resources measured.
Run WriteAll(const std::string& cli, const std::string& file,
             const std::vector<std::unique_ptr<sim::SimProcess>>& radios) {
  std::vector<std::string> words{cli, "write"};
  for (const auto& radio : radios) words.insert(words.end(), {"--port", radio->Device()});
  words.push_back(file);
  const bench::ChildRun child = bench::RunChild(std::move(words), true);
  return {child.ok, child.seconds, child.cpuSeconds, child.maxRssKb};
}

// What a simulator's --timing-report said of its last clone: the program's
// turnaround in all and the simulator's own lateness in all, in ms.
struct SimTiming {
  double turnaroundMs = 0;
  double lateMs = 0;
};

SimTiming LastTiming(const std::string& log) {
  SimTiming timing;
  std::ifstream in(log);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find("simulator late by") != std::string::npos) last = line;
  const std::size_t turn = last.find("in all ");
  const std::size_t late = last.find("late by ");
  if (turn != std::string::npos) timing.turnaroundMs = std::atof(last.c_str() + turn + 7);
  if (late != std::string::npos) timing.lateMs = std::atof(last.c_str() + late + 8);
  return timing;
}

int Usage() {
  std::fprintf(stderr, "usage: qx70-fleet-bench [--rounds N] [--sizes 1,2,4,...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cli = QX70_CLI;
  std::string simulator = QX70_SIM;
  int rounds = 3;
  std::vector<int> sizes{1, 2, 4, 8, 16, 32, 64};
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--sizes") && i + 1 < argc) {
      sizes.clear();
      for (const char* p = argv[++i]; *p;) {
        char* end = nullptr;
        const long n = std::strtol(p, &end, 10);
        if (end == p || n < 1 || n > 256) return Usage();
        sizes.push_back(static_cast<int>(n));
        p = *end == ',' ? end + 1 : end;
      }
      // The first size is the one the others are compared with.
      if (sizes.empty() || sizes.front() != 1) sizes.insert(sizes.begin(), 1);
      std::sort(sizes.begin() + 1, sizes.end());
    } else {
      return Usage();
    }
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qx70-fleet-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  RadioImage image;
  image.ClearImage();
  for (int c = 0; c < 150; ++c) EncodeFrequency(image, ChannelIndex(c), FrequencyField::Receive, "146.52000");
  const std::string file = (folder / "fleet.dat").string();
  if (!WriteFileAtomically(file, *EncodeDataFile(image.Bytes())).ok) return 1;

  // The simulators for the whole run; a write to N radios uses the first N.
  std::vector<std::unique_ptr<sim::SimProcess>> radios;
  std::vector<std::string> logs;
  for (int n = 0; n < *std::max_element(sizes.begin(), sizes.end()); ++n) {
    logs.push_back((folder / ("sim-" + std::to_string(n) + ".log")).string());
    radios.push_back(std::make_unique<sim::SimProcess>(
        simulator, std::vector<std::string>{"--wire-timing", "--timing-report"}, logs.back()));
    if (radios.back()->Device().empty()) {
      std::fprintf(stderr, "the simulator did not start\n");
      return 1;
    }
  }
  std::vector<std::vector<double>> seconds(sizes.size());
  std::vector<std::vector<double>> cpu(sizes.size());
  std::vector<std::vector<double>> turnarounds(sizes.size()), lateness(sizes.size());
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
      cpu[s].push_back(run.cpuSeconds);
      // Per radio, the mean over the radios of this write.
      double turnaround = 0, late = 0;
      for (int n = 0; n < sizes[s]; ++n) {
        const SimTiming t = LastTiming(logs[static_cast<std::size_t>(n)]);
        turnaround += t.turnaroundMs / sizes[s];
        late += t.lateMs / sizes[s];
      }
      turnarounds[s].push_back(turnaround);
      lateness[s].push_back(late);
      memory[s] = std::max(memory[s], run.maxRssKb);
    }
  }
  std::printf("qx70-cli write to N radios at 9600 baud (wire limit 5.272 s), %d rounds\n", rounds);
  std::printf(
      "(turnaround: from a reply's last byte to the program's next frame, a clone's sum, the mean of\n"
      " the radios; sim late: the simulators' own lateness against the cable's timing, the same way)\n");
  std::printf("%3s  %8s  %8s  %8s  %12s  %9s  %10s  %10s  %10s  %9s\n", "N", "best", "median", "worst", "ratio to N=1",
              "tool CPU", "peak RSS", "RSS to N=1", "turnaround", "sim late");
  const double one = Median(seconds[0]);
  for (std::size_t s = 0; s < sizes.size(); ++s) {
    const double median = Median(seconds[s]);
    std::printf("%3d  %7.3fs  %7.3fs  %7.3fs  %12.3f  %8.2fs  %7ld KB  %10.2f  %7.0f ms  %6.0f ms\n", sizes[s],
                *std::min_element(seconds[s].begin(), seconds[s].end()), median,
                *std::max_element(seconds[s].begin(), seconds[s].end()), median / one, Median(cpu[s]), memory[s],
                static_cast<double>(memory[s]) / static_cast<double>(memory[0]), Median(turnarounds[s]),
                Median(lateness[s]));
  }
  radios.clear();
  std::filesystem::remove_all(folder);
  return 0;
}
