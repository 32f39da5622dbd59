// A range of rows in the channel table, taken by clicking the channel numbers
// (Shift+click extends from the row clicked before) or set by the Edit menu.
// The channel commands work on it while it is there; moving the current cell
// or clicking a field ends it.
#include "desktop/ChannelTable.h"

#include <QItemSelection>
#include <QKeyEvent>
#include <algorithm>

#include "desktop/ChannelTableImpl.h"

namespace qx70 {

void ChannelTableImpl::ConnectRangeSelection() {
  grid->onRowClick = [this](int row, int column, bool extend) { OnRowClick(row, column, extend); };
  grid->onCellClick = [this] { ClearRange(); };
  QObject::connect(grid, &QTableWidget::currentCellChanged, &q, [this] {
    if (!movingForRange) ClearRange();
  });
}

void ChannelTableImpl::ClearRange() {
  const bool had = rangeFirst > 0;
  rangeFirst = rangeLast = rangeAnchor = 0;
  if (had) SelectionChanged();
}

void ChannelTableImpl::SelectionChanged() {
  emit q.selectionCountChanged(rangeFirst > 0 ? rangeLast - rangeFirst + 1 : 0);
}

void ChannelTableImpl::ShowRange() {
  if (rangeFirst == 0) return;
  const QItemSelection rows(grid->model()->index(rangeFirst - 1, 0),
                            grid->model()->index(rangeLast - 1, kColumnCount - 1));
  grid->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

// Rows taken from the anchor to `row`: a plain click anchors a new range, an
// extension starts from the current row when no range is there yet. The
// current cell moves to the row and stays in its column (a number click
// starts at RX Freq).
void ChannelTableImpl::OnRowClick(int row, int column, bool extend) {
  if (!extend)
    rangeAnchor = row;
  else if (rangeFirst == 0)
    rangeAnchor = q.CurrentRow();
  const int anchor = rangeAnchor;
  rangeFirst = std::min(anchor, row);
  rangeLast = std::max(anchor, row);
  movingForRange = true;
  grid->setCurrentCell(row - 1, column < 1 ? kColRxFreq : column);
  grid->scrollTo(grid->model()->index(row - 1, std::max(column, 1)));
  movingForRange = false;
  ShowRange();
  SelectionChanged();
}

bool ChannelTableImpl::ExtendByKey(QKeyEvent* event) {
  if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier) return false;
  const int page = std::max(1, grid->viewport()->height() / std::max(1, grid->rowHeight(0)) - 1);
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Down: step = 1; break;
    case Qt::Key_PageUp: step = -page; break;
    case Qt::Key_PageDown: step = page; break;
    case Qt::Key_Home: step = -kChannelCount; break;
    case Qt::Key_End: step = kChannelCount; break;
    default: return false;
  }
  OnRowClick(std::clamp(q.CurrentRow() + step, 1, kChannelCount), q.CurrentColumn(), true);
  return true;
}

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
  d_->SelectionChanged();
}

}  // namespace qx70
