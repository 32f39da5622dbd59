#pragma once
// A clone without a window, for the command-line tool and the benchmark: the
// same session over QSerialPort and QTimer, run in its own event loop until
// it closes. Needs a QCoreApplication.

#include <QEventLoop>
#include <functional>
#include <string>

#include "core/link/CloneSession.h"
#include "qt/QtSerialPort.h"
#include "qt/QtTimers.h"

namespace qx70 {

class HeadlessClone : public CloneHost {
 public:
  using ProgressFunction = std::function<void(float value, float maximum, const std::string& label)>;

  HeadlessClone(CloneDirection direction, RadioImage& image, QtSerialPort& port, MessageBoxes& messages,
                Language language, ProgressFunction progress = {});

  // Runs the clone to its end; PortFailed when the port did not open.
  CloneOutcome Run();
  const CloneSession& Session() const { return session_; }

  void ShowProgress(float value, float maximum, const std::string& label) override;
  void ShowReadImage() override {}
  void HideCloneWindow() override {}
  void CloseCloneWindow() override;

 private:
  QtTimer sendTick_;
  QtTimer timeoutTick_;
  SleepPause pause_;
  ProgressFunction progress_;
  QEventLoop loop_;
  bool closed_ = false;
  CloneSession session_;
};

}  // namespace qx70
