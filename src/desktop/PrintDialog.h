#pragma once
// frmPrint: chooses what the report lists (the memory channels of a range of
// channel numbers, the optional features, or both), offers the printer
// set-up and a preview, and on OK prints the report on the chosen printer.
// It reads the image and never changes it.

#include <QDialog>
#include <QPrinter>
#include <memory>

#include "core/print/ReportLayout.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qx70 {

struct ProgramState;
class MessageBoxes;
class PrinterDialogs;

class PrintDialog : public QDialog {  // object name "frmPrint"
  Q_OBJECT
 public:
  // The report shows the channels as the table does, from the image at the
  // moment of printing. Without printerDialogs the platform's own are used.
  PrintDialog(const ProgramState& state, MessageBoxes& messages, PrinterDialogs* printerDialogs = nullptr,
              QWidget* parent = nullptr);
  ~PrintDialog() override;

  // What a printout would print now, dated now.
  ReportRequest Request() const;
  QPrinter& Printer() { return printer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ApplyRangeState();  // enable rule and colours of the range boxes
  void ValidateRange(int index);
  void ValidateFocusedRange();
  bool NothingToPrint();
  bool PrintOn(QPrinter& printer);
  void ShowPrintProblem(const std::string& problem);  // with the pointer to the preview
  void OnSelectAll();
  void OnClearAll();
  void OnSetup();
  void OnPreview();
  void OnOk();

  const ProgramState& state_;
  MessageBoxes& messages_;
  std::unique_ptr<PrinterDialogs> ownDialogs_;
  PrinterDialogs* printerDialogs_;
  std::string bandText_;  // taken when the dialog opens, for the page header
  QPrinter printer_{QPrinter::HighResolution};

  QCheckBox* channelsCheck_ = nullptr;  // print the memory channels
  QCheckBox* featuresCheck_ = nullptr;  // print the optional features
  QLabel* fromLabel_ = nullptr;
  QLabel* toLabel_ = nullptr;
  QLineEdit* rangeBoxes_[2] = {};  // first and last channel printed
  QPushButton* selectAllButton_ = nullptr;
  QPushButton* clearAllButton_ = nullptr;
  QPushButton* setupButton_ = nullptr;
  QPushButton* previewButton_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

// Background of an enabled range box (the window background) and of a
// disabled one (the menu bar's colour).
QColor RangeEnabledColour();
QColor RangeDisabledColour();

}  // namespace qx70
