/*
 * Shows the image's bytes as hexadecimal texts in a grid, lets one cell at a time be changed
 * through a single line edit laid over it, and turns the texts back into bytes on OK. The grid's
 * items are the working copy: the constructor fills them, CommitMemoryEdit changes one, and OnOk
 * gathers them for the image. Keys, clicks and focus changes arrive through eventFilter, which
 * opens, commits or cancels the edit that editing_, editRow_ and editColumn_ describe. The
 * dialog's own methods count rows and columns from 1, the Qt calls from 0.
 */
#include "desktop/MemoryMapDialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "desktop/AccessibleNames.h"
#include "desktop/DialogSupport.h"
#include "desktop/Twips.h"

namespace qx70 {

using namespace settings_ui;

namespace {

// kImageSize must be a multiple of kBlockSize: the division drops a remainder, and those last
// bytes would have no grid row.
constexpr int kBlocks = kImageSize / kBlockSize;
// The grid's width in twips; the label column takes 1.93 / 19 of it, each
// byte column 1 / 19, and the rest is left to the scroll bar.
constexpr int kGridWidthTwips = 10000;

// The hex digit a key stands for (main keys, keypad, A..F in either case), or
// '\0'. Keys are taken by code, so a and A are the same key.
char HexDigitOfKey(const QKeyEvent* key) {
  // Shortcuts are left out, so Ctrl+C is not taken for the digit C and does not open the editor.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return '\0';
  const int k = key->key();
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<char>('0' + (k - Qt::Key_0));
  if (k >= Qt::Key_A && k <= Qt::Key_F) return static_cast<char>('A' + (k - Qt::Key_A));
  return '\0';
}

}  // namespace

// The image is held by reference until OnOk writes to it, so it must outlive the dialog.
MemoryMapDialog::MemoryMapDialog(RadioImage& image, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      image_(image) {
  setObjectName("frmMemoryMap");
  setModal(true);
  setWindowIcon(ProgramIcon());
  setWindowTitle("Memory Map");

  grid_ = new QTableWidget(kBlocks, kBlockSize);
  grid_->setObjectName("msgMemory");
  SetAccessibleText(grid_, windowTitle());  // the map speaks English only, as it shows
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setTabKeyNavigation(false);
  grid_->setCornerButtonEnabled(false);
  grid_->setWordWrap(false);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QStringList headings;
  // MemoryHeaderText counts columns from 1, while MemoryRowLabel below counts blocks from 0.
  for (int column = 1; column <= kBlockSize; ++column) headings << Q(MemoryHeaderText(column));
  grid_->setHorizontalHeaderLabels(headings);
  QStringList labels;
  for (int block = 0; block < kBlocks; ++block) labels << Q(MemoryRowLabel(block));
  grid_->setVerticalHeaderLabels(labels);

  QHeaderView* top = grid_->horizontalHeader();
  QHeaderView* side = grid_->verticalHeader();
  for (QHeaderView* header : {top, side}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setHighlightSections(false);
  }
  // At 15 twips to the pixel the classic height is 17 pixels; a font 16 pixels high raises it to
  // 22.
  const int rowHeight = std::max(TwipsToPixelsX(this, 255), fontMetrics().height() + 6);
  side->setDefaultSectionSize(rowHeight);
  // A larger system font widens the columns (and the grid with them) rather
  // than cutting the last byte off.
  const int classicLabels = TwipsToPixelsX(this, kGridWidthTwips * 193 / 1900);
  // In twips the label column takes 1015 and the sixteen byte columns 16 * 526 = 8416, which
  // leaves 569 of the 10000 for the scroll bar.
  const int classicColumn = TwipsToPixelsX(this, kGridWidthTwips / 19);
  const int labelWidth = std::max(classicLabels, fontMetrics().horizontalAdvance(QStringLiteral("000_")) + 12);
  const int column = std::max(classicColumn, fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 8);
  side->setFixedWidth(labelWidth);
  top->setFixedHeight(rowHeight);
  top->setDefaultSectionSize(column);
  // The headings and sixteen rows in view, the rest scrolls.
  const int width =
      TwipsToPixelsX(this, kGridWidthTwips) - 2 + (labelWidth - classicLabels) + kBlockSize * (column - classicColumn);
  // The width grows by exactly what the columns gained, so the scroll bar keeps its room: byte
  // columns going from 35 to 40 pixels add 16 * 5 = 80. The 17 counts the heading as one more row
  // of the same height.
  grid_->setFixedSize(width, 17 * rowHeight + 2 * grid_->frameWidth());

  const MemoryCells cells = ReadMemoryCells(image_);
  // Address 291 (hex 123) lands in row 291 / 16 = 18, column 291 % 16 = 3, both from 0. Every cell
  // gets an item here, which the other methods rely on when they use item() without a test.
  for (int a = 0; a < kImageSize; ++a) {
    auto* item = new QTableWidgetItem(Q(cells[static_cast<std::size_t>(a)]));
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid_->setItem(a / kBlockSize, a % kBlockSize, item);
  }
  // Both are watched because key presses go to the grid itself, mouse events to its viewport.
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);

  // A child of the viewport, so the rectangle from visualItemRect can be used as its geometry
  // without conversion.
  cellEditor_ = new QLineEdit(grid_->viewport());
  cellEditor_->setObjectName("txtMemory");
  cellEditor_->setAlignment(Qt::AlignCenter);
  cellEditor_->setFrame(false);
  cellEditor_->setMaxLength(2);
  cellEditor_->setContextMenuPolicy(Qt::NoContextMenu);
  cellEditor_->installEventFilter(this);
  cellEditor_->hide();

  addressLabel_ = new QLabel("0000");
  addressLabel_->setObjectName("lblAddr");
  addressLabel_->setFrameShape(QFrame::Panel);
  addressLabel_->setFrameShadow(QFrame::Sunken);
  addressLabel_->setAlignment(Qt::AlignCenter);
  addressLabel_->setMinimumWidth(TwipsToPixelsX(this, 900));

  auto* okButton = new QPushButton("&OK");
  okButton->setObjectName("cmdOK");
  auto* cancelButton = new QPushButton("&Cancel");
  cancelButton->setObjectName("cmdCancel");
  for (QPushButton* button : {okButton, cancelButton}) button->setMinimumWidth(TwipsToPixelsX(this, 1100));

  auto* lower = new QHBoxLayout;
  lower->addWidget(addressLabel_);
  lower->addStretch();
  lower->addWidget(okButton);
  lower->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(lower);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Done before the connection below, so the label keeps its initial 0000 for the first byte.
  grid_->setCurrentCell(0, 0);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (row >= 0 && column >= 0) addressLabel_->setText(Q(MemoryAddressLabel(row + 1, column + 1)));
  });
  // Scrolling moves the cell away from under the editor: the edit is dropped.
  for (QScrollBar* bar : {grid_->verticalScrollBar(), grid_->horizontalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      if (editing_) CancelMemoryEdit();
    });
  // Pasted text gets the same treatment as typed keys.
  connect(cellEditor_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Each character is judged alone, with length 0, since setMaxLength already limits the count.
    // setText does not emit textEdited, so the correction does not call this handler again.
    QString kept;
    for (QChar ch : text)
      if (ch.unicode() < 128 && FilterMemoryKey(static_cast<char>(ch.unicode()), 0, false) != '\0')
        kept += ch.toUpper();
    if (kept != text) cellEditor_->setText(kept);
  });
  connect(okButton, &QPushButton::clicked, this, &MemoryMapDialog::OnOk);
  connect(cancelButton, &QPushButton::clicked, this, &MemoryMapDialog::reject);
  grid_->setFocus();
}

