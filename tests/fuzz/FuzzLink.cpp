// A whole clone, read or write, against a radio whose every reply the input
// decides: the right answer, silence, a short answer, random bytes, the answer
// followed by junk, or bursts of stray bytes ahead of it, each after a delay
// the input also picks. Once the input runs out the radio answers correctly.
//
// Whatever the radio does: a read that does not complete leaves the image as
// it was, a write never changes it, and the session ends (its window closes)
// within a bounded time on the manual clock.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/FakeLink.h"

namespace {

using namespace qx70;
using namespace qx70::test;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr int kLongestDelayMs = 700;  // beyond the reply time-out
constexpr int kMostRetries = 3;
// Every exchange of every attempt waiting out its longest delay and a full
// time-out, with room for the ticks and pauses in between.
constexpr long long kBoundMs = static_cast<long long>(kMostRetries + 1) * (kReadFinalStep + 2) *
                               (kLongestDelayMs + kReplyTimeoutMs + kSendTickMs + kClosePauseMs);

int Delay(Input& in) {
  const std::uint8_t choice = in.Byte();
  return choice < 192 ? 1 + choice % 3 : (choice * 37) % (kLongestDelayMs + 1);
}

Bytes Junk(Input& in, int most) {
  Bytes junk(static_cast<std::size_t>(in.Byte() % (most + 1)));
  for (auto& b : junk) b = in.Byte();
  return junk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const CloneDirection direction = in.Byte() & 1 ? CloneDirection::Write : CloneDirection::Read;

  // The radio's memory and the image differ everywhere but in the ident, so a
  // read that wrongly touched the image would show.
  ScriptedRadio honest;
  RadioImage image;
  for (int a = 0; a < kImageSize; ++a) {
    honest.memory[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(a * 7 + 1);
    image[a] = static_cast<std::uint8_t>(a * 7 + 2);
  }
  const bool wrongIdent = in.Byte() < 8;
  for (int i = 0; i < 8; ++i) {
    honest.memory[static_cast<std::size_t>(addr::RadioIdent + i)] = static_cast<std::uint8_t>(0x30 + i);
    image[addr::RadioIdent + i] = static_cast<std::uint8_t>(0x30 + i + (wrongIdent ? 1 : 0));
  }
  const ImageBytes before = image.Bytes();

  ScriptedRadio radio;
  radio.fault = [&](int number, const Bytes& frame) -> std::optional<std::vector<Reply>> {
    std::vector<Reply> replies = honest.Answer(number, frame);
    if (in.Empty()) return replies;
    const std::uint8_t kind = in.Byte() % 8;
    switch (kind) {
      case 0:
      case 1:
      case 2: break;  // the right answer
      case 3: replies.clear(); break;
      case 4:
        for (Reply& r : replies) r.bytes.resize(r.bytes.empty() ? 0 : in.Byte() % r.bytes.size());
        break;
      case 5: replies = {{Junk(in, 24)}}; break;
      case 6:
        for (Reply& r : replies) {
          const Bytes junk = Junk(in, 8);
          r.bytes.insert(r.bytes.end(), junk.begin(), junk.end());
        }
        break;
      case 7: {
        std::vector<Reply> bursts;
        for (int n = in.Byte() % 6; n > 0; --n) bursts.push_back({Junk(in, 6), Delay(in)});
        replies.insert(replies.begin(), bursts.begin(), bursts.end());
        break;
      }
    }
    for (Reply& r : replies)
      if (kind != 7) r.afterMs = Delay(in);
    return replies;
  };

  ManualClock clock;
  ManualTimer sendTick(clock);
  ManualTimer timeoutTick(clock);
  ManualTimer handshakeLimit(clock);
  clock.Register(&sendTick);
  clock.Register(&timeoutTick);
  clock.Register(&handshakeLimit);
  ScriptedPort port(clock, radio);
  RecordingHost host;
  for (int n = in.Byte() % (kMostRetries + 1); n > 0; --n) host.retries.push_back(true);
  {
    CloneSession session(direction, image, {port, sendTick, timeoutTick, handshakeLimit, clock}, host,
                         Language::English);
    if (!session.Start()) std::abort();
    clock.Advance(kBoundMs, [&host] { return host.closed; });
    if (!host.closed) std::abort();  // still running after the bound
    const bool completed = session.Outcome() == CloneOutcome::Completed;
    if (direction == CloneDirection::Write || !completed) {
      if (image.Bytes() != before) std::abort();
    }
    if (completed && direction == CloneDirection::Read && wrongIdent) std::abort();
  }
  return 0;
}
