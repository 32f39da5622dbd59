/*
 * Hosts a clone session without a window, handing its reports to the owner's callbacks. Run blocks
 * in the object's own event loop, while Start leaves the session to the caller's loop. Either way
 * CloseCloneWindow marks the end, waking Run or queuing the callback given to Start.
 */
#include "qt/HeadlessClone.h"

#include <QTimer>

namespace qx70 {

HeadlessClone::HeadlessClone(CloneDirection direction, RadioImage& image, QtSerialPort& port, Language language,
                             CloneDecisions decisions)
    : decisions_(std::move(decisions)),
      session_(direction, image, {port, sendTimer_, timeoutTimer_, handshakeTimer_, pause_}, *this, language) {}

CloneOutcome HeadlessClone::Run() {
  if (!session_.Start()) return session_.Outcome();
  // If the session closed inside Start, its quit() came before exec() and had no effect, so
  // entering the loop now would wait forever.
  if (!closed_) loop_.exec();
  return session_.Outcome();
}

bool HeadlessClone::Start(std::function<void()> closed) {
  onClosed_ = std::move(closed);
  return session_.Start();
}

void HeadlessClone::ShowProgress(float value, float maximum, const std::string& label) {
  if (decisions_.progress) decisions_.progress(value, maximum, label);
}

void HeadlessClone::CloseCloneWindow() {
  closed_ = true;
  // With sendTimer_ as context, the queued call is dropped if the clone is destroyed first.
  if (onClosed_)
    QTimer::singleShot(0, &sendTimer_, onClosed_);  // after the session has returned
  else
    loop_.quit();
}

void HeadlessClone::ReportPortNotOpened(const std::string& systemError) {
  if (decisions_.portNotOpened) decisions_.portNotOpened(systemError);
}

void HeadlessClone::ReportCompleted(CloneDirection direction) {
  if (decisions_.completed) decisions_.completed(direction);
}

void HeadlessClone::ReportWrongModel() {
  if (decisions_.wrongModel) decisions_.wrongModel();
}

bool HeadlessClone::RetryAfterFailure(const CloneFailure& failure) {
  return decisions_.retryAfterFailure && decisions_.retryAfterFailure(failure);
}

}  // namespace qx70