// The position must lie inside the grid, because item() returns null elsewhere.
QString MemoryMapDialog::CellText(int row, int column) const { return grid_->item(row - 1, column - 1)->text(); }

// Selects the cell, scrolls it into view and puts the editor over it with the old text selected,
// so typing replaces it.
void MemoryMapDialog::OpenMemoryCellEditor(int row, int column) {
  QTableWidgetItem* item = grid_->item(row - 1, column - 1);
  grid_->setCurrentItem(item);
  // Scrolling comes before editing_ is set, or the scroll bar handler would cancel the new edit,
  // and before the rectangle is taken, which depends on the scroll position.
  grid_->scrollToItem(item);
  cellEditor_->setGeometry(grid_->visualItemRect(item));
  previousText_ = item->text();
  cellEditor_->setText(previousText_);
  cellEditor_->setAccessibleName(Q(MemoryAddressLabel(row, column)));  // the address the byte is at
  editRow_ = row;
  editColumn_ = column;
  editing_ = true;
  cellEditor_->show();
  cellEditor_->selectAll();
  cellEditor_->setFocus(Qt::OtherFocusReason);
}

// Changes only the grid's text. Enter, loss of focus and OK all lead here, so a call with no edit
// open must do nothing.
void MemoryMapDialog::CommitMemoryEdit() {
  if (!editing_) return;
  // Cleared before hide(), which takes the focus away: the FocusOut that follows calls this method
  // again and must find the edit finished.
  editing_ = false;
  grid_->item(editRow_ - 1, editColumn_ - 1)->setText(Q(CommitMemoryText(cellEditor_->text().toStdString())));
  cellEditor_->hide();
}

