/*
 * Builds a window that fills a range of channels by rule, and turns its boxes, options and lists
 * into one BatchRules for ApplyBatch. The controls are built before the defaults are loaded, since
 * setting a default already runs the change handlers. A typed key passes the key filter, the
 * change handler then caps the value, and leaving the box or pressing Enter validates it. The
 * selected options decide which boxes are enabled, and only enabled ones are checked again before
 * an apply. The program state supplies texts and band limits and holds the image that is changed.
 */
#include "desktop/BatchDialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "core/image/NameCodec.h"
#include "core/image/SignalCodec.h"
#include "core/program/ProgramState.h"
#include "desktop/AccessibleNames.h"
#include "desktop/ListPopup.h"
#include "desktop/MessageBoxes.h"
#include "desktop/ProgramIcon.h"

namespace qx70 {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QRadioButton* NewOption(QWidget* parent, const char* name) {
  auto* option = new QRadioButton(parent);
  option->setObjectName(name);
  // All options are children of the one window, where Qt would treat auto-exclusive buttons as a
  // single set: picking a direction would then clear the range choice.
  option->setAutoExclusive(false);  // each pair or triple is its own group
  return option;
}

QLabel* NewLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  return label;
}

QComboBox* NewList(QWidget* parent, const char* name) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->setEditable(false);
  return list;
}

