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
#include "desktop/MessageBoxes.h"
#include "desktop/ProgramIcon.h"
#include "core/program/ProgramState.h"

namespace qx70 {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QRadioButton* NewOption(QWidget* parent, const char* name) {
  auto* option = new QRadioButton(parent);
  option->setObjectName(name);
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

void Group(QWidget* parent, std::initializer_list<QRadioButton*> options) {
  auto* group = new QButtonGroup(parent);
  group->setExclusive(true);
  int id = 0;
  for (QRadioButton* option : options) group->addButton(option, id++);
}

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

FrmBatch::FrmBatch(ProgramState& state, MessageBoxes& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      state_(state),
      messages_(messages) {
  setObjectName("FrmBatch");
  setWindowIcon(ProgramIcon());
  setAttribute(Qt::WA_DeleteOnClose);   // the close box unloads it
  setAttribute(Qt::WA_QuitOnClose, false);  // never keeps the program running on its own
  BuildControls();
  LoadDefaults();
}

FrmBatch::~FrmBatch() = default;

QLineEdit* FrmBatch::NewBox(const char* name, BoxKind kind, int maxLength, Qt::Alignment alignment) {
  auto* box = new QLineEdit(this);
  box->setObjectName(name);
  box->setMaxLength(maxLength);
  box->setAlignment(alignment);
  box->setContextMenuPolicy(Qt::NoContextMenu);  // nothing gets in past the key filter
  box->setAcceptDrops(false);
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
  box->installEventFilter(this);
  const QFontMetrics metrics(box->font());
  const int characters = kind == BoxKind::Name ? 7 : maxLength + 2;
  box->setFixedWidth(metrics.horizontalAdvance(QString(characters, QChar('0'))) + 12);
  boxes_.emplace_back(box, kind);
  connect(box, &QLineEdit::textChanged, this, [this, box] { OnBoxChanged(box); });
  return box;
}

void FrmBatch::BuildControls() {
  // Created in the order Tab moves through them: range, receive frequency,
  // transmit frequency, receive signalling, transmit signalling, options,
  // name, buttons.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  int row = 0;

  // Range.
  lblBatch1_[0] = NewLabel(this, "lblBatch10");
  optBatch1_[0] = NewOption(this, "OptBatch10");
  optBatch1_[1] = NewOption(this, "OptBatch11");
  txtBatch0_[0] = NewBox("TxtBatch00", BoxKind::Range, kChannelBoxLength, Qt::AlignCenter);
  lblBatch1_[1] = NewLabel(this, "lblBatch11");
  txtBatch0_[1] = NewBox("TxtBatch01", BoxKind::Range, kChannelBoxLength, Qt::AlignCenter);
  Group(this, {optBatch1_[0], optBatch1_[1]});
  grid->addWidget(lblBatch1_[0], row, 0);
  grid->addWidget(optBatch1_[0], row, 1, 1, 3);
  ++row;
  grid->addWidget(optBatch1_[1], row, 1);
  grid->addWidget(txtBatch0_[0], row, 2);
  grid->addWidget(lblBatch1_[1], row, 3);
  grid->addWidget(txtBatch0_[1], row, 4);
  ++row;

  // Receive frequency.
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  lblBatch2_[0] = NewLabel(this, "lblBatch20");
  lblBatch2_[1] = NewLabel(this, "lblBatch21");
  txtBatch1_[1] = NewBox("TxtBatch11", BoxKind::Frequency, kFrequencyBoxLength, right);
  lblBatch2_[2] = NewLabel(this, "lblBatch22");
  txtBatch2_[1] = NewBox("TxtBatch21", BoxKind::Step, kStepBoxLength, right);
  optBatch2A_[0] = NewOption(this, "OptBatch2A0");
  optBatch2A_[1] = NewOption(this, "OptBatch2A1");
  Group(this, {optBatch2A_[0], optBatch2A_[1]});
  grid->addWidget(lblBatch2_[0], row, 0);
  grid->addWidget(lblBatch2_[1], row, 1);
  grid->addWidget(txtBatch1_[1], row, 2);
  grid->addWidget(lblBatch2_[2], row, 3);
  grid->addWidget(txtBatch2_[1], row, 4);
  grid->addWidget(optBatch2A_[0], row, 5);
  grid->addWidget(optBatch2A_[1], row, 6);
  ++row;

  // Transmit frequency.
  lblBatch3_[0] = NewLabel(this, "lblBatch30");
  optBatch3_[0] = NewOption(this, "OptBatch30");
  optBatch3_[1] = NewOption(this, "OptBatch31");
  txtBatch1_[2] = NewBox("TxtBatch12", BoxKind::Offset, kFrequencyBoxLength, right);
  optBatch3A_[0] = NewOption(this, "OptBatch3A0");
  optBatch3A_[1] = NewOption(this, "OptBatch3A1");
  optBatch3_[2] = NewOption(this, "OptBatch32");
  txtBatch1_[3] = NewBox("TxtBatch13", BoxKind::Frequency, kFrequencyBoxLength, right);
  lblBatch3_[3] = NewLabel(this, "lblBatch33");
  txtBatch2_[2] = NewBox("TxtBatch22", BoxKind::Step, kStepBoxLength, right);
  optBatch3B_[0] = NewOption(this, "OptBatch3B0");
  optBatch3B_[1] = NewOption(this, "OptBatch3B1");
  Group(this, {optBatch3_[0], optBatch3_[1], optBatch3_[2]});
  Group(this, {optBatch3A_[0], optBatch3A_[1]});
  Group(this, {optBatch3B_[0], optBatch3B_[1]});
  grid->addWidget(lblBatch3_[0], row, 0);
  grid->addWidget(optBatch3_[0], row, 1);
  ++row;
  grid->addWidget(optBatch3_[1], row, 1);
  grid->addWidget(txtBatch1_[2], row, 2);
  grid->addWidget(optBatch3A_[0], row, 5);
  grid->addWidget(optBatch3A_[1], row, 6);
  ++row;
  grid->addWidget(optBatch3_[2], row, 1);
  grid->addWidget(txtBatch1_[3], row, 2);
  grid->addWidget(lblBatch3_[3], row, 3);
  grid->addWidget(txtBatch2_[2], row, 4);
  grid->addWidget(optBatch3B_[0], row, 5);
  grid->addWidget(optBatch3B_[1], row, 6);
  ++row;

  grid->addWidget(NewLine(this), row++, 0, 1, 8);

  // Receive signalling.
  lblBatch4_[0] = NewLabel(this, "lblBatch40");
  lblBatch4_[1] = NewLabel(this, "lblBatch41");
  cboBatch_[0] = NewList(this, "CboBatch0");
  lblBatch4_[2] = NewLabel(this, "lblBatch42");
  txtBatch3_[1] = NewBox("TxtBatch31", BoxKind::Interval, kIntervalBoxLength, right);
  optBatch4A_[0] = NewOption(this, "OptBatch4A0");
  optBatch4A_[1] = NewOption(this, "OptBatch4A1");
  chkBatch4_ = new QCheckBox(this);
  chkBatch4_->setObjectName("ChkBatch4");
  Group(this, {optBatch4A_[0], optBatch4A_[1]});
  grid->addWidget(lblBatch4_[0], row, 0);
  grid->addWidget(lblBatch4_[1], row, 1);
  grid->addWidget(cboBatch_[0], row, 2);
  grid->addWidget(lblBatch4_[2], row, 3);
  grid->addWidget(txtBatch3_[1], row, 4);
  grid->addWidget(optBatch4A_[0], row, 5);
  grid->addWidget(optBatch4A_[1], row, 6);
  grid->addWidget(chkBatch4_, row, 7);
  ++row;

  // Transmit signalling.
  lblBatch5_[0] = NewLabel(this, "lblBatch50");
  optBatch5_[0] = NewOption(this, "OptBatch50");
  optBatch5_[1] = NewOption(this, "OptBatch51");
  cboBatch_[1] = NewList(this, "CboBatch1");
  lblBatch5_[2] = NewLabel(this, "lblBatch52");
  txtBatch3_[2] = NewBox("TxtBatch32", BoxKind::Interval, kIntervalBoxLength, right);
  optBatch5A_[0] = NewOption(this, "OptBatch5A0");
  optBatch5A_[1] = NewOption(this, "OptBatch5A1");
  chkBatch5_ = new QCheckBox(this);
  chkBatch5_->setObjectName("ChkBatch5");
  Group(this, {optBatch5_[0], optBatch5_[1]});
  Group(this, {optBatch5A_[0], optBatch5A_[1]});
  grid->addWidget(lblBatch5_[0], row, 0);
  grid->addWidget(optBatch5_[0], row, 1);
  ++row;
  grid->addWidget(optBatch5_[1], row, 1);
  grid->addWidget(cboBatch_[1], row, 2);
  grid->addWidget(lblBatch5_[2], row, 3);
  grid->addWidget(txtBatch3_[2], row, 4);
  grid->addWidget(optBatch5A_[0], row, 5);
  grid->addWidget(optBatch5A_[1], row, 6);
  grid->addWidget(chkBatch5_, row, 7);
  ++row;

  grid->addWidget(NewLine(this), row++, 0, 1, 8);

  // Scan, power and lockout, each list under its label.
  auto* options = new QHBoxLayout;
  options->setSpacing(16);
  static const char* const kOptionNames[4][2] = {
      {}, {"lblBatch61", "CboBatch61"}, {"lblBatch62", "CboBatch62"}, {"lblBatch63", "CboBatch63"}};
  for (int i = 1; i <= 3; ++i) {
    lblBatch6_[i] = NewLabel(this, kOptionNames[i][0]);
    cboBatch6_[i] = NewList(this, kOptionNames[i][1]);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(lblBatch6_[i]);
    column->addWidget(cboBatch6_[i]);
    options->addLayout(column);
  }
  options->addStretch(1);
  grid->addLayout(options, row++, 1, 1, 7);

  // Name.
  lblBatch7_ = NewLabel(this, "lblBatch7");
  txtBatch7_ = NewBox("TxtBatch7", BoxKind::Name, kNameBoxLength, Qt::AlignCenter);
  chkCHName_ = new QCheckBox(this);
  chkCHName_->setObjectName("ChkCHName");
  grid->addWidget(lblBatch7_, row, 0);
  grid->addWidget(txtBatch7_, row, 1, Qt::AlignLeft);
  grid->addWidget(chkCHName_, row, 2, 1, 3);
  ++row;

  // Buttons.
  command1_[0] = new QPushButton(this);
  command1_[0]->setObjectName("Command10");
  command1_[1] = new QPushButton(this);
  command1_[1]->setObjectName("Command11");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : command1_) {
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
           optBatch1_[0], optBatch1_[1], optBatch2A_[0], optBatch2A_[1], optBatch3_[0], optBatch3_[1],
           optBatch3_[2], optBatch3A_[0], optBatch3A_[1], optBatch3B_[0], optBatch3B_[1], cboBatch_[0], chkBatch4_,
           optBatch4A_[0], optBatch4A_[1], optBatch5_[0], optBatch5_[1], cboBatch_[1], chkBatch5_, optBatch5A_[0],
           optBatch5A_[1], cboBatch6_[1], cboBatch6_[2], cboBatch6_[3], chkCHName_})
    w->installEventFilter(this);

