#include "desktop/ChannelTable.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "core/editor/ChannelRows.h"
#include "core/files/ChannelList.h"
#include "core/image/SignalCodec.h"
#include "core/program/ProgramState.h"
#include "desktop/ImportReportDialog.h"
#include "desktop/ListPopup.h"
#include "desktop/MessageBoxes.h"
#include "desktop/UndoHistory.h"

namespace qx70 {

namespace {

// Layout in twips: the table is 9000 wide; of the width less a scroll bar's
// 350, the number column gets a ninth less 480 and every field a ninth plus 60.
constexpr int kTableWidthTwips = 9000;
constexpr int kNumberColumnTwips = 481;  // 8650 / 9 - 480, rounded
constexpr int kFieldColumnTwips = 1021;  // 8650 / 9 + 60, rounded
constexpr int kRowHeightTwips = 240;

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

QString Q(const std::string& text) { return QString::fromStdString(text); }

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Focus that leaves for a menu or a popup does not end an edit: the editor is
// still there when the menu closes, and every command commits it first anyway.
// Focus that leaves for another window (the batch dialog, another program)
// commits the text editor, so that whatever happens there sees the edit; a
// list has stored its choice already and may stay.
bool EndsTextEdit(Qt::FocusReason reason) { return reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason; }
bool EndsListEdit(Qt::FocusReason reason) { return EndsTextEdit(reason) && reason != Qt::ActiveWindowFocusReason; }

// The grid itself: keys and mouse clicks go to the table first; what it leaves
// alone gets the item view's own handling (moving the current cell).
class ChannelGrid : public QTableWidget {
 public:
  explicit ChannelGrid(QWidget* parent) : QTableWidget(kChannelCount, kColumnCount, parent) {}

  std::function<bool(QKeyEvent*)> onKeyPress;                                      // true: the table used the key
  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPointF)> onMouseUp;  // position in the grid
  std::function<void(int row, bool extend)> onNumberClick;                         // row 1..199
  std::function<void()> onCellClick;
  std::function<void(QContextMenuEvent*)> onContextMenu;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!onKeyPress(event)) QTableWidget::keyPressEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Only the left button moves the current cell. A click on a channel number
    // takes the row, starting at its RX Freq cell.
    if (event->button() != Qt::LeftButton) {
      event->accept();
      return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.column() == kColNumber) {
      onNumberClick(index.row() + 1, (event->modifiers() & Qt::ShiftModifier) != 0);
      event->accept();
      return;
    }
    onCellClick();
    QTableWidget::mousePressEvent(event);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QTableWidget::mouseReleaseEvent(event);
    onMouseUp(event->button(), event->modifiers(), viewport()->mapTo(this, event->position()));
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    event->accept();
    onContextMenu(event);
  }
};

}  // namespace

struct ChannelTable::Impl {
  ChannelTable& q;
  ProgramState& state;
  MessageBoxes& messages;
  ChannelGrid* grid = nullptr;
  QLineEdit* text = nullptr;
  QComboBox* lists[2] = {nullptr, nullptr};
  ChannelClipboard clipboard{};             // zero bytes until the first copy
  std::vector<ChannelClipboard> rangeCopy;  // the last copy when it was a range, else empty
  UndoHistory* history = nullptr;
  // The selected range of rows (0: none), the row a Shift+click extends from,
  // and whether the current cell is being moved by the range itself.
  int rangeFirst = 0;
  int rangeLast = 0;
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

  Impl(ChannelTable& table, ProgramState& s, MessageBoxes& m) : q(table), state(s), messages(m) {}

  Language Lang() const { return state.language; }
  int PxX(double twips) const { return static_cast<int>(std::lround(twips * q.logicalDpiX() / 1440.0)); }
  int PxY(double twips) const { return static_cast<int>(std::lround(twips * q.logicalDpiY() / 1440.0)); }
  QTableWidgetItem* Item(int row, int column) const { return grid->item(row - 1, column); }
  std::string Text(int row, int column) const { return Item(row, column)->text().toStdString(); }
  bool Empty(int row, int column) const { return Item(row, column)->text().isEmpty(); }

