/*
 * Builds the modal settings dialog for the broadcast FM receiver, loads it from the program image
 * and writes it back on OK. Until then the controls hold the only changed copy: ShowSettings fills
 * them, Settings reads them, and OnOk alone stores the result. A channel frequency is edited in
 * one line edit laid over the grid cell; eventFilter opens it from keys or a click and ends the
 * edit when the focus leaves. The shared state is editRow_, which must be set before the editor
 * gets the focus and cleared before anything can take that focus away.
 */
#include "desktop/BroadcastRadioDialog.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/program/ProgramState.h"
#include "desktop/AccessibleNames.h"
#include "desktop/DialogSupport.h"
#include "desktop/MessageBoxes.h"
#include "desktop/Twips.h"

namespace qx70 {

using namespace settings_ui;

namespace {

constexpr int kFrequencyColumn = 0;  // the grid's one data column; the channel numbers are its row headings
// Channel rows shown without scrolling; the heading row is counted on top of these when the grid's
// size is fixed.
constexpr int kVisibleRows = 10;

// Accepts exactly one ASCII digit. Empty text, as from an arrow key, and digits of other scripts
// give false.
bool IsDigitText(const QString& text) { return text.size() == 1 && text[0] >= u'0' && text[0] <= u'9'; }

}  // namespace

// The order of construction matters: grid items and list entries must exist before ShowSettings
// writes to them, and the layouts must be in place before the tab order is set. The window flags
// leave a title bar with only a close button.
BroadcastRadioDialog::BroadcastRadioDialog(ProgramState& state, MessageBoxes& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      state_(state),
      messages_(messages) {
  setObjectName("frmRadio");
  setModal(true);
  setWindowIcon(ProgramIcon());
  const Language lang = state_.language;
  setWindowTitle(Q(state_.Text(TextId::Radio)));
  auto* enterMoves = new EnterMovesFocus(this);

  // The switch.
  auto* switchFrame = new QGroupBox(Q(state_.Text(TextId::Radio)));
  switchFrame->setObjectName("Frame2");
  auto* switchLayout = new QHBoxLayout(switchFrame);
  // The layout makes both options children of switchFrame, so Qt treats them as one exclusive
  // pair. Checking one clears the other, and Settings needs to read only onOption_.
  const auto addSwitch = [&](TextId caption, const char* name) {
    auto* option = new QRadioButton(Q(state_.Text(caption)));
    option->setObjectName(name);
    option->installEventFilter(enterMoves);
    switchLayout->addWidget(option);
    return option;
  };
  offOption_ = addSwitch(TextId::Off, "Option10");
  onOption_ = addSwitch(TextId::On, "Option11");

  // The receiver settings and the current channel, each list after its label.
  auto* setupFrame = new QGroupBox(Q(RadioSetupCaption(lang)));
  setupFrame->setObjectName("Frame3");
  auto* setupLayout = new QGridLayout(setupFrame);
  auto addList = [&](RadioList list, const char* listName, const char* labelName, int row) {
    auto* label = new QLabel(Q(state_.Text(RadioListLabelText(list))));
    label->setObjectName(labelName);
    auto* combo = new QComboBox;
    combo->setObjectName(listName);
    combo->setEditable(false);  // no typing: OK always finds an item selected
    combo->setMinimumWidth(TwipsToPixelsX(this, 1300));
    combo->installEventFilter(enterMoves);
    FillList(combo, RadioListItems(list, lang));
    label->setBuddy(combo);
    setupLayout->addWidget(label, row, 0);
    setupLayout->addWidget(combo, row, 1);
    return combo;
  };
  workModeList_ = addList(RadioList::WorkMode, "CboRadio0", "LblRadio0", 0);
  squelchList_ = addList(RadioList::Squelch, "CboRadio1", "LblRadio1", 1);
  monitorList_ = addList(RadioList::Monitor, "CboRadio2", "LblRadio2", 2);
  currentChannelList_ = addList(RadioList::CurrentChannel, "cboRadioCh", "Label1", 3);
  // Row 4 is empty and takes the spare height, which keeps the four lists together at the top.
  setupLayout->setRowStretch(4, 1);

  // The channel table: the channel numbers are the fixed first column, the
  // headings the fixed first row.
  auto* channelFrame = new QGroupBox(Q(RadioChannelCaption(lang)));
  channelFrame->setObjectName("Frame1");
  auto* tableLayout = new QVBoxLayout(channelFrame);
  channelGrid_ = new QTableWidget(kRadioChannelCount, 1);
  channelGrid_->setObjectName("MSRadioGrid");
  SetAccessibleText(channelGrid_, Q(RadioChannelCaption(lang)));
  // Turns off the grid's built-in editing, so that a cell can be edited only through cellEditor_
  // and its checks.
  channelGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  channelGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab must leave the grid for the next control instead of stepping through the cells.
  channelGrid_->setTabKeyNavigation(false);
  channelGrid_->setCornerButtonEnabled(false);
  channelGrid_->setWordWrap(false);
  channelGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Permanently visible because the fixed width computed below includes the scroll bar's extent.
  channelGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  channelGrid_->setHorizontalHeaderLabels({Q(RadioGridFrequencyHeading(lang))});
  channelGrid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  channelGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  channelGrid_->horizontalHeader()->setHighlightSections(false);
  // 1000 and 1080 twips wide, or wider where a heading needs it in this font.
  const int padding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
  const int numberWidth =
      std::max(TwipsToPixelsX(this, 1000), fontMetrics().horizontalAdvance(Q(RadioGridChannelHeading(lang))) + padding);
  const int frequencyWidth = std::max(TwipsToPixelsX(this, 1080),
                                      fontMetrics().horizontalAdvance(Q(RadioGridFrequencyHeading(lang))) + padding);
  channelGrid_->setColumnWidth(kFrequencyColumn, frequencyWidth);
  QStringList numbers;
  // Headings count from 1 and rows from 0, so row 0 is channel 1.
  for (int c = 1; c <= kRadioChannelCount; ++c) numbers << QString::number(c);
  channelGrid_->setVerticalHeaderLabels(numbers);
  QHeaderView* rowHeadings = channelGrid_->verticalHeader();
  rowHeadings->setDefaultAlignment(Qt::AlignCenter);
  rowHeadings->setSectionResizeMode(QHeaderView::Fixed);
  rowHeadings->setHighlightSections(false);
  rowHeadings->setFixedWidth(numberWidth);
  // One height serves the channel rows and the heading row, which lets the grid's total height be
  // a plain multiple of it.
  const int rowHeight = std::max(TwipsToPixelsX(this, 255), fontMetrics().height() + 6);
  rowHeadings->setDefaultSectionSize(rowHeight);
  channelGrid_->horizontalHeader()->setFixedHeight(rowHeight);
  for (int r = 0; r < kRadioChannelCount; ++r) {
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    channelGrid_->setItem(r, kFrequencyColumn, item);
  }
  const int frame = 2 * channelGrid_->frameWidth();
  // Sized to show whole rows: with a row height of 20 and a frame of 2 in total, the height is (10
  // + 1) * 20 + 2 = 222 pixels, the extra row being the heading.
  channelGrid_->setFixedSize(
      numberWidth + frequencyWidth + frame + channelGrid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
      (kVisibleRows + 1) * rowHeight + frame);
  // The heading of the channel-number column sits in the grid's corner.
  cornerHeading_ = new QLabel(Q(RadioGridChannelHeading(lang)), channelGrid_);
  cornerHeading_->setObjectName("MSRadioGridCorner");
  cornerHeading_->setAlignment(Qt::AlignCenter);
  // The label covers part of the grid, so mouse events are passed through it.
  cornerHeading_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Two filters are needed because key, resize and show events are watched on the grid itself,
  // while mouse events over the cells go to its viewport.
  channelGrid_->installEventFilter(this);
  channelGrid_->viewport()->installEventFilter(this);
  tableLayout->addWidget(channelGrid_);

  // The in-place editor floats over the cell being edited.
  cellEditor_ = new QLineEdit(channelGrid_->viewport());
  cellEditor_->setObjectName("txtRadio");
  cellEditor_->setFrame(false);
  cellEditor_->setContextMenuPolicy(Qt::NoContextMenu);
  cellEditor_->installEventFilter(this);
  cellEditor_->hide();
  // Pasted or composed text gets the same treatment as typed keys: only
  // digits and the point stay.
  connect(cellEditor_, &QLineEdit::textEdited, this, [this](const QString& text) {
    QString kept;
    for (QChar ch : text)
      if (ch.unicode() < 128 && IsRadioFrequencyKey(static_cast<char>(ch.unicode()))) kept += ch;
    if (kept != text) {
      // Moves the cursor back by the number of characters dropped: pasting "1a0b1" into an empty
      // editor leaves it at 5, two are dropped, and it lands at 3 after "101". The setText below
      // does not emit textEdited, so this handler is not entered again.
      const int cursor = cellEditor_->cursorPosition() - static_cast<int>(text.size() - kept.size());
      cellEditor_->setText(kept);
      cellEditor_->setCursorPosition(std::max(0, cursor));
    }
  });

  auto* okButton = new QPushButton(Q(state_.Text(TextId::Ok)));
  okButton->setObjectName("Command1");
  auto* cancelButton = new QPushButton(Q(state_.Text(TextId::Cancel)));
  cancelButton->setObjectName("Command2");
  for (QPushButton* button : {okButton, cancelButton}) button->setMinimumWidth(TwipsToPixelsX(this, 1100));

  auto* left = new QVBoxLayout;
  left->addWidget(switchFrame);
  left->addWidget(setupFrame, 1);
  auto* upper = new QHBoxLayout;
  upper->addLayout(left);
  upper->addWidget(channelFrame);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(upper);
  layout->addLayout(buttons);
  // Ties the dialog to its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Tab order: the editor comes just before the grid, so Enter in the editor
  // ends the edit and hands the focus back to the grid.
  setTabOrder(currentChannelList_, cellEditor_);
  setTabOrder(cellEditor_, channelGrid_);
  setTabOrder(channelGrid_, okButton);
  setTabOrder(okButton, cancelButton);

  ShowSettings(LoadBroadcastRadio(state_.image));
  channelGrid_->setCurrentCell(0, kFrequencyColumn);

  connect(okButton, &QPushButton::clicked, this, &BroadcastRadioDialog::OnOk);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  NameControls(this);
}

// List positions are the setting values themselves, here and in Settings. Reordering the entries
// of a list would therefore change the meaning of stored settings.
void BroadcastRadioDialog::ShowSettings(const BroadcastRadioSettings& s) {
  (s.on ? onOption_ : offOption_)->setChecked(true);
  workModeList_->setCurrentIndex(s.workMode);
  squelchList_->setCurrentIndex(s.squelch);
  monitorList_->setCurrentIndex(s.monitor);
  currentChannelList_->setCurrentIndex(s.currentChannel);
  for (int r = 0; r < kRadioChannelCount; ++r)
    channelGrid_->item(r, kFrequencyColumn)->setText(Q(s.channels[static_cast<std::size_t>(r)]));
}

// Reads frequencies from the grid cells, not from cellEditor_, so a caller that wants an open edit
// included must call EndRadioCellEdit first.
BroadcastRadioSettings BroadcastRadioDialog::Settings() const {
  BroadcastRadioSettings s;
  s.on = onOption_->isChecked();
  s.workMode = workModeList_->currentIndex();
  s.squelch = squelchList_->currentIndex();
  s.monitor = monitorList_->currentIndex();
  s.currentChannel = currentChannelList_->currentIndex();
  for (int r = 0; r < kRadioChannelCount; ++r)
    s.channels[static_cast<std::size_t>(r)] = channelGrid_->item(r, kFrequencyColumn)->text().toStdString();
  return s;
}

// Starts an edit of the current row, or does nothing if there is none. Empty typedDigit keeps the
// cell's text, fully selected; a digit replaces it, so typing 9 on a cell opens the editor with
// "9" and the cursor behind it.
void BroadcastRadioDialog::OpenRadioCellEditor(const QString& typedDigit) {
  const int row = channelGrid_->currentRow();
  if (row < 0) return;
  editRow_ = row;
  QTableWidgetItem* item = channelGrid_->item(row, kFrequencyColumn);
  // Scrolling comes first because the cell's rectangle depends on the scroll position.
  channelGrid_->scrollToItem(item);
  const QRect cell = channelGrid_->visualItemRect(item);
  const int indent = TwipsToPixelsX(this, 50);
  cellEditor_->setGeometry(cell.left() + indent, cell.top(), cell.width() - indent, cell.height());
  cellEditor_->setText(item->text());
  // The editor says which channel it edits, as its row heading shows it.
  const QTableWidgetItem* heading = channelGrid_->verticalHeaderItem(row);
  cellEditor_->setAccessibleName(channelGrid_->accessibleName() +
                                 (heading ? QStringLiteral(", ") + heading->text() : QString()));
  cellEditor_->show();
  cellEditor_->selectAll();
  cellEditor_->setFocus(Qt::OtherFocusReason);
  // Done after setFocus, since the focus-in handler selects all the text: a digit entered earlier
  // would be selected and overwritten by the next key.
  if (!typedDigit.isEmpty()) {
    cellEditor_->setText(typedDigit);
    cellEditor_->setCursorPosition(1);
  }
}

// Checks the editor's text and puts the result into the grid. It can be called at any time:
// without an open edit it returns at once, which also covers the focus-out that hiding the editor
// may cause.
void BroadcastRadioDialog::EndRadioCellEdit() {
  if (editRow_ < 0) return;
  const int row = editRow_;
  editRow_ = -1;  // a message box below takes the focus; end the edit only once
  const CheckedText checked = CheckRadioFrequency(cellEditor_->text().toStdString());
  if (checked.warn) {
    messages_.Show(
        {state_.Text(TextId::FrequencyOutOfRange), kProductName, MessageIcon::Exclamation, MessageButtons::Ok});
  }
  // The cell takes the text returned by the check, whether or not a warning was shown. The local
  // row is used because editRow_ is already cleared.
  channelGrid_->item(row, kFrequencyColumn)->setText(Q(checked.text));
  cellEditor_->clear();
  cellEditor_->hide();
}

// Returning true swallows the event, while false lets the watched widget handle it as usual.
bool BroadcastRadioDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cellEditor_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsEnterKey(key)) {
        // Moving the focus is what ends the edit, through the FocusOut branch below. Swallowing
        // Enter also keeps it from pressing the dialog's default button.
        FocusNext(cellEditor_);
        return true;
      }
      const QString typed = key->text();
      if (typed.size() != 1 || !typed[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;  // Backspace, arrows and the like edit as usual
      const char16_t code = typed[0].unicode();
      // The range test must come before the cast, which could otherwise turn another character
      // into a valid one: U+0131 cut to its low byte 0x31 would pass as "1".
      return !(code < 128 && IsRadioFrequencyKey(static_cast<char>(code)));
    }
    if (event->type() == QEvent::FocusIn) {
      cellEditor_->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
      // Another window or a popup taking the focus does not end the edit.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // When the focus returns after such a switch, the edit is still open and its text is
      // selected again.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) EndRadioCellEdit();
    }
    return false;
  }
  if (watched == channelGrid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnterKey(key)) {
      OpenRadioCellEditor({});
      return true;
    }
    if (IsDigitText(key->text()) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      OpenRadioCellEditor(key->text());
      return true;
    }
    // Printable keys other than digits do nothing; the grid must not use them
    // to search its cells.
    if (!key->text().isEmpty() && key->text()[0].isPrint()) return true;
    return false;
  }
  if (watched == channelGrid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    // Acts on the release because the press has by then made the clicked cell current and, by
    // moving the focus to the grid, ended an edit open in another row.
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) OpenRadioCellEditor({});
    return false;
  }
  if (watched == channelGrid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
    PlaceCornerHeading();
  }
  return QDialog::eventFilter(watched, event);
}

// The label is a child of the grid, outside any layout, so it is placed by hand: inside the frame,
// as wide as the row headings and as high as the column heading.
void BroadcastRadioDialog::PlaceCornerHeading() {
  const int f = channelGrid_->frameWidth();
  cornerHeading_->setGeometry(f, f, channelGrid_->verticalHeader()->width(),
                              channelGrid_->horizontalHeader()->height());
  cornerHeading_->raise();
}

void BroadcastRadioDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  PlaceCornerHeading();
}

// Clearing editRow_ first makes EndRadioCellEdit return at once if closing takes the focus from
// the editor, so no range message appears during the close.
void BroadcastRadioDialog::reject() {
  editRow_ = -1;
  QDialog::reject();
}

// The edit must end before Settings reads the grid, or an entry still in the editor would be lost.
// A range warning does not stop the closing: the checked text is stored and the dialog is
// accepted.
void BroadcastRadioDialog::OnOk() {
  EndRadioCellEdit();
  StoreBroadcastRadio(Settings(), state_.image);
  accept();
}

}  // namespace qx70
