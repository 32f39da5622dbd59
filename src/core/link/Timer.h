#pragma once
// Ticks delivered on the user-interface thread, and the short blocking pause
// the serial link needs. QTimer stands behind them in the programs, a manual
// clock in the tests.

#include <functional>

namespace qx70 {

class Timer {
 public:
  virtual ~Timer() = default;
  // Starts (or restarts) the tick: it fires every periodMs milliseconds until
  // stopped. A period of 0 fires as soon as the events already waiting have
  // been handled.
  virtual void Start(int periodMs) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
  virtual void SetHandler(std::function<void()> handler) = 0;
};

class Pause {
 public:
  virtual ~Pause() = default;
  // Blocks for the given time; no tick or notification is handled meanwhile.
  virtual void Wait(int milliseconds) = 0;
};

}  // namespace qx70
