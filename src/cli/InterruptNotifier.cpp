/*
 * Turns stop signals into calls on the Qt event loop. OnSignal has no object to reach, so the pipe
 * and the saved handlers are file-wide, and two live notifiers would overwrite each other's.
 */
#include "cli/InterruptNotifier.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace qx70 {

namespace {

int signalPipe[2] = {-1, -1};
struct sigaction previousInt {};
struct sigaction previousTerm {};
struct sigaction previousHup {};

// errno is restored because the signal may land between a failed call and the code that reads its
// errno.
void OnSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &number, 1);
  errno = saved;
}

}  // namespace

InterruptNotifier::InterruptNotifier(std::function<void(int signal)> onSignal) : onSignal_(std::move(onSignal)) {
  // Without a pipe notifier_ stays null and no handler is installed, which the destructor checks
  // for.
  if (::pipe(signalPipe) != 0) return;
  for (int fd : signalPipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &InterruptNotifier::Read);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, &previousInt);
  ::sigaction(SIGTERM, &action, &previousTerm);
  // A closed terminal or SSH session is a stop like any other: the radios
  // still hear "E".
  ::sigaction(SIGHUP, &action, &previousHup);
}

InterruptNotifier::~InterruptNotifier() {
  if (!notifier_) return;
  ::sigaction(SIGINT, &previousInt, nullptr);
  ::sigaction(SIGTERM, &previousTerm, nullptr);
  ::sigaction(SIGHUP, &previousHup, nullptr);
  // The old handlers are back by now, so no new signal writes to a closed pipe.
  notifier_.reset();
  for (int& fd : signalPipe) {
    ::close(fd);
    fd = -1;
  }
}

void InterruptNotifier::Read() {
  unsigned char number = 0;
  // Drains the pipe; the non-blocking read ends the loop once it is empty.
  while (::read(signalPipe[0], &number, 1) == 1) {
    if (caught_ != 0) continue;  // a second Ctrl+C while stopping changes nothing
    caught_ = number;
    if (onSignal_) onSignal_(number);
  }
}

}  // namespace qx70
