// The channel table's public face: it puts the grid, the editors, the range
// selection and the clipboard together (ChannelTableImpl.h), runs the channel
// commands that move whole channels, routes the keys and the mouse, and opens
// the memory map on its gesture.
#include "desktop/ChannelTable.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "desktop/ChannelTableImpl.h"
#include "desktop/Twips.h"
#include "desktop/UndoHistory.h"

namespace qx70 {

using channel_table::IsEnterKey;

namespace {

// The gesture that opens the memory map: right button released with Shift, Ctrl
// and Alt held, over this area of the header row (about the Decode heading).
constexpr double kGestureLeftTwips = 2500;
constexpr double kGestureRightTwips = 3500;
constexpr double kGestureBottomTwips = 250;

// Shift states as the channel keys name them.
constexpr int kShiftOnly = 1;
constexpr int kCtrlOnly = 2;
constexpr int kShiftCtrlAlt = 7;

int ShiftState(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
         (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace

ChannelTable::ChannelTable(ProgramState& state, MessageBoxes& messages, QWidget* parent)
    : QWidget(parent), d_(std::make_unique<ChannelTableImpl>(*this, state, messages)) {
  setObjectName("ChannelTable");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const int rowHeight = d_->FitFont();
  d_->grid = new channel_table::ChannelGrid(this);
  d_->grid->onKeyPress = [this](QKeyEvent* event) { return d_->GridKey(event); };
  d_->grid->onMouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at) {
    d_->TableMouseUp(button, modifiers, at);
  };
  d_->grid->onContextMenu = [this](QContextMenuEvent* event) {
    // Shift+Ctrl+Alt with the right button is the memory-map gesture.
    if (ShiftState(event->modifiers()) == kShiftCtrlAlt) return;
    emit contextMenuRequested(event->globalPos());
  };
  layout->addWidget(d_->grid, 0, Qt::AlignLeft);
  d_->SetUp(rowHeight);
  d_->SetUpEditors();
  setFocusProxy(d_->grid);
  d_->grid->setCurrentCell(0, kColRxFreq);
  d_->ConnectRangeSelection();
  d_->ConnectSystemClipboard();
  RefreshCaptions();
  d_->grid->horizontalHeader()->show();
}

ChannelTable::~ChannelTable() = default;

void ChannelTable::SetHistory(UndoHistory* history) { d_->history = history; }

// --- the channel commands ------------------------------------------------------

bool ChannelTableImpl::HandleChannelKeys(int key, Qt::KeyboardModifiers modifiers) {
  const int shift = ShiftState(modifiers);
  if ((key == Qt::Key_F3 && shift == kShiftOnly) || (key == Qt::Key_C && shift == kCtrlOnly)) {
    // Copy changes nothing on the screen; an open editor keeps its pending text.
    q.CopyChannels();
    return true;
  }
  if (key == Qt::Key_X && shift == kCtrlOnly) {
    q.CutChannels();
    return true;
  }
  if (key == Qt::Key_V && shift == kCtrlOnly) {
    q.PasteChannels();
    return true;
  }
  if ((key == Qt::Key_F9 && shift == kShiftOnly) || (key == Qt::Key_I && shift == kCtrlOnly)) {
    q.InsertChannels();
    return true;
  }
  if (key == Qt::Key_F10 && shift == kShiftOnly) {
    q.DeleteChannels();
    return true;
  }
  return false;
}

void ChannelTableImpl::InsertChannel() {
  // Channel 199 in use would be pushed out: refused. An open editor is committed
  // before the move, and that commit may itself have just programmed channel
  // 199, so the test is made again after it.
  auto lastInUse = [this] { return LastChannelInUse(state.image); };
  if (lastInUse()) return;
  q.CommitCellEdit();
  grid->setFocus(Qt::OtherFocusReason);
  if (lastInUse()) return;
  const int row = q.CurrentRow();
  HistoryStep step(history, state.image, TextId::EditInsertChannel);
  if (!qx70::InsertChannel(state.image, row)) return;
  q.RenderRows(row, kChannelCount);
}

void ChannelTableImpl::DeleteChannel() {
  q.CommitCellEdit();
  grid->setFocus(Qt::OtherFocusReason);
  const int row = q.CurrentRow();
  HistoryStep step(history, state.image, TextId::EditDeleteChannel);
  qx70::DeleteChannel(state.image, row);
  q.RenderRows(row, kChannelCount);
}

void ChannelTable::InsertChannels() {
  ChannelTableImpl& d = *d_;
  if (!d.HasRange()) {
    d.InsertChannel();
    return;
  }
  CommitCellEdit();
  d.grid->setFocus(Qt::OtherFocusReason);
  const ChannelSelection before = d.rows;
  HistoryStep step(d.history, d.state.image, TextId::EditInsertChannel);
  if (!InsertBeforeSelection(d.state.image, before)) return;
  RenderRows(before.front(), kChannelCount);
  // The rows selected now are the erased channels opened: each run of the
  // selection moved down by the channels opened above it.
  ChannelSelection opened;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (i > 0 && before[i] != before[i - 1] + 1) runStart = i;
    opened.push_back(before[i] + static_cast<int>(runStart));
  }
  d.rows = opened;
  d.rowsKept.clear();
  d.rangeAnchor = opened.front();
  d.ShowRange();
}

void ChannelTable::DeleteChannels() {
  ChannelTableImpl& d = *d_;
  if (!d.HasRange()) {
    d.DeleteChannel();
    return;
  }
  CommitCellEdit();
  d.grid->setFocus(Qt::OtherFocusReason);
  const ChannelSelection rows = d.rows;
  HistoryStep step(d.history, d.state.image, TextId::EditDeleteChannel);
  DeleteChannelSelection(d.state.image, rows);
  RenderRows(rows.front(), kChannelCount);
  d.ClearRange();
  SetCurrentCell(rows.front(), kColRxFreq);
}

void ChannelTable::SortChannels(ChannelSortKey key) {
  ChannelTableImpl& d = *d_;
  CommitCellEdit();
  const ChannelSelection places = d.HasRange() ? d.rows : ChannelsOfRange(1, kChannelCount);
  TextId name = TextId::EditSortByFrequency;
  if (key == ChannelSortKey::NameThenFrequency) name = TextId::EditSortByName;
  if (key == ChannelSortKey::DecodeThenFrequency) name = TextId::EditSortByDecode;
  if (key == ChannelSortKey::EncodeThenFrequency) name = TextId::EditSortByEncode;
  HistoryStep step(d.history, d.state.image, name);
  SortChannelSelection(d.state.image, places, key);
  RenderRows(places.front(), places.back());
  d.ShowRange();
}

void ChannelTable::ClearChannels() {
  ChannelTableImpl& d = *d_;
  CommitCellEdit();
  if (d.HasRows()) {
    const ChannelSelection rows = d.rows;
    HistoryStep step(d.history, d.state.image, TextId::EditClearChannels);
    ClearChannelSelection(d.state.image, rows);
    RenderRows(rows.front(), rows.back());
    return;
  }
  // One cell, as emptying its editor would: RX Freq erases the channel,
  // TX Freq makes it receive-only, ChName empties the name. A list keeps its
  // setting: a programmed channel always has one.
  const int row = CurrentRow();
  const int column = CurrentColumn();
  if (!IsTextColumn(column)) return;
  HistoryStep step(d.history, d.state.image, TextId::StepCellEdit);
  CommitTextCell(d.state.image, row, column, d.ShownText(row, column), "");
  RenderChannelRow(row);
}

void ChannelTable::CutChannels() {
  ChannelTableImpl& d = *d_;
  CommitCellEdit();
  const ChannelSelection targets = d.Targets();
  // An erased channel alone is not copied, so nothing is cut either.
  if (!d.HasRange() && !d.RowIsProgrammed(targets.front())) return;
  CopyChannels();
  HistoryStep step(d.history, d.state.image, TextId::EditCutChannel);
  ClearChannelSelection(d.state.image, targets);
  RenderRows(targets.front(), targets.back());
}

void ChannelTable::FillDown() {
  ChannelTableImpl& d = *d_;
  CommitCellEdit();
  if (!d.HasRange() || CurrentColumn() < 1) return;
  const ChannelSelection rows = d.rows;
  HistoryStep step(d.history, d.state.image, TextId::EditFillDown);
  if (FillDownSelection(d.state.image, rows, CurrentColumn())) RenderRows(rows.front(), rows.back());
}

// --- keys and the mouse ----------------------------------------------------------

bool ChannelTableImpl::GridKey(QKeyEvent* event) {
  const int key = event->key();
  if (IsEnterKey(key)) {
    ClickCurrentCell();
    return true;
  }
  const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
  const bool point = key == Qt::Key_Period || (key == Qt::Key_Comma && (event->modifiers() & Qt::KeypadModifier));
  if (digit || point) {
    // Typing a frequency starts the editor with that character; an erased
    // channel starts with its receive frequency.
    const int row = q.CurrentRow();
    int column = q.CurrentColumn();
    if (column == kColTxFreq && !RowIsProgrammed(row)) {
      q.SetCurrentCell(row, kColRxFreq);
      column = kColRxFreq;
    }
    if (column == kColRxFreq || column == kColTxFreq) {
      OpenCellEditor();
      text->setText(digit ? QString(QChar('0' + (key - Qt::Key_0))) : QStringLiteral("."));
      text->deselect();
      text->setCursorPosition(1);
    }
    return true;
  }
  if (key == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
    ClickCurrentCell();
    return true;
  }
  if (HandleChannelKeys(key, event->modifiers())) return true;
  if (ExtendByKey(event)) return true;
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool forward = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
    if (mods & Qt::ControlModifier)
      LeaveTable(forward);
    else
      MoveByTab(q.CurrentRow(), std::max(q.CurrentColumn(), 1), forward);
    return true;
  }
  // A letter or any other character a name or a list takes starts editing
  // there, as a digit does in a frequency cell.
  const QString typed = event->text();
  if (typed.size() == 1 && typed[0].isPrint() && !typed[0].isSpace() && typed[0].unicode() < 0x7F &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    const int row = q.CurrentRow();
    const int column = q.CurrentColumn();
    if (!RowIsProgrammed(row) || column < 1) return true;
    if (column == kColName) {
      const char ch = FilterTypedCharacter(kColName, static_cast<char>(typed[0].unicode()));
      if (ch == 0) return true;
      OpenCellEditor();
      text->setText(QString(QChar(ch)));
      text->deselect();
      text->setCursorPosition(1);
      return true;
    }
    if (ListOfColumn(column) >= 0 && !(column == kColEncode && !RowHasTransmit(row))) {
      // The open list takes the key itself: it picks the entry that begins with it.
      OpenCellEditor();
      if (listOpen >= 0) {
        QKeyEvent again(QEvent::KeyPress, key, event->modifiers(), typed);
        static_cast<QObject*>(lists[listOpen])->event(&again);
      }
      return true;
    }
    return true;
  }
  if (key == Qt::Key_Delete && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    q.ClearChannels();
    return true;
  }
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return false;  // the grid moves its current cell
    default: return true;            // no search-by-typing, no copy to the system clipboard
  }
}

