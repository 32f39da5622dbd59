/*
 * Shows the optional settings stored in the image as lists, check boxes and a text field, and
 * writes them back as one set on OK. The constructor builds the controls and fills them through
 * ShowFeatures; OnOk goes the opposite way through Features, and closing the dialog otherwise
 * leaves the image alone. A list's index is passed on unchanged as the setting's value, so the
 * order of the items matters. Two controls govern others: the VOX check box its gain and delay
 * lists, and the power-on display list the message field.
 */
#include "desktop/OptionalFeaturesDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/image/NameCodec.h"
#include "core/program/ProgramState.h"
#include "desktop/AccessibleNames.h"
#include "desktop/DialogSupport.h"
#include "desktop/Twips.h"

namespace qx70 {

using namespace settings_ui;

namespace {

// One label and list pair: the feature it edits and the Qt object names its two widgets receive.
struct ListPlace {
  FeatureList list;
  const char* listName;
  const char* labelName;
};

// The general lists in tab order: left column, then right column.
constexpr ListPlace kLeftColumn[] = {
    {FeatureList::TimeOutTimer, "cboFeatureGen0", "lblFeatureGen0"},
    {FeatureList::SquelchLevel, "cboFeatureGen1", "lblFeatureGen1"},
    {FeatureList::Beep, "cboFeatureGen2", "lblFeatureGen2"},
    {FeatureList::KeyLock, "cboFeatureGen3", "lblFeatureGen3"},
    {FeatureList::VoicePrompt, "cboFeatureGen8", "lblFeatureGen8"},
};
// The position in these arrays decides the place on screen, not the number in the name: list 8
// closes the left column, while 4 to 7 stand here.
constexpr ListPlace kRightColumn[] = {
    {FeatureList::WorkMode, "cboFeatureGen4", "lblFeatureGen4"},
    {FeatureList::ScanMode, "cboFeatureGen5", "lblFeatureGen5"},
    {FeatureList::Lamp, "cboFeatureGen6", "lblFeatureGen6"},
    {FeatureList::ChannelTeam, "cboFeatureGen7", "lblFeatureGen7"},
};

}  // namespace

// The state is kept by reference and must outlive the dialog. Captions and list items are taken in
// the language set at this moment and are not refreshed later.
OptionalFeaturesDialog::OptionalFeaturesDialog(ProgramState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      state_(state) {
  setObjectName("frmOptFeatures");
  setModal(true);
  setWindowIcon(ProgramIcon());
  setWindowTitle(Q(state_.Text(TextId::OptionalFeatures)));
  // One filter object, owned by the dialog, serves the lists and check boxes. The message field
  // does without it, since this class's own eventFilter handles Enter there.
  auto* enterMoves = new EnterMovesFocus(this);

  // Puts the label in the given grid column and the list in the one to its right, so a pair takes
  // two columns.
  auto makeList = [&](const ListPlace& place, QGridLayout* grid, int row, int column) {
    auto* label = new QLabel(Q(state_.Text(FeatureListLabelText(place.list))));
    label->setObjectName(place.labelName);
    auto* list = new QComboBox;
    list->setObjectName(place.listName);
    list->setEditable(false);
    list->installEventFilter(enterMoves);
    FillList(list, FeatureListItems(place.list, state_.language));
    label->setBuddy(list);
    grid->addWidget(label, row, column);
    grid->addWidget(list, row, column + 1);
    // Registered under its enum value, so the rest of the class can reach a list by feature; a
    // feature used in ShowFeatures or Features needs its makeList call first.
    lists_[static_cast<std::size_t>(place.list)] = list;
    return list;
  };
  // Unlike makeList it does not place the widget; the caller adds the box to a layout and keeps
  // the pointer.
  auto makeCheck = [&](const char* name, TextId text) {
    auto* box = new QCheckBox(Q(state_.Text(text)));
    box->setObjectName(name);
    box->installEventFilter(enterMoves);
    return box;
  };

  // General settings: two columns of lists over a row of three check boxes.
  auto* generalFrame = new QGroupBox(Q(state_.Text(TextId::GeneralSetting)));
  generalFrame->setObjectName("fraGenFunction");
  auto* genLayout = new QVBoxLayout(generalFrame);
  auto* columns = new QGridLayout;
  columns->setHorizontalSpacing(TwipsToPixelsX(this, 120));
  // Grid column 2 holds no widget and serves as the gap: the left pairs use columns 0 and 1, the
  // right pairs 3 and 4.
  columns->setColumnMinimumWidth(2, TwipsToPixelsX(this, 240));
  const int listWidth = TwipsToPixelsX(this, 1500);
  // The counts 5 here and 4 below are the lengths of the two arrays and must change with them.
  for (int i = 0; i < 5; ++i) makeList(kLeftColumn[i], columns, i, 0)->setMinimumWidth(listWidth);
  for (int i = 0; i < 4; ++i) makeList(kRightColumn[i], columns, i, 3)->setMinimumWidth(listWidth);
  genLayout->addLayout(columns);
  auto* checks = new QHBoxLayout;
  showChannelNameCheck_ = makeCheck("chkFeatureGen0", kShowChannelNameText);
  batterySaveCheck_ = makeCheck("chkFeatureGen1", kBatterySaveText);
  inverseFrequencyCheck_ = makeCheck("chkFeatureGen2", kInverseFrequencyText);
  for (QCheckBox* box : {showChannelNameCheck_, batterySaveCheck_, inverseFrequencyCheck_}) checks->addWidget(box);
  checks->addStretch();
  genLayout->addLayout(checks);

  // VOX, lower left.
  auto* voxFrame = new QGroupBox(Q(state_.Text(TextId::Vox)));
  voxFrame->setObjectName("fraVOX");
  auto* voxLayout = new QGridLayout(voxFrame);
  voxCheck_ = makeCheck("chkFeatureVox", kVoxFunctionText);
  // Spans both columns, so the check box stands above the labels and lists it governs.
  voxLayout->addWidget(voxCheck_, 0, 0, 1, 2);
  makeList({FeatureList::VoxGain, "cboFeatureVox0", "lblFeatureVox0"}, voxLayout, 1, 0);
  makeList({FeatureList::VoxDelay, "cboFeatureVox1", "lblFeatureVox1"}, voxLayout, 2, 0);

  // Power-on display, lower right.
  auto* powerOnFrame = new QGroupBox(Q(state_.Text(TextId::PowerOnSetting)));
  powerOnFrame->setObjectName("FraPowerOn");
  auto* powerLayout = new QGridLayout(powerOnFrame);
  makeList({FeatureList::PowerOnDisplay, "cboFeaturePowerOn", "lblFeaturePowerOn0"}, powerLayout, 0, 0);
  auto* messageLabel = new QLabel(Q(state_.Text(TextId::PowerOnMessage)));
  messageLabel->setObjectName("lblFeaturePowerOn1");
  powerOnTextBox_ = new QLineEdit;
  powerOnTextBox_->setObjectName("TextPowerOn");
  // Limits typed and pasted text alike to the length of a name.
  powerOnTextBox_->setMaxLength(kNameLength);
  powerOnTextBox_->setContextMenuPolicy(Qt::NoContextMenu);
  powerOnTextBox_->installEventFilter(this);
  messageLabel->setBuddy(powerOnTextBox_);
  powerLayout->addWidget(messageLabel, 1, 0);
  powerLayout->addWidget(powerOnTextBox_, 1, 1);
  // The empty row 2 takes the spare height, so the two controls stay at the top when the VOX frame
  // beside them is taller.
  powerLayout->setRowStretch(2, 1);

  auto* okButton = new QPushButton(Q(state_.Text(TextId::Ok)));
  okButton->setObjectName("cmdOK");
  auto* cancelButton = new QPushButton(Q(state_.Text(TextId::Cancel)));
  cancelButton->setObjectName("cmdCancel");
  for (QPushButton* button : {okButton, cancelButton}) button->setMinimumWidth(TwipsToPixelsX(this, 1100));

  auto* lower = new QHBoxLayout;
  lower->addWidget(voxFrame, 1);
  lower->addWidget(powerOnFrame, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(generalFrame);
  layout->addLayout(lower);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Needs every list, check box and the field to exist already. It runs before the connections
  // below and therefore sets the enabled states itself.
  ShowFeatures(LoadOptionalFeatures(state_.image));

  connect(voxCheck_, &QCheckBox::toggled, this, &OptionalFeaturesDialog::ApplyVoxEnable);
  connect(List(FeatureList::PowerOnDisplay), &QComboBox::currentIndexChanged, this,
          &OptionalFeaturesDialog::ApplyPowerOnEnable);
  // Pasted or composed text gets the same treatment as typed keys.
  connect(powerOnTextBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Rebuilds the text from what FilterPowerOnKey returns for each character, which need not be
    // the character passed in; codes from 128 up are dropped without asking it.
    QString kept;
    for (QChar ch : text) {
      const char c = ch.unicode() < 128 ? FilterPowerOnKey(static_cast<char>(ch.unicode())) : '\0';
      if (c != '\0') kept += QChar(c);
    }
    if (kept != text) {
      // setText moves the cursor to the end, so its place is worked out first, moved left by the
      // number of characters dropped. If only é goes from ABéC with the cursor at 4, it becomes 4
      // - 1 = 3, still behind the C. The result can fall below zero when more was dropped than
      // stood before the cursor, hence the limit of 0.
      const int cursor = powerOnTextBox_->cursorPosition() - static_cast<int>(text.size() - kept.size());
      powerOnTextBox_->setText(kept);
      powerOnTextBox_->setCursorPosition(std::max(0, cursor));
    }
  });
  connect(okButton, &QPushButton::clicked, this, &OptionalFeaturesDialog::OnOk);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last, when all controls have their captions and labels.
  NameControls(this);
}

// Each value must be a valid position in its list: Qt answers an index without an item by
// selecting nothing, and Features would then read -1.
void OptionalFeaturesDialog::ShowFeatures(const OptionalFeatures& f) {
  List(FeatureList::TimeOutTimer)->setCurrentIndex(f.timeOutTimer);
  List(FeatureList::SquelchLevel)->setCurrentIndex(f.squelchLevel);
  List(FeatureList::Beep)->setCurrentIndex(f.beep);
  List(FeatureList::KeyLock)->setCurrentIndex(f.keyLock);
  List(FeatureList::WorkMode)->setCurrentIndex(f.workMode);
  List(FeatureList::ScanMode)->setCurrentIndex(f.scanMode);
  List(FeatureList::Lamp)->setCurrentIndex(f.lamp);
  List(FeatureList::ChannelTeam)->setCurrentIndex(f.channelTeam);
  List(FeatureList::VoicePrompt)->setCurrentIndex(f.voicePrompt);
  showChannelNameCheck_->setChecked(f.showChannelName);
  batterySaveCheck_->setChecked(f.batterySave);
  inverseFrequencyCheck_->setChecked(f.inverseFrequency);
  voxCheck_->setChecked(f.vox);
  List(FeatureList::VoxGain)->setCurrentIndex(f.voxGain);
  List(FeatureList::VoxDelay)->setCurrentIndex(f.voxDelay);
  List(FeatureList::PowerOnDisplay)->setCurrentIndex(f.powerOnDisplay);
  powerOnTextBox_->setText(Q(f.powerOnMessage));
  // Called directly because toggled and currentIndexChanged come only on a change. With VOX off in
  // the image the box was unchecked already, no signal comes, and the two lists would stay
  // enabled.
  ApplyVoxEnable();
  ApplyPowerOnEnable();
}

// The mirror of ShowFeatures: a field added to one must be added to the other, or OK would store
// its default instead of the image's value. Disabled controls are read too, so the VOX gain and
// delay and the message survive while they are switched off.
OptionalFeatures OptionalFeaturesDialog::Features() const {
  OptionalFeatures f;
  f.timeOutTimer = List(FeatureList::TimeOutTimer)->currentIndex();
  f.squelchLevel = List(FeatureList::SquelchLevel)->currentIndex();
  f.beep = List(FeatureList::Beep)->currentIndex();
  f.keyLock = List(FeatureList::KeyLock)->currentIndex();
  f.workMode = List(FeatureList::WorkMode)->currentIndex();
  f.scanMode = List(FeatureList::ScanMode)->currentIndex();
  f.lamp = List(FeatureList::Lamp)->currentIndex();
  f.channelTeam = List(FeatureList::ChannelTeam)->currentIndex();
  f.voicePrompt = List(FeatureList::VoicePrompt)->currentIndex();
  f.showChannelName = showChannelNameCheck_->isChecked();
  f.batterySave = batterySaveCheck_->isChecked();
  f.inverseFrequency = inverseFrequencyCheck_->isChecked();
  f.vox = voxCheck_->isChecked();
  f.voxGain = List(FeatureList::VoxGain)->currentIndex();
  f.voxDelay = List(FeatureList::VoxDelay)->currentIndex();
  f.powerOnDisplay = List(FeatureList::PowerOnDisplay)->currentIndex();
  f.powerOnMessage = powerOnTextBox_->text().toStdString();
  return f;
}

// Touches only the enabled state; the chosen entries stay and are there again when VOX is switched
// back on.
void OptionalFeaturesDialog::ApplyVoxEnable() {
  const bool on = voxCheck_->isChecked();
  List(FeatureList::VoxGain)->setEnabled(on);
  List(FeatureList::VoxDelay)->setEnabled(on);
}

// Reads the list instead of taking the signal's index, so ShowFeatures can call it as well.
void OptionalFeaturesDialog::ApplyPowerOnEnable() {
  const bool on = List(FeatureList::PowerOnDisplay)->currentIndex() == kPowerOnDisplayMessage;
  powerOnTextBox_->setEnabled(on);
  // An enabled box has the window background, a disabled one the button face.
  QPalette palette = powerOnTextBox_->palette();
  // The colours come from the dialog's palette, because the field's own Base colour was
  // overwritten by the previous call.
  const QColor background = on ? QWidget::palette().color(QPalette::Active, QPalette::Base)
                               : QWidget::palette().color(QPalette::Active, QPalette::Button);
  // Qt picks the group by the field's state and the window's activity; setting all three keeps the
  // background the same in each case.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, background);
  powerOnTextBox_->setPalette(palette);
}

// Watches the message field only. Focus events are passed on after the selection, while Enter and
// printable keys are handled here and swallowed.
bool OptionalFeaturesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == powerOnTextBox_ && event->type() == QEvent::FocusIn) {
    // With the whole message selected, the first key typed replaces it.
    powerOnTextBox_->selectAll();
    // A click that brings the focus then places the cursor: select again after it.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
      QTimer::singleShot(0, powerOnTextBox_, &QLineEdit::selectAll);
  }
  if (watched == powerOnTextBox_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter moves on to the next control; swallowing it keeps it from pressing a dialog button.
    if (IsEnterKey(key)) {
      FocusNext(powerOnTextBox_);
      return true;
    }
    // A character outside the basic plane arrives as two units and so goes to the line edit, where
    // the textEdited handler removes it again.
    const QString typed = key->text();
    // Keys without a character (Backspace, arrows, Delete, Home) keep their
    // editing meaning; shortcuts such as Ctrl+V go through the paste filter.
    if (typed.size() != 1 || !typed[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      return QDialog::eventFilter(watched, event);
    const char16_t code = typed[0].unicode();
    const char accepted = code < 128 ? FilterPowerOnKey(static_cast<char>(code)) : '\0';
    // The filter's answer is inserted in place of any selection. A refused character is swallowed
    // too, otherwise the line edit would insert it itself.
    if (accepted != '\0') powerOnTextBox_->insert(QString(QChar(accepted)));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The image is updated before accept() ends the dialog, so the new values are in place when the
// caller continues. The full set is stored even if nothing was changed.
void OptionalFeaturesDialog::OnOk() {
  StoreOptionalFeatures(Features(), state_.image);
  accept();
}

}  // namespace qx70
