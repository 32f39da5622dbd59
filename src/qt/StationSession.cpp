/*
 * Takes one radio through a read, a write and a second read, with a new clone for each step on the
 * same port. Run starts a step and returns; when the clone ends, StepEnded runs from the event
 * loop and starts the next step, waits for the user, or ends the run. The image read from the
 * radio is shared by the steps: it is the backup until the verify starts and overwrites it. The
 * result and reason are set before the signals go out, so a slot sees the final state.
 */
#include "qt/StationSession.h"

#include <QTimer>
#include <cstdio>

#include "core/link/WriteVerify.h"
#include "qt/HeadlessClone.h"

namespace qx70 {

namespace {

// Upper-case hex padded with zeros: 0x1A with 4 digits gives "001A".
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Puts the arguments in place of %1, %2 and so on, the first occurrence of each. "%1: %2" with
// "0010" and "FF" gives "0010: FF"; an argument without a mark is dropped, and the numbering still
// moves on.
std::string Filled(std::string text, std::initializer_list<std::string> args) {
  int n = 1;
  for (const std::string& arg : args) {
    const std::string mark = "%" + std::to_string(n++);
    if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), arg);
  }
  return text;
}

}  // namespace

std::string VerifyMismatchText(int address, std::uint8_t read, std::uint8_t written, Language language) {
  return Filled(LoadText(TextId::StationVerifyDiffers, language),
                {Hex(static_cast<unsigned>(address), 4), Hex(read, 2), Hex(written, 2)});
}

StationSession::StationSession(std::string device, const RadioImage& image, BackupFolder& backups, Language language,
                               QObject* parent)
    : QObject(parent),
      device_(std::move(device)),
      image_(image),
      backups_(backups),
      language_(language),
      port_(QString::fromStdString(device_)) {}

StationSession::~StationSession() {
  // The clone works on the port, so it is interrupted and destroyed before the port closes.
  if (clone_) clone_->Interrupt();
  clone_.reset();
  port_.Close();
}

void StationSession::Start() {
  if (Running() || Waiting()) return;
  result_ = StationResult::Running;
  reason_.clear();
  backupPath_.clear();
  stopAsked_ = false;
  if (!port_.Open()) {
    // No step has run yet, so the failure is put down to the backup.
    step_ = StationStep::Backup;
    return Fail(LoadText(TextId::CannotOpenPort, language_) + " (" + device_ + ": " + port_.ErrorString() + ")");
  }
  Run(StationStep::Backup);
}

void StationSession::Stop() {
  if (Waiting()) return Cancel();
  if (!Running()) return;
  // Remembered apart from the interrupt, because the step may still end as completed; StepEnded
  // then stops the run instead of starting the next step.
  stopAsked_ = true;
  if (clone_) clone_->Interrupt();
}

void StationSession::Run(StationStep step) {
  step_ = step;
  percent_ = 0;
  failure_.clear();
  wrongModel_ = false;
  const bool write = step == StationStep::Write;
  // This also replaces the backup when the verify starts.
  if (!write) read_ = image_;  // the radio must answer with the image's ident
  CloneDecisions decisions;
  decisions.progress = [this](float value, float maximum, const std::string&) {
    percent_ = ProgressPercent(value, maximum);
    emit changed();
  };
  decisions.wrongModel = [this] { wrongModel_ = true; };
  decisions.retryAfterFailure = [this](const CloneFailure& failure) {
    const TextId what =
        failure.kind == FailureKind::WrongReply ? TextId::WrongReplyFromRadio : TextId::NoReplyFromRadio;
    // Kept for StepEnded, since the clone's outcome alone does not carry the reason.
    failure_ = LoadText(what, language_) + ": " + DescribeFailure(failure, device_);
    return false;  // Retry is the user's, on the tile
  };
  clone_ = std::make_unique<HeadlessClone>(write ? CloneDirection::Write : CloneDirection::Read, write ? image_ : read_,
                                           port_, language_, std::move(decisions));
  emit changed();
  // StepEnded destroys the clone, which must not happen inside the clone's own callback, so it is
  // put off to the next turn of the event loop.
  if (!clone_->Start([this] { QTimer::singleShot(0, this, &StationSession::StepEnded); })) {
    clone_.reset();
    Fail(LoadText(TextId::CannotOpenPort, language_) + " (" + device_ + ")");
  }
}

void StationSession::StepEnded() {
  if (!clone_) return;
  // Taken before the reset, which destroys the session it comes from.
  const CloneOutcome outcome = clone_->Session().Outcome();
  clone_.reset();
  // Tested first, so a run the user stopped is not reported as failed or carried on.
  if (outcome == CloneOutcome::Interrupted || stopAsked_) {
    port_.Close();
    result_ = StationResult::Stopped;
    reason_ = LoadText(TextId::StationStopped, language_);
    emit changed();
    emit finished();
    return;
  }
  if (outcome == CloneOutcome::Refused || wrongModel_) return Fail(LoadText(TextId::ModelTypeWrong, language_));
  if (outcome != CloneOutcome::Completed)
    return Fail(failure_.empty() ? LoadText(TextId::StationNoClone, language_) : failure_);
  switch (step_) {
    case StationStep::Backup: {
      const BackupFolder::Saved saved = backups_.Save(device_, read_);
      // The write starts only after the backup is saved; a failed save ends the run with the radio
      // unwritten.
      if (!saved.ok) return Fail(LoadText(TextId::BackupNotSaved, language_) + " " + saved.error);
      backupPath_ = saved.path;
      if (waitBeforeWrite_) {
        // Nothing holds the radio while the user looks: the read ended with "E".
        port_.Close();
        // The step already names the write while the session waits, so if Write cannot open the
        // port, the failure belongs to the right step.
        step_ = StationStep::Write;
        percent_ = 0;
        result_ = StationResult::Waiting;
        emit changed();
        return;
      }
      return Run(StationStep::Write);
    }
    case StationStep::Write: return Run(StationStep::Verify);
    case StationStep::Verify: {
      // Only the first difference is reported. If address 0x0010 reads 0x3F where 0xFF was
      // written, the text gets "0010", "3F" and "FF".
      if (const auto differs = FirstWrittenDifference(image_.Bytes(), read_.Bytes()))
        return Fail(VerifyMismatchText(*differs, read_[*differs], image_[*differs], language_));
      port_.Close();
      step_ = StationStep::Done;
      percent_ = 100;
      result_ = StationResult::Verified;
      emit changed();
      emit finished();
      return;
    }
    default: return;
  }
}

void StationSession::Write() {
  if (!Waiting()) return;
  result_ = StationResult::Running;
  stopAsked_ = false;
  if (!port_.Open())
    return Fail(LoadText(TextId::CannotOpenPort, language_) + " (" + device_ + ": " + port_.ErrorString() + ")");
  Run(StationStep::Write);
}

void StationSession::Cancel() {
  if (!Waiting()) return;
  // The port was closed when the wait began, so there is nothing to close here.
  result_ = StationResult::NotWritten;
  reason_ = LoadText(TextId::StationNotWritten, language_);
  emit changed();
  emit finished();
}

void StationSession::Fail(const std::string& reason) {
  // Closing does nothing if the port never opened, so the failed opens can end here too.
  port_.Close();
  result_ = StationResult::Failed;
  reason_ = reason;
  emit changed();
  emit finished();
}

}  // namespace qx70