void ChannelTableImpl::TableMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF inTable) {
  if (button == Qt::LeftButton) {
    ClickCurrentCell();
    return;
  }
  if (button == Qt::RightButton && ShiftState(modifiers) == kShiftCtrlAlt) {
    const double x = PixelsToTwipsX(&q, inTable.x());
    const double y = PixelsToTwipsY(&q, inTable.y());
    if (x > kGestureLeftTwips && x < kGestureRightTwips && y > 0 && y < kGestureBottomTwips)
      emit q.memoryMapRequested();
  }
}

bool ChannelTable::eventFilter(QObject* watched, QEvent* event) {
  ChannelTableImpl& d = *d_;
  if (const std::optional<bool> filtered = d.FilterEditorEvent(watched, event)) return *filtered;
  const QEvent::Type type = event->type();
  if (watched == d.grid->viewport()) {
    // Keys reach the viewport only when an editor on it left them: they must
    // not go on to the grid and move the current cell under the editor.
    return type == QEvent::KeyPress;
  }
  if (watched == d.grid->horizontalHeader()->viewport() && type == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A heading is no cell. A plain left click on the heading of a column
    // that sorts sorts the selected rows, or all channels, by it; the right
    // button with Shift, Ctrl and Alt is the memory-map gesture.
    if (mouse->button() == Qt::LeftButton) {
      if (mouse->modifiers() != Qt::NoModifier) return false;
      const int column = d.grid->horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
      switch (column) {
        case kColRxFreq: SortChannels(ChannelSortKey::ReceiveFrequency); break;
        case kColDecode: SortChannels(ChannelSortKey::DecodeThenFrequency); break;
        case kColEncode: SortChannels(ChannelSortKey::EncodeThenFrequency); break;
        case kColName: SortChannels(ChannelSortKey::NameThenFrequency); break;
        default: break;
      }
      return false;
    }
    d.TableMouseUp(mouse->button(), mouse->modifiers(),
                   d.grid->horizontalHeader()->viewport()->mapTo(d.grid, mouse->position()));
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qx70
