/*
 * Lets the user edit the broadcast radio's settings and its table of channel frequencies. The
 * constructor builds the controls and fills them from the program's image; the image is written
 * again only in OnOk, so leaving by Cancel changes nothing. Frequencies are edited in one line
 * editor that floats over the current grid cell. The event filter opens and ends that edit from
 * key, mouse and focus events, and editRow_ says which row is being edited, or -1 for none.
 */
#include "desktop/RadioDialog.h"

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

#include "desktop/MessageBoxes.h"
#include "desktop/DialogSupport.h"
#include "core/program/ProgramState.h"

namespace qx70 {

using namespace settings_ui;

namespace {

constexpr int kFrequencyColumn = 0;  // the grid's one data column; the channel numbers are its row headings
constexpr int kVisibleRows = 10;

// Accepts one character from 0 to 9. Arrow keys, which carry no text, and digits of other scripts
// fail the test.
bool IsDigitText(const QString& text) { return text.size() == 1 && text[0] >= u'0' && text[0] <= u'9'; }

}  // namespace

RadioDialog::RadioDialog(ProgramState& state, MessageBoxes& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      state_(state),
      messages_(messages) {
  setObjectName("frmRadio");
  setModal(true);
  setWindowIcon(ProgramIcon());
  const Language lang = state_.language;
  setWindowTitle(Q(state_.Text(TextId::Radio)));
  auto* enterMoves = new EnterMovesFocus(this);

  // The switch.
  auto* Frame2 = new QGroupBox(Q(state_.Text(TextId::Radio)));
  Frame2->setObjectName("Frame2");
  auto* switchLayout = new QHBoxLayout(Frame2);
  for (int i = 0; i < 2; ++i) {
    Option1_[static_cast<std::size_t>(i)] = new QRadioButton(Q(state_.Text(i == 0 ? TextId::Off : TextId::On)));
    Option1_[static_cast<std::size_t>(i)]->setObjectName(i == 0 ? "Option10" : "Option11");
    Option1_[static_cast<std::size_t>(i)]->installEventFilter(enterMoves);
    switchLayout->addWidget(Option1_[static_cast<std::size_t>(i)]);
  }

  // The receiver settings and the current channel, each list after its label.
  auto* Frame3 = new QGroupBox(Q(RadioSetupCaption(lang)));
  Frame3->setObjectName("Frame3");
  auto* setupLayout = new QGridLayout(Frame3);
  // Builds one labelled list in the given grid row. The items go in here, before ShowSettings
  // selects by index; a combo box without items would ignore the index.
  auto addList = [&](RadioList list, const char* listName, const char* labelName, int row) {
    auto* label = new QLabel(Q(state_.Text(RadioListLabelText(list))));
    label->setObjectName(labelName);
    auto* combo = new QComboBox;
    combo->setObjectName(listName);
    combo->setEditable(false);  // no typing: OK always finds an item selected
    combo->setMinimumWidth(Twips(this, 1300));
    combo->installEventFilter(enterMoves);
    FillList(combo, RadioListItems(list, lang));
    label->setBuddy(combo);
    setupLayout->addWidget(label, row, 0);
    setupLayout->addWidget(combo, row, 1);
    return combo;
  };
  // The array order is a contract with ShowSettings and Settings: 0 is work mode, 1 squelch, 2
  // monitor.
  CboRadio_[0] = addList(RadioList::WorkMode, "CboRadio0", "LblRadio0", 0);
  CboRadio_[1] = addList(RadioList::Squelch, "CboRadio1", "LblRadio1", 1);
  CboRadio_[2] = addList(RadioList::Monitor, "CboRadio2", "LblRadio2", 2);
  cboRadioCh_ = addList(RadioList::CurrentChannel, "cboRadioCh", "Label1", 3);
  setupLayout->setRowStretch(4, 1);

  // The channel table: the channel numbers are the fixed first column, the
  // headings the fixed first row.
  auto* Frame1 = new QGroupBox(Q(RadioChannelCaption(lang)));
  Frame1->setObjectName("Frame1");
  auto* tableLayout = new QVBoxLayout(Frame1);
  MSRadioGrid_ = new QTableWidget(kRadioChannelCount, 1);
  MSRadioGrid_->setObjectName("MSRadioGrid");
  MSRadioGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSRadioGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  MSRadioGrid_->setTabKeyNavigation(false);
  MSRadioGrid_->setCornerButtonEnabled(false);
  MSRadioGrid_->setWordWrap(false);
  MSRadioGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MSRadioGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MSRadioGrid_->setHorizontalHeaderLabels({Q(RadioGridFrequencyHeading(lang))});
  MSRadioGrid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  MSRadioGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSRadioGrid_->horizontalHeader()->setHighlightSections(false);
  // 1000 and 1080 twips wide, or wider where a heading needs it in this font.
  const int padding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
  // The wider of the two wins: if 1000 twips come to 67 pixels and the heading needs 80 with its
  // padding, the column is 80 wide.
  const int numberWidth =
      std::max(Twips(this, 1000), fontMetrics().horizontalAdvance(Q(RadioGridChannelHeading(lang))) + padding);
  const int frequencyWidth =
      std::max(Twips(this, 1080), fontMetrics().horizontalAdvance(Q(RadioGridFrequencyHeading(lang))) + padding);
  MSRadioGrid_->setColumnWidth(kFrequencyColumn, frequencyWidth);
  QStringList numbers;
  for (int c = 1; c <= kRadioChannelCount; ++c) numbers << QString::number(c);
  MSRadioGrid_->setVerticalHeaderLabels(numbers);
  QHeaderView* rowHeadings = MSRadioGrid_->verticalHeader();
  rowHeadings->setDefaultAlignment(Qt::AlignCenter);
  rowHeadings->setSectionResizeMode(QHeaderView::Fixed);
  rowHeadings->setHighlightSections(false);
  rowHeadings->setFixedWidth(numberWidth);
  const int rowHeight = std::max(Twips(this, 255), fontMetrics().height() + 6);
  rowHeadings->setDefaultSectionSize(rowHeight);
  MSRadioGrid_->horizontalHeader()->setFixedHeight(rowHeight);
  // Each row gets its item here. ShowSettings, Settings and the cell editor use item(r, 0) without
  // a null check and depend on it.
  for (int r = 0; r < kRadioChannelCount; ++r) {
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    MSRadioGrid_->setItem(r, kFrequencyColumn, item);
  }
  const int frame = 2 * MSRadioGrid_->frameWidth();
  // The height is fixed for ten rows and the heading: with rows of 20 pixels and a frame total of
  // 2, (10 + 1) * 20 + 2 = 222. The remaining channels are reached by scrolling.
  MSRadioGrid_->setFixedSize(numberWidth + frequencyWidth + frame +
                                 MSRadioGrid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                             (kVisibleRows + 1) * rowHeight + frame);
  // The heading of the channel-number column sits in the grid's corner.
  cornerHeading_ = new QLabel(Q(RadioGridChannelHeading(lang)), MSRadioGrid_);
  cornerHeading_->setObjectName("MSRadioGridCorner");
  cornerHeading_->setAlignment(Qt::AlignCenter);
  // Clicks on the heading pass through to the grid beneath it.
  cornerHeading_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Both objects are watched because key presses arrive at the grid itself, while mouse events
  // over the cells arrive at its viewport.
  MSRadioGrid_->installEventFilter(this);
  MSRadioGrid_->viewport()->installEventFilter(this);
  tableLayout->addWidget(MSRadioGrid_);

  // The in-place editor floats over the cell being edited.
  txtRadio_ = new QLineEdit(MSRadioGrid_->viewport());
  txtRadio_->setObjectName("txtRadio");
  txtRadio_->setFrame(false);
  txtRadio_->setContextMenuPolicy(Qt::NoContextMenu);
  txtRadio_->installEventFilter(this);
  txtRadio_->hide();
  // Pasted or composed text gets the same treatment as typed keys: only
  // digits and the point stay.
  connect(txtRadio_, &QLineEdit::textEdited, this, [this](const QString& text) {
    QString kept;
    for (QChar ch : text)
      if (ch.unicode() < 128 && IsRadioFrequencyKey(static_cast<char>(ch.unicode()))) kept += ch;
    if (kept != text) {
      // The cursor moves back by the number of characters dropped: pasting "1a2" into an empty
      // editor leaves it at 3, the text becomes "12" and the cursor goes to 3 - 1 = 2. The setText
      // call does not emit textEdited, so this handler is not entered again.
      const int cursor = txtRadio_->cursorPosition() - static_cast<int>(text.size() - kept.size());
      txtRadio_->setText(kept);
      txtRadio_->setCursorPosition(std::max(0, cursor));
    }
  });

  auto* Command1 = new QPushButton(Q(state_.Text(TextId::Ok)));
  Command1->setObjectName("Command1");
  auto* Command2 = new QPushButton(Q(state_.Text(TextId::Cancel)));
  Command2->setObjectName("Command2");
  for (QPushButton* button : {Command1, Command2}) button->setMinimumWidth(Twips(this, 1100));

  auto* left = new QVBoxLayout;
  left->addWidget(Frame2);
  left->addWidget(Frame3, 1);
  auto* upper = new QHBoxLayout;
  upper->addLayout(left);
  upper->addWidget(Frame1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(upper);
  layout->addLayout(buttons);
  // The dialog keeps to its layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Tab order: the editor comes just before the grid, so Enter in the editor
  // ends the edit and hands the focus back to the grid.
  setTabOrder(cboRadioCh_, txtRadio_);
  setTabOrder(txtRadio_, MSRadioGrid_);
  setTabOrder(MSRadioGrid_, Command1);
  setTabOrder(Command1, Command2);

  // Needs the lists and grid items from above to be in place.
  ShowSettings(LoadBroadcastRadio(state_.image));
  MSRadioGrid_->setCurrentCell(0, kFrequencyColumn);

  connect(Command1, &QPushButton::clicked, this, &RadioDialog::OnOk);
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Puts the settings into the controls. The list settings are stored as positions in their lists,
// counted from 0, so they serve as combo box indexes unchanged.
void RadioDialog::ShowSettings(const BroadcastRadioSettings& s) {
  Option1_[s.on ? 1 : 0]->setChecked(true);
  CboRadio_[0]->setCurrentIndex(s.workMode);
  CboRadio_[1]->setCurrentIndex(s.squelch);
  CboRadio_[2]->setCurrentIndex(s.monitor);
  cboRadioCh_->setCurrentIndex(s.currentChannel);
  for (int r = 0; r < kRadioChannelCount; ++r)
    MSRadioGrid_->item(r, kFrequencyColumn)->setText(Q(s.channels[static_cast<std::size_t>(r)]));
}

// Reads the controls back, the reverse of ShowSettings. Text still in the floating editor is not
// part of the result, so an open edit has to be ended first, as OnOk does.
BroadcastRadioSettings RadioDialog::Settings() const {
  BroadcastRadioSettings s;
  s.on = Option1_[1]->isChecked();
  s.workMode = CboRadio_[0]->currentIndex();
  s.squelch = CboRadio_[1]->currentIndex();
  s.monitor = CboRadio_[2]->currentIndex();
  s.currentChannel = cboRadioCh_->currentIndex();
  for (int r = 0; r < kRadioChannelCount; ++r)
    s.channels[static_cast<std::size_t>(r)] = MSRadioGrid_->item(r, kFrequencyColumn)->text().toStdString();
  return s;
}

// Opens the editor over the current row's cell. With an empty argument the old text is shown
// selected, ready to be replaced or changed; with a digit, that digit replaces the old text and
// typing goes on behind it.
void RadioDialog::OpenRadioCellEditor(const QString& typedDigit) {
  const int row = MSRadioGrid_->currentRow();
  if (row < 0) return;
  editRow_ = row;
  QTableWidgetItem* item = MSRadioGrid_->item(row, kFrequencyColumn);
  // Scrolling comes first, because the rectangle read next is relative to the visible part of the
  // table.
  MSRadioGrid_->scrollToItem(item);
  const QRect cell = MSRadioGrid_->visualItemRect(item);
  const int indent = Twips(this, 50);
  txtRadio_->setGeometry(cell.left() + indent, cell.top(), cell.width() - indent, cell.height());
  txtRadio_->setText(item->text());
  txtRadio_->show();
  txtRadio_->selectAll();
  txtRadio_->setFocus(Qt::OtherFocusReason);
  // Done after setFocus, since the FocusIn handler selects the whole text. Were the digit put in
  // earlier it would be selected, and typing 9 then 8 could leave "8" instead of "98".
  if (!typedDigit.isEmpty()) {
    txtRadio_->setText(typedDigit);
    txtRadio_->setCursorPosition(1);
  }
}

// Checks the editor's text, writes the result into the row being edited and hides the editor. It
// does nothing when no edit is open, so the focus handler and OnOk can both call it.
void RadioDialog::EndRadioCellEdit() {
  if (editRow_ < 0) return;
  const int row = editRow_;
  editRow_ = -1;  // a message box below takes the focus; end the edit only once
  const CheckedText checked = CheckRadioFrequency(txtRadio_->text().toStdString());
  if (checked.warn) {
    messages_.Show(
        {state_.Text(TextId::FrequencyOutOfRange), kProductName, MessageIcon::Exclamation, MessageButtons::Ok});
  }
  // The checked text goes into the cell whether or not a warning was shown, so a warning does not
  // keep the editor open.
  MSRadioGrid_->item(row, kFrequencyColumn)->setText(Q(checked.text));
  txtRadio_->clear();
  txtRadio_->hide();
}

// Routes the events of the editor, the grid and its viewport. Returning true swallows an event;
// returning false lets the watched control handle it as usual.
bool RadioDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtRadio_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsEnterKey(key)) {
        // Moving the focus is what ends the edit: it brings a FocusOut, which calls
        // EndRadioCellEdit.
        FocusNext(txtRadio_);
        return true;
      }
      const QString typed = key->text();
      if (typed.size() != 1 || !typed[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;  // Backspace, arrows and the like edit as usual
      const char16_t code = typed[0].unicode();
      // A printable key that is not a frequency key is swallowed here, before the editor sees it.
      return !(code < 128 && IsRadioFrequencyKey(static_cast<char>(code)));
    }
    if (event->type() == QEvent::FocusIn) {
      txtRadio_->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
      // Another window or a popup taking the focus does not end the edit.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) EndRadioCellEdit();
    }
    return false;
  }
  if (watched == MSRadioGrid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnterKey(key)) {
      OpenRadioCellEditor({});
      return true;
    }
    // The digit that starts an edit is handed on, so it is not lost as the first character.
    if (IsDigitText(key->text()) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      OpenRadioCellEditor(key->text());
      return true;
    }
    // Printable keys other than digits do nothing; the grid must not use them
    // to search its cells.
    if (!key->text().isEmpty() && key->text()[0].isPrint()) return true;
    return false;
  }
  // Acts on the release, because the press before it has already made the clicked cell the current
  // one, and the editor opens on the current row.
  if (watched == MSRadioGrid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) OpenRadioCellEditor({});
    return false;
  }
  if (watched == MSRadioGrid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
    PlaceCornerHeading();
  }
  return QDialog::eventFilter(watched, event);
}

// Lays the label over the corner where the two headings meet, just inside the frame. It is raised
// because the headers are sibling widgets that could cover it.
void RadioDialog::PlaceCornerHeading() {
  const int f = MSRadioGrid_->frameWidth();
  cornerHeading_->setGeometry(f, f, MSRadioGrid_->verticalHeader()->width(), MSRadioGrid_->horizontalHeader()->height());
  cornerHeading_->raise();
}

// The headings have their final sizes once the base class has handled the show, so the label is
// placed again here.
void RadioDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  PlaceCornerHeading();
}

// Forgets the open edit before the dialog hides. The focus loss that may follow then finds no
// edit, so a cancelled dialog does not check the text or show a range warning.
void RadioDialog::reject() {
  editRow_ = -1;
  QDialog::reject();
}

// Ending the edit first brings a frequency still in the editor into the table before Settings
// reads it. A range warning shown on the way does not stop the dialog from storing and closing.
void RadioDialog::OnOk() {
  EndRadioCellEdit();
  StoreBroadcastRadio(Settings(), state_.image);
  accept();
}

}  // namespace qx70
