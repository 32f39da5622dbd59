/*
 * Builds the channel grid and lays three in-place editors over it, a text box and two lists, all
 * created hidden. The constructor makes every widget and keeps the pointers in one private struct,
 * which the accessors read. Qt's parent chain owns the widgets; the struct only points at them.
 */
#include "editor/ChannelTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/MessageBoxes.h"
#include "shell/ProgramState.h"

namespace qx70 {

struct ChannelTable::Impl {
  ProgramState& state;
  MessageBoxes& messages;
  QTableWidget* grid = nullptr;
  QLineEdit* text = nullptr;
  QComboBox* signal = nullptr;
  QComboBox* choice = nullptr;
  // The braces zero all 18 bytes, so reading the clipboard before any copy gives zeros.
  ChannelClipboard clipboard{};
};

ChannelTable::ChannelTable(ProgramState& state, MessageBoxes& messages, QWidget* parent)
    : QWidget(parent), d_(new Impl{state, messages}) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  d_->grid = new QTableWidget(199, 9, this);
  d_->grid->setObjectName("msgMemChannel");
  layout->addWidget(d_->grid);
  // As a child of the viewport, the editor shares the coordinates of the cell rectangles and is
  // clipped to the cell area.
  d_->text = new QLineEdit(d_->grid->viewport());
  d_->text->setObjectName("txtMemChannel");
  // Without this, the editor would appear together with the table when the window is first shown.
  d_->text->hide();
  d_->signal = new QComboBox(d_->grid->viewport());
  d_->signal->setObjectName("cboFeature0");
  d_->signal->hide();
  d_->choice = new QComboBox(d_->grid->viewport());
  d_->choice->setObjectName("cboFeature1");
  d_->choice->hide();
}
// The widgets outlive the struct briefly: ~QWidget deletes them afterwards, so nothing run during
// that teardown may read d_.
ChannelTable::~ChannelTable() { delete d_; }

QTableWidget* ChannelTable::Grid() const { return d_->grid; }
void ChannelTable::RefreshCaptions() {}
void ChannelTable::RenderChannelRow(int) {}
void ChannelTable::RenderRows(int, int) {}
void ChannelTable::RenderAllRows() {}
void ChannelTable::ClearChannelTable() {}
void ChannelTable::CommitCellEdit() {}
int ChannelTable::CurrentRow() const { return 1; }
int ChannelTable::CurrentColumn() const { return 1; }
void ChannelTable::SetCurrentCell(int, int) {}
std::string ChannelTable::CellText(int, int) const { return {}; }
QLineEdit* ChannelTable::TextEditor() const { return d_->text; }
QComboBox* ChannelTable::SignalList() const { return d_->signal; }
QComboBox* ChannelTable::ChoiceList() const { return d_->choice; }
const ChannelClipboard& ChannelTable::Clipboard() const { return d_->clipboard; }
// The base returns false, so watched events go on to their target.
bool ChannelTable::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
void ChannelTable::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

}  // namespace qx70
