#pragma once
// The serial port behind the clone: QSerialPort at 9600 baud, no parity,
// 8 data bits, 1 stop bit, no flow control, raw bytes. The receive threshold
// is kept here: once n bytes are waiting, exactly n are handed over.

#include <QObject>
#include <QSerialPort>
#include <QString>

#include "core/link/SerialPort.h"

namespace qx70 {

inline constexpr int kInputBufferBytes = 1024;
inline constexpr int kOutputBufferBytes = 512;

class QtSerialPort : public QObject, public SerialPort {
  Q_OBJECT
 public:
  // device: what QSerialPort opens ("COM1", "ttyUSB0", "/dev/pts/3"); empty
  // when the chosen port does not exist, and then opening fails.
  explicit QtSerialPort(QString device, QObject* parent = nullptr);
  ~QtSerialPort() override;

  QString Device() const { return device_; }

  bool Open() override;
  void Close() override;
  bool IsOpen() const override;
  std::string ErrorString() const override;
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
  int threshold_ = 0;
  ReceiveHandler handler_;
  bool delivering_ = false;
};

}  // namespace qx70
