#pragma once
// One clone with the radio: reading its whole memory into the image, or
// writing the image into it, one 16-byte block per exchange.
//
// The radio is the peer we cannot change, so every frame, every reply length,
// the ACK byte, the order of the exchanges and the 500 ms limit per exchange
// are exactly what the radio expects:
//
//   handshake   02 'P' 'R' 'O' 'G' 'R' 'A'       -> 06
//   ident       'M' 02                           -> 8 bytes, the radio's ident
//   acknowledge 06                               -> 06
//   read block  'R' hi lo 10                     -> 20 bytes, data in bytes 5..20
//   write block 'W' hi lo 10 + 16 data bytes     -> 06
//   end         'E'                              -> nothing
//
// A read: handshake, ident + acknowledge, then read + acknowledge for blocks 0
// to 255, then "E". A write: handshake, ident + acknowledge, the in-use bitmap
// zeroed (0x0E20, 0x0E30), the band block 0x0FF0, blocks 0 to 236, then "E";
// 0x0ED0..0x0FEF are never written.
//
// The session is a state machine over (Step, AckPhase), fed four events: the
// send tick, the bytes of a reply, the time-out tick and the handshake's
// limit; its owner may also interrupt it. It talks to the port and the three
// timers through their interfaces, and to its host through CloneHost: the
// host shows what happened and decides, after a failed exchange, whether to
// start again.
//
// A read fills a copy of the image: only when the last block has arrived does
// the copy replace the image, so a read that fails, is cancelled or refused
// leaves the image exactly as it was.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/image/RadioImage.h"
#include "core/link/SerialPort.h"
#include "core/link/Timer.h"
#include "core/text/TextTable.h"

namespace qx70 {

enum class CloneDirection { Read = 0, Write = 1 };

inline constexpr std::uint8_t kAck = 0x06;
inline constexpr int kReadFinalStep = 258;
inline constexpr int kWriteFinalStep = 242;
inline constexpr int kNothingSent = 800;  // SentStep when no reply is outstanding; never a step
inline constexpr int kReplyTimeoutMs = 500;
// However many stray bytes come before it, the ACK to the handshake must come
// within this time of sending the handshake: a device that keeps talking
// (a GPS receiver or a modem on the wrong port) is not the radio.
inline constexpr int kHandshakeLimitMs = 2000;
// The send tick starts a clone and a retry, and sends "E" after the last
// reply; every other frame goes out as soon as the reply before it is handled.
inline constexpr int kSendTickMs = 1;
inline constexpr int kClosePauseMs = 5;  // the trial open's pause between opening and closing
inline constexpr float kReadProgressMaximum = 256;
inline constexpr float kWriteProgressMaximum = 237;
inline constexpr int kLastWrittenBlock = 236;  // a write sends blocks 0..236 and the band block

enum class FrameKind { Handshake, IdentRequest, Acknowledge, ReadBlock, WriteBlock, End };

struct CloneFrame {
  FrameKind kind = FrameKind::End;
  int address = -1;  // block frames: the address of the block's first byte
  std::vector<std::uint8_t> bytes;
  int replyLength = 0;  // 0 for "E", which is not answered
};

// The frame sent at (step, ackPhase) of a clone in the given direction;
// a write takes its data from the image.
CloneFrame FrameFor(CloneDirection direction, int step, int ackPhase, const RadioImage& image);

// Whole percentage of value / maximum, rounded to the nearest.
int ProgressPercent(float value, float maximum);
// "Completion percentage: 25%".
std::string ProgressLabel(float value, float maximum, Language language);
// The label of a clone that has not yet moved: "Completion percentage:  0%".
std::string InitialProgressLabel(Language language);

// Opens the port, waits 5 ms and closes it again: is the cable there?
bool TrialOpen(SerialPort& port, Pause& pause);

// Interrupted: the owner stopped the clone (Interrupt) while it ran.
enum class CloneOutcome { NotStarted, Running, Completed, Cancelled, Refused, PortFailed, Interrupted };

// StrayData: bytes kept coming after the handshake, but no ACK among them
// within kHandshakeLimitMs: the port is sending something else.
enum class FailureKind { None, Timeout, WrongReply, StrayData };
// What went wrong in the exchange that led to the Retry/Cancel question.
struct CloneFailure {
  FailureKind kind = FailureKind::None;
  int step = 0;
  FrameKind frame = FrameKind::Handshake;
  int address = -1;
  int expected = 0;                 // reply length awaited
  int received = 0;                 // bytes that came (a wrong reply: its length; a time-out: those waiting;
                                    // stray data: every byte that came instead of the ACK)
  std::vector<std::uint8_t> reply;  // a wrong reply as it came
  // The port was no longer open when the failure was seen: the device went
  // away (a cable pulled out), and the port closed itself.
  bool portLost = false;
  std::string portError;  // portLost: why, in the system's words (may be empty)
};
// "no reply to the read of block 0x64 (address 0x0640) within 500 ms: 19 of 20 bytes came";
// a lost port adds "; the port went away (Input/output error)", naming the
// port when given ("the port /dev/ttyUSB0 went away"). An acknowledge is named
// by what it follows: "the acknowledge after block 0x31".
std::string DescribeFailure(const CloneFailure& failure, const std::string& portName = {});

// What the clone tells its host and asks of it. The desktop's clone window
// shows message boxes; a clone without a window decides by itself.
class CloneHost {
 public:
  virtual ~CloneHost() = default;
  virtual void ShowProgress(float value, float maximum, const std::string& label) = 0;
  // A read has completed: the image now holds what the radio sent and its band
  // limits are read. Show the band and redraw every row.
  virtual void ShowReadImage() = 0;
  virtual void HideCloneWindow() = 0;
  // The clone is over (completed, refused or cancelled); the port is closed.
  virtual void CloseCloneWindow() = 0;