QFrame* NewLine(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// The group is a child of the window and is deleted with it. Being exclusive, it keeps one option
// checked once one has been, which CollectRules relies on when it tests a single button of a pair.
void Group(QWidget* parent, std::initializer_list<QRadioButton*> options) {
  auto* group = new QButtonGroup(parent);
  group->setExclusive(true);
  int id = 0;
  for (QRadioButton* option : options) group->addButton(option, id++);
}

// Return is the main key, Enter the one on the number pad; Qt reports them as different keys.
bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

// The window flags are listed one by one to leave out the maximise button, as the layout fixes the
// window's size. LoadDefaults writes into the controls, so it has to follow BuildControls.
BatchDialog::BatchDialog(ProgramState& state, MessageBoxes& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      state_(state),
      messages_(messages) {
  setObjectName("FrmBatch");
  InstallAccessibleOptions();  // its option pairs are grouped, not exclusive each
  setWindowIcon(ProgramIcon());
  setAttribute(Qt::WA_DeleteOnClose);       // the close box unloads it
  setAttribute(Qt::WA_QuitOnClose, false);  // never keeps the program running on its own
  BuildControls();
  LoadDefaults();
}

BatchDialog::~BatchDialog() = default;

// Makes a text box whose contents are governed by its kind. The kind is kept in boxes_, where
// KindOf looks it up for the key filter, the change handler and the validation, so a box made in
// another way would get none of these rules.
QLineEdit* BatchDialog::NewBox(const char* name, BoxKind kind, int maxLength, Qt::Alignment alignment) {
  auto* box = new QLineEdit(this);
  box->setObjectName(name);
  box->setMaxLength(maxLength);
  box->setAlignment(alignment);
  box->setContextMenuPolicy(Qt::NoContextMenu);  // nothing gets in past the key filter
  box->setAcceptDrops(false);
  // Composed text from an input method reaches a widget in its own event, not as key presses, and
  // would go round the filter.
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
  box->installEventFilter(this);
  const QFontMetrics metrics(box->font());
  const int characters = kind == BoxKind::Name ? 7 : maxLength + 2;
  // Sized in widths of the digit 0 plus 12 pixels for the frame: a box for 3 characters is made 5
  // digits wide, while a name box gets 7 whatever its maximum length.
  box->setFixedWidth(metrics.horizontalAdvance(QString(characters, QChar('0'))) + 12);
  // Recorded before the signal is connected, so that the first change of text already finds the
  // kind of its box.
  boxes_.emplace_back(box, kind);
  connect(box, &QLineEdit::textChanged, this, [this, box] { OnBoxChanged(box); });
  return box;
}

void BatchDialog::BuildControls() {
  // Created in the order Tab moves through them: range, receive frequency,
  // transmit frequency, receive signalling, transmit signalling, options,
  // name, buttons.
  auto* grid = new QGridLayout;
  // The grid has eight columns: 0 for the caption of a row, 1 to 4 for its fields, 5 and 6 for a
  // pair of direction or sign options, and 7 for the random check box and any spare width.
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  int row = 0;

  // Range.
  rangeLabel_ = NewLabel(this, "lblBatch10");
  allChannelsOption_ = NewOption(this, "OptBatch10");
  fromChannelOption_ = NewOption(this, "OptBatch11");
  fromBox_ = NewBox("TxtBatch00", BoxKind::Range, kChannelBoxLength, Qt::AlignCenter);
  toLabel_ = NewLabel(this, "lblBatch11");
  toBox_ = NewBox("TxtBatch01", BoxKind::Range, kChannelBoxLength, Qt::AlignCenter);
  Group(this, {allChannelsOption_, fromChannelOption_});
  grid->addWidget(rangeLabel_, row, 0);
  grid->addWidget(allChannelsOption_, row, 1, 1, 3);
  ++row;
  grid->addWidget(fromChannelOption_, row, 1);
  grid->addWidget(fromBox_, row, 2);
  grid->addWidget(toLabel_, row, 3);
  grid->addWidget(toBox_, row, 4);
  ++row;

  // Receive frequency.
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  receiveLabel_ = NewLabel(this, "lblBatch20");
  receiveStartLabel_ = NewLabel(this, "lblBatch21");
  receiveStartBox_ = NewBox("TxtBatch11", BoxKind::Frequency, kFrequencyBoxLength, right);
  receiveStepLabel_ = NewLabel(this, "lblBatch22");
  receiveStepBox_ = NewBox("TxtBatch21", BoxKind::Step, kStepBoxLength, right);
  receiveAscending_ = NewOption(this, "OptBatch2A0");
  receiveDescending_ = NewOption(this, "OptBatch2A1");
  Group(this, {receiveAscending_, receiveDescending_});
  grid->addWidget(receiveLabel_, row, 0);
  grid->addWidget(receiveStartLabel_, row, 1);
  grid->addWidget(receiveStartBox_, row, 2);
  grid->addWidget(receiveStepLabel_, row, 3);
  grid->addWidget(receiveStepBox_, row, 4);
  grid->addWidget(receiveAscending_, row, 5);
  grid->addWidget(receiveDescending_, row, 6);
  ++row;

  // Transmit frequency.
  transmitLabel_ = NewLabel(this, "lblBatch30");
  transmitDefaultOption_ = NewOption(this, "OptBatch30");
  offsetOption_ = NewOption(this, "OptBatch31");
  offsetBox_ = NewBox("TxtBatch12", BoxKind::Offset, kFrequencyBoxLength, right);
  offsetPlus_ = NewOption(this, "OptBatch3A0");
  offsetMinus_ = NewOption(this, "OptBatch3A1");
  transmitStartOption_ = NewOption(this, "OptBatch32");
  transmitStartBox_ = NewBox("TxtBatch13", BoxKind::Frequency, kFrequencyBoxLength, right);
  transmitStepLabel_ = NewLabel(this, "lblBatch33");
  transmitStepBox_ = NewBox("TxtBatch22", BoxKind::Step, kStepBoxLength, right);
  transmitAscending_ = NewOption(this, "OptBatch3B0");
  transmitDescending_ = NewOption(this, "OptBatch3B1");
  // Three separate groups, because the mode, the sign of the offset and the direction of the step
  // are independent choices; in a shared group, choosing minus would deselect the offset mode
  // itself.
  Group(this, {transmitDefaultOption_, offsetOption_, transmitStartOption_});
  Group(this, {offsetPlus_, offsetMinus_});
  Group(this, {transmitAscending_, transmitDescending_});
  grid->addWidget(transmitLabel_, row, 0);
  grid->addWidget(transmitDefaultOption_, row, 1);
  ++row;
  grid->addWidget(offsetOption_, row, 1);
  grid->addWidget(offsetBox_, row, 2);
  grid->addWidget(offsetPlus_, row, 5);
  grid->addWidget(offsetMinus_, row, 6);
  ++row;
  grid->addWidget(transmitStartOption_, row, 1);
  grid->addWidget(transmitStartBox_, row, 2);
  grid->addWidget(transmitStepLabel_, row, 3);
  grid->addWidget(transmitStepBox_, row, 4);
  grid->addWidget(transmitAscending_, row, 5);
  grid->addWidget(transmitDescending_, row, 6);
  ++row;

  // The line takes the current row across all eight columns, and the increment then moves on to
  // the next one.
  grid->addWidget(NewLine(this), row++, 0, 1, 8);

  // Receive signalling.
  decodeLabel_ = NewLabel(this, "lblBatch40");
  decodeStartLabel_ = NewLabel(this, "lblBatch41");
  decodeList_ = NewList(this, "CboBatch0");
  decodeIntervalLabel_ = NewLabel(this, "lblBatch42");
  decodeIntervalBox_ = NewBox("TxtBatch31", BoxKind::Interval, kIntervalBoxLength, right);
  decodeAscending_ = NewOption(this, "OptBatch4A0");
  decodeDescending_ = NewOption(this, "OptBatch4A1");
  decodeRandomCheck_ = new QCheckBox(this);
  decodeRandomCheck_->setObjectName("ChkBatch4");
  Group(this, {decodeAscending_, decodeDescending_});
  grid->addWidget(decodeLabel_, row, 0);
  grid->addWidget(decodeStartLabel_, row, 1);
  grid->addWidget(decodeList_, row, 2);
  grid->addWidget(decodeIntervalLabel_, row, 3);
  grid->addWidget(decodeIntervalBox_, row, 4);
  grid->addWidget(decodeAscending_, row, 5);
  grid->addWidget(decodeDescending_, row, 6);
  grid->addWidget(decodeRandomCheck_, row, 7);
  ++row;

  // Transmit signalling.
  encodeLabel_ = NewLabel(this, "lblBatch50");
  encodeDefaultOption_ = NewOption(this, "OptBatch50");
  encodeStartOption_ = NewOption(this, "OptBatch51");
  encodeList_ = NewList(this, "CboBatch1");
  encodeIntervalLabel_ = NewLabel(this, "lblBatch52");
  encodeIntervalBox_ = NewBox("TxtBatch32", BoxKind::Interval, kIntervalBoxLength, right);
  encodeAscending_ = NewOption(this, "OptBatch5A0");
  encodeDescending_ = NewOption(this, "OptBatch5A1");
  encodeRandomCheck_ = new QCheckBox(this);
  encodeRandomCheck_->setObjectName("ChkBatch5");
  Group(this, {encodeDefaultOption_, encodeStartOption_});
  Group(this, {encodeAscending_, encodeDescending_});
  grid->addWidget(encodeLabel_, row, 0);
  grid->addWidget(encodeDefaultOption_, row, 1);
  ++row;
  grid->addWidget(encodeStartOption_, row, 1);
  grid->addWidget(encodeList_, row, 2);
  grid->addWidget(encodeIntervalLabel_, row, 3);
  grid->addWidget(encodeIntervalBox_, row, 4);
  grid->addWidget(encodeAscending_, row, 5);
  grid->addWidget(encodeDescending_, row, 6);
  grid->addWidget(encodeRandomCheck_, row, 7);
  ++row;

  grid->addWidget(NewLine(this), row++, 0, 1, 8);

  // Scan, power and lockout, each list under its label.
  auto* options = new QHBoxLayout;
  options->setSpacing(16);
  // The label and list parameters are references to the member pointers, so the helper fills in
  // the members itself. Label and list share a column layout, which keeps each caption above its
  // own list whatever the widths of the others.
  const auto addOption = [&](QLabel*& label, QComboBox*& list, const char* labelName, const char* listName) {
    label = NewLabel(this, labelName);
    list = NewList(this, listName);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label);
    column->addWidget(list);
    options->addLayout(column);
  };
  addOption(scanLabel_, scanList_, "lblBatch61", "CboBatch61");
  addOption(powerLabel_, powerList_, "lblBatch62", "CboBatch62");
  addOption(lockoutLabel_, lockoutList_, "lblBatch63", "CboBatch63");
  options->addStretch(1);
  grid->addLayout(options, row++, 1, 1, 7);

  // Name.
  nameLabel_ = NewLabel(this, "lblBatch7");
  nameBox_ = NewBox("TxtBatch7", BoxKind::Name, kNameBoxLength, Qt::AlignCenter);
  namedByChannelCheck_ = new QCheckBox(this);
  namedByChannelCheck_->setObjectName("ChkCHName");
  grid->addWidget(nameLabel_, row, 0);
  grid->addWidget(nameBox_, row, 1, Qt::AlignLeft);
  grid->addWidget(namedByChannelCheck_, row, 2, 1, 3);
  ++row;

  // Labels tied to the fields they name, for a screen reader and for focus.
  const std::pair<QLabel*, QWidget*> buddies[] = {{toLabel_, toBox_},
                                                  {receiveStartLabel_, receiveStartBox_},
                                                  {receiveStepLabel_, receiveStepBox_},
                                                  {transmitStepLabel_, transmitStepBox_},
                                                  {decodeStartLabel_, decodeList_},
                                                  {decodeIntervalLabel_, decodeIntervalBox_},
                                                  {encodeIntervalLabel_, encodeIntervalBox_},
                                                  {scanLabel_, scanList_},
                                                  {powerLabel_, powerList_},
                                                  {lockoutLabel_, lockoutList_},
                                                  {nameLabel_, nameBox_}};
  // The from, offset, transmit start and transmit signalling fields are not in the table because
  // an option button, not a label, stands before each of them. RefreshAccessibleNames builds their
  // names from that option's caption.
  for (const auto& [label, field] : buddies) label->setBuddy(field);

  // Buttons.
  applyButton_ = new QPushButton(this);
  applyButton_->setObjectName("Command10");
  closeButton_ = new QPushButton(this);
  closeButton_->setObjectName("Command11");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {applyButton_, closeButton_}) {
    button->setAutoDefault(true);  // Enter on a focused button presses it
    button->setMinimumWidth(96);
    buttons->addWidget(button);
  }

  grid->setColumnStretch(7, 1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(14, 12, 14, 12);
  outer->setSpacing(10);
  outer->addLayout(grid);
  outer->addLayout(buttons);
  outer->setSizeConstraint(QLayout::SetFixedSize);  // fixed size that follows the captions

  // Enter moves the focus on from the option buttons, check boxes and lists too.
  for (QWidget* w : std::initializer_list<QWidget*>{
           allChannelsOption_,     fromChannelOption_, receiveAscending_,    receiveDescending_,
           transmitDefaultOption_, offsetOption_,      transmitStartOption_, offsetPlus_,
           offsetMinus_,           transmitAscending_, transmitDescending_,  decodeList_,
           decodeRandomCheck_,     decodeAscending_,   decodeDescending_,    encodeDefaultOption_,
           encodeStartOption_,     encodeList_,        encodeRandomCheck_,   encodeAscending_,
           encodeDescending_,      scanList_,          powerList_,           lockoutList_,
           namedByChannelCheck_})
    w->installEventFilter(this);

  // toggled also fires when an option is switched off, and the reset must not run then. Leaving
  // this mode is covered by the option that takes over, whose own signal calls UpdateEnables. The
  // two other default options below work the same way.
  connect(allChannelsOption_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) OnAllChannels();
  });
  connect(fromChannelOption_, &QRadioButton::toggled, this, [this] { UpdateEnables(); });
  connect(transmitDefaultOption_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) OnTransmitDefault();
  });
  connect(offsetOption_, &QRadioButton::toggled, this, [this] { UpdateEnables(); });
  connect(transmitStartOption_, &QRadioButton::toggled, this, [this] { UpdateEnables(); });
  connect(decodeRandomCheck_, &QCheckBox::toggled, this, [this] { UpdateEnables(); });
  connect(encodeDefaultOption_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) OnEncodeDefault();
  });
  connect(encodeStartOption_, &QRadioButton::toggled, this, [this] { UpdateEnables(); });
  connect(encodeRandomCheck_, &QCheckBox::toggled, this, [this] { UpdateEnables(); });
  connect(applyButton_, &QPushButton::clicked, this, &BatchDialog::Apply);
  // Hiding keeps the window and all its entries for the next ShowDialog. The close box is
  // different: WA_DeleteOnClose makes it destroy the window.
  connect(closeButton_, &QPushButton::clicked, this, &BatchDialog::hide);
}

