#pragma once
// frmImportReport: what an import did, one line per skipped or changed row of
// the channel list and the summary last, in a scrollable list. Its lines can
// be selected (Ctrl+C copies them) and Copy All puts the whole report on the
// clipboard. OK closes it. After rows were skipped for their Location it may
// also offer "Place from Channel 1", which closes it with kPlaceFromFirst:
// the caller imports the list again, its rows in order from channel 1.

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
  static constexpr int kPlaceFromFirst = 2;

  ImportReportDialog(const ProgramState& state, const std::vector<std::string>& lines, QWidget* parent,
                     bool offerPlaceFromFirst = false);

  QListWidget* Lines() const { return lstReport_; }
  // The whole report as text, a line each.
  QString Text() const { return lines_.join(QLatin1Char('\n')); }

 private:
  void CopySelectedLines();

  QListWidget* lstReport_ = nullptr;
  QStringList lines_;
};

}  // namespace qx70
