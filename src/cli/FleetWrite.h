#pragma once
// One data file written to several radios at once, each over its own port with
// its own clone session, all on one event loop: the sessions share nothing but
// the image, which a write only reads. With a backup folder each radio is read
// first into a data file there, and only a radio whose backup was saved is
// written. Progress goes to stderr (one line per port, redrawn in place on a
// terminal; one line per finished port otherwise); the summary table goes to
// stdout. English texts, as the single clone's.

#include <QEventLoop>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/backup/Backups.h"
#include "core/image/RadioImage.h"
#include "core/link/CloneSession.h"
#include "core/station/PowerOnPattern.h"

namespace qx70 {

struct FleetOptions {
  std::vector<std::string> ports;  // distinct
  int retries = 0;                 // per clone, as --retries
  std::optional<std::string> backupFolder;
  bool verify = false;                         // read each radio back and compare what the write sent
  std::optional<std::string> logPath = {};     // the CSV work log the run appends to
  std::optional<PowerOnPattern> powerOn = {};  // numbers the radios' power-on messages in port order
  std::string imageName = {};                  // the data file written, for the log
  Language language = Language::English;       // of the statements taken from the text table (--lang)
};

// "/dev/ttyUSB0" -> "ttyUSB0", "/dev/pts/3" -> "pts-3": a file-name part made
// only of letters, digits, '.', '-' and '_', never starting with '.'.
std::string PortFileName(const std::string& device);
// The ports named twice, a port being the same file by another path too.
std::optional<std::string> RepeatedPort(const std::vector<std::string>& ports);

class FleetWrite {
 public:
  FleetWrite(const RadioImage& image, FleetOptions options);
  ~FleetWrite();
  FleetWrite(const FleetWrite&) = delete;
  FleetWrite& operator=(const FleetWrite&) = delete;

  // Needs a QCoreApplication. Runs every radio to its end, prints the summary
  // and returns the exit status: 0 when every radio was written, 1 when any
  // was not, 128 + the signal when CancelAll was called for one.
  int Run();

  // Ends every session at once: each running clone sends "E" and stops, no
  // radio starts its next step. signal: what asked for it (SIGINT, SIGTERM, SIGHUP).
  void CancelAll(int signal);

 private:
  struct Radio;
  void AfterClose(Radio& radio, std::function<void()> next);
  // One clone of the radio: its state and step shown, its failure worded as
  // a single clone's with failurePrefix before it, completed() run once the
  // clone ended complete and the port has let go.
  void RunStep(Radio& radio, CloneDirection direction, RadioImage& image, const char* doing, const char* step,
               const std::string& failurePrefix, std::function<void()> completed);
  void StartBackup(Radio& radio);
  void StartWrite(Radio& radio);
  void StartVerify(Radio& radio);
  void AppendLog();
  void Finish(Radio& radio, std::string result, bool written);
  void Draw();

  RadioImage image_;  // every write reads it; none changes it
  FleetOptions options_;
  std::vector<std::unique_ptr<Radio>> radios_;
  QEventLoop* loop_ = nullptr;  // while Run waits
  int running_ = 0;
  int cancelledBy_ = 0;
  bool terminal_ = false;
  bool drawn_ = false;
  bool logFailed_ = false;
  std::unique_ptr<BackupFolder> backups_;
};

// Runs a FleetWrite with SIGINT, SIGTERM and SIGHUP ending every session (CancelAll).
int RunFleetWrite(const RadioImage& image, FleetOptions options);

}  // namespace qx70
