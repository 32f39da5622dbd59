// qx70-cli-bench: how long qx70-cli takes to start and finish a small job
// (--version, show, export) against its floor, qx70-cli-floor (a program on Qt
// Core and SerialPort only). The programs run in turn round by round, so a
// busy moment of the machine falls on all of them; prints best, median and
// worst wall time of each and the ratio of its median to the floor's.
// --cli PATH measures another build of the tool.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/image/ChannelRecord.h"
#include "core/image/FrequencyCodec.h"

using namespace qx70;
using bench::Median;

namespace {

struct Timing {
  double wall = -1;  // seconds; negative when the command failed
  double cpu = 0;    // its user and system time
};

// Runs the command with its output thrown away.
Timing Time(std::vector<std::string> words) {
  const bench::ChildRun run = bench::RunChild(std::move(words), false);
  return {run.ok ? run.seconds : -1, run.cpuSeconds};
}

}  // namespace

int main(int argc, char** argv) {
  std::string cli = QX70_CLI;
  int rounds = 30;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--cli") && i + 1 < argc) {
      cli = argv[++i];
    } else {
      std::fprintf(stderr, "usage: qx70-cli-bench [--rounds N] [--cli PATH]\n");
      return 2;
    }
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qx70-cli-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  RadioImage image;
  image.ClearImage();
  for (int c = 0; c < 150; ++c) EncodeFrequency(image, ChannelIndex(c), FrequencyField::Receive, "146.52000");
  const std::string file = (folder / "bench.dat").string();
  if (!WriteFileAtomically(file, *EncodeDataFile(image.Bytes())).ok) return 1;

  struct Job {
    const char* name;
    std::vector<std::string> words;
    std::vector<double> seconds, cpu;
  };
  std::vector<Job> jobs{
      {"floor (Qt Core + SerialPort)", {QX70_CLI_FLOOR}, {}, {}},
      {"qx70-cli --version", {cli, "--version"}, {}, {}},
      {"qx70-cli show FILE", {cli, "show", file}, {}, {}},
      {"qx70-cli export FILE -o -", {cli, "export", file, "-o", "-"}, {}, {}},
  };
  for (Job& job : jobs) (void)Time(job.words);  // once each first, so every library is in the page cache
  for (int round = 0; round < rounds; ++round) {
    for (Job& job : jobs) {
      const Timing t = Time(job.words);
      if (t.wall < 0) {
        std::fprintf(stderr, "qx70-cli-bench: %s failed\n", job.name);
        return 1;
      }
      job.seconds.push_back(t.wall);
      job.cpu.push_back(t.cpu);
    }
  }
  std::printf(
      "start to finish, %d rounds: wall time best, median, worst, the median's ratio to the floor's;\n"
      "then the median processor time (user + system) and its ratio to the floor's\n",
      rounds);
  const double floor = Median(jobs[0].seconds);
  const double floorCpu = Median(jobs[0].cpu);
  for (const Job& job : jobs)
    std::printf("  %-30s %6.2f ms  %6.2f ms  %6.2f ms  %5.2f   cpu %6.2f ms  %5.2f\n", job.name,
                1e3 * *std::min_element(job.seconds.begin(), job.seconds.end()), 1e3 * Median(job.seconds),
                1e3 * *std::max_element(job.seconds.begin(), job.seconds.end()), Median(job.seconds) / floor,
                1e3 * Median(job.cpu), Median(job.cpu) / floorCpu);
  std::filesystem::remove_all(folder);
  return 0;
}