  ChannelRowTexts RowTexts(int row) const {
    ChannelRowTexts cells;
    for (int column = 1; column < kColumnCount; ++column)
      cells[static_cast<std::size_t>(column - 1)] = Text(row, column);
    return cells;
  }
  void SetRowTexts(int row, const ChannelRowTexts& cells) {
    for (int column = 1; column < kColumnCount; ++column)
      Item(row, column)->setText(Q(cells[static_cast<std::size_t>(column - 1)]));
  }

  void SetUp();
  void FitFont();
  void OpenCellEditor();
  void OpenTextEditor(int row, int column);
  void OpenList(int list, int row, int column);
  void CommitTextEditor();
  void CancelTextEditor();
  void HideList();
  void DropEditors();
  void OnListSelection(int list);
  void ClickCurrentCell();
  bool HandleChannelKeys(int key, Qt::KeyboardModifiers modifiers);
  void PasteChannel();
  void InsertChannel();
  void DeleteChannel();
  bool HasRange() const { return rangeFirst > 0 && rangeLast > rangeFirst; }
  void ClearRange();
  void ShowRange();
  void OnNumberClick(int row, bool extend);
  void PutOnSystemClipboard(int first, int last);
  bool PasteSystemClipboard();

  bool GridKey(QKeyEvent* event);
  bool TextKey(QKeyEvent* event);
  bool ListKey(int list, QKeyEvent* event);
  void TableMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF inTable);
};

void ChannelTable::Impl::SetUp() {
  grid->setObjectName("msgMemChannel");
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid->setTabKeyNavigation(false);
  grid->setWordWrap(false);
  grid->setCornerButtonEnabled(false);
  grid->setDragEnabled(false);
  grid->setAcceptDrops(false);
  grid->setTextElideMode(Qt::ElideNone);
  grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->verticalHeader()->hide();

  QHeaderView* header = grid->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  header->setDefaultAlignment(Qt::AlignCenter);
  header->setMinimumSectionSize(1);
  header->viewport()->installEventFilter(&q);

  FitFont();
  grid->setFixedWidth(PxX(kTableWidthTwips));
  grid->setColumnWidth(kColNumber, PxX(kNumberColumnTwips));
  for (int column = 1; column < kColumnCount; ++column) grid->setColumnWidth(column, PxX(kFieldColumnTwips));

  const QBrush fixedBackground = grid->palette().button();
  const QBrush fixedText = grid->palette().buttonText();
  for (int row = 1; row <= kChannelCount; ++row) {
    for (int column = 0; column < kColumnCount; ++column) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      if (column == kColNumber) {
        // The number column is fixed: never current, drawn like the header.
        item->setText(QString::number(row));
        item->setFlags(Qt::NoItemFlags);
        item->setBackground(fixedBackground);
        item->setForeground(fixedText);
      } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      }
      grid->setItem(row - 1, column, item);
    }
  }
  for (int column = 0; column < kColumnCount; ++column) grid->setHorizontalHeaderItem(column, new QTableWidgetItem);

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
  text->setFont(grid->font());
  text->installEventFilter(&q);
  text->hide();

  const char* listNames[2] = {"cboFeature0", "cboFeature1"};
  for (int i = 0; i < 2; ++i) {
    auto* list = new QComboBox(grid->viewport());
    list->setObjectName(listNames[i]);
    list->setEditable(false);
    list->setFont(grid->font());
    list->setFocusPolicy(Qt::StrongFocus);
    list->installEventFilter(&q);
    list->hide();
    lists[i] = list;
    QObject::connect(list, &QComboBox::currentIndexChanged, &q, [this, i](int) { OnListSelection(i); });
  }
  {
    const QSignalBlocker block(lists[0]);
    for (const std::string& entry : BuildSignalTable(Lang())) lists[0]->addItem(Q(entry));
    for (const std::string& entry : ChoiceEntries(kColPower, Lang())) lists[1]->addItem(Q(entry));
  }
  LimitListPopup(lists[0], 12);

  grid->viewport()->installEventFilter(&q);
  QObject::connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, &q, [this] { q.CommitCellEdit(); });
  QObject::connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, &q, [this] { q.CommitCellEdit(); });

  q.setFocusProxy(grid);
  grid->setCurrentCell(0, kColRxFreq);
}

