#pragma once
// BatchDialog (object name "FrmBatch"), the batch channel edit dialog:
// collects the rules by which a range of channels is filled (range, receive
// and transmit frequencies, receive and transmit signalling, scan / power /
// lockout, names), checks every box as it is typed and left, and on Apply
// fills the range through ApplyBatch.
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

class BatchDialog : public QWidget {
  Q_OBJECT
 public:
  // Loads the dialog with its defaults (hidden); ShowDialog shows it.
  BatchDialog(ProgramState& state, MessageBoxes& messages, QWidget* parent = nullptr);
  ~BatchDialog() override;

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
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class BoxKind { Range, Frequency, Offset, Step, Interval, Name };

  void BuildControls();
  void RefreshAccessibleNames();  // the fields as a screen reader names them, in the current language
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

  // Range.
  QLabel* rangeLabel_ = nullptr;
  QRadioButton* allChannelsOption_ = nullptr;
  QRadioButton* fromChannelOption_ = nullptr;
  QLineEdit* fromBox_ = nullptr;
  QLabel* toLabel_ = nullptr;
  QLineEdit* toBox_ = nullptr;
  // Receive frequency.
  QLabel* receiveLabel_ = nullptr;
  QLabel* receiveStartLabel_ = nullptr;
  QLineEdit* receiveStartBox_ = nullptr;
  QLabel* receiveStepLabel_ = nullptr;
  QLineEdit* receiveStepBox_ = nullptr;
  QRadioButton* receiveAscending_ = nullptr;
  QRadioButton* receiveDescending_ = nullptr;
  // Transmit frequency: same as receive, receive plus or minus an offset, or its own start and step.
  QLabel* transmitLabel_ = nullptr;
  QRadioButton* transmitDefaultOption_ = nullptr;
  QRadioButton* offsetOption_ = nullptr;
  QLineEdit* offsetBox_ = nullptr;
  QRadioButton* offsetPlus_ = nullptr;
  QRadioButton* offsetMinus_ = nullptr;
  QRadioButton* transmitStartOption_ = nullptr;
  QLineEdit* transmitStartBox_ = nullptr;
  QLabel* transmitStepLabel_ = nullptr;
  QLineEdit* transmitStepBox_ = nullptr;
  QRadioButton* transmitAscending_ = nullptr;
  QRadioButton* transmitDescending_ = nullptr;
  // Receive signalling (decode).
  QLabel* decodeLabel_ = nullptr;
  QLabel* decodeStartLabel_ = nullptr;
  QComboBox* decodeList_ = nullptr;
  QLabel* decodeIntervalLabel_ = nullptr;
  QLineEdit* decodeIntervalBox_ = nullptr;
  QRadioButton* decodeAscending_ = nullptr;
  QRadioButton* decodeDescending_ = nullptr;
  QCheckBox* decodeRandomCheck_ = nullptr;
  // Transmit signalling (encode).
  QLabel* encodeLabel_ = nullptr;
  QRadioButton* encodeDefaultOption_ = nullptr;
  QRadioButton* encodeStartOption_ = nullptr;
  QComboBox* encodeList_ = nullptr;
  QLabel* encodeIntervalLabel_ = nullptr;
  QLineEdit* encodeIntervalBox_ = nullptr;
  QRadioButton* encodeAscending_ = nullptr;
  QRadioButton* encodeDescending_ = nullptr;
  QCheckBox* encodeRandomCheck_ = nullptr;
  // Scan, power, lockout.
  QLabel* scanLabel_ = nullptr;
  QComboBox* scanList_ = nullptr;
  QLabel* powerLabel_ = nullptr;
  QComboBox* powerList_ = nullptr;
  QLabel* lockoutLabel_ = nullptr;
  QComboBox* lockoutList_ = nullptr;
  // Name.
  QLabel* nameLabel_ = nullptr;
  QLineEdit* nameBox_ = nullptr;
  QCheckBox* namedByChannelCheck_ = nullptr;
  QPushButton* applyButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;

  std::vector<std::pair<QLineEdit*, BoxKind>> boxes_;
};

}  // namespace qx70