void BatchDialog::LoadDefaults() {
  // The lists: the signalling copy in table order, the fixed option lists.
  signalTable_ = BuildSignalTable(state_.language);
  // Both lists are filled in table order, so a row number is also an index into signalTable_.
  // CollectRules passes the row number on as the signalling choice, which means that sorting or
  // filtering a list would change what is applied.
  for (QComboBox* list : {decodeList_, encodeList_}) {
    for (const std::string& text : signalTable_) list->addItem(Q(text));
    LimitListPopup(list, 16);
  }
  // Empty entries reserve the rows whose words depend on the language. RefreshFace fills them with
  // setItemText, which does nothing for a row that does not exist. QT/DQT reads the same in each
  // language and is entered once here.
  scanList_->addItems({QString(), QString()});
  powerList_->addItems({QString(), QString()});
  lockoutList_->addItems({QString(), QString(), QStringLiteral("QT/DQT")});
  for (QComboBox* list : {decodeList_, encodeList_}) list->setCurrentIndex(0);
  for (QComboBox* list : {scanList_, powerList_, lockoutList_}) list->setCurrentIndex(0);

  // Has to come after the lists have their rows, because it overwrites entries and adds none.
  RefreshFace();

  // Each setText runs OnBoxChanged, which reads both range boxes again. After the first call the
  // second box is still empty, so fromChannel_ and toChannel_ are right only once both are filled.
  fromBox_->setText("1");
  toBox_->setText(QString::number(kChannelCount));
  receiveStartBox_->setText(Q(LowerLimitText()));
  transmitStartBox_->setText(Q(LowerLimitText()));
  offsetBox_->setText("0.00000");
  for (QLineEdit* box : {receiveStepBox_, transmitStepBox_, decodeIntervalBox_, encodeIntervalBox_}) box->setText("0");

  decodeRandomCheck_->setChecked(false);
  encodeRandomCheck_->setChecked(false);
  namedByChannelCheck_->setChecked(false);
  nameBox_->clear();

  // One option from each of the eight groups. A new group starts with nothing checked, and
  // CollectRules would read an unchecked pair as descending or minus.
  for (QRadioButton* option : {allChannelsOption_, receiveAscending_, transmitDefaultOption_, offsetPlus_,
                               transmitAscending_, decodeAscending_, encodeDefaultOption_, encodeAscending_})
    option->setChecked(true);
  // The click rules of the three mode groups run even where the button was
  // already selected, so the dependent controls start disabled.
  OnAllChannels();
  // Besides resetting the fields, this and the next call work out the enabled states again from
  // the options just checked.
  OnTransmitDefault();
  OnEncodeDefault();
}

