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

#include "desktop/DialogSupport.h"

namespace qx70 {

using namespace settings_ui;

namespace {

constexpr int kBlocks = kImageSize / kBlockSize;
// The grid's width in twips; the label column takes 1.93 / 19 of it, each
// byte column 1 / 19, and the rest is left to the scroll bar.
constexpr int kGridWidthTwips = 10000;

// The hex digit a key stands for (main keys, keypad, A..F in either case), or
// '\0'. Keys are taken by code, so a and A are the same key.
char HexDigitOfKey(const QKeyEvent* key) {
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return '\0';
  const int k = key->key();
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<char>('0' + (k - Qt::Key_0));
  if (k >= Qt::Key_A && k <= Qt::Key_F) return static_cast<char>('A' + (k - Qt::Key_A));
  return '\0';
}

}  // namespace

MemoryMapDialog::MemoryMapDialog(RadioImage& image, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      image_(image) {
  setObjectName("frmMemoryMap");
  setModal(true);
  setWindowIcon(ProgramIcon());
  setWindowTitle("Memory Map");

  msgMemory_ = new QTableWidget(kBlocks, kBlockSize);
  msgMemory_->setObjectName("msgMemory");
  msgMemory_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  msgMemory_->setSelectionMode(QAbstractItemView::SingleSelection);
  msgMemory_->setTabKeyNavigation(false);
  msgMemory_->setCornerButtonEnabled(false);
  msgMemory_->setWordWrap(false);
  msgMemory_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  msgMemory_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QStringList headings;
  for (int column = 1; column <= kBlockSize; ++column) headings << Q(MemoryHeaderText(column));
  msgMemory_->setHorizontalHeaderLabels(headings);
  QStringList labels;
  for (int block = 0; block < kBlocks; ++block) labels << Q(MemoryRowLabel(block));
  msgMemory_->setVerticalHeaderLabels(labels);

  QHeaderView* top = msgMemory_->horizontalHeader();
  QHeaderView* side = msgMemory_->verticalHeader();
  for (QHeaderView* header : {top, side}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setHighlightSections(false);
  }
  const int rowHeight = std::max(Twips(this, 255), fontMetrics().height() + 6);
  side->setDefaultSectionSize(rowHeight);
  side->setFixedWidth(Twips(this, kGridWidthTwips * 193 / 1900));
  top->setFixedHeight(rowHeight);
  top->setDefaultSectionSize(Twips(this, kGridWidthTwips / 19));
  // The headings and sixteen rows in view, the rest scrolls.
  msgMemory_->setFixedSize(Twips(this, kGridWidthTwips) - 2, 17 * rowHeight + 2 * msgMemory_->frameWidth());

  const MemoryCells cells = ReadMemoryCells(image_);
  for (int a = 0; a < kImageSize; ++a) {
    auto* item = new QTableWidgetItem(Q(cells[static_cast<std::size_t>(a)]));
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    msgMemory_->setItem(a / kBlockSize, a % kBlockSize, item);
  }
  msgMemory_->installEventFilter(this);
  msgMemory_->viewport()->installEventFilter(this);

  txtMemory_ = new QLineEdit(msgMemory_->viewport());
  txtMemory_->setObjectName("txtMemory");
  txtMemory_->setAlignment(Qt::AlignCenter);
  txtMemory_->setFrame(false);
  txtMemory_->setMaxLength(2);
  txtMemory_->setContextMenuPolicy(Qt::NoContextMenu);
  txtMemory_->installEventFilter(this);
  txtMemory_->hide();

  lblAddr_ = new QLabel("0000");
  lblAddr_->setObjectName("lblAddr");
  lblAddr_->setFrameShape(QFrame::Panel);
  lblAddr_->setFrameShadow(QFrame::Sunken);
  lblAddr_->setAlignment(Qt::AlignCenter);
  lblAddr_->setMinimumWidth(Twips(this, 900));

  auto* cmdOK = new QPushButton("&OK");
  cmdOK->setObjectName("cmdOK");
  auto* cmdCancel = new QPushButton("&Cancel");
  cmdCancel->setObjectName("cmdCancel");
  for (QPushButton* button : {cmdOK, cmdCancel}) button->setMinimumWidth(Twips(this, 1100));

  auto* lower = new QHBoxLayout;
  lower->addWidget(lblAddr_);
  lower->addStretch();
  lower->addWidget(cmdOK);
  lower->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(msgMemory_);
  layout->addLayout(lower);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  msgMemory_->setCurrentCell(0, 0);
  connect(msgMemory_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (row >= 0 && column >= 0) lblAddr_->setText(Q(MemoryAddressLabel(row + 1, column + 1)));
  });
  // Scrolling moves the cell away from under the editor: the edit is dropped.
  for (QScrollBar* bar : {msgMemory_->verticalScrollBar(), msgMemory_->horizontalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      if (editing_) CancelMemoryEdit();
    });
  // Pasted text gets the same treatment as typed keys.
  connect(txtMemory_, &QLineEdit::textEdited, this, [this](const QString& text) {
    QString kept;
    for (QChar ch : text)
      if (ch.unicode() < 128 && FilterMemoryKey(static_cast<char>(ch.unicode()), 0, false) != '\0')
        kept += ch.toUpper();
    if (kept != text) txtMemory_->setText(kept);
  });
  connect(cmdOK, &QPushButton::clicked, this, &MemoryMapDialog::OnOk);
  connect(cmdCancel, &QPushButton::clicked, this, &MemoryMapDialog::reject);
  msgMemory_->setFocus();
}

QString MemoryMapDialog::CellText(int row, int column) const { return msgMemory_->item(row - 1, column - 1)->text(); }

void MemoryMapDialog::OpenMemoryCellEditor(int row, int column) {
  QTableWidgetItem* item = msgMemory_->item(row - 1, column - 1);
  msgMemory_->setCurrentItem(item);
  msgMemory_->scrollToItem(item);
  txtMemory_->setGeometry(msgMemory_->visualItemRect(item));
  previousText_ = item->text();
  txtMemory_->setText(previousText_);
  editRow_ = row;
  editColumn_ = column;
  editing_ = true;
  txtMemory_->show();
  txtMemory_->selectAll();
  txtMemory_->setFocus(Qt::OtherFocusReason);
}

void MemoryMapDialog::CommitMemoryEdit() {
  if (!editing_) return;
  editing_ = false;
  msgMemory_->item(editRow_ - 1, editColumn_ - 1)->setText(Q(CommitMemoryText(txtMemory_->text().toStdString())));
  txtMemory_->hide();
}

void MemoryMapDialog::CancelMemoryEdit() {
  if (!editing_) return;
  editing_ = false;
  msgMemory_->item(editRow_ - 1, editColumn_ - 1)->setText(previousText_);
  const bool hadFocus = txtMemory_->hasFocus();
  txtMemory_->hide();
  if (hadFocus) msgMemory_->setFocus();
}

bool MemoryMapDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtMemory_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsEnterKey(key)) {
        CommitMemoryEdit();
        msgMemory_->setFocus();
        const GridCell next = NextMemoryCell({editRow_, editColumn_});
        msgMemory_->setCurrentCell(next.row - 1, next.column - 1);
        msgMemory_->scrollToItem(msgMemory_->currentItem());
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        CancelMemoryEdit();
        return true;
      }
      const QString typed = key->text();
      if (typed.size() != 1 || !typed[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;  // Backspace, arrows and the like edit as usual
      const char16_t code = typed[0].unicode();
      const char digit = code < 128 ? FilterMemoryKey(static_cast<char>(code), static_cast<int>(txtMemory_->text().size()),
                                                      txtMemory_->hasSelectedText())
                                    : '\0';
      if (digit != '\0') txtMemory_->insert(QString(QChar(digit)));
      return true;
    }
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) CommitMemoryEdit();
    }
    return false;
  }
  if (watched == msgMemory_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int row = msgMemory_->currentRow() + 1;
    const int column = msgMemory_->currentColumn() + 1;
    if (row < 1 || column < 1) return false;
    if (IsEnterKey(key)) {
      OpenMemoryCellEditor(row, column);
      return true;
    }
    if (const char digit = HexDigitOfKey(key)) {
      OpenMemoryCellEditor(row, column);
      txtMemory_->setText(QString(QChar(digit)));
      txtMemory_->setCursorPosition(1);
      return true;
    }
    // Other characters do nothing; the grid must not use them to search.
    if (!key->text().isEmpty() && key->text()[0].isPrint()) return true;
    return false;
  }
  if (watched == msgMemory_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const int row = msgMemory_->currentRow() + 1;
    const int column = msgMemory_->currentColumn() + 1;
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && row >= 1 && column >= 1)
      OpenMemoryCellEditor(row, column);
    return false;
  }
  return QDialog::eventFilter(watched, event);
}

void MemoryMapDialog::reject() {
  editing_ = false;
  QDialog::reject();
}

void MemoryMapDialog::OnOk() {
  CommitMemoryEdit();
  MemoryCells cells;
  for (int a = 0; a < kImageSize; ++a)
    cells[static_cast<std::size_t>(a)] = msgMemory_->item(a / kBlockSize, a % kBlockSize)->text().toStdString();
  StoreMemoryCells(cells, image_);
  accept();
}

}  // namespace qx70
