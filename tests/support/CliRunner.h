#pragma once
// Runs qx70-cli as a user or a script does (QX70_CLI is the built tool's path,
// set by the test's CMakeLists), capturing its exit status, stdout and stderr;
// RunCommand does the same for any command line.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qx70::test {

struct CliRun {
  int status = -1;  // exit status, -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

// Runs a shell command line, capturing as RunCli does.
inline CliRun RunCommand(const std::string& commandLine) {
  namespace fs = std::filesystem;
  static int serial = 0;
  const fs::path errFile =
      fs::temp_directory_path() / ("qx70-cli-err-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
  const std::string command = commandLine + " 2>" + errFile.string();
  CliRun run;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ifstream err(errFile);
  run.err.assign(std::istreambuf_iterator<char>(err), {});
  fs::remove(errFile);
  return run;
}

inline CliRun RunCli(const std::string& arguments) { return RunCommand(std::string(QX70_CLI) + " " + arguments); }

}  // namespace qx70::test