// The limit is widened before the multiplication so that the product is formed in 64 bits: a lower
// limit of 136 gives 13600000, which FormatUnits turns into the text for the box. It is read from
// the image at each call, so it follows a change of band.
std::string BatchDialog::LowerLimitText() const {
  return FormatUnits(static_cast<std::int64_t>(state_.image.Limits().lower) * 100000);
}

// Rewrites the captions in the current language without touching the boxes, the checked options or
// the selected rows, so it can run again while the window is in use. It needs the lists and
// signalTable_ to be filled already.
void BatchDialog::RefreshFace() {
  auto text = [this](TextId id) { return Q(state_.Text(id)); };
  setWindowTitle(text(TextId::BatchChannelEdit));
  rangeLabel_->setText(text(TextId::RangeLabel));
  allChannelsOption_->setText(text(TextId::AllChannels));
  fromChannelOption_->setText(text(TextId::FromChannel));
  toLabel_->setText(text(TextId::ToChannel));
  receiveLabel_->setText(text(TextId::RxFreq) + ":");
  receiveStartLabel_->setText(text(TextId::StartFrequency) + "(Mhz)");
  receiveStepLabel_->setText(text(TextId::RxStep) + "(KHz)");
  receiveAscending_->setText(text(TextId::Ascending));
  receiveDescending_->setText(text(TextId::Descending));
  transmitLabel_->setText(text(TextId::TxFreq) + ":");
  transmitDefaultOption_->setText(text(TextId::Default));
  offsetOption_->setText(text(TextId::OffsetFreq) + "(Mhz)");
  offsetPlus_->setText(text(TextId::Plus));
  offsetMinus_->setText(text(TextId::Minus));
  transmitStartOption_->setText(text(TextId::StartFrequency) + "(MHz)");
  transmitStepLabel_->setText(text(TextId::TxStep) + "(KHz)");
  transmitAscending_->setText(text(TextId::Ascending));
  transmitDescending_->setText(text(TextId::Descending));
  decodeLabel_->setText(text(TextId::Decode) + ":");
  decodeStartLabel_->setText(text(TextId::StartSignal));
  decodeRandomCheck_->setText(text(TextId::Random));
  decodeIntervalLabel_->setText(text(TextId::Interval));
  decodeAscending_->setText(text(TextId::Ascending));
  decodeDescending_->setText(text(TextId::Descending));
  encodeLabel_->setText(text(TextId::Encode) + ":");
  encodeDefaultOption_->setText(text(TextId::Default));
  encodeStartOption_->setText(text(TextId::StartSignal));
  encodeRandomCheck_->setText(text(TextId::Random));
  encodeIntervalLabel_->setText(text(TextId::Interval));
  encodeAscending_->setText(text(TextId::Ascending));
  encodeDescending_->setText(text(TextId::Descending));
  scanLabel_->setText(text(TextId::Scan));
  powerLabel_->setText(text(TextId::TxPower));
  lockoutLabel_->setText(text(TextId::Bcl));
  // Replacing the text in place keeps the selected row. The meaning lies in the position, not the
  // word: CollectRules takes row 0 as scan add and as high power.
  scanList_->setItemText(0, text(TextId::Add));
  scanList_->setItemText(1, text(TextId::Del));
  powerList_->setItemText(0, text(TextId::High));
  powerList_->setItemText(1, text(TextId::Low));
  lockoutList_->setItemText(0, text(TextId::Off));
  lockoutList_->setItemText(1, text(TextId::Carrier));
  nameLabel_->setText(text(TextId::BatchName) + ":");
  namedByChannelCheck_->setText(text(TextId::NamedByChannel));
  applyButton_->setText(text(TextId::Apply));
  closeButton_->setText(text(TextId::Close));
  // Entry 0 of the signalling lists; "None" and its Chinese twin both store
  // no signalling, so the copy follows the language as well.
  signalTable_[0] = state_.Text(TextId::None);
  // Only this entry is rewritten; the remaining rows keep the texts they were given when the lists
  // were filled.
  for (QComboBox* list : {decodeList_, encodeList_}) list->setItemText(0, Q(signalTable_[0]));
  RefreshAccessibleNames();
}

