#pragma once
// A manual clock with its timers, and a port with a scripted radio behind it,
// for driving CloneSession exactly: replies arrive when the script says, ticks
// fire when the clock reaches them.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/image/RadioImage.h"
#include "core/link/CloneSession.h"
#include "core/link/SerialPort.h"
#include "core/link/Timer.h"

namespace qx70::test {

using Bytes = std::vector<std::uint8_t>;

class ManualClock;

class ManualTimer : public Timer {
 public:
  explicit ManualTimer(ManualClock& clock) : clock_(clock) {}
  void Start(int periodMs) override;
  void Stop() override { active_ = false; }
  bool IsActive() const override { return active_; }
  void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

  ManualClock& clock_;
  bool active_ = false;
  int period_ = 0;
  long long due_ = 0;
  std::function<void()> handler_;
};

class ManualClock : public Pause {
 public:
  long long Now() const { return now_; }
  // Blocking pauses pass time without any event.
  void Wait(int milliseconds) override { now_ += milliseconds; }

  void At(long long time, std::function<void()> action) { scheduled_.push_back({time, seq_++, std::move(action)}); }
  void Register(ManualTimer* timer) { timers_.push_back(timer); }

  // Runs every event due up to now + ms, in time order (timers after
  // arrivals at the same moment), and stops early when `until` holds.
  void Advance(long long ms, const std::function<bool()>& until = {}) {
    const long long end = now_ + ms;
    while (!(until && until())) {
      long long next = end + 1;
      for (const auto& s : scheduled_) next = std::min(next, s.time);
      for (const ManualTimer* t : timers_)
        if (t->active_) next = std::min(next, t->due_);
      if (next > end) break;
      now_ = std::max(now_, next);
      auto it = std::min_element(scheduled_.begin(), scheduled_.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.time != b.time ? a.time < b.time : a.seq < b.seq;
      });
      if (it != scheduled_.end() && it->time <= now_) {
        auto action = std::move(it->action);
        scheduled_.erase(it);
        action();
        continue;
      }
      for (ManualTimer* t : timers_) {
        if (t->active_ && t->due_ <= now_) {
          t->due_ = now_ + std::max(t->period_, 1);
          if (t->handler_) t->handler_();
          break;
        }
      }
    }
    if (!(until && until())) now_ = std::max(now_, end);
  }

 private:
  struct Scheduled {
    long long time;
    long long seq;
    std::function<void()> action;
  };
  long long now_ = 0;
  long long seq_ = 0;
  std::vector<Scheduled> scheduled_;
  std::vector<ManualTimer*> timers_;
};

inline void ManualTimer::Start(int periodMs) {
  active_ = true;
  period_ = periodMs;
  due_ = clock_.Now() + periodMs;
}

// What the radio sends back for one frame, and after how long.
struct Reply {
  Bytes bytes;
  int afterMs = 2;
};

// A radio that answers as the real one does; tests override single frames.
class ScriptedRadio {
 public:
  ImageBytes memory{};
  // frame number (from 0, every frame sent) and frame -> reply; nullopt: the normal answer.
  std::function<std::optional<std::vector<Reply>>(int number, const Bytes& frame)> fault;

  std::vector<Reply> Answer(int number, const Bytes& frame) {
    if (fault) {
      if (auto r = fault(number, frame)) return *r;
    }
    switch (frame[0]) {
      case 0x02: return {{{kAck}}};
      case 'M': {
        Bytes ident;
        for (int i = 7; i >= 0; --i) ident.push_back(memory[static_cast<std::size_t>(addr::RadioIdent + i)]);
        return {{ident}};
      }
      case kAck: return {{{kAck}}};
      case 'R': {
        const int address = (frame[1] << 8) | frame[2];
        Bytes reply{'W', frame[1], frame[2], 0x10};
        for (int i = 0; i < 16; ++i) reply.push_back(memory[static_cast<std::size_t>(address + i)]);
        return {{reply}};
      }
      case 'W': {
        const int address = (frame[1] << 8) | frame[2];
        for (int i = 0; i < 16; ++i) memory[static_cast<std::size_t>(address + i)] = frame[4 + i];
        return {{{kAck}}};
      }
      default: return {};
    }
  }
};

