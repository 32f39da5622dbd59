// The serial port adapter over a real pseudo-terminal, with the driver's
// low-latency flag stood in for: pseudo-terminals have none.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "core/link/CloneSession.h"

#include "qt/QtSerialPort.h"

namespace qx70 {
namespace {

class FakeLowLatency : public LowLatencyFlag {
 public:
  std::optional<bool> Get(int) override { return on; }
  void Set(int, bool value) override {
    on = value;
    sets.push_back(value);
  }
  std::optional<bool> on;
  std::vector<bool> sets;
};

// The flag is the adapter's, for every program that uses it: switched on for
// the clone only when it was off, and put back as it was when the port closes.
TEST(QtSerialPortTest, TheLowLatencySettingIsPutBackWhenThePortCloses) {
  struct Case {
    std::optional<bool> before;
    std::vector<bool> setsAtOpen, setsInAll;
  };
  for (const Case& c : {Case{false, {true}, {true, false}}, Case{true, {}, {}}, Case{std::nullopt, {}, {}}}) {
    SCOPED_TRACE(c.before ? (*c.before ? "on" : "off") : "no such setting");
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    FakeLowLatency flag;
    flag.on = c.before;
    QtSerialPort port(QString::fromLatin1(::ptsname(master)));
    port.SetLowLatencyFlag(flag);
    ASSERT_TRUE(port.Open()) << port.ErrorString();
    EXPECT_EQ(flag.sets, c.setsAtOpen);
    port.Close();
    EXPECT_EQ(flag.sets, c.setsInAll);
    EXPECT_EQ(flag.on, c.before);
    EXPECT_TRUE(port.DrainedAtClose());
    ::close(master);
  }
}

// Only a device whose permissions shut this user out counts as access
// denied (the desktop then suggests joining the device's group); a missing
// device does not. Root may open anything, so the first half needs a user.
TEST(QtSerialPortTest, AccessDeniedOnlyForTheDevicesPermissions) {
  QtSerialPort missing(QStringLiteral("/dev/qx70-no-such-device"));
  EXPECT_FALSE(missing.Open());
  EXPECT_FALSE(missing.AccessDenied());
  if (::geteuid() == 0) GTEST_SKIP() << "root opens a device whatever its permissions";
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const QString device = QString::fromLatin1(::ptsname(master));
  ASSERT_EQ(::chmod(::ptsname(master), 0), 0);
  QtSerialPort port(device);
  EXPECT_FALSE(port.Open());
  EXPECT_TRUE(port.AccessDenied()) << port.ErrorString();
  ::close(master);
}

// A cable that takes nothing more (here a pseudo-terminal whose far end never
// reads, so the last frames stay queued): closing the port must not hold the
// event loop, which carries every other radio of a fleet with its 500 ms
// reply limit. The device is let go of, its output dropped, once the drain
// limit has passed.
TEST(QtSerialPortTest, AClosingPortThatWillNotDrainNeverHoldsTheEventLoop) {
  int argc = 1;
  char name[] = "test_qt_port";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  QtSerialPort port(QString::fromLatin1(::ptsname(master)));
  ASSERT_TRUE(port.Open()) << port.ErrorString();
  const std::vector<std::uint8_t> frames(256 * 1024, 'E');
  port.Send(frames);

  // Another session's ticks go on while the port closes.
  QElapsedTimer clock;
  clock.start();
  qint64 lastTick = 0, longestGap = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, clock.elapsed() - lastTick);
    lastTick = clock.elapsed();
  });
  tick.start(5);
  QTimer::singleShot(20, [&] {
    port.Close();
    EXPECT_FALSE(port.IsOpen()) << "a closing port hands over nothing more";
  });
  QEventLoop loop;
  QTimer::singleShot(kCloseDrainMs + 500, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_LT(longestGap, kReplyTimeoutMs / 5) << "the event loop was held while the port closed";
  EXPECT_FALSE(port.DrainedAtClose());
  ::close(master);
}

}  // namespace
}  // namespace qx70
