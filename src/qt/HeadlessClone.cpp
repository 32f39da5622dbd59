#include "qt/HeadlessClone.h"

namespace qx70 {

HeadlessClone::HeadlessClone(CloneDirection direction, RadioImage& image, QtSerialPort& port, MessageBoxes& messages,
                             Language language, ProgressFunction progress)
    : progress_(std::move(progress)),
      session_(direction, image, CloneLink{port, sendTick_, timeoutTick_, pause_}, messages, *this, language) {}

CloneOutcome HeadlessClone::Run() {
  if (!session_.Start()) return session_.Outcome();
  if (!closed_) loop_.exec();
  return session_.Outcome();
}

void HeadlessClone::ShowProgress(float value, float maximum, const std::string& label) {
  if (progress_) progress_(value, maximum, label);
}

void HeadlessClone::CloseCloneWindow() {
  closed_ = true;
  loop_.quit();
}

}  // namespace qx70