// What a screen reader says for each field: the caption of its row with its
// own, as the eye reads them together ("RX Freq, Start Frequency(Mhz)").
void BatchDialog::RefreshAccessibleNames() {
  // This names the fields tied to a label with the plain caption, and for the scan, power and
  // lockout lists that name stands. The fields below get fuller names, and their mark makes later
  // runs of NameControls pass over them.
  NameControls(this);
  auto text = [this](TextId id) { return Q(state_.Text(id)); };
  // The two halves are cleaned separately because SpokenCaption drops a colon only at the end of a
  // text; cleaned together, the colon of "RX Freq:" would be left standing before the comma.
  auto spoken = [](const QWidget* row, const QString& field) {
    const auto* label = qobject_cast<const QLabel*>(row);
    return SpokenCaption(label ? label->text() : QString()) + QStringLiteral(", ") + SpokenCaption(field);
  };
  const QString range = text(TextId::RangeBoxDescription);
  // These names are built from the captions as they stand on the controls, so RefreshFace has to
  // set the captions before it comes here.
  SetAccessibleText(fromBox_, spoken(rangeLabel_, fromChannelOption_->text()), range);
  SetAccessibleText(toBox_, spoken(rangeLabel_, toLabel_->text()), range);
  SetAccessibleText(receiveStartBox_, spoken(receiveLabel_, receiveStartLabel_->text()));
  SetAccessibleText(receiveStepBox_, spoken(receiveLabel_, receiveStepLabel_->text()));
  SetAccessibleText(offsetBox_, spoken(transmitLabel_, offsetOption_->text()));
  SetAccessibleText(transmitStartBox_, spoken(transmitLabel_, transmitStartOption_->text()));
  SetAccessibleText(transmitStepBox_, spoken(transmitLabel_, transmitStepLabel_->text()));
  SetAccessibleText(decodeIntervalBox_, spoken(decodeLabel_, decodeIntervalLabel_->text()));
  SetAccessibleText(encodeIntervalBox_, spoken(encodeLabel_, encodeIntervalLabel_->text()));
  SetAccessibleText(nameBox_, nameLabel_->text());
  // A list speaks its entry; its caption comes from the label tied to it, or
  // for the transmit list, which stands beside an option, from its description.
  const QString signalling = text(TextId::SignalListDescription);
  SetAccessibleText(decodeList_, spoken(decodeLabel_, decodeStartLabel_->text()), signalling);
  SetAccessibleText(encodeList_, spoken(encodeLabel_, encodeStartOption_->text()),
                    spoken(encodeLabel_, encodeStartOption_->text()) + QStringLiteral(". ") + signalling);
}

void BatchDialog::ShowDialog() {
  // Centred on the first showing only, so a window the user has moved comes back where it was
  // left. The size is settled first, because the centre is worked out from it.
  if (!centred_) {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
    centred_ = true;
  }
  show();
  // show() alone does nothing for a window that is already open; these two bring it to the front
  // and give it the keyboard.
  raise();
  activateWindow();
}

// ---- Enable rules ---------------------------------------------------------------

