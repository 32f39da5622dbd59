#pragma once
// frmCommPort: the serial port for cloning, chosen for this run. Four options
// COM1..COM4 (with the device each stands for beside it) and one more for any
// port the system lists, or any device typed in.

#include <QDialog>
#include <vector>

#include "core/program/ProgramState.h"
#include "qt/PortChoice.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qx70 {

class CommPortDialog : public QDialog {
  Q_OBJECT
 public:
  // listed: the ports of this machine in COM order (ListedSerialPorts()).
  CommPortDialog(ProgramState& state, std::vector<ListedPort> listed, QWidget* parent = nullptr);

  void accept() override;  // cmdOK: the selected port becomes the run's choice

 private:
  void UpdateOk();
  QString OtherDevice() const;

  ProgramState& state_;
  std::vector<ListedPort> listed_;
  QGroupBox* portFrame_ = nullptr;
  QRadioButton* comOptions_[kCommPortCount] = {};
  QLabel* comLabels_[kCommPortCount] = {};
  QRadioButton* otherPortOption_ = nullptr;
  QComboBox* otherPortList_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace qx70
