#include "desktop/ImportReportDialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/program/ProgramState.h"
#include "desktop/AccessibleNames.h"
#include "desktop/ProgramIcon.h"
#include "desktop/Twips.h"

namespace qx70 {

ImportReportDialog::ImportReportDialog(const ProgramState& state, const std::vector<std::string>& lines,
                                       QWidget* parent, bool offerPlaceFromFirst)
    : QDialog(parent) {
  auto text = [&](TextId id) { return QString::fromStdString(state.Text(id)); };
  setObjectName(QStringLiteral("frmImportReport"));
  setWindowTitle(text(TextId::ImportReport));
  setWindowIcon(ProgramIcon());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  lstReport_ = new QListWidget(this);
  lstReport_->setObjectName(QStringLiteral("lstReport"));
  SetAccessibleText(lstReport_, text(TextId::ImportReportName));
  lstReport_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstReport_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lstReport_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (const std::string& line : lines) lstReport_->addItem(QString::fromStdString(line));
  lstReport_->setMinimumSize(TwipsToPixelsX(this, 8400), TwipsToPixelsY(this, 3600));
  // The summary stays in view.
  lstReport_->scrollToBottom();

  auto* cmdOK = new QPushButton(text(TextId::Ok), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  if (offerPlaceFromFirst) {
    auto* cmdPlace = new QPushButton(text(TextId::PlaceFromChannelOne), this);
    cmdPlace->setObjectName(QStringLiteral("cmdPlaceFromFirst"));
    cmdPlace->setAutoDefault(false);
    connect(cmdPlace, &QPushButton::clicked, this, [this] { done(kPlaceFromFirst); });
    buttons->addWidget(cmdPlace);
  }
  buttons->addWidget(cmdOK);
  auto* layout = new QVBoxLayout(this);
  const int margin = TwipsToPixelsX(this, 240);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->addWidget(lstReport_, 1);
  layout->addSpacing(TwipsToPixelsY(this, 120));
  layout->addLayout(buttons);
}

}  // namespace qx70
