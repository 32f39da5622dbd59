#include "cli/FleetWrite.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPortInfo>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define STDERR_FILENO 2
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include "cli/Cli.h"
#include "cli/ConsoleClone.h"
#include "cli/InterruptNotifier.h"
#include "core/editor/ChannelRows.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/link/WriteVerify.h"
#include "core/settings/OptionalFeatures.h"
#include "core/station/WorkLog.h"
#include "core/text/TextTable.h"
#include "qt/BackupLocation.h"
#include "qt/HeadlessClone.h"

namespace qx70 {

namespace {

constexpr int kRedrawMs = 100;

// Tenths of a second with a point whatever the locale: Qt has set the C
// library's locale from the environment, and printf's %f would follow it.
std::string Seconds(qint64 ms) {
  char text[32];
  const auto end =
      std::to_chars(text, text + sizeof text, static_cast<double>(ms) / 1000.0, std::chars_format::fixed, 1);
  return std::string(text, end.ptr) + " s";
}

// The terminal's width in columns (80 when it does not say).
std::size_t TerminalColumns() {
#ifndef _WIN32
  struct winsize size {};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
  return 80;
}

// A line of the in-place display cut to fit the terminal: one that wraps
// takes two lines, and the redraw, which goes back one line per port, would
// leave stale lines behind. Cut between characters, never inside one.
std::string FittedLine(const std::string& text, std::size_t columns) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (++characters == columns) return text.substr(0, i);
  }
  return text;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// Whether a backup of each radio fits into the folder: a file can be made
// there (tried, which also holds for root and a read-only file system) and
// the disk has room for one data file per radio. Empty when it will do.
std::string BackupFolderProblem(const std::string& folder, std::size_t radios) {
#ifndef _WIN32
  const std::string probe = (std::filesystem::path(folder) / FileReplacement::RandomTemporaryName(0)).string();
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("no backup can be saved there (") + std::strerror(errno) + ")";
  ::close(fd);
  ::unlink(probe.c_str());
  struct statvfs space {};
  if (::statvfs(folder.c_str(), &space) == 0) {
    const unsigned long long free = static_cast<unsigned long long>(space.f_bavail) * space.f_frsize;
    if (free < radios * kMaxDataFileBytes)
      return "no room for " + std::to_string(radios) + " backups (" + std::to_string(free) + " bytes free)";
  }
#else
  (void)folder;
  (void)radios;
#endif
  return {};
}

}  // namespace

std::string PortFileName(const std::string& device) { return BackupPortName(device); }

std::optional<std::string> RepeatedPort(const std::vector<std::string>& ports) {
  // The same device under two names (a link, "/dev/../dev/ttyUSB0", or
  // "pts/3", which the serial port opens as /dev/pts/3) is the same port.
  const auto device = [](const std::string& port) {
#ifdef _WIN32
    return port;
#else
    return port.empty() || port.front() == '/' ? port : "/dev/" + port;
#endif
  };
  for (std::size_t i = 0; i < ports.size(); ++i) {
    for (std::size_t j = i + 1; j < ports.size(); ++j) {
      if (device(ports[i]) == device(ports[j]) || SameFile(device(ports[i]), device(ports[j]))) return ports[j];
    }
  }
  return std::nullopt;
}

struct FleetWrite::Radio {
  explicit Radio(std::string name) : device(std::move(name)), port(QString::fromStdString(device)) {}

  std::string device;
  QtSerialPort port;
  QObject context;  // the next step runs on the loop, after the clone has returned
  std::unique_ptr<HeadlessClone> clone;
  RadioImage backup;  // the radio's memory read before the write
  QElapsedTimer elapsed;
  qint64 ms = 0;
  int retries = 0;  // used, in all of this radio's clones
  int percent = 0;
  std::string state = "waiting";
  std::string failure;  // the last failed exchange, as the single clone words it
  bool done = false;
  bool written = false;
  std::string result;
  std::string backupPath;  // the backup saved before the write
  RadioImage image;        // what this radio is written with (its own power-on message)
  RadioImage readBack;     // the radio read after the write
  std::string step;        // the step under way or the one that failed: backup, write, verify
  std::string powerOnMessage;
};

