#include "desktop/ImportReportDialog.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/program/ProgramState.h"
#include "desktop/AccessibleNames.h"
#include "desktop/ProgramIcon.h"
#include "desktop/Twips.h"

namespace qx70 {

namespace {

// Roughly how wide a line is, in the width of a Latin letter: Han characters
// and other wide ones take two. Only the line this picks is measured.
int RoughWidth(const QString& line) {
  int width = 0;
  for (const QChar ch : line) width += ch.unicode() >= 0x1100 ? 2 : 1;
  return width;
}

}  // namespace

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
  // A list of thousands of skipped rows must not measure every line (that
  // held the window for a quarter of a second at 10 000): every line is one
  // text line high, and the list is as wide as its widest line, measured once.
  lstReport_->setUniformItemSizes(true);
  lines_.reserve(static_cast<qsizetype>(lines.size()));
  qsizetype widest = 0;
  for (const std::string& line : lines) {
    lines_.append(QString::fromStdString(line));
    if (RoughWidth(lines_.back()) > RoughWidth(lines_[widest])) widest = lines_.size() - 1;
  }
  lstReport_->addItems(lines_);
  if (!lines_.isEmpty()) {
    // The list takes the uniform size from its last line: it gets the widest
    // line's width.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstReport_) + 1);
    const int width = lstReport_->fontMetrics().horizontalAdvance(lines_[widest]) + margin;
    const int last = lstReport_->count() - 1;
    lstReport_->item(last)->setSizeHint(QSize(width, lstReport_->sizeHintForRow(last)));
  }
  lstReport_->setMinimumSize(TwipsToPixelsX(this, 8400), TwipsToPixelsY(this, 3600));
  // The summary stays in view.
  lstReport_->scrollToBottom();

  auto* copy = new QAction(lstReport_);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  connect(copy, &QAction::triggered, this, &ImportReportDialog::CopySelectedLines);
  lstReport_->addAction(copy);

  auto* cmdCopyAll = new QPushButton(text(TextId::CopyAll), this);
  cmdCopyAll->setObjectName(QStringLiteral("cmdCopyAll"));
  cmdCopyAll->setAutoDefault(false);
  connect(cmdCopyAll, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(Text()); });

  auto* cmdOK = new QPushButton(text(TextId::Ok), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdCopyAll);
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

// The selected lines in the report's order, a line each.
void ImportReportDialog::CopySelectedLines() {
  QStringList selected;
  for (int row = 0; row < lstReport_->count(); ++row)
    if (lstReport_->item(row)->isSelected()) selected.append(lines_[row]);
  if (!selected.isEmpty()) QGuiApplication::clipboard()->setText(selected.join(QLatin1Char('\n')));
}

}  // namespace qx70
