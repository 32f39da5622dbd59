// qx70-startup-bench: the desktop program's start, from starting the process
// to its first painted window, against a bare Qt window (qx70-bare-window: a
// menu bar and a 199 x 9 table) in the same language, English and Chinese.
// A probe that Qt loads into both (a generic plugin, see PaintProbe.cpp)
// reports the moment of the first paint. The programs run in turn round by
// round; prints best, median and worst of each and the ratio of the medians.
// The program's remembered settings live in a temporary folder; both run on
// the offscreen platform unless QT_QPA_PLATFORM says otherwise.
//
// With --instructions each program runs once more under valgrind's callgrind
// (when valgrind is installed) and the instructions from its start to its
// first paint are printed: unlike the time, they are the same from run to
// run, which on a busy machine tells a small change from the noise.
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"

using qx70::bench::Median;

namespace {

long long MonotonicNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts the program with the probe (under `wrapper`, when given) and
// returns what it wrote to its standard error.
std::string RunWithProbe(std::vector<std::string> words, const std::string& configHome,
                         const std::vector<std::string>& wrapper = {}) {
  words.insert(words.begin(), wrapper.begin(), wrapper.end());
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const long long start = MonotonicNs();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
    ::setenv("QX70_PROBE_START_NS", std::to_string(start).c_str(), 1);
    ::setenv("QT_PLUGIN_PATH", QX70_PROBE_PLUGIN_PATH, 1);
    ::setenv("QT_QPA_GENERIC_PLUGINS", "qx70paintprobe", 1);
    ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  std::string err;
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) err.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return err;
}

// The probe's figure in ms (negative: no figure came).
double FirstPaintMs(const std::vector<std::string>& words, const std::string& configHome) {
  const std::string err = RunWithProbe(words, configHome);
  const std::size_t at = err.find("qx70-paint-probe ");
  if (at == std::string::npos) return -1;
  return std::atof(err.c_str() + at + 17) / 1e6;
}

// Instructions from the start to the first paint, counted by callgrind
// (negative: valgrind did not run or counted nothing).
double Instructions(const std::vector<std::string>& words, const std::string& configHome) {
  const std::string err =
      RunWithProbe(words, configHome, {"/usr/bin/valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"});
  const std::size_t at = err.find("Collected : ");
  if (at == std::string::npos) return -1;
  return std::atof(err.c_str() + at + 12);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  std::string program = QX70_DESKTOP;
  bool instructions = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--program") && i + 1 < argc) {
      program = argv[++i];
    } else if (!std::strcmp(argv[i], "--instructions")) {
      instructions = true;
    } else {
      std::fprintf(stderr, "usage: qx70-startup-bench [--rounds N] [--program PATH] [--instructions]\n");
      return 2;
    }
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qx70-startup-bench-" + std::to_string(::getpid()));
  struct Job {
    const char* name;
    std::vector<std::string> words;
    std::string config;
    std::vector<double> ms;
  };
  std::vector<Job> jobs;
  for (const char* lang : {"en", "zh"}) {
    const std::string config = (folder / lang).string();
    std::filesystem::create_directories(config + "/QX70");
    std::ofstream(config + "/QX70/BackUp.conf")
        << "[General]\nLanguage=" << (std::strcmp(lang, "en") ? 1 : 0) << "\nLastFreq=ED\nLastModel=0\n";
    jobs.push_back(
        {lang[0] == 'e' ? "bare window, English" : "bare window, Chinese", {QX70_BARE_WINDOW, lang}, config, {}});
    jobs.push_back({lang[0] == 'e' ? "qx70, English" : "qx70, Chinese", {program}, config, {}});
  }
  for (Job& job : jobs) FirstPaintMs(job.words, job.config);  // every library in the page cache first
  for (int round = 0; round < rounds; ++round) {
    for (Job& job : jobs) {
      const double ms = FirstPaintMs(job.words, job.config);
      if (ms < 0) {
        std::fprintf(stderr, "qx70-startup-bench: %s reported no first paint\n", job.name);
        return 1;
      }
      job.ms.push_back(ms);
    }
  }
  std::printf(
      "start to the first painted window (%s), %d rounds: best, median, worst; the median's ratio to\n"
      "the bare window's in the same language\n",
      std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "offscreen", rounds);
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    const Job& job = jobs[j];
    const double floor = Median(jobs[j & ~std::size_t{1}].ms);
    std::printf("  %-22s %7.1f ms  %7.1f ms  %7.1f ms  %5.3f\n", job.name,
                *std::min_element(job.ms.begin(), job.ms.end()), Median(job.ms),
                *std::max_element(job.ms.begin(), job.ms.end()), Median(job.ms) / floor);
  }
  if (instructions) {
    if (::access("/usr/bin/valgrind", X_OK) != 0) {
      std::printf("instructions: valgrind is not installed\n");
    } else {
      std::printf(
          "instructions from the start to the first paint (valgrind --tool=callgrind), and the ratio to\n"
          "the bare window's in the same language\n");
      std::vector<double> counts;
      for (const Job& job : jobs) counts.push_back(Instructions(job.words, job.config));
      for (std::size_t j = 0; j < jobs.size(); ++j) {
        const double floor = counts[j & ~std::size_t{1}];
        if (counts[j] < 0) {
          std::printf("  %-22s (no count)\n", jobs[j].name);
          continue;
        }
        std::printf("  %-22s %8.1f M  %5.3f\n", jobs[j].name, counts[j] / 1e6, floor > 0 ? counts[j] / floor : 0.0);
      }
    }
  }
  std::filesystem::remove_all(folder);
  return 0;
}
