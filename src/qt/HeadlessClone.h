#pragma once
// A clone without a window, for the command-line tool and the benchmark: the
// same session over QSerialPort and QTimer, run in its own event loop until
// it closes. What a window would show, and whether to retry, go to the
// owner's decisions. Needs a QCoreApplication.

#include <QEventLoop>
#include <functional>
#include <string>

#include "core/link/CloneSession.h"
#include "qt/QtSerialPort.h"
#include "qt/QtTimers.h"

namespace qx70 {

// What the owner of a windowless clone hears and decides. Any of them may be
// left empty: the report then goes unheard, and a failure cancels the clone.
struct CloneDecisions {
  std::function<void(float value, float maximum, const std::string& label)> progress;
  std::function<void(const std::string& systemError)> portNotOpened;
  std::function<void(CloneDirection direction)> completed;
  std::function<void()> wrongModel;
  // True starts the clone again from the handshake, false cancels it.
  std::function<bool(const CloneFailure& failure)> retryAfterFailure;
};

class HeadlessClone : public CloneHost {
 public:
  HeadlessClone(CloneDirection direction, RadioImage& image, QtSerialPort& port, Language language,
                CloneDecisions decisions = {});

  // Runs the clone to its end; PortFailed when the port did not open.
  CloneOutcome Run();
  // Starts the clone and returns at once, for several clones on one event
  // loop: closed runs on the loop once the clone is over (the clone may be
  // destroyed there). False, and closed never runs, when the port did not open.
  bool Start(std::function<void()> closed);
  const CloneSession& Session() const { return session_; }
  // Stops the running clone: "E" goes out, Run returns Interrupted.
  void Interrupt() { session_.Interrupt(); }

  void ShowProgress(float value, float maximum, const std::string& label) override;
  void ShowReadImage() override {}
  void HideCloneWindow() override {}
  void CloseCloneWindow() override;
  void ReportPortNotOpened(const std::string& systemError) override;
  void ReportCompleted(CloneDirection direction) override;
  void ReportWrongModel() override;
  bool RetryAfterFailure(const CloneFailure& failure) override;

 private:
  // The session's three timers, as the desktop's clone window has them.
  QtTimer sendTimer_;       // the send tick
  QtTimer timeoutTimer_;    // the reply's time-out
  QtTimer handshakeTimer_;  // the handshake's limit
  SleepPause pause_;
  CloneDecisions decisions_;
  QEventLoop loop_;
  bool closed_ = false;
  std::function<void()> onClosed_;  // Start's; Run quits its own loop instead
  CloneSession session_;
};

}  // namespace qx70
