#pragma once
// FrmBatch, the batch channel edit dialog: collects the rules by which a range
// of channels is filled (range, receive and transmit frequencies, receive and
// transmit signalling, scan / power / lockout, names), checks every box as it
// is typed and left, and on Apply fills the range through ApplyBatch.
//
// Modeless and not owned by the main window: it is created without a parent,
// Close hides it with everything entered kept, the window's close box deletes
// it (the next opening starts from the defaults), and the main window deletes
// it when it closes itself.

#include <QWidget>
#include <string>
#include <vector>

#include "core/batch/BatchApply.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qx70 {

struct ProgramState;
class MessageBoxes;

class FrmBatch : public QWidget {
  Q_OBJECT
 public:
  // Loads the dialog with its defaults (hidden); ShowDialog shows it.
  FrmBatch(ProgramState& state, MessageBoxes& messages, QWidget* parent = nullptr);
  ~FrmBatch() override;

  // Shows the dialog modeless (centred on the screen the first time) and raises it.
  void ShowDialog();
  // Every caption and the list entries in the current language; selections stay.
  void RefreshFace();
  // What the Apply button does: validates the boxes in use, fills the range and
  // asks for rows From..To to be redrawn.
  void Apply();

  int FromChannel() const { return fromChannel_; }
  int ToChannel() const { return toChannel_; }
  // The rules the controls give now (as Apply takes them, without validating).
  BatchRules CollectRules() const;

 signals:
  // Before the apply writes the image: the main window commits its pending cell edit.
  void aboutToApply();
  // After the apply: rows first..last of the channel table must be redrawn.
  void applied(int first, int last);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class BoxKind { Range, Frequency, Offset, Step, Interval, Name };

  void BuildControls();
  void LoadDefaults();
  QLineEdit* NewBox(const char* name, BoxKind kind, int maxLength, Qt::Alignment alignment);
  BoxKind KindOf(const QLineEdit* box) const;
  bool FilterBoxKey(QLineEdit* box, QKeyEvent* key);
  void ValidateBox(QLineEdit* box);
  void ValidateBoxesInUse();
  void OnBoxChanged(QLineEdit* box);
  void RecomputeRange();
  void UpdateEnables();
  void OnAllChannels();
  void OnTransmitDefault();
  void OnEncodeDefault();
  void ShowRangeWarning();
  void MoveFocusOn();
  std::string LowerLimitText() const;

  ProgramState& state_;
  MessageBoxes& messages_;
  std::vector<std::string> signalTable_;  // the dialog's copy of the signalling list
  int fromChannel_ = 1;
  int toChannel_ = kChannelCount;
  bool centred_ = false;
  bool validating_ = false;

  QLabel* lblBatch1_[2] = {};
  QRadioButton* optBatch1_[2] = {};
  QLineEdit* txtBatch0_[2] = {};
  QLabel* lblBatch2_[3] = {};
  QLineEdit* txtBatch1_[4] = {};  // 1 receive start, 2 offset, 3 transmit start
  QLineEdit* txtBatch2_[3] = {};  // 1 receive step, 2 transmit step
  QRadioButton* optBatch2A_[2] = {};
  QLabel* lblBatch3_[4] = {};  // 0 and 3
  QRadioButton* optBatch3_[3] = {};
  QRadioButton* optBatch3A_[2] = {};
  QRadioButton* optBatch3B_[2] = {};
  QLabel* lblBatch4_[3] = {};
  QComboBox* cboBatch_[2] = {};
  QCheckBox* chkBatch4_ = nullptr;
  QLineEdit* txtBatch3_[3] = {};  // 1 receive interval, 2 transmit interval
  QRadioButton* optBatch4A_[2] = {};
  QLabel* lblBatch5_[3] = {};  // 0 and 2
  QRadioButton* optBatch5_[2] = {};
  QCheckBox* chkBatch5_ = nullptr;
  QRadioButton* optBatch5A_[2] = {};
  QLabel* lblBatch6_[4] = {};     // 1..3
  QComboBox* cboBatch6_[4] = {};  // 1 scan, 2 power, 3 lockout
  QLabel* lblBatch7_ = nullptr;
  QLineEdit* txtBatch7_ = nullptr;
  QCheckBox* chkCHName_ = nullptr;
  QPushButton* command1_[2] = {};  // 0 Apply, 1 Close

  std::vector<std::pair<QLineEdit*, BoxKind>> boxes_;
};

}  // namespace qx70
