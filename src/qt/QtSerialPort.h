#pragma once
// The serial port behind the clone: QSerialPort at 9600 baud, no parity,
// 8 data bits, 1 stop bit, no flow control, raw bytes. The receive threshold
// is kept here: once n bytes are waiting, exactly n are handed over.

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <optional>

#include "core/link/SerialPort.h"

namespace qx70 {

inline constexpr int kInputBufferBytes = 1024;
inline constexpr int kOutputBufferBytes = 512;
// Closing waits this long for the last frame ("E") to leave; what is still
// queued then is dropped, so a cable that takes nothing more cannot hold the
// program (a serial driver's own close would wait up to 30 s).
inline constexpr int kCloseDrainMs = 1000;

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

class QtSerialPort : public QObject, public SerialPort {
  Q_OBJECT
 public:
  // device: what QSerialPort opens ("COM1", "ttyUSB0", "/dev/pts/3"); empty
  // when the chosen port does not exist, and then opening fails.
  explicit QtSerialPort(QString device, QObject* parent = nullptr);
  ~QtSerialPort() override;

  QString Device() const { return device_; }
  // Whether everything sent had left when the port last closed.
  bool DrainedAtClose() const { return drainedAtClose_; }
  void SetLowLatencyFlag(LowLatencyFlag& flag) { lowLatency_ = &flag; }

  bool Open() override;
  void Close() override;
  bool IsOpen() const override;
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

 private:
  void Deliver();
  void OnError(QSerialPort::SerialPortError error);

  QString device_;
  QSerialPort port_;
  QString error_;
  bool accessDenied_ = false;
  int threshold_ = 0;
  ReceiveHandler handler_;
  bool delivering_ = false;
  bool drainedAtClose_ = true;
  LowLatencyFlag* lowLatency_ = &DriverLowLatencyFlag();
  bool lowLatencySwitchedOn_ = false;  // by us at open: put back at close
  int waitingAtLoss_ = 0;              // bytes that had come when the device went away
};

}  // namespace qx70