void BatchDialog::UpdateEnables() {
  // Each state is worked out afresh from the options and check boxes, so the handlers may call
  // this in any order and as often as they like. It governs more than looks: ValidateBoxesInUse
  // passes over a disabled box.
  const bool fromChannel = fromChannelOption_->isChecked();
  for (QLineEdit* box : {fromBox_, toBox_}) box->setEnabled(fromChannel);

  const bool offset = offsetOption_->isChecked();
  offsetBox_->setEnabled(offset);
  for (QRadioButton* option : {offsetPlus_, offsetMinus_}) option->setEnabled(offset);
  const bool ownStart = transmitStartOption_->isChecked();
  transmitStartBox_->setEnabled(ownStart);
  transmitStepBox_->setEnabled(ownStart);
  for (QRadioButton* option : {transmitAscending_, transmitDescending_}) option->setEnabled(ownStart);

  // A random choice has no start, interval or direction, so ticking the box disables all of those.
  const bool receiveSteps = !decodeRandomCheck_->isChecked();
  decodeList_->setEnabled(receiveSteps);
  decodeIntervalBox_->setEnabled(receiveSteps);
  for (QRadioButton* option : {decodeAscending_, decodeDescending_}) option->setEnabled(receiveSteps);

  const bool encodeOwn = encodeStartOption_->isChecked();
  encodeRandomCheck_->setEnabled(encodeOwn);
  // Two conditions meet here. With an own start and random ticked, the random box stays enabled so
  // that it can be unticked, while the list, interval and directions are off; with the default
  // option, the random box is off as well.
  const bool transmitSteps = encodeOwn && !encodeRandomCheck_->isChecked();
  encodeList_->setEnabled(transmitSteps);
  encodeIntervalBox_->setEnabled(transmitSteps);
  for (QRadioButton* option : {encodeAscending_, encodeDescending_}) option->setEnabled(transmitSteps);
}

// The rules have no flag for all channels. The mode works by putting the full range into the
// boxes, from where OnBoxChanged carries it into fromChannel_ and toChannel_.
void BatchDialog::OnAllChannels() {
  fromBox_->setText("1");
  toBox_->setText(QString::number(kChannelCount));
  UpdateEnables();
}

// Drops what was entered for the offset and own start modes, so a return to either begins with
// offset 0.00000, the band's lower limit, step 0, plus and ascending. setChecked works on a
// disabled option too, so the current enabled states do not matter.
void BatchDialog::OnTransmitDefault() {
  offsetBox_->setText("0.00000");
  transmitStartBox_->setText(Q(LowerLimitText()));
  transmitStepBox_->setText("0");
  offsetPlus_->setChecked(true);
  transmitAscending_->setChecked(true);
  UpdateEnables();
}

void BatchDialog::OnEncodeDefault() {
  encodeList_->setCurrentIndex(0);
  encodeIntervalBox_->setText("0");
  encodeRandomCheck_->setChecked(false);
  encodeAscending_->setChecked(true);
  // Unticking the random box has already led here through its signal, but only if it was ticked;
  // this call covers the other case.
  UpdateEnables();
}

// ---- Boxes ------------------------------------------------------------------------

BatchDialog::BoxKind BatchDialog::KindOf(const QLineEdit* box) const {
  // Boxes are matched by address. One that is not in the list counts as a name box, the kind that
  // is neither capped nor validated.
  for (const auto& [b, kind] : boxes_)
    if (b == box) return kind;
  return BoxKind::Name;
}

// Reads both boxes whichever of them changed. Only an upper bound is applied: a text of 300 would
// be stored as 255.
void BatchDialog::RecomputeRange() {
  fromChannel_ = std::min(BoxWholeNumber(fromBox_->text().toStdString()), 255);
  toChannel_ = std::min(BoxWholeNumber(toBox_->text().toStdString()), 255);
}

// Runs for typed text and for setText alike. Only upper limits are enforced here, since a
// half-typed number may still be incomplete; the remaining checks wait for ValidateBox. Frequency,
// offset and name boxes are left as they are.
void BatchDialog::OnBoxChanged(QLineEdit* box) {
  const std::string text = box->text().toStdString();
  switch (KindOf(box)) {
    case BoxKind::Range:
      if (BoxWholeNumber(text) > kChannelCount) {
        // The nested call sees a number within the limit, places the cursor and reads the range,
        // so this outer call has nothing left to do.
        box->setText(QString::number(kChannelCount));  // comes back here once more
        return;
      }
      box->setCursorPosition(static_cast<int>(box->text().size()));
      RecomputeRange();
      break;
    case BoxKind::Step:
      // The limit itself passes the test, so the nested call made by setText changes nothing and
      // the recursion ends there. Intervals below follow the same pattern.
      if (BoxNumber(text) > kMaxStepKHz) {
        box->setText(QString::number(kMaxStepKHz));
        box->setCursorPosition(static_cast<int>(box->text().size()));
      }
      break;
    case BoxKind::Interval:
      if (BoxWholeNumber(text) > kMaxInterval) {
        box->setText(QString::number(kMaxInterval));
        box->setCursorPosition(static_cast<int>(box->text().size()));
      }
      break;
    default: break;
  }
}

void BatchDialog::ShowRangeWarning() {
  MessageRequest request;
  request.text = state_.Text(TextId::FrequencyOutOfRange);
  request.title = kProductName;
  request.icon = MessageIcon::Exclamation;
  request.buttons = MessageButtons::Ok;
  messages_.Show(request);
}

