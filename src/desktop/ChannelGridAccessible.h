#pragma once
// The channel grid as a screen reader reads it. The grid is an item view, so
// Qt's accessibility gives it a table with a cell for every field, reports the
// current cell as it moves and the rows as they are selected; what a cell says
// is its channel, its column heading and its text ("Channel 12, Decode,
// 88.5"), in the current language, and an in-place editor says which cell it
// edits before its value.

#include <QTableWidgetItem>

class QWidget;

namespace qx70 {

struct ProgramState;

namespace channel_table {

// A cell of the grid: its text for the eye, and for the ear the channel and
// the heading with it (the channel alone in the number column). The number
// column takes the header's colours from the palette whenever it is drawn.
class ChannelCell : public QTableWidgetItem {
 public:
  explicit ChannelCell(const ProgramState& state) : state_(state) {}
  QVariant data(int role) const override;
  QTableWidgetItem* clone() const override { return new ChannelCell(*this); }

 private:
  const ProgramState& state_;
};

// Names an in-place editor after the cell it opens on (row 1..199, column 1..8),
// before it takes the focus, so that the focus is announced with the cell. A
// list speaks its entry as its name, so the cell goes into its description
// too, with what the signalling list holds.
void NameCellEditor(QWidget* editor, const ProgramState& state, int row, int column);

}  // namespace channel_table
}  // namespace qx70
