// The channel table's in-place editors, laid over the current cell: the text
// box txtMemChannel (frequencies and names) and the lists cboFeature0
// (signalling) and cboFeature1 (BCL, scan, power). How they open, commit and
// cancel, and which keys and focus changes they take. The byte rule of every
// commit is the core's (editor/ChannelEdits.h).
#include "desktop/ChannelTable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>

#include "core/image/SignalCodec.h"
#include "desktop/ChannelGridAccessible.h"
#include "desktop/ChannelTableImpl.h"
#include "desktop/ListPopup.h"
#include "desktop/MessageBoxes.h"
#include "desktop/UndoHistory.h"

namespace qx70 {

using channel_table::IsEnterKey;
using channel_table::Q;

namespace {

constexpr const char* kListNames[2] = {"cboFeature0", "cboFeature1"};

// Focus that leaves for a menu or a popup does not end an edit: the editor is
// still there when the menu closes, and every command commits it first anyway.
// Focus that leaves for another window (the batch dialog, another program)
// commits the text editor, so that whatever happens there sees the edit; a
// list has stored its choice already and may stay.
bool EndsTextEdit(Qt::FocusReason reason) { return reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason; }
bool EndsListEdit(Qt::FocusReason reason) { return EndsTextEdit(reason) && reason != Qt::ActiveWindowFocusReason; }

}  // namespace

void ChannelTableImpl::SetUpEditors() {
  // The editors float over the current cell, inside the grid's viewport.
  text = new QLineEdit(grid->viewport());
  text->setObjectName("txtMemChannel");
  text->setFrame(false);
  text->setAlignment(Qt::AlignCenter);
  text->setContextMenuPolicy(Qt::PreventContextMenu);
  text->setDragEnabled(false);
  text->setAcceptDrops(false);
  // Typing goes through the key filter only; an input method would bypass it.
  text->setAttribute(Qt::WA_InputMethodEnabled, false);
  text->installEventFilter(&q);
  text->hide();

  for (int i = 0; i < 2; ++i) {
    auto* list = new QComboBox(grid->viewport());
    list->setObjectName(kListNames[i]);
    list->setEditable(false);
    list->setFocusPolicy(Qt::StrongFocus);
    list->installEventFilter(&q);
    list->hide();
    lists[i] = list;
    QObject::connect(list, &QComboBox::currentIndexChanged, &q, [this, i](int) { OnListSelection(i); });
  }
  {
    const QSignalBlocker block(lists[1]);
    for (const std::string& entry : ChoiceEntries(kColPower, Lang())) lists[1]->addItem(Q(entry));
  }

  // Scrolling moves the cells from under an editor: the edit ends first.
  QObject::connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, &q, [this] { q.CommitCellEdit(); });
  QObject::connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, &q, [this] { q.CommitCellEdit(); });
}

// The signalling list's entries go in when the list is first needed, not
// while the window is built; then all 259 at once, in one insertion into the
// list's model instead of one for each.
void ChannelTableImpl::FillSignalList() {
  if (signalListFilled) return;
  signalListFilled = true;
  const QSignalBlocker block(lists[0]);
  QStringList signalling;
  for (const std::string& entry : BuildSignalTable(Lang())) signalling.append(Q(entry));
  lists[0]->addItems(signalling);
}

void ChannelTableImpl::RefreshEditorCaptions() {
  if (!signalListFilled) return;  // filled later, in the language in force then
  const QSignalBlocker block(lists[0]);
  lists[0]->setItemText(0, Q(state.Text(TextId::None)));
}

void ChannelTableImpl::OpenCellEditor() {
  const int row = q.CurrentRow();
  const int column = q.CurrentColumn();
  if (column < 1) return;
  // The cell must be in view before the editor is laid over it.
  grid->scrollTo(grid->model()->index(row - 1, column));
  if (IsTextColumn(column))
    OpenTextEditor(row, column);
  else
    OpenList(ListOfColumn(column), row, column);
}

void ChannelTableImpl::OpenTextEditor(int row, int column) {
  const int x = grid->columnViewportPosition(column);
  const int y = grid->rowViewportPosition(row - 1);
  text->setGeometry(x, y, grid->columnWidth(column) - 2, grid->rowHeight(row - 1) - 2);
  editOriginal = ShownText(row, column);
  editRow = row;
  editColumn = column;
  text->setText(Q(editOriginal));
  textOpen = true;
  channel_table::NameCellEditor(text, state, row, column);
  text->show();
  text->raise();
  text->selectAll();
  text->setFocus(Qt::OtherFocusReason);
}

