#pragma once
// SIGINT, SIGTERM and SIGHUP while a clone runs, delivered as an event of the Qt
// event loop: the signal handler only writes the signal's number into a pipe
// (all it may safely do), and a QSocketNotifier on the pipe's other end calls
// the owner's function on the loop, where the clone can be stopped properly.
// The previous handlers are back when the notifier goes.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace qx70 {

class InterruptNotifier : public QObject {
  Q_OBJECT
 public:
  explicit InterruptNotifier(std::function<void(int signal)> onSignal);
  ~InterruptNotifier() override;
  InterruptNotifier(const InterruptNotifier&) = delete;
  InterruptNotifier& operator=(const InterruptNotifier&) = delete;

  // The first signal that came, 0 for none.
  int Caught() const { return caught_; }

 private:
  void Read();

  std::function<void(int)> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
  int caught_ = 0;
};

}  // namespace qx70