// Rows a little taller than the text, never below the classic 240 twips, and a
// font small enough that a full frequency fits its column.
void ChannelTable::Impl::FitFont() {
  QFont font = grid->font();
  const int room = PxX(kFieldColumnTwips) - 6;
  for (double size = font.pointSizeF(); size > 6.0; size -= 0.5) {
    font.setPointSizeF(size);
    if (QFontMetrics(font).horizontalAdvance(QStringLiteral("000.00000")) <= room) break;
  }
  // Only the size is the table's own: the family follows the application
  // font, which changes with the language.
  QFont sized;
  sized.setPointSizeF(font.pointSizeF());
  grid->setFont(sized);
  grid->horizontalHeader()->setFont(sized);
  const int rowHeight = std::max(PxY(kRowHeightTwips), QFontMetrics(font).height() + 4);
  grid->verticalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(rowHeight);
  grid->horizontalHeader()->setFixedHeight(rowHeight);
}

void ChannelTable::Impl::OpenCellEditor() {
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

void ChannelTable::Impl::OpenTextEditor(int row, int column) {
  const int x = grid->columnViewportPosition(column);
  const int y = grid->rowViewportPosition(row - 1);
  text->setGeometry(x, y, grid->columnWidth(column) - 2, grid->rowHeight(row - 1) - 2);
  editOriginal = Text(row, column);
  editRow = row;
  editColumn = column;
  text->setText(Q(editOriginal));
  textOpen = true;
  text->show();
  text->raise();
  text->selectAll();
  text->setFocus(Qt::OtherFocusReason);
}

void ChannelTable::Impl::OpenList(int list, int row, int column) {
  QComboBox* box = lists[list];
  const std::string cell = Text(row, column);
  listRow = row;
  listColumn = column;
  int selection = -1;
  if (list == 1) {
    fillingList = true;
    box->clear();
    for (const std::string& entry : ChoiceEntries(column, Lang())) box->addItem(Q(entry));
    fillingList = false;
    selection = ChoiceSelection(column, cell, Lang());
  } else {
    selection = box->findText(Q(cell), Qt::MatchExactly | Qt::MatchCaseSensitive);
  }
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
  box->show();
  box->raise();
  box->setFocus(Qt::OtherFocusReason);
}

void ChannelTable::Impl::CommitTextEditor() {
  if (!textOpen) return;
  textOpen = false;
  if (text->hasFocus()) grid->setFocus(Qt::OtherFocusReason);
  ChannelRowTexts cells = RowTexts(editRow);
  HistoryStep step(history, state.image, TextId::StepCellEdit);
  const bool warn =
      CommitTextCell(state.image, editRow, editColumn, editOriginal, text->text().toStdString(), cells, Lang());
  SetRowTexts(editRow, cells);
  text->hide();
  if (warn) {
    messages.Show({state.Text(TextId::FrequencyOutOfRange), kProductName, MessageIcon::Exclamation, MessageButtons::Ok,
                   MessageResult::Ok});
  }
}

void ChannelTable::Impl::CancelTextEditor() {
  if (!textOpen) return;
  textOpen = false;
  Item(editRow, editColumn)->setText(Q(editOriginal));
  grid->setFocus(Qt::OtherFocusReason);
  text->hide();
}

void ChannelTable::Impl::HideList() {
  if (listOpen < 0) return;
  QComboBox* box = lists[listOpen];
  listOpen = -1;
  if (box->hasFocus()) grid->setFocus(Qt::OtherFocusReason);
  box->hide();
}

void ChannelTable::Impl::DropEditors() {
  if (textOpen) {
    textOpen = false;
    if (text->hasFocus()) grid->setFocus(Qt::OtherFocusReason);
    text->hide();
  }
  HideList();
}

void ChannelTable::Impl::OnListSelection(int list) {
  if (fillingList || listOpen != list) return;
  const std::string entry = lists[list]->currentText().toStdString();
  ChannelRowTexts cells = RowTexts(listRow);
  HistoryStep step(history, state.image, TextId::StepCellEdit);
  if (ChooseListEntry(state.image, listRow, listColumn, entry, cells, Lang())) SetRowTexts(listRow, cells);
}

// A left click (or Enter) on the current cell: an erased channel is always begun
// with its receive frequency, a receive-only one with its transmit frequency
// before its Encode.
void ChannelTable::Impl::ClickCurrentCell() {
  const int row = q.CurrentRow();
  const int column = q.CurrentColumn();
  if (!Empty(row, kColRxFreq)) {
    if (column == kColEncode && Empty(row, kColTxFreq)) q.SetCurrentCell(row, kColTxFreq);
  } else if (column != kColRxFreq) {
    q.SetCurrentCell(row, kColRxFreq);
  }
  OpenCellEditor();
}

bool ChannelTable::Impl::HandleChannelKeys(int key, Qt::KeyboardModifiers modifiers) {
  const int shift = ShiftState(modifiers);
  if ((key == Qt::Key_F3 && shift == kShiftOnly) || (key == Qt::Key_C && shift == kCtrlOnly)) {
    // Copy changes nothing on the screen; an open editor keeps its pending text.
    q.CopyChannels();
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

void ChannelTable::Impl::PasteChannel() {
  q.CommitCellEdit();
  // Nothing in band to paste (nothing copied yet, or a channel of another
  // band): the current channel stays as it is.
  if (!ClipboardInBand(state.image, clipboard)) return;
  const int row = q.CurrentRow();
  HistoryStep step(history, state.image, TextId::EditPasteChannel);
  qx70::PasteChannel(state.image, row, clipboard);
  q.RenderChannelRow(row);
  q.SetCurrentCell(row, kColRxFreq);
  grid->setFocus(Qt::OtherFocusReason);
}

void ChannelTable::Impl::InsertChannel() {
  // Channel 199 in use would be pushed out: refused. An open editor is committed
  // before the move, and that commit may itself have just programmed channel
  // 199, so the test is made again after it.
  auto lastInUse = [this] { return !Empty(kChannelCount, kColRxFreq) || LastChannelInUse(state.image); };
  if (lastInUse()) return;
  q.CommitCellEdit();
  grid->setFocus(Qt::OtherFocusReason);
  if (lastInUse()) return;
  const int row = q.CurrentRow();
  HistoryStep step(history, state.image, TextId::EditInsertChannel);
  if (!qx70::InsertChannel(state.image, row)) return;
  q.RenderRows(row, kChannelCount);
}

void ChannelTable::Impl::DeleteChannel() {
  q.CommitCellEdit();
  grid->setFocus(Qt::OtherFocusReason);
  const int row = q.CurrentRow();
  HistoryStep step(history, state.image, TextId::EditDeleteChannel);
  qx70::DeleteChannel(state.image, row);
  q.RenderRows(row, kChannelCount);
}

void ChannelTable::Impl::ClearRange() { rangeFirst = rangeLast = 0; }

void ChannelTable::Impl::ShowRange() {
  if (rangeFirst == 0) return;
  const QItemSelection rows(grid->model()->index(rangeFirst - 1, 0),
                            grid->model()->index(rangeLast - 1, kColumnCount - 1));
  grid->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

void ChannelTable::Impl::OnNumberClick(int row, bool extend) {
  if (!extend || rangeAnchor == 0) rangeAnchor = row;
  rangeFirst = std::min(rangeAnchor, row);
  rangeLast = std::max(rangeAnchor, row);
  movingForRange = true;
  grid->setCurrentCell(row - 1, kColRxFreq);
  movingForRange = false;
  ShowRange();
}

// The channels first..last as a channel list, for a spreadsheet or a text
// editor; the programmed ones only, each under its own channel number.
void ChannelTable::Impl::PutOnSystemClipboard(int first, int last) {
  QClipboard* system = QGuiApplication::clipboard();
  if (!system) return;
  RadioImage copied = state.image;
  for (int number = 1; number <= kChannelCount; ++number)
    if (number < first || number > last) EraseWholeChannel(copied, ChannelIndex::FromNumber(number));
  ownClipboardText = QString::fromStdString(ExportChannelList(copied));
  system->setText(ownClipboardText);
  systemClipboardNewer = false;
}

// Text copied elsewhere after this program's own copy, when it is a channel
// list: its rows go to consecutive channels from the current one.
bool ChannelTable::Impl::PasteSystemClipboard() {
  QClipboard* system = QGuiApplication::clipboard();
  if (!systemClipboardNewer || !system) return false;
  const QByteArray text = system->text().toUtf8();
  if (text.isEmpty()) return false;
  ChannelListImport import;
  {
    HistoryStep step(history, state.image, TextId::EditPasteChannel);
    import = ImportChannelList(state.image, std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                               ChannelListPlacement{q.CurrentRow(), false}, Lang());
    if (!import.accepted) return false;
    q.RenderAllRows();
  }
  grid->setFocus(Qt::OtherFocusReason);
  if (import.skipped > 0 || import.changed > 0) {
    auto* report = new ImportReportDialog(state, import.report, &q);
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->open();
  }
  return true;
}

bool ChannelTable::Impl::GridKey(QKeyEvent* event) {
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
    if (column == kColTxFreq && Empty(row, kColRxFreq)) {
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
  if (HandleChannelKeys(key, event->modifiers())) return true;
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return false;  // the grid moves its current cell
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      event->ignore();  // focus moves on to the next control
      return true;
    default: return true;  // no search-by-typing, no copy to the system clipboard
  }
}

bool ChannelTable::Impl::TextKey(QKeyEvent* event) {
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
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return false;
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

bool ChannelTable::Impl::ListKey(int list, QKeyEvent* event) {
  const int key = event->key();
  if (IsEnterKey(key)) {
    // On to the next field of the row, as Tab would go.
    const int row = listRow;
    int next = listColumn + 1;
    if (listColumn == kColDecode && Empty(row, kColEncode)) next = kColBcl;
    q.SetCurrentCell(row, next);
    HideList();
    grid->setFocus(Qt::TabFocusReason);
    return true;
  }
  if (HandleChannelKeys(key, event->modifiers())) return true;
  // The list takes its own keys (arrows change the choice); nothing it leaves
  // may reach the grid behind it and move the current cell.
  static_cast<QObject*>(lists[list])->event(event);
  return true;
}

void ChannelTable::Impl::TableMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF inTable) {
  if (button == Qt::LeftButton) {
    ClickCurrentCell();
    return;
  }
  if (button == Qt::RightButton && ShiftState(modifiers) == kShiftCtrlAlt) {
    const double x = inTable.x() * 1440.0 / q.logicalDpiX();
    const double y = inTable.y() * 1440.0 / q.logicalDpiY();
    if (x > kGestureLeftTwips && x < kGestureRightTwips && y > 0 && y < kGestureBottomTwips)
      emit q.memoryMapRequested();
  }
}

ChannelTable::ChannelTable(ProgramState& state, MessageBoxes& messages, QWidget* parent)
    : QWidget(parent), d_(std::make_unique<Impl>(*this, state, messages)) {
  setObjectName("ChannelTable");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  d_->grid = new ChannelGrid(this);
  d_->grid->onKeyPress = [this](QKeyEvent* event) { return d_->GridKey(event); };
  d_->grid->onMouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at) {
    d_->TableMouseUp(button, modifiers, at);
  };
  d_->grid->onNumberClick = [this](int row, bool extend) { d_->OnNumberClick(row, extend); };
  d_->grid->onCellClick = [this] { d_->ClearRange(); };
  d_->grid->onContextMenu = [this](QContextMenuEvent* event) {
    // Shift+Ctrl+Alt with the right button is the memory-map gesture.
    if (ShiftState(event->modifiers()) == kShiftCtrlAlt) return;
    emit contextMenuRequested(event->globalPos());
  };
  layout->addWidget(d_->grid, 0, Qt::AlignLeft);
  d_->SetUp();
  connect(d_->grid, &QTableWidget::currentCellChanged, this, [this] {
    if (!d_->movingForRange) d_->ClearRange();
  });
  if (QClipboard* system = QGuiApplication::clipboard()) {
    connect(system, &QClipboard::dataChanged, this, [this, system] {
      if (system->text() != d_->ownClipboardText) d_->systemClipboardNewer = true;
    });
  }
  RefreshCaptions();
}

ChannelTable::~ChannelTable() = default;

QTableWidget* ChannelTable::Grid() const { return d_->grid; }

void ChannelTable::RefreshCaptions() {
  for (int column = 0; column < kColumnCount; ++column)
    d_->grid->horizontalHeaderItem(column)->setText(
        Q(d_->state.Text(kColumnHeaderTexts[static_cast<std::size_t>(column)])));
  const QSignalBlocker block(d_->lists[0]);
  d_->lists[0]->setItemText(0, Q(d_->state.Text(TextId::None)));
}

void ChannelTable::RenderChannelRow(int row) {
  if (row < 1 || row > kChannelCount) return;
  d_->SetRowTexts(row, qx70::RenderChannelRow(d_->state.image, row, d_->Lang()));
}

void ChannelTable::RenderRows(int first, int last) {
  for (int row = std::max(first, 1); row <= std::min(last, kChannelCount); ++row) RenderChannelRow(row);
}

void ChannelTable::RenderAllRows() { RenderRows(1, kChannelCount); }

void ChannelTable::ClearChannelTable() {
  // The image has just been blanked: a pending edit belongs to the old one.
  d_->DropEditors();
  for (int row = 1; row <= kChannelCount; ++row)
    for (int column = 1; column < kColumnCount; ++column) d_->Item(row, column)->setText(QString());
  SetCurrentCell(1, kColRxFreq);
}

void ChannelTable::CommitCellEdit() {
  if (d_->textOpen)
    d_->CommitTextEditor();
  else
    d_->HideList();
}

int ChannelTable::CurrentRow() const { return std::max(d_->grid->currentRow(), 0) + 1; }

int ChannelTable::CurrentColumn() const { return std::max(d_->grid->currentColumn(), 0); }

void ChannelTable::SetCurrentCell(int row, int column) {
  row = std::clamp(row, 1, kChannelCount);
  column = std::clamp(column, 0, kColumnCount - 1);
  d_->grid->setCurrentCell(row - 1, column);
  d_->grid->scrollTo(d_->grid->model()->index(row - 1, column));
}

std::string ChannelTable::CellText(int row, int column) const {
  if (column < 0 || column >= kColumnCount || row < 0 || row > kChannelCount) return {};
  if (row == 0) return d_->grid->horizontalHeaderItem(column)->text().toStdString();
  return d_->Text(row, column);
}

QLineEdit* ChannelTable::TextEditor() const { return d_->text; }
QComboBox* ChannelTable::SignalList() const { return d_->lists[0]; }
QComboBox* ChannelTable::ChoiceList() const { return d_->lists[1]; }
const ChannelClipboard& ChannelTable::Clipboard() const { return d_->clipboard; }

void ChannelTable::SetHistory(UndoHistory* history) { d_->history = history; }

bool ChannelTable::SelectedRange(int& first, int& last) const {
  if (d_->HasRange()) {
    first = d_->rangeFirst;
    last = d_->rangeLast;
    return true;
  }
  first = last = CurrentRow();
  return false;
}

void ChannelTable::SelectRange(int first, int last) {
  first = std::clamp(first, 1, kChannelCount);
  last = std::clamp(last, first, kChannelCount);
  d_->rangeAnchor = first;
  d_->rangeFirst = first;
  d_->rangeLast = last;
  d_->ShowRange();
}

void ChannelTable::CopyChannels() {
  Impl& d = *d_;
  int first = 0;
  int last = 0;
  if (SelectedRange(first, last)) {
    d.rangeCopy = CopyChannelRange(d.state.image, first, last);
  } else {
    if (!CopyChannel(d.state.image, first, d.clipboard)) return;
    d.rangeCopy.clear();
  }
  d.PutOnSystemClipboard(first, last);
}

void ChannelTable::PasteChannels() {
  Impl& d = *d_;
  if (d.systemClipboardNewer) {
    CommitCellEdit();
    if (d.PasteSystemClipboard()) return;
  }
  if (d.rangeCopy.empty()) {
    d.PasteChannel();
    return;
  }
  CommitCellEdit();
  d.grid->setFocus(Qt::OtherFocusReason);
  const int row = CurrentRow();
  const int count = static_cast<int>(d.rangeCopy.size());
  {
    HistoryStep step(d.history, d.state.image, TextId::EditPasteChannel);
    if (PasteChannelRange(d.state.image, row, d.rangeCopy)) {
      RenderRows(row, row + count - 1);
      SetCurrentCell(row, kColRxFreq);
      return;
    }
  }
  d.messages.Show({d.state.Text(TextId::PasteDoesNotFit), kProductName, MessageIcon::Exclamation, MessageButtons::Ok});
}

void ChannelTable::InsertChannels() {
  Impl& d = *d_;
  int first = 0;
  int last = 0;
  if (!SelectedRange(first, last)) {
    d.InsertChannel();
    return;
  }
  CommitCellEdit();
  d.grid->setFocus(Qt::OtherFocusReason);
  HistoryStep step(d.history, d.state.image, TextId::EditInsertChannel);
  if (!InsertChannelRange(d.state.image, first, last - first + 1)) return;
  RenderRows(first, kChannelCount);
}

void ChannelTable::DeleteChannels() {
  Impl& d = *d_;
  int first = 0;
  int last = 0;
  if (!SelectedRange(first, last)) {
    d.DeleteChannel();
    return;
  }
  CommitCellEdit();
  d.grid->setFocus(Qt::OtherFocusReason);
  HistoryStep step(d.history, d.state.image, TextId::EditDeleteChannel);
  DeleteChannelRange(d.state.image, first, last);
  RenderRows(first, kChannelCount);
  d.ClearRange();
  SetCurrentCell(first, kColRxFreq);
}

void ChannelTable::SortChannels(ChannelSortKey key) {
  Impl& d = *d_;
  CommitCellEdit();
  int first = 1;
  int last = kChannelCount;
  if (!SelectedRange(first, last)) {
    first = 1;
    last = kChannelCount;
  }
  HistoryStep step(d.history, d.state.image,
                   key == ChannelSortKey::ReceiveFrequency ? TextId::EditSortByFrequency : TextId::EditSortByName);
  SortChannelRange(d.state.image, first, last, key);
  RenderRows(first, last);
  d.ShowRange();
}

bool ChannelTable::eventFilter(QObject* watched, QEvent* event) {
  Impl& d = *d_;
  const QEvent::Type type = event->type();
  if (watched == d.text) {
    switch (type) {
      case QEvent::KeyPress: return d.TextKey(static_cast<QKeyEvent*>(event));
      case QEvent::FocusOut:
        if (EndsTextEdit(static_cast<QFocusEvent*>(event)->reason())) d.CommitTextEditor();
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
    if (watched != d.lists[i]) continue;
    switch (type) {
      case QEvent::KeyPress: return d.ListKey(i, static_cast<QKeyEvent*>(event));
      case QEvent::FocusOut:
        // The list's own popup takes the focus into its entries while open.
        if (d.lists[i]->view()->isVisible()) return false;
        if (EndsListEdit(static_cast<QFocusEvent*>(event)->reason()) && d.listOpen == i) d.HideList();
        return false;
      case QEvent::ContextMenu: return true;  // no menu over an open list
      case QEvent::Wheel:
        // The wheel scrolls the table (which closes the list); it never changes
        // a channel's setting behind the user's back.
        QCoreApplication::sendEvent(d.grid->viewport(), event);
        return true;
      default: return false;
    }
  }
  if (watched == d.grid->viewport()) {
    // Keys reach the viewport only when an editor on it left them: they must
    // not go on to the grid and move the current cell under the editor.
    return type == QEvent::KeyPress;
  }
  if (watched == d.grid->horizontalHeader()->viewport() && type == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A heading is no cell: only the right-button gesture means anything there.
    if (mouse->button() == Qt::LeftButton) return false;
    d.TableMouseUp(mouse->button(), mouse->modifiers(),
                   d.grid->horizontalHeader()->viewport()->mapTo(d.grid, mouse->position()));
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qx70
