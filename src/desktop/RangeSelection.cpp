// The rows selected in the channel table, taken by clicking the channel
// numbers (Shift+click extends from the row clicked before, Ctrl+click adds a
// row or takes it out again, dragging goes on extending) or set by the Edit
// menu. The channel commands work on them while they are there; moving the
// current cell or clicking a field ends the selection.
#include "desktop/ChannelTable.h"

#include <QItemSelection>
#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>

#include "desktop/ChannelTableImpl.h"

namespace qx70 {

namespace {

// The rows of `kept` and those from `from` to `to`, ascending, each once.
ChannelSelection Joined(const ChannelSelection& kept, int from, int to) {
  ChannelSelection rows = kept;
  for (int row = std::min(from, to); row <= std::max(from, to); ++row) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

}  // namespace

void ChannelTableImpl::ConnectRangeSelection() {
  grid->onRowClick = [this](int row, int column, bool extend, bool add) { OnRowClick(row, column, extend, add); };
  grid->onCellClick = [this] { ClearRange(); };
  QObject::connect(grid, &QTableWidget::currentCellChanged, &q, [this] {
    if (!movingForRange) ClearRange();
  });
}

void ChannelTableImpl::ClearRange() {
  const bool had = HasRows();
  rows.clear();
  rowsKept.clear();
  rangeAnchor = 0;
  if (had) SelectionChanged();
}

void ChannelTableImpl::SelectionChanged() { emit q.selectionCountChanged(static_cast<int>(rows.size())); }

ChannelSelection ChannelTableImpl::Targets() const {
  if (HasRange()) return rows;
  return {q.CurrentRow()};
}

void ChannelTableImpl::ShowRange() {
  if (rows.empty()) return;
  // Each run of consecutive rows as one block of the selection.
  QItemSelection shown;
  for (std::size_t start = 0; start < rows.size();) {
    std::size_t end = start + 1;
    while (end < rows.size() && rows[end] == rows[end - 1] + 1) ++end;
    shown.select(grid->model()->index(rows[start] - 1, 0), grid->model()->index(rows[end - 1] - 1, kColumnCount - 1));
    start = end;
  }
  grid->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
}

void ChannelTableImpl::MoveCurrentForRange(int row, int column) {
  movingForRange = true;
  grid->setCurrentCell(row - 1, column < 1 ? kColRxFreq : column);
  grid->scrollTo(grid->model()->index(row - 1, std::max(column, 1)));
  movingForRange = false;
}

// A plain click takes the one row and anchors there; Shift extends from the
// anchor (from the current row when nothing is taken yet), keeping the rows a
// Ctrl+click had added before; Ctrl alone adds the row, or takes it out when
// it was in. The current cell moves to the row and stays in its column (a
// number click starts at RX Freq); a row taken out leaves the current cell on
// the nearest row still selected, so a command on one row left works on that
// row.
void ChannelTableImpl::OnRowClick(int row, int column, bool extend, bool add) {
  int current = row;
  if (extend) {
    if (rows.empty()) {
      rangeAnchor = q.CurrentRow();
      rowsKept.clear();
    }
    rows = Joined(rowsKept, rangeAnchor, row);
  } else if (add) {
    rowsKept = rows;
    rangeAnchor = row;
    if (std::binary_search(rows.begin(), rows.end(), row)) {
      std::erase(rowsKept, row);
      rows = rowsKept;
      if (!rows.empty())
        current = *std::min_element(rows.begin(), rows.end(),
                                    [row](int a, int b) { return std::abs(a - row) < std::abs(b - row); });
    } else {
      rows = Joined(rowsKept, row, row);
    }
  } else {
    rowsKept.clear();
    rangeAnchor = row;
    rows = {row};
  }
  MoveCurrentForRange(current, column);
  if (rows.empty())
    grid->selectionModel()->clearSelection();
  else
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
  OnRowClick(std::clamp(q.CurrentRow() + step, 1, kChannelCount), q.CurrentColumn(), true, false);
  return true;
}

bool ChannelTable::SelectedRange(int& first, int& last) const {
  if (d_->HasRange()) {
    first = d_->rows.front();
    last = d_->rows.back();
    return true;
  }
  first = last = CurrentRow();
  return false;
}

ChannelSelection ChannelTable::SelectedRows() const { return d_->rows; }

void ChannelTable::SelectRange(int first, int last) {
  first = std::clamp(first, 1, kChannelCount);
  last = std::clamp(last, first, kChannelCount);
  d_->rangeAnchor = first;
  d_->rowsKept.clear();
  d_->rows = ChannelsOfRange(first, last);
  d_->ShowRange();
  d_->SelectionChanged();
}

}  // namespace qx70
