// The grid of the channel table: the item view, its set-up, the layout in
// twips, the font that lets a full frequency fit its column, and what a row
// shows.
#include "desktop/ChannelTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

#include "desktop/ChannelGridAccessible.h"
#include "desktop/ChannelTableImpl.h"
#include "desktop/Twips.h"

namespace qx70 {

using channel_table::Q;

namespace {

// Layout in twips: the table is 9000 wide; of the width less a scroll bar's
// 350, the number column gets a ninth less 480 and every field a ninth plus 60.
constexpr int kTableWidthTwips = 9000;
constexpr int kNumberColumnTwips = 481;  // 8650 / 9 - 480, rounded
constexpr int kFieldColumnTwips = 1021;  // 8650 / 9 + 60, rounded
constexpr int kRowHeightTwips = 240;

// Draws the cells as the style does, but leaves out the cells that have
// nothing of their own to draw: no text, no background of their own, not
// selected and without the focus. The view has drawn their background and
// grid lines already, and the style would only work out the layout of an
// empty cell; in a new image that is nearly every cell in view.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!(option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) &&
        index.data(Qt::DisplayRole).toString().isEmpty() && !index.data(Qt::BackgroundRole).isValid())
      return;
    QStyledItemDelegate::paint(painter, option, index);
  }
};

}  // namespace

namespace channel_table {

// The rows come once the row numbers at the side are hidden (SetUp): while
// they show, every change of the rows measures all 199 numbers for their width.
// The headings are hidden until the table has its captions (ChannelTable):
// while they show, every change of the columns and their captions measures
// each caption again.
ChannelGrid::ChannelGrid(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  setColumnCount(kColumnCount);
}

void ChannelGrid::keyPressEvent(QKeyEvent* event) {
  if (!onKeyPress(event)) QTableWidget::keyPressEvent(event);
}

void ChannelGrid::mousePressEvent(QMouseEvent* event) {
  // Only the left button moves the current cell. A click on a channel number
  // takes the row, starting at its RX Freq cell.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  const QModelIndex index = indexAt(event->position().toPoint());
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const bool extend = (modifiers & Qt::ShiftModifier) != 0;
  const bool add = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
  if (index.isValid() && (index.column() == kColNumber || extend || add)) {
    // Rows are taken, no cell is opened: the release leaves them selected.
    takingRows_ = true;
    addingRows_ = add;
    dragRow_ = index.row() + 1;
    setFocus(Qt::MouseFocusReason);
    onRowClick(index.row() + 1, index.column(), extend, add);
    event->accept();
    return;
  }
  onCellClick();
  QTableWidget::mousePressEvent(event);
}

void ChannelGrid::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ChannelGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!takingRows_) {
    // No selection by dragging over the fields: a cell is clicked to edit it.
    event->accept();
    return;
  }
  // Only a move onto another row changes the rows taken: a Ctrl+click that
  // took its row out leaves it out while the mouse stays on it.
  const int row = rowAt(static_cast<int>(event->position().y()));
  if (row >= 0 && row + 1 != dragRow_ && (event->buttons() & Qt::LeftButton)) {
    dragRow_ = row + 1;
    onRowClick(row + 1, currentColumn(), true, addingRows_);
  }
  event->accept();
}

void ChannelGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (takingRows_ && event->button() == Qt::LeftButton) {
    takingRows_ = false;
    addingRows_ = false;
    event->accept();
    return;
  }
  QTableWidget::mouseReleaseEvent(event);
  onMouseUp(event->button(), event->modifiers(), viewport()->mapTo(this, event->position()));
}

void ChannelGrid::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  onContextMenu(event);
}

}  // namespace channel_table

