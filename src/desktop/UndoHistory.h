#pragma once
// The undo history of the radio image: a QUndoStack of whole-image steps. Each
// step keeps the image bytes and the band before and after the change, so
// undo and redo are exact whatever the change was (a cell edit, a paste, a
// band change that blanked everything, a read from the radio). The snapshot
// is never touched: undoing back to the saved bytes makes the image
// unmodified again.

#include <QObject>
#include <QUndoStack>
#include <functional>
#include <optional>
#include <string>

#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70 {

struct ProgramState;

// What a step keeps of the image: its bytes and its band, and the file it
// belongs to (its name and the snapshot of it) where the history knew them.
struct ImageState {
  ImageBytes bytes{};
  int bandIndex = 0;
  BandLimits limits{};
  std::optional<std::string> fileName;  // nothing: the file in use when the step is recorded
  ImageBytes saved{};
  // The band list's entry alone is no change: a cancelled custom range
  // dialog leaves the bytes and the limits as they were.
  friend bool operator==(const ImageState& a, const ImageState& b) {
    return a.bytes == b.bytes && a.limits == b.limits;
  }
};
ImageState CaptureImage(const RadioImage& image);
void RestoreImage(RadioImage& image, const ImageState& state);

class UndoHistory : public QObject {
  Q_OBJECT
 public:
  static constexpr int kStepLimit = 100;

  // `restored` runs after undo or redo has put an image back: the window
  // redraws the rows and shows the band.
  UndoHistory(ProgramState& state, std::function<void()> restored, QObject* parent = nullptr);

  QUndoStack& Stack() { return stack_; }
  // A change named `name` made since `before` was captured. Nothing is
  // recorded when the image is as it was.
  void Record(TextId name, const ImageState& before);
  void Clear() { stack_.clear(); }
  // The image changed by something that is no step of its own (the save's
  // first-programmed-channel byte): the steps on both sides of the current
  // position take the image as it is now, so that undoing and redoing back
  // here gives exactly these bytes again.
  void AdoptCurrentImage();
  // The image with the file it belongs to.
  ImageState Capture() const;
  // Names of the next undo and redo step; false when there is none.
  bool UndoName(TextId& name) const;
  bool RedoName(TextId& name) const;

 private:
  class Step;
  ProgramState& state_;
  std::function<void()> restored_;
  QUndoStack stack_;
};

// Records one step around a scope: captures the image when made, records the
// change when it ends.
class HistoryStep {
 public:
  HistoryStep(UndoHistory* history, const RadioImage& image, TextId name)
      : history_(history), name_(name), before_(history ? history->Capture() : CaptureImage(image)) {}
  ~HistoryStep() {
    if (history_) history_->Record(name_, before_);
  }
  HistoryStep(const HistoryStep&) = delete;
  HistoryStep& operator=(const HistoryStep&) = delete;

 private:
  UndoHistory* history_;
  TextId name_;
  ImageState before_;
};

}  // namespace qx70
