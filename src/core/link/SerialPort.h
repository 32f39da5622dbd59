#pragma once
// The serial port as the clone needs it: open with the radio's settings (9600
// baud, no parity, 8 data bits, 1 stop bit, raw bytes, no flow control),
// discard buffers, send, and a receive threshold. The desktop program and the
// command-line tool use QSerialPort behind it; the tests use a scripted radio.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace qx70 {

class SerialPort {
 public:
  // Called once `threshold` bytes are waiting, with exactly that many of them.
  using ReceiveHandler = std::function<void(std::span<const std::uint8_t> bytes)>;

  virtual ~SerialPort() = default;

  // Opens the chosen device with the radio's settings; false when it cannot
  // be opened (ErrorString() then says why, in the system's words).
  virtual bool Open() = 0;
  // Lets go of the device without blocking: what was sent still leaves (for a
  // while; see the implementation), but the port counts as closed at once and
  // hands over nothing more. Several clones share one thread, and one cable
  // that takes nothing must not hold up the others.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual std::string ErrorString() const = 0;

  virtual void DiscardInput() = 0;
  virtual void DiscardOutput() = 0;
  virtual void Send(std::span<const std::uint8_t> bytes) = 0;

  // The receive notification fires when at least n bytes are waiting and hands
  // over exactly n of them; n = 0 turns it off. Events of the port other than
  // the arrival of data never reach the handler.
  virtual void SetReceiveThreshold(int n) = 0;
  // Bytes waiting below the threshold (for reporting how much of a reply came).
  virtual int BytesWaiting() const = 0;
  virtual void SetReceiveHandler(ReceiveHandler handler) = 0;
};

}  // namespace qx70
