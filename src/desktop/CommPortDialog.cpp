/*
 * Lets the user choose the serial port, either one of the numbered COM options or a device picked
 * from a list or typed in. The widgets hold the choice until accept() copies it into the
 * ProgramState, so cancelling changes nothing there. A cable search runs beside this on a timer:
 * each poll hands the current port names to a PortFinder, and a port it finds is entered as the
 * other port, still waiting for OK. A non-empty otherPort takes precedence over commPortNumber
 * when the dialog opens, which is why accept() clears it for a COM option.
 */
#include "desktop/CommPortDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/AccessibleNames.h"
#include "desktop/ProgramIcon.h"
#include "desktop/Twips.h"
#include "qt/SettingsKey.h"

namespace qx70 {

namespace {

QString Text(const ProgramState& state, TextId id) { return QString::fromStdString(state.Text(id)); }

// A location "/dev/ttyUSB0" described as "USB Serial" becomes "/dev/ttyUSB0  (USB Serial)".
// OtherDevice() finds the entry again by this exact text.
QString Shown(const ListedPort& port) {
  if (port.description.isEmpty()) return port.location;
  return port.location + QStringLiteral("  (") + port.description + QLatin1Char(')');
}

}  // namespace

CommPortDialog::CommPortDialog(ProgramState& state, std::vector<ListedPort> listed, QWidget* parent)
    : QDialog(parent), state_(state), listed_(std::move(listed)) {
  setObjectName(QStringLiteral("frmCommPort"));
  setWindowTitle(Text(state_, TextId::CommunicationPort));
  setWindowIcon(ProgramIcon());
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  portFrame_ = new QGroupBox(Text(state_, TextId::CommunicationPort), this);
  portFrame_->setObjectName(QStringLiteral("fraPort"));
  auto* grid = new QGridLayout(portFrame_);
  grid->setColumnMinimumWidth(1, TwipsToPixelsX(this, 1800));
  for (int i = 0; i < kCommPortCount; ++i) {
    comOptions_[i] = new QRadioButton(Text(state_, TextId::Com) + QString::number(i + 1), portFrame_);
    // Object names count from 0 while captions and port numbers count from 1: optCOM0 is the
    // option for COM1.
    comOptions_[i]->setObjectName(QStringLiteral("optCOM%1").arg(i));
    comLabels_[i] = new QLabel(portFrame_);
    comLabels_[i]->setObjectName(QStringLiteral("lblCOM%1").arg(i));
#ifndef Q_OS_WIN
    // Outside Windows a COM number is just a position in the port list, so the device behind it is
    // shown, or a note that there is none. On Windows the label stays empty.
    const QString device = DeviceOfCommPort(i + 1, listed_);
    comLabels_[i]->setText(device.isEmpty() ? Text(state_, TextId::NotPresent) : device);
#endif
    grid->addWidget(comOptions_[i], i, 0);
    grid->addWidget(comLabels_[i], i, 1);
  }
  otherPortOption_ = new QRadioButton(Text(state_, TextId::OtherPort), portFrame_);
  otherPortOption_->setObjectName(QStringLiteral("optOtherPort"));
  otherPortList_ = new QComboBox(portFrame_);
  otherPortList_->setObjectName(QStringLiteral("cboOtherPort"));
  otherPortList_->setEditable(true);
  // Pressing Enter on a typed device does not add it to the list, so the entries stay those of
  // listed_.
  otherPortList_->setInsertPolicy(QComboBox::NoInsert);
  otherPortList_->setMinimumWidth(TwipsToPixelsX(this, 4200));
  otherPortList_->setToolTip(Text(state_, TextId::PortHint));
  // A list speaks its entry: the option it belongs to goes into its description.
  SetAccessibleText(otherPortList_, Text(state_, TextId::OtherPort),
                    SpokenCaption(Text(state_, TextId::OtherPort)) + QStringLiteral(". ") +
                        Text(state_, TextId::OtherPortDescription));
  FillOtherPorts();
  grid->addWidget(otherPortOption_, kCommPortCount, 0);
  grid->addWidget(otherPortList_, kCommPortCount + 1, 0, 1, 2);
  findButton_ = new QPushButton(Text(state_, TextId::FindMyCable), portFrame_);
  findButton_->setObjectName(QStringLiteral("cmdFindCable"));
  findLabel_ = new QLabel(portFrame_);
  findLabel_->setObjectName(QStringLiteral("lblFindCable"));
  grid->addWidget(findButton_, kCommPortCount + 2, 0);
  grid->addWidget(findLabel_, kCommPortCount + 2, 1);
  // Set before any search can start; SetPortLister() may replace it afterwards.
  lister_ = ListedSerialPorts;
  findTimer_.setInterval(kFindPollMs);
  connect(&findTimer_, &QTimer::timeout, this, &CommPortDialog::PollPorts);
  // One button both starts and stops the search; whether a finder exists decides which.
  connect(findButton_, &QPushButton::clicked, this, [this] { Finding() ? StopFinding() : StartFinding(); });

  okButton_ = new QPushButton(Text(state_, TextId::Ok), this);
  okButton_->setObjectName(QStringLiteral("cmdOK"));
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(Text(state_, TextId::Cancel), this);
  cancelButton_->setObjectName(QStringLiteral("cmdCancel"));
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);  // also Esc

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(portFrame_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The choice in force is selected on opening.
  if (!state_.otherPort.empty()) {
    otherPortOption_->setChecked(true);
    const QString other = QString::fromStdString(state_.otherPort);
    // Looked up by the stored location, not by the visible text, which may carry a description. A
    // remembered port that is not plugged in has no entry and is shown as typed text instead.
    const int listedIndex = otherPortList_->findData(other);
    if (listedIndex >= 0)
      otherPortList_->setCurrentIndex(listedIndex);
    else
      otherPortList_->setEditText(other);
  } else {
    const int n = state_.commPortNumber;
    // A number outside the range falls back to the first option: 3 selects index 2, while 0 or a
    // number above kCommPortCount selects index 0.
    comOptions_[(n >= 1 && n <= kCommPortCount) ? n - 1 : 0]->setChecked(true);
    otherPortList_->setCurrentIndex(-1);
    otherPortList_->setEditText(QString());
  }
  // Picking or typing a device means choosing it.
  connect(otherPortList_, &QComboBox::activated, this, [this] { otherPortOption_->setChecked(true); });
  // textEdited comes from the user's typing and not from setEditText(), so refilling the list does
  // not switch the option. editTextChanged below comes in both cases, as the OK button must follow
  // either.
  connect(otherPortList_->lineEdit(), &QLineEdit::textEdited, this, [this] { otherPortOption_->setChecked(true); });
  connect(otherPortList_, &QComboBox::editTextChanged, this, [this] { UpdateOk(); });
  connect(otherPortOption_, &QRadioButton::toggled, this, [this] { UpdateOk(); });
  // The selection above was made before these connections existed, so the button's first state has
  // to be set by hand.
  UpdateOk();
}

// The device to open, without surrounding blanks. Text that matches an entry gives that entry's
// location; anything else is taken as a device name, so typing a bare location works as well.
// Empty when nothing is entered.
QString CommPortDialog::OtherDevice() const {
  const QString text = otherPortList_->currentText().trimmed();
  // A listed port is shown with its description; it opens by its location.
  const int listedIndex = otherPortList_->findText(text);
  if (listedIndex >= 0) return otherPortList_->itemData(listedIndex).toString();
  return text;
}

void CommPortDialog::FillOtherPorts() {
  // Saved first because clear() also empties the edit field.
  const QString typed = otherPortList_->currentText();
  otherPortList_->clear();
  for (const ListedPort& port : listed_) otherPortList_->addItem(Shown(port), port.location);
  // Adding to an empty combo box makes its first entry current. That is undone here, so that
  // refilling does not pick a port, and then the user's text is put back.
  otherPortList_->setCurrentIndex(-1);
  otherPortList_->setEditText(typed);
}

// The ports present now are the starting point against which the finder judges later lists, so the
// cable should still be plugged in. Each start makes a new finder and counts the polls from 0.
void CommPortDialog::StartFinding() {
  std::vector<std::string> names;
  for (const ListedPort& port : lister_()) names.push_back(port.location.toStdString());
  finder_ = std::make_unique<PortFinder>(std::move(names));
  findPolls_ = 0;
  findButton_->setText(Text(state_, TextId::FindStop));
  findLabel_->setText(Text(state_, TextId::FindUnplug));
  findTimer_.start();
}

// Leaves the text of findLabel_ alone; PollPorts() writes the result there after calling this.
// Without a finder, Finding() is false and the button starts a new search.
void CommPortDialog::StopFinding() {
  findTimer_.stop();
  finder_.reset();
  findButton_->setText(Text(state_, TextId::FindMyCable));
}

void CommPortDialog::PollPorts() {
  if (!finder_) return;
  const std::vector<ListedPort> ports = lister_();
  std::vector<std::string> names;
  for (const ListedPort& port : ports) names.push_back(port.location.toStdString());
  switch (finder_->Update(names)) {
    case PortFinder::Phase::WaitingForUnplug: break;
    case PortFinder::Phase::WaitingForPlugIn: findLabel_->setText(Text(state_, TextId::FindPlugIn)); break;
    case PortFinder::Phase::Found: {
      // Copied before StopFinding(), which destroys the finder that holds the name.
      const QString found = QString::fromStdString(finder_->FoundPort());
      StopFinding();
      // The list now has the cable's port; it becomes the choice.
      listed_ = ports;
      // The edit field is given the new port just below; the entries must be rebuilt first so that
      // the port can be found among them.
      FillOtherPorts();
      const int index = otherPortList_->findData(found);
      if (index >= 0)
        otherPortList_->setCurrentIndex(index);
      else
        otherPortList_->setEditText(found);
      otherPortOption_->setChecked(true);
      findLabel_->setText(QString::fromStdString(state_.Text(TextId::FindFound)).arg(found));
      // Called directly because the option may have been checked already and the text unchanged,
      // in which case no signal would come.
      UpdateOk();
      return;
    }
  }
  // The limit covers both waiting phases together: at 250 ms a poll, the 240th poll reaches 60000
  // ms and ends the search.
  if (++findPolls_ * kFindPollMs >= kFindLimitMs) {
    StopFinding();
    findLabel_->setText(Text(state_, TextId::FindNothing));
  }
}

// A COM option is enough by itself, even one without a device; the other port needs a name.
void CommPortDialog::UpdateOk() { okButton_->setEnabled(!otherPortOption_->isChecked() || !OtherDevice().isEmpty()); }

void CommPortDialog::accept() {
  if (otherPortOption_->isChecked()) {
    const QString device = OtherDevice();
    // The dialog stays open and the state unchanged if accept() is reached without a device name.
    if (device.isEmpty()) return;
    state_.otherPort = device.toStdString();
  } else {
    for (int i = 0; i < kCommPortCount; ++i) {
      if (comOptions_[i]->isChecked()) {
        state_.commPortNumber = i + 1;
        // Without this an earlier other port would still win over the COM option, as it does when
        // the dialog is opened.
        state_.otherPort.clear();
      }
    }
  }
  // The next start begins with this port when it is there; COM1..COM4 are
  // chosen per run and not remembered.
  WriteRememberedPort(state_.otherPort);
  QDialog::accept();
}

}  // namespace qx70