FleetWrite::FleetWrite(const RadioImage& image, FleetOptions options) : image_(image), options_(std::move(options)) {
  for (const std::string& device : options_.ports) {
    radios_.push_back(std::make_unique<Radio>(device));
    Radio& radio = *radios_.back();
    radio.image = image_;
    // Numbered in the order the ports were given, from 1.
    if (options_.powerOn) {
      radio.powerOnMessage = options_.powerOn->MessageFor(static_cast<int>(radios_.size()));
      EncodePowerOnMessage(radio.powerOnMessage, radio.image);
    }
  }
  terminal_ = ::isatty(STDERR_FILENO);
}

FleetWrite::~FleetWrite() = default;

int FleetWrite::Run() {
  if (options_.backupFolder) {
    std::error_code error;
    std::filesystem::create_directories(*options_.backupFolder, error);
    if (!std::filesystem::is_directory(*options_.backupFolder)) {
      return cli::Failure(*options_.backupFolder + ": the backup folder cannot be made (" + error.message() + ")");
    }
    // Before any radio is read: a backup that cannot be saved would only be
    // found out after the whole read.
    if (const std::string problem = BackupFolderProblem(*options_.backupFolder, radios_.size()); !problem.empty()) {
      return cli::Failure(*options_.backupFolder + ": " + problem);
    }
    backups_ = std::make_unique<BackupFolder>(*options_.backupFolder, SystemBackupClock());
  }
  if (options_.logPath) {
    // A log that cannot take the lines would only be found out at the end.
    if (const FileResult log = AppendWorkLog(*options_.logPath, {}); !log.ok) return cli::Failure(log.error);
  }
  QEventLoop loop;
  QTimer redraw;
  QObject::connect(&redraw, &QTimer::timeout, [this] { Draw(); });
  running_ = static_cast<int>(radios_.size());
  for (auto& radio : radios_) {
    radio->elapsed.start();
    if (!radio->port.Open()) {
      Finish(*radio,
             "failed: " + LoadText(TextId::CannotOpenPort, options_.language) + " (" + radio->device + ": " +
                 radio->port.ErrorString() + ")",
             false);
      continue;
    }
    if (options_.backupFolder)
      StartBackup(*radio);
    else
      StartWrite(*radio);
  }
  if (running_ > 0) {
    if (terminal_) {
      Draw();
      redraw.start(kRedrawMs);
    }
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
  }
  redraw.stop();
  if (terminal_) Draw();
  if (options_.logPath) AppendLog();

  // The summary: port, time, retries used and the result, last because a
  // failure's reason is as long as it needs to be and the columns stay aligned.
  std::size_t portWidth = 4;
  for (const auto& radio : radios_) portWidth = std::max(portWidth, radio->device.size());
  std::printf("%s  %s  %s  %s\n", Padded("PORT", portWidth).c_str(), Padded("TIME", 8).c_str(), "RETRIES", "RESULT");
  bool all = true;
  for (const auto& radio : radios_) {
    std::printf("%s  %s  %s  %s\n", Padded(radio->device, portWidth).c_str(), Padded(Seconds(radio->ms), 8).c_str(),
                Padded(std::to_string(radio->retries), 7).c_str(), radio->result.c_str());
    all = all && radio->written;
  }
  std::fflush(stdout);
  if (cancelledBy_) return 128 + cancelledBy_;
  return all && !logFailed_ ? 0 : 1;
}

void FleetWrite::CancelAll(int signal) {
  if (cancelledBy_ == 0) cancelledBy_ = signal;
  for (auto& radio : radios_)
    if (radio->clone) radio->clone->Interrupt();
}

