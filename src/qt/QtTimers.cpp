/*
 * Runs the given handler at each tick of a precise timer, and offers a pause that blocks the
 * calling thread, its event loop included.
 */
#include "qt/QtTimers.h"

#include <QThread>

namespace qx70 {

QtTimer::QtTimer(QObject* parent) : QObject(parent) {
  // Millisecond ticks must really be milliseconds, not the coarse default.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // The handler is looked up at each tick, so it can be replaced while ticking; an empty one is
    // skipped.
    if (handler_) handler_();
  });
}

void QtTimer::Start(int periodMs) { timer_.start(periodMs); }
void QtTimer::Stop() { timer_.stop(); }
bool QtTimer::IsActive() const { return timer_.isActive(); }
void QtTimer::SetHandler(std::function<void()> handler) { handler_ = std::move(handler); }

void SleepPause::Wait(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

}  // namespace qx70
