#pragma once
// frmImportReport: what an import did, one line per skipped or changed row of
// the channel list and the summary last, in a scrollable list. Its lines can
// be selected (Ctrl+C copies them) and Copy All puts the whole report on the
// clipboard. OK closes it.

#include <QDialog>
#include <QStringList>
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
  // The whole report as text, a line each.
  QString Text() const { return lines_.join(QLatin1Char('\n')); }

 private:
  void CopySelectedLines();

  QListWidget* lstReport_ = nullptr;
  QStringList lines_;
};

}  // namespace qx70
