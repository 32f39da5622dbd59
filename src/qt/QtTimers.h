#pragma once
// The clone's ticks on QTimer, and the short pause.

#include <QObject>
#include <QTimer>

#include "core/link/Timer.h"

namespace qx70 {

class QtTimer : public QObject, public Timer {
  Q_OBJECT
 public:
  explicit QtTimer(QObject* parent = nullptr);
  void Start(int periodMs) override;
  void Stop() override;
  bool IsActive() const override;
  void SetHandler(std::function<void()> handler) override;

 private:
  QTimer timer_;
  std::function<void()> handler_;
};

class SleepPause : public Pause {
 public:
  void Wait(int milliseconds) override;
};

}  // namespace qx70
