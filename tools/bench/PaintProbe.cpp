// The start-up benchmark's probe, a Qt generic plugin that qx70-startup-bench
// has Qt load into the program it measures (QT_QPA_GENERIC_PLUGINS): once the
// program's main window has been painted for the first time, it writes how
// long that took since the benchmark started the program and ends it. The
// same probe goes into the program and into the bare window it is compared
// with, so both pay for it alike.
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

long long MonotonicNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Paint && object->isWidgetType() &&
        static_cast<QWidget*>(object)->isWindow() && object->inherits("QMainWindow")) {
      seen_ = true;
      // Once this paint and the rest of the window's have been done and put
      // on the screen, the loop comes back here.
      QTimer::singleShot(0, [] {
        const char* start = std::getenv("QX70_PROBE_START_NS");
        const long long ns = MonotonicNs() - (start ? std::atoll(start) : 0);
        std::fprintf(stderr, "qx70-paint-probe %lld\n", ns);
        std::fflush(stderr);
        ::_exit(0);
      });
    }
    return false;
  }

 private:
  bool seen_ = false;
};

class PaintProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "PaintProbe.json")
 public:
  QObject* create(const QString&, const QString&) override {
    auto* probe = new FirstPaint;
    QCoreApplication::instance()->installEventFilter(probe);
    return probe;
  }
};

}  // namespace

#include "PaintProbe.moc"