// Brings the finished text of a box into its accepted form and writes it back. It runs when focus
// leaves a box, on Enter and before an apply.
void BatchDialog::ValidateBox(QLineEdit* box) {
  // The warning appears while the box still holds the old text. If showing it set off another
  // validation, the same text would be checked and warned about a second time, so a call that
  // arrives during a running one is dropped.
  if (validating_) return;
  validating_ = true;
  const std::string text = box->text().toStdString();
  switch (KindOf(box)) {
    case BoxKind::Range: {
      std::string first = fromBox_->text().toStdString();
      std::string last = toBox_->text().toStdString();
      // The range boxes are checked as a pair, and both texts may be changed. The last argument
      // says which box was edited: true for the from box, false for the to box.
      ValidateRangeBoxes(first, last, box == fromBox_);
      fromBox_->setText(Q(first));
      toBox_->setText(Q(last));
      break;
    }
    case BoxKind::Frequency:
    case BoxKind::Offset: {
      // An offset is a distance and is held against the span of the band, while a frequency is
      // held against the band's limits.
      const CheckedText checked = KindOf(box) == BoxKind::Offset ? CheckOffset(text, state_.image.BandSpan())
                                                                 : CheckFrequency(text, state_.image.Limits());
      if (checked.warn) ShowRangeWarning();
      box->setText(Q(checked.text));
      break;
    }
    // Steps and intervals are corrected without a warning.
    case BoxKind::Step: box->setText(Q(StepBoxText(text))); break;
    case BoxKind::Interval: box->setText(Q(IntervalBoxText(text))); break;
    case BoxKind::Name: break;
  }
  validating_ = false;
}

// Boxes are visited in the order NewBox made them, so the from box comes before the to box.
void BatchDialog::ValidateBoxesInUse() {
  // A disabled box is not used by the apply in the mode selected.
  for (const auto& entry : boxes_)
    if (entry.first->isEnabled()) ValidateBox(entry.first);
}

// The same move as the Tab key, so it follows the Tab order and skips disabled controls.
void BatchDialog::MoveFocusOn() { focusNextPrevChild(true); }

// Decides whether a key reaches the box: true swallows it, false lets the line edit handle it. The
// order of the tests matters, as editing keys and shortcuts must be settled before the rest is
// treated as a typed character.
bool BatchDialog::FilterBoxKey(QLineEdit* box, QKeyEvent* key) {
  const BoxKind kind = KindOf(box);
  const bool wholeNumber = kind == BoxKind::Range || kind == BoxKind::Interval;
  if (wholeNumber) {
    // Every key first turns the text into the whole number it holds.
    const QString whole = Q(WholeNumberText(box->text().toStdString()));
    // setText drops the selection and moves the cursor to the end, so it is called only when the
    // text really differs; otherwise typing over a selected number would add to it instead of
    // replacing it.
    if (whole != box->text()) box->setText(whole);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      const int value = BoxWholeNumber(box->text().toStdString());
      const bool up = key->key() == Qt::Key_Up;
      // The arrow keys step the value, each kind by its own rule, and are used up here.
      const int next = kind == BoxKind::Range ? ChannelBoxStep(value, up) : IntervalBoxStep(value, up);
      box->setText(QString::number(next));
      return true;
    }
  }
  if (IsEnter(key)) {
    // Moving on then makes the box lose focus, which validates it once more, by then with the
    // corrected text in it.
    if (kind != BoxKind::Name) ValidateBox(box);
    MoveFocusOn();
    return true;
  }
  // Pasting could bring in what the filter refuses.
  if (key->matches(QKeySequence::Paste)) return true;
  // Compared by key alone and ahead of the modifier tests, so combinations such as Ctrl+Left and
  // Shift+End still move and select.
  switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return false;
    default: break;
  }
  if (key->modifiers() & Qt::AltModifier) return false;  // the buttons' access keys
  // Of the remaining Ctrl and Meta combinations only copy and select all get through; cut and
  // undo, for example, are swallowed.
  if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
    return !key->matches(QKeySequence::Copy) && !key->matches(QKeySequence::SelectAll);
  const QString typed = key->text();
  if (typed.isEmpty()) return false;  // no character: nothing to filter
  // Only a single ASCII character goes further, which makes the cast to char below exact. A letter
  // such as é (U+00E9) is swallowed.
  if (typed.size() != 1 || typed[0].unicode() >= 0x80) return true;
  const char ch = static_cast<char>(typed[0].unicode());
  const std::string text = box->text().toStdString();
  switch (kind) {
    // The helpers answer whether the box takes the character, and the answer is turned round
    // because true means swallow here.
    case BoxKind::Range: return !ChannelBoxTakes(ch, text);
    case BoxKind::Frequency:
    case BoxKind::Offset: return !FrequencyBoxTakes(ch);
    case BoxKind::Step: return !StepBoxTakes(ch, text);
    case BoxKind::Interval: return !IntervalBoxTakes(ch, text);
    case BoxKind::Name: {
      // The helper may hand back a different character from the one typed, or '\0' to refuse it.
      const char taken = NameBoxCharacter(ch);
      if (taken == '\0') return true;
      // A full name takes another character only when a selection is there to be replaced.
      if (box->text().size() >= kNameLength && !box->hasSelectedText()) return true;
      // The replacement is inserted by hand and the original key swallowed, or both characters
      // would appear. insert() also replaces a selection, just as typing does.
      if (taken != ch) {
        box->insert(QString(QChar(taken)));
        return true;
      }
      return false;
    }
  }
  return true;
}

