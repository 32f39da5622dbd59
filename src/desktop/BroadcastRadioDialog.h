#pragma once
// frmRadio: the broadcast FM receiver's switch, settings, current channel and
// 25 memory channels. The grid MSRadioGrid is the working copy of the channel
// table until OK; its frequency cells are edited in place by txtRadio, which
// applies the entry rule (range, 5 kHz grid) when it loses the focus.
//
// Control arrays carry their index in the object name: Option10 / Option11
// (Off / On), CboRadio0..2 and LblRadio0..2.

#include <QDialog>

#include "core/settings/BroadcastRadio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace qx70 {

struct ProgramState;
class MessageBoxes;

class BroadcastRadioDialog : public QDialog {
  Q_OBJECT
 public:
  BroadcastRadioDialog(ProgramState& state, MessageBoxes& messages, QWidget* parent = nullptr);

  // The settings as the controls hold them now (a pending edit not included).
  BroadcastRadioSettings Settings() const;

 public slots:
  void reject() override;  // Cancel, Esc and the close box: a pending edit is dropped

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowSettings(const BroadcastRadioSettings& settings);
  void OpenRadioCellEditor(const QString& typedDigit);
  void EndRadioCellEdit();
  void PlaceCornerHeading();
  void OnOk();

  ProgramState& state_;
  MessageBoxes& messages_;
  QRadioButton* offOption_ = nullptr;
  QRadioButton* onOption_ = nullptr;
  QComboBox* workModeList_ = nullptr;
  QComboBox* squelchList_ = nullptr;
  QComboBox* monitorList_ = nullptr;
  QComboBox* currentChannelList_ = nullptr;
  QTableWidget* channelGrid_ = nullptr;
  QLabel* cornerHeading_ = nullptr;
  QLineEdit* cellEditor_ = nullptr;
  int editRow_ = -1;  // grid row (0..24) of the cell being edited, -1 when none
};

}  // namespace qx70
