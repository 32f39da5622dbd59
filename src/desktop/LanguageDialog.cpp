#include "desktop/LanguageDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/program/ProgramState.h"
#include "desktop/ProgramIcon.h"
#include "desktop/Twips.h"

namespace qx70 {

LanguageDialog::LanguageDialog(ProgramState& state, QWidget* parent) : QDialog(parent), state_(state) {
  auto text = [&](int n) { return QString::fromStdString(state_.Text(n)); };
  setObjectName(QStringLiteral("frmLanguage"));
  setWindowTitle(text(1319));
  setWindowIcon(ProgramIcon());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  auto* label = new QLabel(text(1320), this);
  label->setObjectName(QStringLiteral("lblLang"));
  cboLang_ = new QComboBox(this);
  cboLang_->setObjectName(QStringLiteral("cboLang"));
  cboLang_->addItem(text(1321));
  cboLang_->addItem(text(1322));
  cboLang_->setCurrentIndex(state_.languageIndex);
  cboLang_->setMinimumWidth(TwipsToPixelsX(this, 2200));
  label->setBuddy(cboLang_);

  auto* cmdOK = new QPushButton(text(1102), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  auto* cmdCancel = new QPushButton(text(1103), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);
  connect(cmdOK, &QPushButton::clicked, this, &LanguageDialog::OnOk);
  // Esc and the close box reject the dialog as Cancel does.
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(cboLang_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  const int margin = TwipsToPixelsX(this, 240);
  layout->setContentsMargins(margin, margin, margin, margin);
  row->setSpacing(TwipsToPixelsX(this, 180));
  layout->addLayout(row);
  layout->addSpacing(TwipsToPixelsY(this, 240));
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void LanguageDialog::OnOk() {
  const int chosen = cboLang_->currentIndex();
  if (chosen >= 0 && chosen != state_.languageIndex) state_.languageIndex = chosen;
  accept();
}

}  // namespace qx70