namespace {

CloneDecisions DecisionsFor(int retries, int& used, int& percent, std::string& state, std::string& failure,
                            const std::string& device, const char* doing, Language language) {
  CloneDecisions decisions;
  decisions.progress = [&percent](float value, float maximum, const std::string&) {
    percent = ProgressPercent(value, maximum);
  };
  decisions.retryAfterFailure = [retries, &used, &state, &failure, device, doing, language,
                                 tries = 0](const CloneFailure& f) mutable {
    // The statement a single write makes for the same failure.
    failure = FailureStatement(f, device, language);
    if (tries >= retries) return false;
    ++tries;
    ++used;
    state = std::string(doing) + ", retrying (" + std::to_string(tries) + " of " + std::to_string(retries) + ")";
    return true;
  };
  return decisions;
}

// What an ended clone leaves to say, or empty when it completed. An
// interrupted clone says how far it got, as a single write's message does.
std::string Ending(CloneOutcome outcome, const std::string& failure, bool drained, const CloneSession& session,
                   const std::string& step) {
  switch (outcome) {
    case CloneOutcome::Completed: return {};
    case CloneOutcome::Refused: return "wrong model";
    case CloneOutcome::Interrupted: {
      const std::string blocks = std::to_string(static_cast<int>(session.ProgressValue())) + " of " +
                                 std::to_string(static_cast<int>(session.ProgressMaximum())) + " blocks";
      const std::string told = drained ? "the radio was told to leave programming mode"
                                       : "\"E\" could not be sent, the radio may still be in programming mode";
      if (step == "write")
        return "interrupted: the write stopped after " + blocks + "; " + told + " and is only partly written";
      if (step == "verify")
        return "interrupted: the verify read stopped after " + blocks + "; " + told + "; written, not verified";
      return "interrupted: the backup read stopped after " + blocks + "; " + told + "; not written";
    }
    default: return "failed: " + (failure.empty() ? std::string("the clone did not run") : failure);
  }
}

}  // namespace

// The next step of a radio whose clone is over runs on the loop once its port
// has let go of the device: the last "E" has left (or was given up on), and
// whether it did is known. Meanwhile the other radios go on.
void FleetWrite::AfterClose(Radio& radio, std::function<void()> next) {
  if (!radio.port.Closing()) {
    QTimer::singleShot(0, &radio.context, std::move(next));
    return;
  }
  QObject::connect(&radio.port, &QtSerialPort::closed, &radio.context, std::move(next), Qt::SingleShotConnection);
}

void FleetWrite::RunStep(Radio& radio, CloneDirection direction, RadioImage& image, const char* doing, const char* step,
                         const std::string& failurePrefix, std::function<void()> completed) {
  radio.state = doing;
  radio.step = step;
  radio.percent = 0;
  radio.failure.clear();
  radio.clone =
      std::make_unique<HeadlessClone>(direction, image, radio.port, options_.language,
                                      DecisionsFor(options_.retries, radio.retries, radio.percent, radio.state,
                                                   radio.failure, radio.device, doing, options_.language));
  const bool started = radio.clone->Start([this, &radio, failurePrefix, completed = std::move(completed)] {
    AfterClose(radio, [this, &radio, failurePrefix, completed] {
      const CloneOutcome outcome = radio.clone->Session().Outcome();
      const std::string ending = Ending(outcome, failurePrefix + radio.failure, radio.port.DrainedAtClose(),
                                        radio.clone->Session(), radio.step);
      radio.clone.reset();
      if (outcome != CloneOutcome::Completed) return Finish(radio, ending, false);
      completed();
    });
  });
  if (!started) {
    radio.clone.reset();
    Finish(radio, "failed: " + LoadText(TextId::CannotOpenPort, options_.language), false);
  }
}

void FleetWrite::StartBackup(Radio& radio) {
  radio.backup = image_;  // the radio must answer with the file's ident
  RunStep(radio, CloneDirection::Read, radio.backup, "backing up", "backup", "backup read: ", [this, &radio] {
    // The same data file a read saves, under a name no other file has.
    const auto saved = backups_->Save(radio.device, radio.backup);
    if (!saved.ok)
      return Finish(radio, "failed: the backup could not be saved (" + saved.error + "); not written", false);
    radio.backupPath = saved.path;
    if (cancelledBy_) return Finish(radio, "interrupted after the backup; not written", false);
    StartWrite(radio);
  });
}