void ChannelTableImpl::OpenList(int list, int row, int column) {
  if (list == 0) FillSignalList();
  QComboBox* box = lists[list];
  listRow = row;
  listColumn = column;
  int selection = -1;
  if (list == 1) {
    fillingList = true;
    box->clear();
    for (const std::string& entry : ChoiceEntries(column, Lang())) box->addItem(Q(entry));
    fillingList = false;
  }
  // The entry of the channel's setting; a signalling list on an empty cell has none.
  selection = ListEntryOf(state.image, row, column);
  listBefore = CaptureImage(state.image);
  const int x = grid->columnViewportPosition(column);
  const int y = grid->rowViewportPosition(row - 1);
  // The cell's own size: a list as tall as its style would like would cover
  // part of the next row and be cut off on the last visible one.
  box->setGeometry(x, y, grid->columnWidth(column), grid->rowHeight(row - 1));
  listOpen = list;
  if (selection >= 0) {
    {
      const QSignalBlocker block(box);
      box->setCurrentIndex(selection);
    }
    OnListSelection(list);
  }
  channel_table::NameCellEditor(box, state, row, column);
  if (list == 0 && !signalPopupLimited) {
    // The 259 entries open as a scrolling list of 12; set when the list is
    // first shown, as its popup is made then, not while the window is built.
    LimitListPopup(box, 12);
    signalPopupLimited = true;
  }
  box->show();
  box->raise();
  box->setFocus(Qt::OtherFocusReason);
}

void ChannelTableImpl::CommitTextEditor() {
  if (!textOpen) return;
  textOpen = false;
  if (text->hasFocus()) grid->setFocus(Qt::OtherFocusReason);
  HistoryStep step(history, state.image, TextId::StepCellEdit);
  const bool warn = CommitTextCell(state.image, editRow, editColumn, editOriginal, text->text().toStdString());
  q.RenderChannelRow(editRow);
  text->hide();
  if (warn) {
    messages.Show({state.Text(TextId::FrequencyOutOfRange), kProductName, MessageIcon::Exclamation, MessageButtons::Ok,
                   MessageResult::Ok});
  }
}

void ChannelTableImpl::CancelTextEditor() {
  if (!textOpen) return;
  textOpen = false;
  q.RenderChannelRow(editRow);
  grid->setFocus(Qt::OtherFocusReason);
  text->hide();
}

void ChannelTableImpl::HideList() {
  if (listOpen < 0) return;
  QComboBox* box = lists[listOpen];
  listOpen = -1;
  if (box->hasFocus()) grid->setFocus(Qt::OtherFocusReason);
  box->hide();
  if (history) history->Record(TextId::StepCellEdit, listBefore);
}

void ChannelTableImpl::CancelList() {
  if (listOpen < 0) return;
  const int row = listRow;
  if (!(CaptureImage(state.image) == listBefore)) RestoreImage(state.image, listBefore);
  HideList();  // nothing left to record
  q.RenderChannelRow(row);
  grid->setFocus(Qt::OtherFocusReason);
}

void ChannelTableImpl::DropEditors() {
  if (textOpen) {
    textOpen = false;
    if (text->hasFocus()) grid->setFocus(Qt::OtherFocusReason);
    text->hide();
  }
  if (listOpen >= 0) {
    // The image was replaced under the list: its visit is no step any more.
    QComboBox* box = lists[listOpen];
    listOpen = -1;
    if (box->hasFocus()) grid->setFocus(Qt::OtherFocusReason);
    box->hide();
  }
}

void ChannelTableImpl::MoveByTab(int row, int column, bool forward) {
  if (forward) {
    if (++column >= kColumnCount) {
      column = 1;
      row = row == kChannelCount ? 1 : row + 1;
    }
  } else if (--column < 1) {
    column = kColumnCount - 1;
    row = row == 1 ? kChannelCount : row - 1;
  }
  q.SetCurrentCell(row, column);
  grid->setFocus(Qt::TabFocusReason);
}

void ChannelTableImpl::LeaveTable(bool forward) {
  q.CommitCellEdit();
  QWidget* next = forward ? grid->nextInFocusChain() : grid->previousInFocusChain();
  while (next && next != grid) {
    if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
        next->window() == q.window() && !q.isAncestorOf(next)) {
      next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
    next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
  }
}

void ChannelTableImpl::OnListSelection(int list) {
  if (fillingList || listOpen != list) return;
  // The entry's position in its list is the setting; the step is recorded
  // when the list closes.
  if (ChooseListEntry(state.image, listRow, listColumn, lists[list]->currentIndex())) q.RenderChannelRow(listRow);
}

// A left click (or Enter) on the current cell: an erased channel is always begun
// with its receive frequency, a receive-only one with its transmit frequency
// before its Encode.
void ChannelTableImpl::ClickCurrentCell() {
  const int row = q.CurrentRow();
  const int column = q.CurrentColumn();
  if (RowIsProgrammed(row)) {
    if (column == kColEncode && !RowHasTransmit(row)) q.SetCurrentCell(row, kColTxFreq);
  } else if (column != kColRxFreq) {
    q.SetCurrentCell(row, kColRxFreq);
  }
  OpenCellEditor();
}

