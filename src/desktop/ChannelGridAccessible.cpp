#include "desktop/ChannelGridAccessible.h"

#include <QTableWidget>
#include <QWidget>

#include "core/editor/ChannelRows.h"
#include "core/program/ProgramState.h"

namespace qx70::channel_table {

namespace {

QString Text(const ProgramState& state, TextId id) { return QString::fromStdString(state.Text(id)); }

QString Heading(const ProgramState& state, int column) {
  if (column < 0 || column >= kColumnCount) return {};
  return Text(state, kColumnHeaderTexts[static_cast<std::size_t>(column)]);
}

}  // namespace

QVariant ChannelCell::data(int role) const {
  // Every cell is centred; answered here rather than stored in each of the
  // 1791 cells as they are made.
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);  // as setTextAlignment keeps it
  // The number column is drawn like the header, in the palette in force.
  if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
    const QTableWidget* grid = tableWidget();
    if (grid && column() == kColNumber)
      return role == Qt::BackgroundRole ? QVariant(grid->palette().button()) : QVariant(grid->palette().buttonText());
    return QTableWidgetItem::data(role);
  }
  if (role != Qt::AccessibleTextRole) return QTableWidgetItem::data(role);
  const int channel = row() + 1;
  if (column() == kColNumber) return Text(state_, TextId::ChannelSpoken).arg(channel);
  const QString shown = text();
  if (shown.isEmpty()) return Text(state_, TextId::CellSpokenEmpty).arg(channel).arg(Heading(state_, column()));
  return Text(state_, TextId::CellSpoken).arg(channel).arg(Heading(state_, column()), shown);
}

void NameCellEditor(QWidget* editor, const ProgramState& state, int row, int column) {
  const QString cell = Text(state, TextId::EditorSpoken).arg(row).arg(Heading(state, column));
  editor->setAccessibleName(cell);
  const bool signalling = column == kColDecode || column == kColEncode;
  editor->setAccessibleDescription(signalling ? cell + QStringLiteral(". ") + Text(state, TextId::SignalListDescription)
                                              : cell);
}

}  // namespace qx70::channel_table
