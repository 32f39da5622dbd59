#pragma once
// One radio at the programming station: backup -> write -> verify over its own
// port, started and left to run on the event loop beside the others. The
// backup is a read kept in the backups folder (no radio is written whose old
// contents were not kept); the verify reads the radio back and compares every
// byte the write sent. Any failure ends the radio's run at that step with the
// reason; Stop ends it at once ("E" goes out).
//
// Asked to, the session stops after the backup and waits, the port closed and
// the radio out of programming mode, until the user has seen what the write
// will change: Write goes on with the write and the verify, Cancel ends the
// radio not written.

#include <QObject>
#include <memory>
#include <string>

#include "core/backup/Backups.h"
#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"
#include "qt/QtSerialPort.h"

namespace qx70 {

class HeadlessClone;

enum class StationStep { NotStarted, Backup, Write, Verify, Done };
enum class StationResult { NotStarted, Running, Waiting, Verified, Failed, Stopped, NotWritten };

class StationSession : public QObject {
  Q_OBJECT
 public:
  // image: what this radio is written with (its own power-on message in it).
  StationSession(std::string device, const RadioImage& image, BackupFolder& backups, Language language,
                 QObject* parent = nullptr);
  ~StationSession() override;

  void Start();  // runs from the backup on; again after a failure (Retry)
  void Stop();   // ends a running step: the radio hears "E"; a waiting radio is not written

  // Wait after the backup for Write() or Cancel(); set before Start().
  void SetWaitBeforeWrite(bool wait) { waitBeforeWrite_ = wait; }
  void Write();   // Waiting: goes on with the write and the verify
  void Cancel();  // Waiting: ends not written, nothing sent
  // The radio's memory as the backup read it (Waiting: what the write changes).
  const RadioImage& Backup() const { return read_; }

  const std::string& Device() const { return device_; }
  StationStep Step() const { return step_; }  // the one under way, or the one that failed
  StationResult Result() const { return result_; }
  int Percent() const { return percent_; }
  const std::string& Reason() const { return reason_; }  // Failed: why, in the user's language
  const std::string& BackupPath() const { return backupPath_; }
  const RadioImage& Image() const { return image_; }
  bool Running() const { return result_ == StationResult::Running; }
  bool Waiting() const { return result_ == StationResult::Waiting; }

 signals:
  void changed();
  void finished();

 private:
  void Run(StationStep step);
  void StepEnded();
  void Fail(const std::string& reason);

  std::string device_;
  RadioImage image_;
  RadioImage read_;  // the backup, then the read-back
  BackupFolder& backups_;
  Language language_;
  QtSerialPort port_;
  std::unique_ptr<HeadlessClone> clone_;
  StationStep step_ = StationStep::NotStarted;
  StationResult result_ = StationResult::NotStarted;
  int percent_ = 0;
  std::string reason_;
  std::string failure_;  // the last failed exchange, worded
  bool wrongModel_ = false;
  bool stopAsked_ = false;
  bool waitBeforeWrite_ = false;
  std::string backupPath_;
};

// The reason a verify gives for the first byte that did not come back.
std::string VerifyMismatchText(int address, std::uint8_t read, std::uint8_t written, Language language);

}  // namespace qx70
