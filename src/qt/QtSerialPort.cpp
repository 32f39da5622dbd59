#include "qt/QtSerialPort.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>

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

class DriverQueue : public OutputQueue {
 public:
  int Queued([[maybe_unused]] int handle) override {
#ifdef Q_OS_LINUX
    int queued = 0;
    if (::ioctl(handle, TIOCOUTQ, &queued) == 0) return queued;
#endif
    return 0;
  }
};

}  // namespace

LowLatencyFlag& DriverLowLatencyFlag() {
  static DriverFlag flag;
  return flag;
}

OutputQueue& DriverOutputQueue() {
  static DriverQueue queue;
  return queue;
}

QtSerialPort::QtSerialPort(QString device, QObject* parent) : QObject(parent), device_(std::move(device)) {
  connect(&port_, &QSerialPort::readyRead, this, &QtSerialPort::Deliver);
  connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::OnError);
  drainTimer_.setTimerType(Qt::PreciseTimer);
  connect(&drainTimer_, &QTimer::timeout, this, &QtSerialPort::DrainTick);
}

QtSerialPort::~QtSerialPort() {
  Close();
  FinishClose();
}

bool QtSerialPort::Open() {
  FinishClose();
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
  if (!port_.isOpen() || closing_) return;
  // From here on the clone has nothing more to do with the port.
  threshold_ = 0;
  closing_ = true;
  closeClock_.start();
  // The last frame ("E") must still reach the radio, but only for so long.
  if (!StillSending()) {
    ReleaseDevice(true);
    return;
  }
  drainTimer_.start(kCloseDrainPollMs);
}

// What QSerialPort has not yet handed to the driver (it goes on writing from
// the event loop), and then the driver's own queue.
bool QtSerialPort::StillSending() {
  return port_.bytesToWrite() > 0 || outputQueue_->Queued(static_cast<int>(port_.handle())) > 0;
}

void QtSerialPort::DrainTick() {
  if (!closing_) return drainTimer_.stop();
  if (!StillSending())
    ReleaseDevice(true);
  else if (closeClock_.elapsed() >= kCloseDrainMs)
    ReleaseDevice(false);
}

void QtSerialPort::FinishClose() {
  while (closing_) {
    if (port_.bytesToWrite() > 0)
      port_.waitForBytesWritten(static_cast<int>(std::max<qint64>(0, kCloseDrainMs - closeClock_.elapsed())));
    if (!closing_) break;  // the device went away meanwhile
    if (!StillSending())
      ReleaseDevice(true);
    else if (closeClock_.elapsed() >= kCloseDrainMs)
      ReleaseDevice(false);
    else
      QThread::msleep(kCloseDrainPollMs);
  }
}

void QtSerialPort::ReleaseDevice(bool drained) {
  drainTimer_.stop();
  closing_ = false;
  if (port_.isOpen()) {
    if (!drained) port_.clear(QSerialPort::Output);
    if (lowLatencySwitchedOn_) lowLatency_->Set(static_cast<int>(port_.handle()), false);
    port_.close();
  }
  lowLatencySwitchedOn_ = false;
  drainedAtClose_ = drained;
  emit closed();
}

bool QtSerialPort::DrainedAtClose() {
  FinishClose();
  return drainedAtClose_;
}

bool QtSerialPort::IsOpen() const { return port_.isOpen() && !closing_; }

std::string QtSerialPort::ErrorString() const { return error_.toStdString(); }

void QtSerialPort::DiscardInput() {
  if (IsOpen()) port_.clear(QSerialPort::Input);
}

void QtSerialPort::DiscardOutput() {
  if (IsOpen()) port_.clear(QSerialPort::Output);
}

void QtSerialPort::Send(std::span<const std::uint8_t> bytes) {
  if (!IsOpen()) return;
  const char* data = reinterpret_cast<const char*>(bytes.data());
  qint64 left = static_cast<qint64>(bytes.size());
#ifdef Q_OS_UNIX
  // Hand the frame to the system now rather than at the next turn of the
  // event loop: every exchange waits for it. A frame of at most 20 bytes
  // nearly always fits the driver's buffer at once; written straight, it
  // costs one call, where QSerialPort's own queue would switch its write
  // notifier on and off again and wake the event loop for each frame, which
  // with several radios on one loop makes every port be polled once more.
  if (port_.bytesToWrite() == 0) {
    while (left > 0) {
      const ssize_t n = ::write(static_cast<int>(port_.handle()), data, static_cast<std::size_t>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // The driver is full: QSerialPort sends the rest once it has room
        // (flushing now would only fail the same way, which it counts as an error).
        port_.write(data, left);
        return;
      }
      if (n <= 0) break;  // a failure: QSerialPort's own write reports it
      data += n;
      left -= n;
    }
  }
#endif
  if (left == 0) return;
  port_.write(data, left);
  port_.flush();
}

void QtSerialPort::SetReceiveThreshold(int n) {
  threshold_ = n;
  // Bytes already waiting count as soon as control is back in the event loop
  // (only then: an extra turn of the loop for every frame would poll every
  // port of a fleet once more).
  if (n > 0 && port_.isOpen() && port_.bytesAvailable() >= n) QTimer::singleShot(0, this, &QtSerialPort::Deliver);
}

int QtSerialPort::BytesWaiting() const { return IsOpen() ? static_cast<int>(port_.bytesAvailable()) : waitingAtLoss_; }

void QtSerialPort::SetReceiveHandler(ReceiveHandler handler) { handler_ = std::move(handler); }

void QtSerialPort::Deliver() {
  if (delivering_) return;  // a message box inside the handler runs the event loop
  delivering_ = true;
  while (threshold_ > 0 && handler_ && IsOpen() && port_.bytesAvailable() >= threshold_) {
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
    lowLatencySwitchedOn_ = false;  // the device is gone with its setting
    if (closing_) {
      // What was left to send is lost with the device.
      port_.close();
      ReleaseDevice(false);
      return;
    }
    waitingAtLoss_ = static_cast<int>(port_.bytesAvailable());
    port_.close();
  }
}

}  // namespace qx70
