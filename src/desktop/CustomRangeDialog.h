#pragma once
// frmSetFreqRange: the custom band range, lower and upper limit in whole MHz
// between 50 and 520. It always opens at 50 and 520; leaving a box corrects
// it silently. OK asks once more (the image is blanked by a band change) and
// closes with the limits; the caller then blanks the image.

#include <QDialog>

#include "core/image/RadioImage.h"
#include "core/settings/GeneralSettings.h"

class QLineEdit;
class QPushButton;

namespace qx70 {

struct ProgramState;
class MessageBoxes;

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