void ChannelTableImpl::SetUp(int rowHeight) {
  grid->setObjectName("msgMemChannel");
  grid->setItemDelegate(new CellDelegate(grid));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid->setTabKeyNavigation(true);  // Tab moves between the fields (GridKey); Ctrl+Tab leaves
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

  grid->verticalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(rowHeight);
  grid->horizontalHeader()->setFixedHeight(rowHeight);
  grid->setRowCount(kChannelCount);
  grid->setFixedWidth(TwipsToPixelsX(&q, kTableWidthTwips));
  grid->setColumnWidth(kColNumber, TwipsToPixelsX(&q, kNumberColumnTwips));
  for (int column = 1; column < kColumnCount; ++column)
    grid->setColumnWidth(column, TwipsToPixelsX(&q, kFieldColumnTwips));

  {
    // The cells are filled before the grid is first shown, in one pass: the
    // view hears nothing of each of the 1791 cells (a repaint request each,
    // and a note to a screen reader) and is laid out and drawn whole once
    // it shows.
    const QSignalBlocker quiet(grid->model());
    for (int row = 1; row <= kChannelCount; ++row) {
      for (int column = 0; column < kColumnCount; ++column) {
        auto* item = new channel_table::ChannelCell(state);
        if (column == kColNumber) {
          // The number column is fixed: never current, drawn like the header.
          item->setText(QString::number(row));
          item->setFlags(Qt::NoItemFlags);
        } else {
          item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        grid->setItem(row - 1, column, item);
      }
    }
  }
  for (int column = 0; column < kColumnCount; ++column) grid->setHorizontalHeaderItem(column, new QTableWidgetItem);
  grid->viewport()->installEventFilter(&q);
}

// Rows a little taller than the text, never below the classic 240 twips, and a
// font small enough that a full frequency fits its column. The font is the
// table's own, set before the grid is made: set on the finished grid it would
// travel through the grid's parts with a change notice each, a good part of
// the window's start-up.
int ChannelTableImpl::FitFont() {
  // The font an item view starts from (a desktop may give views their own).
  QFont font = QApplication::font("QTableWidget");
  const int room = TwipsToPixelsX(&q, kFieldColumnTwips) - 6;
  for (double size = font.pointSizeF(); size > 6.0; size -= 0.5) {
    font.setPointSizeF(size);
    if (QFontMetrics(font).horizontalAdvance(QStringLiteral("000.00000")) <= room) break;
  }
  // Only the size is the table's own: the family follows the application
  // font, which changes with the language.
  QFont sized;
  sized.setPointSizeF(font.pointSizeF());
  q.setFont(sized);
  return std::max(TwipsToPixelsY(&q, kRowHeightTwips), QFontMetrics(font).height() + 4);
}

void ChannelTableImpl::SetRowTexts(int row, const ChannelRowTexts& cells) {
  for (int column = 1; column < kColumnCount; ++column)
    Item(row, column)->setText(Q(cells[static_cast<std::size_t>(column - 1)]));
}

// --- what a row shows --------------------------------------------------------

bool ChannelTableImpl::RowIsProgrammed(int row) const {
  return IsProgrammed(state.image, ChannelIndex::FromNumber(row));
}

bool ChannelTableImpl::RowHasTransmit(int row) const { return HasTransmit(state.image, ChannelIndex::FromNumber(row)); }

std::string ChannelTableImpl::ShownText(int row, int column) const {
  if (column < 1 || column >= kColumnCount) return {};
  return qx70::RenderChannelRow(state.image, row, Lang())[static_cast<std::size_t>(column - 1)];
}

// --- the public face of the grid ---------------------------------------------

QTableWidget* ChannelTable::Grid() const { return d_->grid; }

void ChannelTable::RefreshCaptions() {
  for (int column = 0; column < kColumnCount; ++column)
    d_->grid->horizontalHeaderItem(column)->setText(
        Q(d_->state.Text(kColumnHeaderTexts[static_cast<std::size_t>(column)])));
  d_->grid->setAccessibleName(Q(d_->state.Text(TextId::MemoryChannel)));
  d_->RefreshEditorCaptions();
}

void ChannelTable::RenderChannelRow(int row) {
  if (row < 1 || row > kChannelCount) return;
  // A row shows what the band leaves of the channel, and the image keeps no more.
  EraseOutOfBandFields(d_->state.image, ChannelIndex::FromNumber(row));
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
  // What is on the screen, for a viewer or a test; no rule asks this.
  const QModelIndex cell = row == 0 ? QModelIndex() : d_->grid->model()->index(row - 1, column);
  const QVariant shown = row == 0 ? d_->grid->model()->headerData(column, Qt::Horizontal) : cell.data();
  return shown.toString().toStdString();
}

}  // namespace qx70
