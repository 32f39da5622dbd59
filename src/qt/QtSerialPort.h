#pragma once
// The serial port behind the clone: QSerialPort at 9600 baud, no parity,
// 8 data bits, 1 stop bit, no flow control, raw bytes. The receive threshold
// is kept here: once n bytes are waiting, exactly n are handed over.

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <optional>

#include "core/link/SerialPort.h"

namespace qx70 {

inline constexpr int kInputBufferBytes = 1024;
inline constexpr int kOutputBufferBytes = 512;
// Closing gives the last frame ("E") this long to leave; what is still
// queued then is dropped, so a cable that takes nothing more cannot keep the
// device (a serial driver's own close would wait up to 30 s). The wait runs
// on the event loop: other ports, timers and windows go on meanwhile.
inline constexpr int kCloseDrainMs = 1000;
inline constexpr int kCloseDrainPollMs = 1;

// The serial driver's low-latency flag of an open port (Linux serial
// drivers; other ports have none and answer nullopt). Tests stand in a fake.
class LowLatencyFlag {
 public:
  virtual ~LowLatencyFlag() = default;
  virtual std::optional<bool> Get(int handle) = 0;
  virtual void Set(int handle, bool on) = 0;
};
// The driver's own flag, through TIOCGSERIAL / TIOCSSERIAL.
LowLatencyFlag& DriverLowLatencyFlag();

// Bytes the serial driver still holds for sending on an open port (0 when it
// cannot tell). Tests stand in a cable that never takes them.
class OutputQueue {
 public:
  virtual ~OutputQueue() = default;
  virtual int Queued(int handle) = 0;
};
// The driver's own count, through TIOCOUTQ.
OutputQueue& DriverOutputQueue();

class QtSerialPort : public QObject, public SerialPort {
  Q_OBJECT
 public:
  // device: what QSerialPort opens ("COM1", "ttyUSB0", "/dev/pts/3"); empty
  // when the chosen port does not exist, and then opening fails.
  explicit QtSerialPort(QString device, QObject* parent = nullptr);
  ~QtSerialPort() override;

  QString Device() const { return device_; }
  // Whether everything sent had left when the port last closed (a close
  // under way is finished first, see FinishClose).
  bool DrainedAtClose();
  void SetLowLatencyFlag(LowLatencyFlag& flag) { lowLatency_ = &flag; }
  void SetOutputQueue(OutputQueue& queue) { outputQueue_ = &queue; }

  // Opening a port that is still closing finishes that close first.
  bool Open() override;
  // Returns at once. With nothing left to send the device is let go of there
  // and then; otherwise the port counts as closed (IsOpen false, nothing
  // handed over, nothing sent) while the event loop lets the rest leave, for
  // at most kCloseDrainMs, and `closed` tells when the device is free.
  void Close() override;
  bool IsOpen() const override;
  // A close is under way: the device is still held while its output leaves.
  bool Closing() const { return closing_; }
  // Blocks until a close under way has let go of the device (at most what is
  // left of kCloseDrainMs): for a program that ends after its one clone.
  void FinishClose();
  std::string ErrorString() const override;
  // The last open failed because this user may not use the device (its
  // permissions), as opposed to a device that is busy or missing.
  bool AccessDenied() const { return accessDenied_; }
  void DiscardInput() override;
  void DiscardOutput() override;
  void Send(std::span<const std::uint8_t> bytes) override;
  void SetReceiveThreshold(int n) override;
  int BytesWaiting() const override;
  void SetReceiveHandler(ReceiveHandler handler) override;

 signals:
  // The device has been let go of after Close (or a close under way given up
  // because the device went away).
  void closed();

 private:
  void Deliver();
  void OnError(QSerialPort::SerialPortError error);
  bool StillSending();
  void DrainTick();
  void ReleaseDevice(bool drained);

  QString device_;
  QSerialPort port_;
  QString error_;
  bool accessDenied_ = false;
  int threshold_ = 0;
  ReceiveHandler handler_;
  bool delivering_ = false;
  bool drainedAtClose_ = true;
  LowLatencyFlag* lowLatency_ = &DriverLowLatencyFlag();
  OutputQueue* outputQueue_ = &DriverOutputQueue();
  bool closing_ = false;      // Close has returned; the output is still leaving
  QElapsedTimer closeClock_;  // since Close
  QTimer drainTimer_;
  bool lowLatencySwitchedOn_ = false;  // by us at open: put back at close
  int waitingAtLoss_ = 0;              // bytes that had come when the device went away
};

}  // namespace qx70
