#pragma once
// The inside of the channel table, shared by the files that make it up:
//
//   ChannelTable.cpp    the public face: construction, the channel commands
//                       (insert, delete, sort) with their undo steps, the
//                       channel keys, the memory-map gesture, event routing
//   ChannelGrid.cpp     the grid widget, its set-up and twips layout, the font
//                       fitting, and what a row shows
//   CellEditors.cpp     the text editor and the two lists: open, commit,
//                       cancel, their key and focus filters
//   RangeSelection.cpp  rows selected by their numbers (click, Shift+click,
//                       Ctrl+click), SelectRange / SelectedRows, showing them
//   ClipboardBridge.cpp the program's own channel copy, the range copy, and a
//                       channel list on the system clipboard and from it
//
// Only these files include it; it names the table without including its
// header, so that the table's own file may include this one.

#include <QString>
#include <QTableWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/editor/ChannelEdits.h"
#include "core/editor/ChannelRanges.h"
#include "core/editor/ChannelRows.h"
#include "core/program/ProgramState.h"
#include "desktop/UndoHistory.h"

class QComboBox;
class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;

namespace qx70 {

class ChannelTable;
class MessageBoxes;
class UndoHistory;

namespace channel_table {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

inline bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The grid itself: keys and mouse clicks go to the table first; what it leaves
// alone gets the item view's own handling (moving the current cell).
class ChannelGrid : public QTableWidget {
 public:
  explicit ChannelGrid(QWidget* parent);

  std::function<bool(QKeyEvent*)> onKeyPress;                                      // true: the table used the key
  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPointF)> onMouseUp;  // position in the grid
  // A press that takes rows: on a channel number (column 0), or with Shift
  // (extending from the anchor) or Ctrl (adding the row) on any cell;
  // dragging on goes on extending.
  std::function<void(int row, int column, bool extend, bool add)> onRowClick;  // row 1..199
  std::function<void()> onCellClick;
  std::function<void(QContextMenuEvent*)> onContextMenu;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool takingRows_ = false;  // the left button went down on a row number or with Shift or Ctrl
  bool addingRows_ = false;  // with Ctrl: the rows taken before stay
  int dragRow_ = 0;          // the row the drag last took
};

}  // namespace channel_table

// What the table holds and does inside; `q` is the table itself.
struct ChannelTableImpl {
  ChannelTable& q;
  ProgramState& state;
  MessageBoxes& messages;
  channel_table::ChannelGrid* grid = nullptr;
  QLineEdit* text = nullptr;
  QComboBox* lists[2] = {nullptr, nullptr};
  ChannelClipboard clipboard{};             // zero bytes until the first copy
  std::vector<ChannelClipboard> rangeCopy;  // the last copy when it was a range, else empty
  UndoHistory* history = nullptr;
  // The selected rows (ascending; none: the current channel alone), those a
  // Ctrl+click kept beside the rows a Shift+click or a drag extends from the
  // anchor, and whether the current cell is being moved by the selection
  // itself.
  ChannelSelection rows;
  ChannelSelection rowsKept;
  int rangeAnchor = 0;
  bool movingForRange = false;
  // What this program last put on the system clipboard, and whether other
  // text came there after it.
  QString ownClipboardText;
  bool systemClipboardNewer = false;

  // The open text editor: its cell and the cell text when it opened.
  bool textOpen = false;
  int editRow = 1;
  int editColumn = 1;
  std::string editOriginal;
  // The open list (0 or 1, -1 for none) and its cell.
  int listOpen = -1;
  int listRow = 1;
  int listColumn = 3;
  bool fillingList = false;
  bool signalPopupLimited = false;  // see OpenList
  bool signalListFilled = false;    // see FillSignalList
  // The image when the list opened: moving through the list writes each
  // entry at once, and the whole visit is one undo step when the list closes,
  // or nothing at all when Escape puts this back.
  ImageState listBefore;

  ChannelTableImpl(ChannelTable& table, ProgramState& s, MessageBoxes& m) : q(table), state(s), messages(m) {}

  Language Lang() const { return state.language; }
  QTableWidgetItem* Item(int row, int column) const { return grid->item(row - 1, column); }

  // --- ChannelGrid.cpp: the grid -------------------------------------------
  // Before the grid exists: the table's font, which the grid and its
  // editors take as they are made; returns the row height for SetUp.
  int FitFont();
  void SetUp(int rowHeight);
  void SetRowTexts(int row, const ChannelRowTexts& cells);
  // What a row shows, one question each, answered by the image (the cells
  // are only ever what RenderChannelRow made of it, and never read back).
  bool RowIsProgrammed(int row) const;  // the row shows a receive frequency
  bool RowHasTransmit(int row) const;   // it shows a transmit frequency and an Encode
  std::string ShownText(int row, int column) const;

  // --- CellEditors.cpp: the in-place editors -------------------------------
  void SetUpEditors();
  void FillSignalList();
  void RefreshEditorCaptions();  // entry 0 of the signalling list
  void OpenCellEditor();
  void OpenTextEditor(int row, int column);
  void OpenList(int list, int row, int column);
  void CommitTextEditor();
  void CancelTextEditor();
  void HideList();
  void CancelList();  // Escape: the channel as it was when the list opened
  void DropEditors();
  void MoveByTab(int row, int column, bool forward);  // the next or previous field, from row 1 again after 199
  void LeaveTable(bool forward);                      // Ctrl+Tab: on to the window's next control
  void OnListSelection(int list);
  void ClickCurrentCell();
  bool TextKey(QKeyEvent* event);
  bool ListKey(int list, QKeyEvent* event);
  // An event of one of the editors, filtered; nothing when `watched` is no editor.
  std::optional<bool> FilterEditorEvent(QObject* watched, QEvent* event);

  // --- RangeSelection.cpp: selected rows -----------------------------------
  // Clicks on the channel numbers take rows; a click on a field or a move of
  // the current cell ends the selection.
  void ConnectRangeSelection();
  bool HasRange() const { return rows.size() > 1; }  // the commands work on the selection
  bool HasRows() const { return !rows.empty(); }     // one row or more, taken by their numbers, Shift or Ctrl
  // The channels a command works on: the selected rows when there are
  // several, otherwise the current channel.
  ChannelSelection Targets() const;
  void ClearRange();
  void ShowRange();
  void SelectionChanged();  // the status bar's count
  void MoveCurrentForRange(int row, int column);
  void OnRowClick(int row, int column, bool extend, bool add);
  bool ExtendByKey(QKeyEvent* event);  // Shift with an arrow or a page key

  // --- ClipboardBridge.cpp: copy and paste ---------------------------------
  void ConnectSystemClipboard();  // notes text copied elsewhere after the program's own
  void PasteChannel();
  void PutOnSystemClipboard(const ChannelSelection& channels);
  void PasteSystemClipboard(const QString& text);

  // --- ChannelTable.cpp: commands, keys and the gesture --------------------
  bool HandleChannelKeys(int key, Qt::KeyboardModifiers modifiers);
  void InsertChannel();
  void DeleteChannel();
  bool GridKey(QKeyEvent* event);
  void TableMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF inTable);
};

}  // namespace qx70
