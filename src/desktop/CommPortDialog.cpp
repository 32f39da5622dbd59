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

#include "desktop/ProgramIcon.h"
#include "desktop/Twips.h"

namespace qx70 {

namespace {

QString Text(const ProgramState& state, TextId id) { return QString::fromStdString(state.Text(id)); }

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

  fraPort_ = new QGroupBox(Text(state_, TextId::CommunicationPort), this);
  fraPort_->setObjectName(QStringLiteral("fraPort"));
  auto* grid = new QGridLayout(fraPort_);
  grid->setColumnMinimumWidth(1, TwipsToPixelsX(this, 1800));
  for (int i = 0; i < kCommPortCount; ++i) {
    optCOM_[i] = new QRadioButton(Text(state_, TextId::Com) + QString::number(i + 1), fraPort_);
    optCOM_[i]->setObjectName(QStringLiteral("optCOM%1").arg(i));
    lblCOM_[i] = new QLabel(fraPort_);
    lblCOM_[i]->setObjectName(QStringLiteral("lblCOM%1").arg(i));
    lblCOM_[i]->setEnabled(false);  // a hint in grey, not a control
#ifndef Q_OS_WIN
    const QString device = DeviceOfCommPort(i + 1, listed_);
    lblCOM_[i]->setText(device.isEmpty() ? Text(state_, TextId::NotPresent) : device);
#endif
    grid->addWidget(optCOM_[i], i, 0);
    grid->addWidget(lblCOM_[i], i, 1);
  }
  optOtherPort_ = new QRadioButton(Text(state_, TextId::OtherPort), fraPort_);
  optOtherPort_->setObjectName(QStringLiteral("optOtherPort"));
  cboOtherPort_ = new QComboBox(fraPort_);
  cboOtherPort_->setObjectName(QStringLiteral("cboOtherPort"));
  cboOtherPort_->setEditable(true);
  cboOtherPort_->setInsertPolicy(QComboBox::NoInsert);
  cboOtherPort_->setMinimumWidth(TwipsToPixelsX(this, 4200));
  cboOtherPort_->setToolTip(Text(state_, TextId::PortHint));
  for (const ListedPort& port : listed_) cboOtherPort_->addItem(Shown(port), port.location);
  grid->addWidget(optOtherPort_, kCommPortCount, 0);
  grid->addWidget(cboOtherPort_, kCommPortCount + 1, 0, 1, 2);

  cmdOK_ = new QPushButton(Text(state_, TextId::Ok), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  cmdCancel_ = new QPushButton(Text(state_, TextId::Cancel), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);  // also Esc

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraPort_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The choice in force is selected on opening.
  if (!state_.otherPort.empty()) {
    optOtherPort_->setChecked(true);
    const QString other = QString::fromStdString(state_.otherPort);
    const int listedIndex = cboOtherPort_->findData(other);
    if (listedIndex >= 0)
      cboOtherPort_->setCurrentIndex(listedIndex);
    else
      cboOtherPort_->setEditText(other);
  } else {
    const int n = state_.commPortNumber;
    optCOM_[(n >= 1 && n <= kCommPortCount) ? n - 1 : 0]->setChecked(true);
    cboOtherPort_->setCurrentIndex(-1);
    cboOtherPort_->setEditText(QString());
  }
  // Picking or typing a device means choosing it.
  connect(cboOtherPort_, &QComboBox::activated, this, [this] { optOtherPort_->setChecked(true); });
  connect(cboOtherPort_->lineEdit(), &QLineEdit::textEdited, this, [this] { optOtherPort_->setChecked(true); });
  connect(cboOtherPort_, &QComboBox::editTextChanged, this, [this] { UpdateOk(); });
  connect(optOtherPort_, &QRadioButton::toggled, this, [this] { UpdateOk(); });
  UpdateOk();
}

QString CommPortDialog::OtherDevice() const {
  const QString text = cboOtherPort_->currentText().trimmed();
  // A listed port is shown with its description; it opens by its location.
  const int listedIndex = cboOtherPort_->findText(text);
  if (listedIndex >= 0) return cboOtherPort_->itemData(listedIndex).toString();
  return text;
}

void CommPortDialog::UpdateOk() { cmdOK_->setEnabled(!optOtherPort_->isChecked() || !OtherDevice().isEmpty()); }

void CommPortDialog::accept() {
  if (optOtherPort_->isChecked()) {
    const QString device = OtherDevice();
    if (device.isEmpty()) return;
    state_.otherPort = device.toStdString();
  } else {
    for (int i = 0; i < kCommPortCount; ++i) {
      if (optCOM_[i]->isChecked()) {
        state_.commPortNumber = i + 1;
        state_.otherPort.clear();
      }
    }
  }
  QDialog::accept();
}

}  // namespace qx70
