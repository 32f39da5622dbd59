#pragma once
// The channel table msgMemChannel: one row per channel (1..199) under a header
// row, a fixed first column with the channel numbers, and the in-place editors
// laid over the current cell: the text box txtMemChannel for frequencies and
// names, and the lists cboFeature0 (signalling) and cboFeature1 (BCL, scan,
// power). The byte rules of every commit live in editor/ChannelEdits.h; this
// widget routes keys and mouse clicks, keeps the cells and shows the warnings.
// Its grid, editors, range selection and clipboard are a file each (see
// ChannelTableImpl.h).
//
// Rows and columns are counted as the user sees them: row 1..199 is channel
// 1..199, column 0 the channel number, columns 1..8 the fields (ChannelColumn).

#include <QTableWidget>
#include <QWidget>
#include <memory>
#include <string>

#include "core/editor/ChannelEdits.h"
#include "core/editor/ChannelRanges.h"

class QComboBox;
class QLineEdit;

namespace qx70 {

struct ProgramState;
class MessageBoxes;
class UndoHistory;
struct ChannelTableImpl;

class ChannelTable : public QWidget {
  Q_OBJECT
 public:
  ChannelTable(ProgramState& state, MessageBoxes& messages, QWidget* parent = nullptr);
  ~ChannelTable() override;

  QTableWidget* Grid() const;      // object name "msgMemChannel"
  void RefreshCaptions();          // header row texts + entry 0 of the signalling list
  void RenderChannelRow(int row);  // row 1..199 from the image
  void RenderRows(int first, int last);
  void RenderAllRows();
  void ClearChannelTable();                         // also drops an open editor unsaved: the image was blanked
  void CommitCellEdit();                            // commit a pending in-place edit, hide editors
  int CurrentRow() const;                           // 1..199
  int CurrentColumn() const;                        // 0..8
  void SetCurrentCell(int row, int column);         // also scrolls it into view
  std::string CellText(int row, int column) const;  // UTF-8, what the cell shows now

  // The editors, for the window around the table and for tests.
  QLineEdit* TextEditor() const;  // "txtMemChannel"
  QComboBox* SignalList() const;  // "cboFeature0"
  QComboBox* ChoiceList() const;  // "cboFeature1"
  const ChannelClipboard& Clipboard() const;

  // Every change the table makes to the image is a step of this history.
  void SetHistory(UndoHistory* history);

  // The channel commands, as the keys and the Edit menu run them. With
  // several rows selected (a range, or rows taken one by one with Ctrl) they
  // work on those; otherwise on the current channel, exactly as the keys
  // always have. Each is one undo step.
  void CopyChannels();
  void PasteChannels();
  void InsertChannels();
  void DeleteChannels();
  void SortChannels(ChannelSortKey key);  // the selected rows among their places, or all channels
  // Delete: the selected channels erased in place (nothing moves), or without
  // selected rows the current cell emptied as its editor would empty it.
  void ClearChannels();
  // Copy, then the copied channels erased in place.
  void CutChannels();
  // The current column's setting of the first selected channel given to the
  // other selected ones.
  void FillDown();
  // Rows first..last selected as a range (the current cell stays); a range of
  // one row is the current channel alone.
  void SelectRange(int first, int last);
  void SelectAllChannels() { SelectRange(1, kChannelCount); }
  // The first and last selected rows; false (and the current row in both)
  // when fewer than two rows are selected.
  bool SelectedRange(int& first, int& last) const;
  // Every selected row, ascending (empty when none is).
  ChannelSelection SelectedRows() const;

 signals:
  void memoryMapRequested();                         // Shift+Ctrl+Alt right-button gesture in the header area
  void contextMenuRequested(QPoint globalPosition);  // a right click in the table without that gesture
  void statusMessage(const QString& text);           // what a command could not do, for the status bar
  void selectionCountChanged(int channels);          // channels taken as rows (0: none)

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The grid, the editors, the range and the clipboard (ChannelTableImpl.h).
  std::unique_ptr<ChannelTableImpl> d_;
};

}  // namespace qx70
