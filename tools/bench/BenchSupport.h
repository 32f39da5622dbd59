#pragma once
// What the benchmarks share: the median of their rounds and a program run as
// a child with its wall time and resources.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace qx70::bench {

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct ChildRun {
  bool ok = false;        // exit status 0
  double seconds = 0;     // wall time from the fork to the end
  double cpuSeconds = 0;  // the child's user and system time
  long maxRssKb = 0;      // the child's peak memory
};

inline double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Runs words[0] with the rest as its arguments, its standard output (and,
// with quietErrors, its standard error) thrown away.
inline ChildRun RunChild(std::vector<std::string> words, bool quietErrors) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    if (FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
    if (quietErrors)
      if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  ChildRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  run.maxRssKb = usage.ru_maxrss;
  return run;
}

}  // namespace qx70::bench