bool ChannelTableImpl::TextKey(QKeyEvent* event) {
  const int key = event->key();
  if (HandleChannelKeys(key, event->modifiers())) return true;
  if (!textOpen) return true;
  if (IsEnterKey(key)) {
    const int row = editRow;
    const int column = editColumn;
    CommitTextEditor();
    grid->setFocus(Qt::OtherFocusReason);
    if (column == kColName)
      q.SetCurrentCell(row == kChannelCount ? 1 : row + 1, kColRxFreq);
    else
      q.SetCurrentCell(row, column + 1);
    return true;
  }
  if (key == Qt::Key_Escape) {
    CancelTextEditor();
    return true;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    const int row = editRow;
    const int column = editColumn;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ControlModifier) {
      LeaveTable(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
      return true;
    }
    CommitTextEditor();
    MoveByTab(row, column, key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
    return true;
  }
  // No text comes in except through the filter below: no paste, no undo of
  // what the filter refused.
  if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Copy) ||
      event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
      event->matches(QKeySequence::SelectAll))
    return true;
  switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return false;
    default: break;
  }
  const QString typed = event->text();
  if (typed.size() != 1 || !typed[0].isPrint() || typed[0].unicode() > 0x7E ||
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return true;
  const char ch = FilterTypedCharacter(editColumn, static_cast<char>(typed[0].unicode()));
  if (ch == 0) return true;
  if (text->text().size() >= TextCap(editColumn) && !text->hasSelectedText()) return true;
  text->insert(QString(QChar(ch)));
  return true;
}

bool ChannelTableImpl::ListKey(int list, QKeyEvent* event) {
  const int key = event->key();
  if (IsEnterKey(key)) {
    // On to the next field of the row, as Tab would go.
    const int row = listRow;
    int next = listColumn + 1;
    if (listColumn == kColDecode && !RowHasTransmit(row)) next = kColBcl;
    q.SetCurrentCell(row, next);
    HideList();
    grid->setFocus(Qt::TabFocusReason);
    return true;
  }
  if (key == Qt::Key_Escape) {
    CancelList();
    return true;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    const int row = listRow;
    const int column = listColumn;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool forward = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
    if (mods & Qt::ControlModifier) {
      LeaveTable(forward);
      return true;
    }
    HideList();
    MoveByTab(row, column, forward);
    return true;
  }
  if (HandleChannelKeys(key, event->modifiers())) return true;
  // The list takes its own keys (arrows change the choice); nothing it leaves
  // may reach the grid behind it and move the current cell.
  static_cast<QObject*>(lists[list])->event(event);
  return true;
}

std::optional<bool> ChannelTableImpl::FilterEditorEvent(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == text) {
    switch (type) {
      case QEvent::KeyPress: return TextKey(static_cast<QKeyEvent*>(event));
      case QEvent::FocusOut:
        if (EndsTextEdit(static_cast<QFocusEvent*>(event)->reason())) CommitTextEditor();
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        // Only the left button works in the editor: no context menu, no paste
        // of the selection by the middle button.
        return static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
      case QEvent::ContextMenu: return true;
      case QEvent::ShortcutOverride: {
        // Undo and redo of the image reach the window's Edit menu, which
        // commits the editor first; the line edit's own undo stays off.
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination combination = key->keyCombination();
        const Qt::KeyboardModifiers mods = combination.keyboardModifiers() & ~Qt::KeypadModifier;
        const Qt::Key pressed = combination.key();
        return (mods == Qt::ControlModifier && (pressed == Qt::Key_Z || pressed == Qt::Key_Y)) ||
               (mods == (Qt::ControlModifier | Qt::ShiftModifier) && pressed == Qt::Key_Z);
      }
      default: return false;
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (watched != lists[i]) continue;
    switch (type) {
      case QEvent::KeyPress: return ListKey(i, static_cast<QKeyEvent*>(event));
      case QEvent::FocusOut:
        // The list's own popup takes the focus into its entries while open.
        if (lists[i]->view()->isVisible()) return false;
        if (EndsListEdit(static_cast<QFocusEvent*>(event)->reason()) && listOpen == i) HideList();
        return false;
      case QEvent::ContextMenu: return true;  // no menu over an open list
      case QEvent::Wheel:
        // The wheel scrolls the table (which closes the list); it never changes
        // a channel's setting behind the user's back.
        QCoreApplication::sendEvent(grid->viewport(), event);
        return true;
      default: return false;
    }
  }
  return std::nullopt;
}

// --- the public face of the editors ------------------------------------------

void ChannelTable::CommitCellEdit() {
  if (d_->textOpen)
    d_->CommitTextEditor();
  else
    d_->HideList();
}

QLineEdit* ChannelTable::TextEditor() const { return d_->text; }
QComboBox* ChannelTable::SignalList() const {
  d_->FillSignalList();
  return d_->lists[0];
}
QComboBox* ChannelTable::ChoiceList() const { return d_->lists[1]; }

}  // namespace qx70
