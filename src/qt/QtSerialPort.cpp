#include "qt/QtSerialPort.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif
#ifdef Q_OS_UNIX
#include <unistd.h>
#include <cerrno>
#endif

namespace qx70 {

namespace {

class DriverFlag : public LowLatencyFlag {
 public:
  std::optional<bool> Get([[maybe_unused]] int handle) override {
#ifdef Q_OS_LINUX
    serial_struct serial{};
    if (::ioctl(handle, TIOCGSERIAL, &serial) == 0) return (serial.flags & ASYNC_LOW_LATENCY) != 0;
#endif
    return std::nullopt;
  }
  void Set([[maybe_unused]] int handle, [[maybe_unused]] bool on) override {
#ifdef Q_OS_LINUX
    serial_struct serial{};
    if (::ioctl(handle, TIOCGSERIAL, &serial) != 0) return;
    if (on)
      serial.flags |= ASYNC_LOW_LATENCY;
    else
      serial.flags &= ~ASYNC_LOW_LATENCY;
    ::ioctl(handle, TIOCSSERIAL, &serial);
#endif
  }
};

}  // namespace

LowLatencyFlag& DriverLowLatencyFlag() {
  static DriverFlag flag;
  return flag;
}

QtSerialPort::QtSerialPort(QString device, QObject* parent) : QObject(parent), device_(std::move(device)) {
  connect(&port_, &QSerialPort::readyRead, this, &QtSerialPort::Deliver);
  connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::OnError);
}

QtSerialPort::~QtSerialPort() { Close(); }

bool QtSerialPort::Open() {
  if (port_.isOpen()) return true;
  accessDenied_ = false;
  if (device_.isEmpty()) {
    error_ = QStringLiteral("no such serial port");
    return false;
  }
  port_.setPortName(device_);
  port_.setBaudRate(QSerialPort::Baud9600);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  // Bytes beyond this stay with the system until read. There is no separate
  // output limit: frames are at most 20 bytes and leave at once.
  port_.setReadBufferSize(kInputBufferBytes);
  if (!port_.open(QIODevice::ReadWrite)) {
    error_ = port_.errorString();
#ifdef Q_OS_UNIX
    // QSerialPort reports a busy or locked device as a permission error too;
    // only the device's own permissions call for joining its group.
    if (port_.error() == QSerialPort::PermissionError) {
      // A bare name is a device under /dev, as QSerialPort takes it.
      const bool bare = !device_.startsWith(QLatin1Char('/')) && !device_.startsWith(QLatin1String("./")) &&
                        !device_.startsWith(QLatin1String("../"));
      const QByteArray path = QFile::encodeName(bare ? QStringLiteral("/dev/") + device_ : device_);
      accessDenied_ = ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
    }
#endif
    return false;
  }
  error_.clear();
  waitingAtLoss_ = 0;
  // USB cable adapters that gather incoming bytes (an FTDI chip holds them up
  // to 16 ms) would add that to every one of the ~500 exchanges; ask the
  // driver to pass them on at once, and put the setting back at close, since
  // it is the adapter's for every program. Ports that have no such setting
  // refuse, which changes nothing.
  const std::optional<bool> lowLatency = lowLatency_->Get(static_cast<int>(port_.handle()));
  lowLatencySwitchedOn_ = lowLatency && !*lowLatency;
  if (lowLatencySwitchedOn_) lowLatency_->Set(static_cast<int>(port_.handle()), true);
  return true;
}

void QtSerialPort::Close() {
  if (!port_.isOpen()) return;
  // The last frame ("E") must still reach the radio, but only for so long.
  QElapsedTimer waited;
  waited.start();
  bool drained = true;
  if (port_.bytesToWrite() > 0) drained = port_.waitForBytesWritten(kCloseDrainMs) || port_.bytesToWrite() == 0;
#ifdef Q_OS_LINUX
  // Then the driver's own queue.
  int queued = 0;
  while (drained && ::ioctl(static_cast<int>(port_.handle()), TIOCOUTQ, &queued) == 0 && queued > 0) {
    if (waited.elapsed() >= kCloseDrainMs)
      drained = false;
    else
      QThread::msleep(1);
  }
#endif
  if (!drained) port_.clear(QSerialPort::Output);
  drainedAtClose_ = drained;
  if (lowLatencySwitchedOn_) lowLatency_->Set(static_cast<int>(port_.handle()), false);
  lowLatencySwitchedOn_ = false;
  port_.close();
}

bool QtSerialPort::IsOpen() const { return port_.isOpen(); }

std::string QtSerialPort::ErrorString() const { return error_.toStdString(); }

void QtSerialPort::DiscardInput() {
  if (port_.isOpen()) port_.clear(QSerialPort::Input);
}

void QtSerialPort::DiscardOutput() {
  if (port_.isOpen()) port_.clear(QSerialPort::Output);
}

void QtSerialPort::Send(std::span<const std::uint8_t> bytes) {
  if (!port_.isOpen()) return;
  port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  // Hand the frame to the system now rather than at the next turn of the
  // event loop: every exchange waits for it.
  port_.flush();
}

void QtSerialPort::SetReceiveThreshold(int n) {
  threshold_ = n;
  // Bytes already waiting count as soon as control is back in the event loop.
  if (n > 0) QTimer::singleShot(0, this, &QtSerialPort::Deliver);
}

int QtSerialPort::BytesWaiting() const {
  return port_.isOpen() ? static_cast<int>(port_.bytesAvailable()) : waitingAtLoss_;
}

void QtSerialPort::SetReceiveHandler(ReceiveHandler handler) { handler_ = std::move(handler); }

void QtSerialPort::Deliver() {
  if (delivering_) return;  // a message box inside the handler runs the event loop
  delivering_ = true;
  while (threshold_ > 0 && handler_ && port_.isOpen() && port_.bytesAvailable() >= threshold_) {
    const QByteArray data = port_.read(threshold_);
    handler_(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                           static_cast<std::size_t>(data.size())));
  }
  delivering_ = false;
}

void QtSerialPort::OnError(QSerialPort::SerialPortError error) {
  // Only the arrival of data matters to the clone. A device that went away
  // (cable pulled, access taken away, the adapter failing) is closed, so it
  // does not keep signalling; the time-out then asks, naming the system's
  // reason, and Retry opens it again.
  const bool lost = error == QSerialPort::ResourceError || error == QSerialPort::PermissionError ||
                    error == QSerialPort::ReadError || error == QSerialPort::WriteError;
  if (lost && port_.isOpen()) {
    error_ = port_.errorString();
    waitingAtLoss_ = static_cast<int>(port_.bytesAvailable());
    lowLatencySwitchedOn_ = false;  // the device is gone with its setting
    port_.close();
  }
}

}  // namespace qx70
