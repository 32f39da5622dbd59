#pragma once
// frmSetFreqRange: the custom band range, lower and upper limit in whole MHz
// between 50 and 520. It always opens at 50 and 520; leaving a box corrects
// it silently. OK asks once more (the image is blanked by a band change) and
// closes with the limits; the caller then blanks the image.

#include <QDialog>

#include "core/image/RadioImage.h"

class QLineEdit;
class QPushButton;

namespace qx70 {

struct ProgramState;
class MessageBoxes;

inline constexpr int kCustomLowest = 50;
inline constexpr int kCustomHighest = 520;

// The two boxes after the focus leaves one of them (leavingMax: the upper
// box). Out-of-range values go to the nearest end; when the upper limit then
// lies below the lower one, the box being left goes back to its end.
struct CustomRangeTexts {
  int min;
  int max;
};
CustomRangeTexts CorrectCustomRange(CustomRangeTexts values, bool leavingMax);

class CustomRangeDialog : public QDialog {
  Q_OBJECT
 public:
  CustomRangeDialog(const ProgramState& state, MessageBoxes& messages, QWidget* parent);
  BandLimits Limits() const;  // the limits OK closed with

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LeaveBox(int index);
  void OnOk();
  int Value(int index) const;

  const ProgramState& state_;
  MessageBoxes& messages_;
  QLineEdit* limitBoxes_[2] = {};  // lower, upper
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace qx70