  // Start found the port would not open; no clone runs.
  virtual void ReportPortNotOpened(const std::string& systemError) = 0;
  // Every block has gone across; the port is closed and the window hidden
  // (after a read, the image is in place and shown).
  virtual void ReportCompleted(CloneDirection direction) = 0;
  // The radio's ident does not match the image: "E" has gone out, the clone
  // is refused.
  virtual void ReportWrongModel() = 0;
  // An exchange failed. The port is open again, input is closed and the send
  // tick stopped while the host decides. True starts again from the
  // handshake; false cancels ("E" goes out and the clone ends).
  virtual bool RetryAfterFailure(const CloneFailure& failure) = 0;
};

struct CloneLink {
  SerialPort& port;
  Timer& sendTick;
  Timer& timeoutTick;
  Timer& handshakeLimit;  // started with the handshake, fires once after kHandshakeLimitMs
  // A clone never blocks: its port's Close lets "E" leave by itself. The
  // pause stays part of the link for the hosts that trial-open the same port.
  Pause& pause;
};

class CloneSession {
 public:
  CloneSession(CloneDirection direction, RadioImage& image, CloneLink link, CloneHost& host, Language language);
  ~CloneSession();
  CloneSession(const CloneSession&) = delete;
  CloneSession& operator=(const CloneSession&) = delete;

  // What opening the clone window does: open the port, discard its buffers,
  // reset the state and start the send tick. False when the port cannot be
  // opened (reported to the host); no clone runs then.
  bool Start();

  // The four events. The constructor connects them to the port and the
  // timers; tests may also call them directly.
  void OnSendTick();
  void OnBytesReceived(std::span<const std::uint8_t> bytes);
  void OnTimeoutTick();
  void OnHandshakeLimit();

  // The owner stops a running clone (the user pressed Ctrl+C): "E" goes out
  // so the radio leaves programming mode, the port closes and the clone ends
  // as Interrupted; a read leaves the image as it was. Nothing is asked.
  void Interrupt();

  CloneDirection Direction() const { return direction_; }
  int Step() const { return step_; }
  int FinalStep() const { return finalStep_; }
  int SentStep() const { return sentStep_; }
  int AckPhase() const { return ackPhase_; }
  bool Finished() const { return finished_; }
  bool InputClosed() const { return inputClosed_; }
  float ProgressValue() const { return progress_; }
  float ProgressMaximum() const { return progressMaximum_; }
  std::string Label() const;
  CloneOutcome Outcome() const { return outcome_; }
  // The failure behind the last question to retry.
  const CloneFailure& LastFailure() const { return failure_; }

 private:
  void Restart();
  void ShowProgress();
  void Complete();
  void RefuseIdent();
  void FailExchange(std::span<const std::uint8_t> reply);
  void NoteFailure(FailureKind kind, int received, std::span<const std::uint8_t> reply);
  void AskToRetry();
  void CloseWindow();
  void Send(std::span<const std::uint8_t> bytes);

  CloneDirection direction_;
  RadioImage& image_;
  CloneLink link_;
  CloneHost& host_;
  Language language_;

  int step_ = 0;
  int finalStep_;
  int sentStep_ = kNothingSent;
  int ackPhase_ = 1;
  bool finished_ = false;
  bool inputClosed_ = false;
  float progress_ = 0;
  float progressMaximum_;
  CloneOutcome outcome_ = CloneOutcome::NotStarted;

  CloneFrame sent_;        // the frame whose reply is awaited
  ImageBytes incoming_{};  // a read fills this copy; it replaces the image at the end
  CloneFailure failure_;
  bool failurePending_ = false;  // a wrong reply was seen; the 1 ms time-out tick asks
  int strayBytes_ = 0;           // bytes other than the ACK since the handshake went out
};

}  // namespace qx70
