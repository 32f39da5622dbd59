#pragma once
// frmCommPort: the serial port for cloning, chosen for this run. Four options
// COM1..COM4 (with the device each stands for beside it) and one more for any
// port the system lists, or any device typed in. "Find my cable" watches the
// list of ports while the user unplugs the cable and plugs it in again, and
// chooses the port that appeared. The port chosen under "Other port" is
// remembered for the next start.

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "core/link/PortFinder.h"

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

  // The ports the finder polls; the system's (ListedSerialPorts) unless a
  // test gives its own.
  void SetPortLister(std::function<std::vector<ListedPort>()> lister) { lister_ = std::move(lister); }
  // Find my cable, and its stop.
  void StartFinding();
  void StopFinding();
  bool Finding() const { return finder_ != nullptr; }
  // How often the list is looked at, and for how long in all.
  static constexpr int kFindPollMs = 250;
  static constexpr int kFindLimitMs = 60000;

 private:
  void UpdateOk();
  QString OtherDevice() const;
  void PollPorts();
  void FillOtherPorts();

  ProgramState& state_;
  std::vector<ListedPort> listed_;
  QGroupBox* portFrame_ = nullptr;
  QRadioButton* comOptions_[kCommPortCount] = {};
  QLabel* comLabels_[kCommPortCount] = {};
  QRadioButton* otherPortOption_ = nullptr;
  QComboBox* otherPortList_ = nullptr;
  QPushButton* findButton_ = nullptr;
  QLabel* findLabel_ = nullptr;
  std::function<std::vector<ListedPort>()> lister_;
  std::unique_ptr<PortFinder> finder_;
  QTimer findTimer_;
  int findPolls_ = 0;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace qx70