void FleetWrite::StartWrite(Radio& radio) {
  RunStep(radio, CloneDirection::Write, radio.image, "writing", "write", "", [this, &radio] {
    if (!options_.verify) return Finish(radio, "written", true);
    if (cancelledBy_) return Finish(radio, "written; interrupted before the verify read", false);
    StartVerify(radio);
  });
}

void FleetWrite::StartVerify(Radio& radio) {
  radio.readBack = radio.image;  // the radio must answer with the image's ident
  RunStep(radio, CloneDirection::Read, radio.readBack, "verifying", "verify", "verify read: ", [this, &radio] {
    // Only what the write sent is compared: the radio keeps its own bytes elsewhere.
    const auto differs = FirstWrittenDifference(radio.image.Bytes(), radio.readBack.Bytes());
    if (!differs) return Finish(radio, "verified", true);
    char text[96];
    std::snprintf(text, sizeof text, "failed: verify: the byte at 0x%04X reads 0x%02X, 0x%02X was written", *differs,
                  radio.readBack[*differs], radio.image[*differs]);
    Finish(radio, text, false);
  });
}

void FleetWrite::AppendLog() {
  const BackupTime now = std::chrono::system_clock::now();
  std::vector<WorkLogEntry> entries;
  for (const auto& radio : radios_) {
    WorkLogEntry entry;
    entry.time = now;
    entry.port = radio->device;
    entry.adapterSerial = QSerialPortInfo(QString::fromStdString(radio->device)).serialNumber().toStdString();
    if (radio->result != "wrong model") entry.radioIdent = RadioIdentText(radio->image);
    entry.imageName = options_.imageName;
    const ImageBytes& bytes = radio->image.Bytes();
    entry.imageSha256 = QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                                 QCryptographicHash::Sha256)
                            .toHex()
                            .toStdString();
    entry.powerOnMessage = radio->powerOnMessage;
    entry.result = radio->result;
    if (!radio->written) entry.failedStep = radio->step;
    entry.backupFile = radio->backupPath;
    entries.push_back(std::move(entry));
  }
  if (const FileResult log = AppendWorkLog(*options_.logPath, entries); !log.ok) {
    cli::Failure(log.error);
    logFailed_ = true;
  }
}

void FleetWrite::Finish(Radio& radio, std::string result, bool written) {
  radio.port.Close();
  radio.ms = radio.elapsed.elapsed();
  radio.done = true;
  radio.written = written;
  radio.result = std::move(result);
  radio.state = radio.result;
  if (written) radio.percent = 100;
  if (--running_ == 0 && loop_) loop_->quit();
  if (!terminal_) {
    std::fprintf(stderr, "%s: %s (%s)\n", radio.device.c_str(), radio.result.c_str(), Seconds(radio.ms).c_str());
    std::fflush(stderr);
  }
}

void FleetWrite::Draw() {
  std::size_t width = 4;
  for (const auto& radio : radios_) width = std::max(width, radio->device.size());
  const std::size_t columns = TerminalColumns();
  std::string text;
  if (drawn_) text += "\x1b[" + std::to_string(radios_.size()) + "A";  // back to the first line
  for (const auto& radio : radios_) {
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", radio->percent);
    // The last column stays free: a line that fills it wraps on some terminals.
    text +=
        "\r" + FittedLine(Padded(radio->device, width) + "  " + percent + "  " + radio->state, columns) + "\x1b[K\n";
  }
  drawn_ = true;
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

int RunFleetWrite(const RadioImage& image, FleetOptions options) {
  FleetWrite fleet(image, std::move(options));
  InterruptNotifier interrupts([&](int signal) { fleet.CancelAll(signal); });
  return fleet.Run();
}

}  // namespace qx70
