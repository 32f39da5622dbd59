#pragma once
// Help > Connection Check: the connection check's lines for the chosen port
// and every USB serial adapter, each with an icon for pass, fail or unknown
// and what to do, the closing sentence, and a button that copies the whole
// report as text for a help request. The check starts when the dialog opens
// and runs on the event loop, so the dialog stays alive while a port is
// given its time to answer.

#include <QDialog>
#include <memory>

#include "core/program/ProgramState.h"
#include "qt/ConnectionCheckRun.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace qx70 {

// What the dialog checks for the program's state: the port chosen for the
// clone (when there is one) and every USB serial adapter, the radio's ident
// being the image's.
CheckRequest ConnectionCheckRequestFor(const ProgramState& state);

class ConnectionCheckDialog : public QDialog {
  Q_OBJECT
 public:
  ConnectionCheckDialog(ProgramState& state, CheckRequest request, QWidget* parent = nullptr);
  ~ConnectionCheckDialog() override;

  // Runs the check again (Check Again does this; the dialog does it once on opening).
  void StartCheck();
  bool Checking() const;
  // Shows a report's lines; the pictures program draws a report without a check.
  void ShowReport(const CheckReport& report);
  // The report as copied to the clipboard.
  QString ReportAsText() const;

 private:
  void ClearLines();
  void AddLine(int row, const CheckLine& line);

  ProgramState& state_;
  CheckRequest request_;
  std::unique_ptr<ConnectionCheckRun> run_;
  CheckReport shown_;
  QScrollArea* scroll_ = nullptr;
  QWidget* lines_ = nullptr;
  QGridLayout* grid_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* note_ = nullptr;
  QPushButton* againButton_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
};

// Opens the dialog modally over parent.
void ShowConnectionCheck(ProgramState& state, QWidget* parent);

}  // namespace qx70