class ScriptedPort : public SerialPort {
 public:
  ScriptedPort(ManualClock& clock, ScriptedRadio& radio) : clock_(clock), radio_(radio) {}

  bool Open() override {
    if (!openable) return false;
    open_ = true;
    ++opens;
    return true;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  std::string ErrorString() const override { return error; }
  void DiscardInput() override {
    waiting_.clear();
    ++discards;
  }
  void DiscardOutput() override {}
  void Send(std::span<const std::uint8_t> bytes) override {
    const Bytes frame(bytes.begin(), bytes.end());
    sent.push_back(frame);
    sentAt.push_back(clock_.Now());
    const int number = static_cast<int>(sent.size()) - 1;
    for (const Reply& r : radio_.Answer(number, frame)) {
      clock_.At(clock_.Now() + r.afterMs, [this, r] {
        if (!open_) return;  // nobody listening
        waiting_.insert(waiting_.end(), r.bytes.begin(), r.bytes.end());
        Deliver();
      });
    }
  }
  void SetReceiveThreshold(int n) override { threshold_ = n; }
  int BytesWaiting() const override { return static_cast<int>(waiting_.size()); }
  void SetReceiveHandler(ReceiveHandler handler) override { handler_ = std::move(handler); }

  bool openable = true;
  std::string error = "No such file or directory";  // what the system would say
  int opens = 0;
  int discards = 0;
  std::vector<Bytes> sent;
  std::vector<long long> sentAt;

 private:
  void Deliver() {
    while (threshold_ > 0 && handler_ && static_cast<int>(waiting_.size()) >= threshold_) {
      const Bytes chunk(waiting_.begin(), waiting_.begin() + threshold_);
      waiting_.erase(waiting_.begin(), waiting_.begin() + threshold_);
      handler_(chunk);
    }
  }

  ManualClock& clock_;
  ScriptedRadio& radio_;
  bool open_ = false;
  int threshold_ = 0;
  std::deque<std::uint8_t> waiting_;
  ReceiveHandler handler_;
};

// What the clone window would show, and a user who answers the question to
// retry from a script (then Cancel).
class RecordingHost : public CloneHost {
 public:
  void ShowProgress(float value, float maximum, const std::string& label) override {
    progress.push_back({value, maximum, label});
  }
  void ShowReadImage() override {
    ++readImagesShown;
    Note("read image shown");
  }
  void HideCloneWindow() override {
    hidden = true;
    Note("hidden");
  }
  void CloseCloneWindow() override {
    closed = true;
    Note("closed");
  }
  void ReportPortNotOpened(const std::string& systemError) override { Note("port not opened: " + systemError); }
  void ReportCompleted(CloneDirection direction) override {
    Note(direction == CloneDirection::Read ? "read completed" : "write completed");
  }
  void ReportWrongModel() override { Note("wrong model"); }
  bool RetryAfterFailure(const CloneFailure& failure) override {
    failures.push_back(failure);
    Note("retry?");
    if (retries.empty()) return false;
    const bool retry = retries.front();
    retries.pop_front();
    return retry;
  }

  struct Progress {
    float value;
    float maximum;
    std::string label;
  };
  std::vector<Progress> progress;
  int readImagesShown = 0;
  bool hidden = false;
  bool closed = false;
  std::vector<std::string> events;  // every call but progress, in order
  std::vector<CloneFailure> failures;
  std::deque<bool> retries;  // the answers to RetryAfterFailure; Cancel once they run out
  // Called at every event, to look at the session while the host has it.
  std::function<void(const std::string& event)> onEvent;

 private:
  void Note(const std::string& event) {
    events.push_back(event);
    if (onEvent) onEvent(event);
  }
};

}  // namespace qx70::test
