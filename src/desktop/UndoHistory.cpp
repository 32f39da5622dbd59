#include "desktop/UndoHistory.h"

#include "core/program/ProgramState.h"

namespace qx70 {

ImageState CaptureImage(const RadioImage& image) {
  ImageState state;
  state.bytes = image.Bytes();
  state.bandIndex = image.BandIndex();
  state.limits = image.Limits();
  return state;
}

void RestoreImage(RadioImage& image, const ImageState& state) {
  image.Assign(state.bytes);
  image.SetBandIndex(state.bandIndex);
  image.SetBandLimits(state.limits);
}

class UndoHistory::Step : public QUndoCommand {
 public:
  Step(UndoHistory& history, TextId name, const ImageState& before, const ImageState& after)
      : history_(history), name_(name), before_(before), after_(after) {}
  TextId Name() const { return name_; }
  // The bytes only: the file each side belongs to stays.
  void SetBefore(const ImageState& state) { Adopt(before_, state); }
  void SetAfter(const ImageState& state) { Adopt(after_, state); }

  void undo() override { Put(before_); }
  void redo() override {
    // The change is already in the image when the step is pushed.
    if (pushed_) Put(after_);
    pushed_ = true;
  }

 private:
  static void Adopt(ImageState& side, const ImageState& now) {
    side.bytes = now.bytes;
    side.bandIndex = now.bandIndex;
    side.limits = now.limits;
  }
  void Put(const ImageState& state) {
    RestoreImage(history_.state_.image, state);
    // A step that changed the file (a band change leaves it: Untitled) takes
    // the file back with the image, and with it the image it was saved as.
    if (before_.fileName != after_.fileName && state.fileName) {
      history_.state_.currentFileName = *state.fileName;
      history_.state_.image.RestoreSnapshot(state.saved);
    }
    if (history_.restored_) history_.restored_();
  }

  UndoHistory& history_;
  TextId name_;
  ImageState before_;
  ImageState after_;
  bool pushed_ = false;
};

UndoHistory::UndoHistory(ProgramState& state, std::function<void()> restored, QObject* parent)
    : QObject(parent), state_(state), restored_(std::move(restored)), stack_(this) {
  stack_.setUndoLimit(kStepLimit);
}

ImageState UndoHistory::Capture() const {
  ImageState now = CaptureImage(state_.image);
  now.fileName = state_.currentFileName;
  now.saved = state_.image.SavedImage();
  return now;
}

void UndoHistory::Record(TextId name, const ImageState& before) {
  const ImageState after = Capture();
  if (after == before) return;
  ImageState from = before;
  if (!from.fileName) {
    from.fileName = after.fileName;
    from.saved = after.saved;
  }
  stack_.push(new Step(*this, name, from, after));
}

void UndoHistory::AdoptCurrentImage() {
  const ImageState now = CaptureImage(state_.image);
  const int index = stack_.index();
  // QUndoStack hands out its steps as const; they are ours to amend.
  if (index > 0) static_cast<Step*>(const_cast<QUndoCommand*>(stack_.command(index - 1)))->SetAfter(now);
  if (index < stack_.count()) static_cast<Step*>(const_cast<QUndoCommand*>(stack_.command(index)))->SetBefore(now);
}

bool UndoHistory::UndoName(TextId& name) const {
  if (!stack_.canUndo()) return false;
  name = static_cast<const Step*>(stack_.command(stack_.index() - 1))->Name();
  return true;
}

bool UndoHistory::RedoName(TextId& name) const {
  if (!stack_.canRedo()) return false;
  name = static_cast<const Step*>(stack_.command(stack_.index()))->Name();
  return true;
}

}  // namespace qx70
