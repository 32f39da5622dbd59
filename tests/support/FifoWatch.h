#pragma once
// A FIFO that tells whether anybody opened it for reading. A reader's open()
// of a FIFO waits for a writer, which froze a program that opened one by
// mistake; here a thread keeps trying to open the FIFO for writing without
// waiting, which works only while a reader has it open (or waits in open()).
// When that happens it is noted, and the writer closes at once: the reader
// sees an empty file and goes on, so a test of a program that does open it
// fails instead of hanging.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace qx70::test {

class FifoWatch {
 public:
  explicit FifoWatch(std::string path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0644) == 0;
    watcher_ = std::thread([this] {
      while (!stop_) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          opened_ = true;
          ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~FifoWatch() {
    stop_ = true;
    watcher_.join();
    ::unlink(path_.c_str());
  }
  FifoWatch(const FifoWatch&) = delete;
  FifoWatch& operator=(const FifoWatch&) = delete;

  bool Made() const { return made_; }
  // Whether anybody has opened the FIFO for reading so far.
  bool Opened() const { return opened_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool made_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread watcher_;
};

}  // namespace qx70::test
