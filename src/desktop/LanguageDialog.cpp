/*
 * Lets the user pick the program's language from a two-entry list and writes the choice to the
 * shared state on OK. The list index is the link between the two: the constructor turns the
 * language into an index and OnOk turns it back. No caption is redrawn here; the main window
 * compares the language before and after the dialog and refreshes itself when it changed.
 */
#include "desktop/LanguageDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/program/ProgramState.h"
#include "desktop/AccessibleNames.h"
#include "desktop/ProgramIcon.h"
#include "desktop/Twips.h"

namespace qx70 {

// The state is held by reference and written by OnOk, so it must outlive the dialog.
LanguageDialog::LanguageDialog(ProgramState& state, QWidget* parent) : QDialog(parent), state_(state) {
  auto text = [&](TextId id) { return QString::fromStdString(state_.Text(id)); };
  setObjectName(QStringLiteral("frmLanguage"));
  setWindowTitle(text(TextId::LanguageSetup));
  setWindowIcon(ProgramIcon());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  auto* label = new QLabel(text(TextId::LanguageMode), this);
  label->setObjectName(QStringLiteral("lblLang"));
  languageList_ = new QComboBox(this);
  languageList_->setObjectName(QStringLiteral("cboLang"));
  // The entries in Language order: English, Chinese.
  languageList_->addItem(text(TextId::English));
  languageList_->addItem(text(TextId::Chinese));
  // Index 0 is English and 1 is Chinese, as in OnOk; reordering the entries means changing both
  // places.
  languageList_->setCurrentIndex(state_.language == Language::English ? 0 : 1);
  languageList_->setMinimumWidth(TwipsToPixelsX(this, 2200));
  // As the label's buddy, the list gets the focus when a mnemonic in the label is pressed.
  label->setBuddy(languageList_);

  auto* okButton = new QPushButton(text(TextId::Ok), this);
  okButton->setObjectName(QStringLiteral("cmdOK"));
  okButton->setDefault(true);
  auto* cancelButton = new QPushButton(text(TextId::Cancel), this);
  cancelButton->setObjectName(QStringLiteral("cmdCancel"));
  cancelButton->setAutoDefault(false);
  // OK goes through OnOk rather than straight to accept, which would close the dialog and drop the
  // choice.
  connect(okButton, &QPushButton::clicked, this, &LanguageDialog::OnOk);
  // Esc and the close box reject the dialog as Cancel does.
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(languageList_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  const int margin = TwipsToPixelsX(this, 240);
  layout->setContentsMargins(margin, margin, margin, margin);
  row->setSpacing(TwipsToPixelsX(this, 180));
  layout->addLayout(row);
  layout->addSpacing(TwipsToPixelsY(this, 240));
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Comes last, when the label, the list and the buttons exist with their captions.
  NameControls(this);
}

void LanguageDialog::OnOk() {
  const int chosen = languageList_->currentIndex();
  // An index of -1 means no entry is selected, and the language then stays as it was.
  if (chosen >= 0) state_.language = chosen == 0 ? Language::English : Language::Chinese;
  // Accepting after the write means the new language is in place when exec returns to the caller.
  accept();
}

}  // namespace qx70
