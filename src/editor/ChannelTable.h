#pragma once
// The channel table msgMemChannel: one row per channel (1..199) under a header
// row, a fixed first column with the channel numbers, and the in-place editors
// laid over the current cell: the text box txtMemChannel for frequencies and
// names, and the lists cboFeature0 (signalling codes) and cboFeature1 (BCL,
// scan, power). The byte rules of every commit live in editor/ChannelEdits.h;
// this widget only routes keys and mouse clicks and shows the texts.

#include <QTableWidget>
#include <QWidget>
#include <string>

#include "editor/ChannelEdits.h"

class QComboBox;
class QLineEdit;

namespace qx70 {

struct ProgramState;
class MessageBoxes;

class ChannelTable : public QWidget {
  Q_OBJECT
 public:
  ChannelTable(ProgramState& state, MessageBoxes& messages, QWidget* parent = nullptr);
  ~ChannelTable() override;

  QTableWidget* Grid() const;                 // object name "msgMemChannel"
  void RefreshCaptions();                     // header row texts + entry 0 of the signalling list
  void RenderChannelRow(int row);             // row 1..199 from the image
  void RenderRows(int first, int last);
  void RenderAllRows();
  void ClearChannelTable();
  void CommitCellEdit();                      // commit a pending in-place edit, hide editors
  int CurrentRow() const;                     // 1..199
  int CurrentColumn() const;                  // 0..8
  void SetCurrentCell(int row, int column);   // also scrolls it into view
  std::string CellText(int row, int column) const;  // UTF-8, what the cell shows now

  // The editors, for the window around the table and for tests.
  QLineEdit* TextEditor() const;              // "txtMemChannel"
  QComboBox* SignalList() const;              // "cboFeature0"
  QComboBox* ChoiceList() const;              // "cboFeature1"
  const ChannelClipboard& Clipboard() const;

 signals:
  void memoryMapRequested();                  // Shift+Ctrl+Alt right-button gesture in the header area

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Impl;
  Impl* d_;
};

}  // namespace qx70