  connect(optBatch1_[0], &QRadioButton::toggled, this, [this](bool on) { if (on) OnAllChannels(); });
  connect(optBatch1_[1], &QRadioButton::toggled, this, [this] { UpdateEnables(); });
  connect(optBatch3_[0], &QRadioButton::toggled, this, [this](bool on) { if (on) OnTransmitDefault(); });
  connect(optBatch3_[1], &QRadioButton::toggled, this, [this] { UpdateEnables(); });
  connect(optBatch3_[2], &QRadioButton::toggled, this, [this] { UpdateEnables(); });
  connect(chkBatch4_, &QCheckBox::toggled, this, [this] { UpdateEnables(); });
  connect(optBatch5_[0], &QRadioButton::toggled, this, [this](bool on) { if (on) OnEncodeDefault(); });
  connect(optBatch5_[1], &QRadioButton::toggled, this, [this] { UpdateEnables(); });
  connect(chkBatch5_, &QCheckBox::toggled, this, [this] { UpdateEnables(); });
  connect(command1_[0], &QPushButton::clicked, this, &FrmBatch::Apply);
  connect(command1_[1], &QPushButton::clicked, this, &FrmBatch::hide);
}

void FrmBatch::LoadDefaults() {
  // The lists: the signalling copy in table order, the fixed option lists.
  signalTable_ = BuildSignalTable(state_.language);
  for (QComboBox* list : cboBatch_) {
    for (const std::string& text : signalTable_) list->addItem(Q(text));
    list->setMaxVisibleItems(16);
  }
  cboBatch6_[1]->addItems({QString(), QString()});
  cboBatch6_[2]->addItems({QString(), QString()});
  cboBatch6_[3]->addItems({QString(), QString(), QStringLiteral("QT/DQT")});
  for (QComboBox* list : cboBatch_) list->setCurrentIndex(0);
  for (int i = 1; i <= 3; ++i) cboBatch6_[i]->setCurrentIndex(0);

  RefreshFace();

  txtBatch0_[0]->setText("1");
  txtBatch0_[1]->setText(QString::number(kChannelCount));
  txtBatch1_[1]->setText(Q(LowerLimitText()));
  txtBatch1_[3]->setText(Q(LowerLimitText()));
  txtBatch1_[2]->setText("0.00000");
  for (QLineEdit* box : {txtBatch2_[1], txtBatch2_[2], txtBatch3_[1], txtBatch3_[2]}) box->setText("0");

  chkBatch4_->setChecked(false);
  chkBatch5_->setChecked(false);
  chkCHName_->setChecked(false);
  txtBatch7_->clear();

  for (QRadioButton* option : {optBatch1_[0], optBatch2A_[0], optBatch3_[0], optBatch3A_[0], optBatch3B_[0],
                               optBatch4A_[0], optBatch5_[0], optBatch5A_[0]})
    option->setChecked(true);
  // The click rules of the three mode groups run even where the button was
  // already selected, so the dependent controls start disabled.
  OnAllChannels();
  OnTransmitDefault();
  OnEncodeDefault();
}

std::string FrmBatch::LowerLimitText() const {
  return FormatUnits(static_cast<std::int64_t>(state_.image.Limits().lower) * 100000);
}

void FrmBatch::RefreshFace() {
  auto text = [this](TextId id) { return Q(state_.Text(id)); };
  setWindowTitle(text(TextId::BatchChannelEdit));
  lblBatch1_[0]->setText(text(TextId::RangeLabel));
  optBatch1_[0]->setText(text(TextId::AllChannels));
  optBatch1_[1]->setText(text(TextId::FromChannel));
  lblBatch1_[1]->setText(text(TextId::ToChannel));
  lblBatch2_[0]->setText(text(TextId::RxFreq) + ":");
  lblBatch2_[1]->setText(text(TextId::StartFrequency) + "(Mhz)");
  lblBatch2_[2]->setText(text(TextId::RxStep) + "(KHz)");
  optBatch2A_[0]->setText(text(TextId::Ascending));
  optBatch2A_[1]->setText(text(TextId::Descending));
  lblBatch3_[0]->setText(text(TextId::TxFreq) + ":");
  optBatch3_[0]->setText(text(TextId::Default));
  optBatch3_[1]->setText(text(TextId::OffsetFreq) + "(Mhz)");
  optBatch3A_[0]->setText(text(TextId::Plus));
  optBatch3A_[1]->setText(text(TextId::Minus));
  optBatch3_[2]->setText(text(TextId::StartFrequency) + "(MHz)");
  lblBatch3_[3]->setText(text(TextId::TxStep) + "(KHz)");
  optBatch3B_[0]->setText(text(TextId::Ascending));
  optBatch3B_[1]->setText(text(TextId::Descending));
  lblBatch4_[0]->setText(text(TextId::Decode) + ":");
  lblBatch4_[1]->setText(text(TextId::StartSignal));
  chkBatch4_->setText(text(TextId::Random));
  lblBatch4_[2]->setText(text(TextId::Interval));
  optBatch4A_[0]->setText(text(TextId::Ascending));
  optBatch4A_[1]->setText(text(TextId::Descending));
  lblBatch5_[0]->setText(text(TextId::Encode) + ":");
  optBatch5_[0]->setText(text(TextId::Default));
  optBatch5_[1]->setText(text(TextId::StartSignal));
  chkBatch5_->setText(text(TextId::Random));
  lblBatch5_[2]->setText(text(TextId::Interval));
  optBatch5A_[0]->setText(text(TextId::Ascending));
  optBatch5A_[1]->setText(text(TextId::Descending));
  lblBatch6_[1]->setText(text(TextId::Scan));
  lblBatch6_[2]->setText(text(TextId::TxPower));
  lblBatch6_[3]->setText(text(TextId::Bcl));
  cboBatch6_[1]->setItemText(0, text(TextId::Add));
  cboBatch6_[1]->setItemText(1, text(TextId::Del));
  cboBatch6_[2]->setItemText(0, text(TextId::High));
  cboBatch6_[2]->setItemText(1, text(TextId::Low));
  cboBatch6_[3]->setItemText(0, text(TextId::Off));
  cboBatch6_[3]->setItemText(1, text(TextId::Carrier));
  lblBatch7_->setText(text(TextId::BatchName) + ":");
  chkCHName_->setText(text(TextId::NamedByChannel));
  command1_[0]->setText(text(TextId::Apply));
  command1_[1]->setText(text(TextId::Close));
  // Entry 0 of the signalling lists; "None" and its Chinese twin both store
  // no signalling, so the copy follows the language as well.
  signalTable_[0] = state_.Text(TextId::None);
  for (QComboBox* list : cboBatch_) list->setItemText(0, Q(signalTable_[0]));
}

void FrmBatch::ShowDialog() {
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
  raise();
  activateWindow();
}

// ---- Enable rules ---------------------------------------------------------------

void FrmBatch::UpdateEnables() {
  const bool fromChannel = optBatch1_[1]->isChecked();
  for (QLineEdit* box : txtBatch0_) box->setEnabled(fromChannel);

  const bool offset = optBatch3_[1]->isChecked();
  txtBatch1_[2]->setEnabled(offset);
  for (QRadioButton* option : optBatch3A_) option->setEnabled(offset);
  const bool ownStart = optBatch3_[2]->isChecked();
  txtBatch1_[3]->setEnabled(ownStart);
  txtBatch2_[2]->setEnabled(ownStart);
  for (QRadioButton* option : optBatch3B_) option->setEnabled(ownStart);

  const bool receiveSteps = !chkBatch4_->isChecked();
  cboBatch_[0]->setEnabled(receiveSteps);
  txtBatch3_[1]->setEnabled(receiveSteps);
  for (QRadioButton* option : optBatch4A_) option->setEnabled(receiveSteps);

  const bool encodeOwn = optBatch5_[1]->isChecked();
  chkBatch5_->setEnabled(encodeOwn);
  const bool transmitSteps = encodeOwn && !chkBatch5_->isChecked();
  cboBatch_[1]->setEnabled(transmitSteps);
  txtBatch3_[2]->setEnabled(transmitSteps);
  for (QRadioButton* option : optBatch5A_) option->setEnabled(transmitSteps);
}

void FrmBatch::OnAllChannels() {
  txtBatch0_[0]->setText("1");
  txtBatch0_[1]->setText(QString::number(kChannelCount));
  UpdateEnables();
}

void FrmBatch::OnTransmitDefault() {
  txtBatch1_[2]->setText("0.00000");
  txtBatch1_[3]->setText(Q(LowerLimitText()));
  txtBatch2_[2]->setText("0");
  optBatch3A_[0]->setChecked(true);
  optBatch3B_[0]->setChecked(true);
  UpdateEnables();
}

void FrmBatch::OnEncodeDefault() {
  cboBatch_[1]->setCurrentIndex(0);
  txtBatch3_[2]->setText("0");
  chkBatch5_->setChecked(false);
  optBatch5A_[0]->setChecked(true);
  UpdateEnables();
}

// ---- Boxes ------------------------------------------------------------------------

FrmBatch::BoxKind FrmBatch::KindOf(const QLineEdit* box) const {
  for (const auto& [b, kind] : boxes_)
    if (b == box) return kind;
  return BoxKind::Name;
}

void FrmBatch::RecomputeRange() {
  fromChannel_ = std::min(BoxWholeNumber(txtBatch0_[0]->text().toStdString()), 255);
  toChannel_ = std::min(BoxWholeNumber(txtBatch0_[1]->text().toStdString()), 255);
}

void FrmBatch::OnBoxChanged(QLineEdit* box) {
  const std::string text = box->text().toStdString();
  switch (KindOf(box)) {
    case BoxKind::Range:
      if (BoxWholeNumber(text) > kChannelCount) {
        box->setText(QString::number(kChannelCount));  // comes back here once more
        return;
      }
      box->setCursorPosition(static_cast<int>(box->text().size()));
      RecomputeRange();
      break;
    case BoxKind::Step:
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
    default:
      break;
  }
}

void FrmBatch::ShowRangeWarning() {
  MessageRequest request;
  request.text = state_.Text(TextId::FrequencyOutOfRange);
  request.title = kProductName;
  request.icon = MessageIcon::Exclamation;
  request.buttons = MessageButtons::Ok;
  messages_.Show(request);
}

void FrmBatch::ValidateBox(QLineEdit* box) {
  if (validating_) return;
  validating_ = true;
  const std::string text = box->text().toStdString();
  switch (KindOf(box)) {
    case BoxKind::Range: {
      std::string first = txtBatch0_[0]->text().toStdString();
      std::string last = txtBatch0_[1]->text().toStdString();
      ValidateRangeBoxes(first, last, box == txtBatch0_[0]);
      txtBatch0_[0]->setText(Q(first));
      txtBatch0_[1]->setText(Q(last));
      break;
    }
    case BoxKind::Frequency:
    case BoxKind::Offset: {
      const CheckedText checked = KindOf(box) == BoxKind::Offset ? CheckOffset(text, state_.image.BandSpan())
                                                                 : CheckFrequency(text, state_.image.Limits());
      if (checked.warn) ShowRangeWarning();
      box->setText(Q(checked.text));
      break;
    }
    case BoxKind::Step:
      box->setText(Q(StepBoxText(text)));
      break;
    case BoxKind::Interval:
      box->setText(Q(IntervalBoxText(text)));
      break;
    case BoxKind::Name:
      break;
  }
  validating_ = false;
}

void FrmBatch::ValidateBoxesInUse() {
  // A disabled box is not used by the apply in the mode selected.
  for (const auto& entry : boxes_)
    if (entry.first->isEnabled()) ValidateBox(entry.first);
}

void FrmBatch::MoveFocusOn() { focusNextPrevChild(true); }

bool FrmBatch::FilterBoxKey(QLineEdit* box, QKeyEvent* key) {
  const BoxKind kind = KindOf(box);
  const bool wholeNumber = kind == BoxKind::Range || kind == BoxKind::Interval;
  if (wholeNumber) {
    // Every key first turns the text into the whole number it holds.
    const QString whole = Q(WholeNumberText(box->text().toStdString()));
    if (whole != box->text()) box->setText(whole);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      const int value = BoxWholeNumber(box->text().toStdString());
      const bool up = key->key() == Qt::Key_Up;
      const int next = kind == BoxKind::Range ? ChannelBoxStep(value, up) : IntervalBoxStep(value, up);
      box->setText(QString::number(next));
      return true;
    }
  }
  if (IsEnter(key)) {
    if (kind != BoxKind::Name) ValidateBox(box);
    MoveFocusOn();
    return true;
  }
  // Pasting could bring in what the filter refuses.
  if (key->matches(QKeySequence::Paste)) return true;
  switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      return false;
    default:
      break;
  }
  if (key->modifiers() & Qt::AltModifier) return false;  // the buttons' access keys
  if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
    return !key->matches(QKeySequence::Copy) && !key->matches(QKeySequence::SelectAll);
  const QString typed = key->text();
  if (typed.isEmpty()) return false;  // no character: nothing to filter
  if (typed.size() != 1 || typed[0].unicode() >= 0x80) return true;
  const char ch = static_cast<char>(typed[0].unicode());
  const std::string text = box->text().toStdString();
  switch (kind) {
    case BoxKind::Range:
      return !ChannelBoxTakes(ch, text);
    case BoxKind::Frequency:
    case BoxKind::Offset:
      return !FrequencyBoxTakes(ch);
    case BoxKind::Step:
      return !StepBoxTakes(ch, text);
    case BoxKind::Interval:
      return !IntervalBoxTakes(ch, text);
    case BoxKind::Name: {
      const char taken = NameBoxCharacter(ch);
      if (taken == '\0') return true;
      if (box->text().size() >= kNameLength && !box->hasSelectedText()) return true;
      if (taken != ch) {
        box->insert(QString(QChar(taken)));
        return true;
      }
      return false;
    }
  }
  return true;
}

