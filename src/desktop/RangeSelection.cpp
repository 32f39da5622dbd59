// A range of rows in the channel table, taken by clicking the channel numbers
// (Shift+click extends from the row clicked before) or set by the Edit menu.
// The channel commands work on it while it is there; moving the current cell
// or clicking a field ends it.
#include "desktop/ChannelTable.h"

#include <QItemSelection>
#include <algorithm>

#include "desktop/ChannelTableImpl.h"

namespace qx70 {

void ChannelTableImpl::ConnectRangeSelection() {
  grid->onNumberClick = [this](int row, bool extend) { OnNumberClick(row, extend); };
  grid->onCellClick = [this] { ClearRange(); };
  QObject::connect(grid, &QTableWidget::currentCellChanged, &q, [this] {
    if (!movingForRange) ClearRange();
  });
}

void ChannelTableImpl::ClearRange() { rangeFirst = rangeLast = 0; }

void ChannelTableImpl::ShowRange() {
  if (rangeFirst == 0) return;
  const QItemSelection rows(grid->model()->index(rangeFirst - 1, 0),
                            grid->model()->index(rangeLast - 1, kColumnCount - 1));
  grid->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

void ChannelTableImpl::OnNumberClick(int row, bool extend) {
  if (!extend || rangeAnchor == 0) rangeAnchor = row;
  rangeFirst = std::min(rangeAnchor, row);
  rangeLast = std::max(rangeAnchor, row);
  movingForRange = true;
  grid->setCurrentCell(row - 1, kColRxFreq);
  movingForRange = false;
  ShowRange();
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
}

}  // namespace qx70