void MemoryMapDialog::CancelMemoryEdit() {
  if (!editing_) return;
  editing_ = false;
  grid_->item(editRow_ - 1, editColumn_ - 1)->setText(previousText_);
  // Asked before hide(), which would make the answer false; the grid gets the focus back only if
  // the editor held it.
  const bool hadFocus = cellEditor_->hasFocus();
  cellEditor_->hide();
  if (hadFocus) grid_->setFocus();
}

// Returning true swallows the event, false lets the watched widget handle it as usual.
bool MemoryMapDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cellEditor_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Commits before moving on, because the scrolling below would cancel an open edit. The next
      // cell is only selected, not opened. Swallowing the key keeps Enter from pressing a dialog
      // button.
      if (IsEnterKey(key)) {
        CommitMemoryEdit();
        grid_->setFocus();
        const GridCell next = NextMemoryCell({editRow_, editColumn_});
        grid_->setCurrentCell(next.row - 1, next.column - 1);
        grid_->scrollToItem(grid_->currentItem());
        return true;
      }
      // Ends only the edit; passed on, Esc would close the whole dialog.
      if (key->key() == Qt::Key_Escape) {
        CancelMemoryEdit();
        return true;
      }
      const QString typed = key->text();
      if (typed.size() != 1 || !typed[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;  // Backspace, arrows and the like edit as usual
      // Codes from 128 up are refused before the cast, which could turn them into other
      // characters: U+0141 cut to eight bits is 41 hex, the letter A.
      const char16_t code = typed[0].unicode();
      const char digit = code < 128
                             ? FilterMemoryKey(static_cast<char>(code), static_cast<int>(cellEditor_->text().size()),
                                               cellEditor_->hasSelectedText())
                             : '\0';
      // Inserts what the filter returned, replacing any selection. A refused key is swallowed as
      // well, so the line edit cannot add it itself.
      if (digit != '\0') cellEditor_->insert(QString(QChar(digit)));
      return true;
    }
    if (event->type() == QEvent::FocusOut) {
      // Switching to another window or opening a popup leaves the edit open; leaving in another
      // way, such as Tab or a click elsewhere, commits it.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) CommitMemoryEdit();
    }
    return false;
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int row = grid_->currentRow() + 1;
    const int column = grid_->currentColumn() + 1;
    if (row < 1 || column < 1) return false;
    if (IsEnterKey(key)) {
      OpenMemoryCellEditor(row, column);
      return true;
    }
    // Typing 7 on a cell with FF opens the editor holding 7 with the cursor behind it, ready for
    // the second digit. previousText_ still has FF for Esc.
    if (const char digit = HexDigitOfKey(key)) {
      OpenMemoryCellEditor(row, column);
      cellEditor_->setText(QString(QChar(digit)));
      cellEditor_->setCursorPosition(1);
      return true;
    }
    // Other characters do nothing; the grid must not use them to search.
    if (!key->text().isEmpty() && key->text()[0].isPrint()) return true;
    return false;
  }
  // Waits for the release, because the press has by then made the clicked cell the current one.
  if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const int row = grid_->currentRow() + 1;
    const int column = grid_->currentColumn() + 1;
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && row >= 1 && column >= 1)
      OpenMemoryCellEditor(row, column);
    return false;
  }
  return QDialog::eventFilter(watched, event);
}

void MemoryMapDialog::reject() {
  // Keeps the FocusOut caused by closing from committing the open edit. Edits committed earlier
  // changed only the grid and vanish with it.
  editing_ = false;
  QDialog::reject();
}

void MemoryMapDialog::OnOk() {
  // An edit still open must reach the grid first, or the loop below would collect the cell's old
  // text.
  CommitMemoryEdit();
  MemoryCells cells;
  for (int a = 0; a < kImageSize; ++a)
    cells[static_cast<std::size_t>(a)] = grid_->item(a / kBlockSize, a % kBlockSize)->text().toStdString();
  StoreMemoryCells(cells, image_);
  accept();
}

}  // namespace qx70
