/*
 * Asks how a channel list is to be placed and hands the answer back as a value; the dialog itself
 * changes neither the image nor the list file. The constructor builds the controls from the
 * state's texts and keeps the current channel's number, and the buttons only accept or reject.
 * Placement reads the boxes when called, so it matters only after the dialog was accepted.
 */
#include "desktop/ImportChannelsDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/program/ProgramState.h"
#include "desktop/ProgramIcon.h"
#include "desktop/Twips.h"

namespace qx70 {

ImportChannelsDialog::ImportChannelsDialog(const ProgramState& state, const std::string& file, int currentChannel,
                                           QWidget* parent)
    : QDialog(parent), currentChannel_(currentChannel) {
  auto text = [&](TextId id) { return QString::fromStdString(state.Text(id)); };
  setObjectName(QStringLiteral("frmImportChannels"));
  setWindowTitle(text(TextId::ImportChannels));
  setWindowIcon(ProgramIcon());
  // CustomizeWindowHint switches off the default title bar buttons, so just the hints named here
  // apply.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  const QString path = QString::fromStdString(file);
  // The label shows the bare file name to stay short; the tooltip holds the full path.
  auto* lblFile = new QLabel(text(TextId::FileName) + QStringLiteral(": ") + QFileInfo(path).fileName(), this);
  lblFile->setObjectName(QStringLiteral("lblFile"));
  lblFile->setToolTip(QDir::toNativeSeparators(path));
  // The number in the caption is the one Placement returns, so the user sees where the first row
  // will go.
  chkPlaceFromCurrent_ =
      new QCheckBox(text(TextId::PlaceFromCurrentChannel) + QStringLiteral(" (%1)").arg(currentChannel), this);
  chkPlaceFromCurrent_->setObjectName(QStringLiteral("chkPlaceFromCurrent"));
  chkReplace_ = new QCheckBox(text(TextId::EraseEveryChannelFirst), this);
  chkReplace_->setObjectName(QStringLiteral("chkReplace"));

  auto* cmdOK = new QPushButton(text(TextId::Ok), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  auto* cmdCancel = new QPushButton(text(TextId::Cancel), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // Push buttons in a dialog are auto-default; without this, Cancel would take over as the default
  // button on getting the focus.
  cmdCancel->setAutoDefault(false);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  const int margin = TwipsToPixelsX(this, 240);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->addWidget(lblFile);
  layout->addSpacing(TwipsToPixelsY(this, 120));
  layout->addWidget(chkPlaceFromCurrent_);
  layout->addWidget(chkReplace_);
  layout->addSpacing(TwipsToPixelsY(this, 240));
  layout->addLayout(buttons);
  // Ties the dialog to its layout's size hint, so long captions widen it and the user cannot
  // resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// With current channel 57, a ticked first box gives at = 57 and an unticked one 0, which stands
// for placing by Location. Both boxes start unticked, so an untouched dialog gives 0 and no
// erasing.
ChannelListPlacement ImportChannelsDialog::Placement() const {
  ChannelListPlacement placement;
  placement.at = chkPlaceFromCurrent_->isChecked() ? currentChannel_ : 0;
  placement.replace = chkReplace_->isChecked();
  return placement;
}

}  // namespace qx70