bool FrmBatch::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (box) return FilterBoxKey(box, key);
      if (IsEnter(key)) {
        if (watched == chkCHName_)
          command1_[0]->setFocus(Qt::TabFocusReason);
        else
          MoveFocusOn();
        return true;
      }
      break;
    }
    case QEvent::FocusIn:
      if (box) QTimer::singleShot(0, box, [box] { box->selectAll(); });
      break;
    case QEvent::FocusOut:
      if (box) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window (or a message box) is not leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && KindOf(box) != BoxKind::Name)
          ValidateBox(box);
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Apply --------------------------------------------------------------------------

BatchRules FrmBatch::CollectRules() const {
  auto text = [](const QLineEdit* box) { return box->text().toStdString(); };
  BatchRules rules;
  rules.fromChannel = fromChannel_;
  rules.toChannel = toChannel_;
  rules.receiveStart = text(txtBatch1_[1]);
  rules.receiveStep = StepMHz(text(txtBatch2_[1]));
  rules.receiveDirection = optBatch2A_[0]->isChecked() ? +1 : -1;
  rules.transmitMode = optBatch3_[1]->isChecked()   ? TransmitMode::Offset
                       : optBatch3_[2]->isChecked() ? TransmitMode::OwnStart
                                                    : TransmitMode::SameAsReceive;
  rules.offset = FrequencyValue(text(txtBatch1_[2]));
  rules.offsetSign = optBatch3A_[0]->isChecked() ? +1 : -1;
  rules.transmitStart = text(txtBatch1_[3]);
  rules.transmitStep = StepMHz(text(txtBatch2_[2]));
  rules.transmitDirection = optBatch3B_[0]->isChecked() ? +1 : -1;
  rules.receiveSignal = cboBatch_[0]->currentIndex();
  rules.receiveRandom = chkBatch4_->isChecked();
  rules.receiveInterval = BoxWholeNumber(text(txtBatch3_[1]));
  rules.receiveSignalDirection = optBatch4A_[0]->isChecked() ? +1 : -1;
  rules.transmitSignalOwn = optBatch5_[1]->isChecked();
  rules.transmitSignal = cboBatch_[1]->currentIndex();
  rules.transmitRandom = chkBatch5_->isChecked();
  rules.transmitInterval = BoxWholeNumber(text(txtBatch3_[2]));
  rules.transmitSignalDirection = optBatch5A_[0]->isChecked() ? +1 : -1;
  rules.scanAdd = cboBatch6_[1]->currentIndex() == 0;
  rules.highPower = cboBatch6_[2]->currentIndex() == 0;
  rules.lockout = static_cast<Lockout>(std::max(0, cboBatch6_[3]->currentIndex()));
  rules.name = text(txtBatch7_);
  rules.namedByChannel = chkCHName_->isChecked();
  rules.signalTable = signalTable_;
  return rules;
}

void FrmBatch::Apply() {
  // A box still being typed in (Apply reached by its access key) and a start
  // frequency from before a change of band are checked as leaving them would.
  // The box being typed in goes first: validating a range box pulls the other
  // one along, so the order decides which of the two gives way.
  if (auto* typing = qobject_cast<QLineEdit*>(focusWidget()); typing && KindOf(typing) != BoxKind::Name)
    ValidateBox(typing);
  ValidateBoxesInUse();
  emit aboutToApply();
  const BatchOutcome outcome = ApplyBatch(state_.image, CollectRules());
  if (!outcome.applied) return;
  emit applied(fromChannel_, toChannel_);
  if (outcome.warningDue) ShowRangeWarning();  // once for the whole apply, never per channel
}

}  // namespace qx70
