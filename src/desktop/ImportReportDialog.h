#pragma once
// frmImportReport: what an import did, one line per skipped or changed row of
// the channel list and the summary last, in a scrollable list. OK closes it.

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace qx70 {

struct ProgramState;

class ImportReportDialog : public QDialog {
  Q_OBJECT
 public:
  ImportReportDialog(const ProgramState& state, const std::vector<std::string>& lines, QWidget* parent);

  QListWidget* Lines() const { return lstReport_; }

 private:
  QListWidget* lstReport_ = nullptr;
};

}  // namespace qx70