// Escape on a button, an option or a list is the Close button; the boxes
// refuse it (their key filter keeps it).
void BatchDialog::keyPressEvent(QKeyEvent* event) {
  // Pressing the button, rather than closing the window, hides it and keeps its entries. Escape
  // with a modifier is passed on.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    closeButton_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Watches the text boxes and also the options, check boxes and lists; box is null for the latter,
// which get only the Enter rule. Returning true keeps the event from the control.
bool BatchDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (box) return FilterBoxKey(box, key);
      // Enter is used up here, so it moves on without toggling an option or opening a list.
      if (IsEnter(key)) {
        // After the last field Enter lands on the Apply button, where a further Enter presses it.
        if (watched == namedByChannelCheck_)
          applyButton_->setFocus(Qt::TabFocusReason);
        else
          MoveFocusOn();
        return true;
      }
      break;
    }
    case QEvent::FocusIn:
      // Put off until the current event is done, because the mouse click that gives the focus
      // would then set the cursor and clear the selection. With the box as context, the call is
      // dropped if the box is destroyed first.
      if (box) QTimer::singleShot(0, box, [box] { box->selectAll(); });
      break;
    case QEvent::FocusOut:
      if (box) {
        // The cast is sound because the type of the event was tested by the switch.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window (or a message box) is not leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && KindOf(box) != BoxKind::Name)
          ValidateBox(box);
      }
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Apply --------------------------------------------------------------------------

BatchRules BatchDialog::CollectRules() const {
  auto text = [](const QLineEdit* box) { return box->text().toStdString(); };
  // Reads the controls as they stand and checks nothing, so Apply validates the boxes first.
  // Fields of modes that are not selected are copied too; the mode and random members say which of
  // them count.
  BatchRules rules;
  // Taken from the members that OnBoxChanged keeps up to date, not parsed from the boxes again.
  rules.fromChannel = fromChannel_;
  rules.toChannel = toChannel_;
  rules.receiveStart = text(receiveStartBox_);
  rules.receiveStep = StepMHz(text(receiveStepBox_));
  rules.receiveDirection = receiveAscending_->isChecked() ? +1 : -1;
  // With neither of the two options checked, the default one must be, so transmit follows receive.
  rules.transmitMode = offsetOption_->isChecked()          ? TransmitMode::Offset
                       : transmitStartOption_->isChecked() ? TransmitMode::OwnStart
                                                           : TransmitMode::SameAsReceive;
  rules.offset = FrequencyValue(text(offsetBox_));
  rules.offsetSign = offsetPlus_->isChecked() ? +1 : -1;
  rules.transmitStart = text(transmitStartBox_);
  rules.transmitStep = StepMHz(text(transmitStepBox_));
  rules.transmitDirection = transmitAscending_->isChecked() ? +1 : -1;
  // The row number is the index into the signalling table; row 0 stands for no signalling.
  rules.receiveSignal = decodeList_->currentIndex();
  rules.receiveRandom = decodeRandomCheck_->isChecked();
  rules.receiveInterval = BoxWholeNumber(text(decodeIntervalBox_));
  rules.receiveSignalDirection = decodeAscending_->isChecked() ? +1 : -1;
  rules.transmitSignalOwn = encodeStartOption_->isChecked();
  rules.transmitSignal = encodeList_->currentIndex();
  rules.transmitRandom = encodeRandomCheck_->isChecked();
  rules.transmitInterval = BoxWholeNumber(text(encodeIntervalBox_));
  rules.transmitSignalDirection = encodeAscending_->isChecked() ? +1 : -1;
  rules.scanAdd = scanList_->currentIndex() == 0;
  rules.highPower = powerList_->currentIndex() == 0;
  // A list with nothing selected reports -1, which is raised to row 0. The cast ties the order of
  // the rows to the order of the Lockout values: off, carrier, QT/DQT.
  rules.lockout = static_cast<Lockout>(std::max(0, lockoutList_->currentIndex()));
  rules.name = text(nameBox_);
  rules.namedByChannel = namedByChannelCheck_->isChecked();
  return rules;
}

void BatchDialog::Apply() {
  // A box still being typed in (Apply reached by its access key) and a start
  // frequency from before a change of band are checked as leaving them would.
  // The box being typed in goes first: validating a range box pulls the other
  // one along, so the order decides which of the two gives way.
  if (auto* typing = qobject_cast<QLineEdit*>(focusWidget()); typing && KindOf(typing) != BoxKind::Name)
    ValidateBox(typing);
  // Covers the enabled boxes that were not being typed in. The one checked just above is visited
  // again, now with its corrected text.
  ValidateBoxesInUse();
  // Sent after the boxes are corrected and before the image changes, so a directly connected slot
  // still finds the image as it was.
  emit aboutToApply();
  const BatchOutcome outcome = ApplyBatch(state_.image, CollectRules());
  // When nothing was applied, neither the applied signal nor a warning follows.
  if (!outcome.applied) return;
  // Sent ahead of the warning, so directly connected slots have already dealt with the changed
  // channels when the message appears.
  emit applied(fromChannel_, toChannel_);
  if (outcome.warningDue) ShowRangeWarning();  // once for the whole apply, never per channel
}

}  // namespace qx70
