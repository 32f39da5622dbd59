#pragma once
// Runs qx70-cli (QX70_CLI) as a child process that the test can signal while
// it works, as a user pressing Ctrl+C or a service manager stopping it would.
// Its stderr goes to a file; Wait gives up on it after a limit, so a tool
// that hangs fails the test instead of stalling the suite.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace qx70::test {

class CliProcess {
 public:
  explicit CliProcess(const std::string& arguments) {
    static int serial = 0;
    errFile_ = std::filesystem::temp_directory_path() /
               ("qx70-cli-proc-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::vector<std::string> words{QX70_CLI};
    std::istringstream in(arguments);
    for (std::string w; in >> w;) words.push_back(w);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(err, STDERR_FILENO);
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~CliProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove(errFile_);
  }
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  void Signal(int signal) const { ::kill(pid_, signal); }

  // The exit status; -1 when it did not exit by itself within the limit (it
  // is killed then) or ended by a signal.
  int Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Err() const {
    std::ifstream err(errFile_);
    return std::string(std::istreambuf_iterator<char>(err), {});
  }

 private:
  pid_t pid_ = -1;
  std::filesystem::path errFile_;
};

}  // namespace qx70::test
