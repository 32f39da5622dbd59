/*
 * Turns the program state into a check request, runs the check and lays the results out in a grid
 * of verdict icon, step and finding. StartCheck empties the grid, locks two buttons and starts a
 * fresh ConnectionCheckRun; its finished signal leads to ShowReport, which stores the report and
 * fills the grid through AddLine. Copy Report renders that stored report as text and does not read
 * the labels back. ShowConnectionCheck queues the first StartCheck and then enters the modal loop
 * that lets it run.
 */
#include "desktop/ConnectionCheckDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "desktop/ProgramIcon.h"
#include "desktop/Twips.h"
#include "qt/PortChoice.h"

namespace qx70 {

namespace {

QString Text(const ProgramState& state, TextId id) { return QString::fromStdString(state.Text(id)); }

// Unknown leaves the switch for the question mark below, so a value outside the three cases still
// gets an icon.
QIcon VerdictIcon(const QWidget* widget, CheckVerdict verdict) {
  switch (verdict) {
    case CheckVerdict::Pass: return widget->style()->standardIcon(QStyle::SP_DialogApplyButton);
    case CheckVerdict::Fail: return widget->style()->standardIcon(QStyle::SP_MessageBoxCritical);
    case CheckVerdict::Unknown: break;
  }
  return widget->style()->standardIcon(QStyle::SP_MessageBoxQuestion);
}

}  // namespace

CheckRequest ConnectionCheckRequestFor(const ProgramState& state) {
  CheckRequest request;
  const QString chosen = ChosenDevice(state);
  // With no device chosen, ports stays empty and the request rests on everyAdapter alone. The test
  // also guards front() below, which needs a string of at least one character.
  if (!chosen.isEmpty()) {
    std::string device = chosen.toStdString();
#ifndef Q_OS_WIN
    // The device as the serial port opens it: "ttyUSB0" is /dev/ttyUSB0.
    if (device.front() != '/') device = "/dev/" + device;
#endif
    request.ports.push_back(device);
  }
  request.everyAdapter = true;
  request.image = state.image;
  request.language = state.language;
  return request;
}

// The state is held by reference and must outlive the dialog; the request is the dialog's own copy
// and serves every later Check Again.
ConnectionCheckDialog::ConnectionCheckDialog(ProgramState& state, CheckRequest request, QWidget* parent)
    : QDialog(parent), state_(state), request_(std::move(request)) {
  setObjectName(QStringLiteral("frmConnectionCheck"));
  setWindowTitle(Text(state_, TextId::ConnectionCheckTitle));
  setWindowIcon(ProgramIcon());
  // Replaces whatever language the caller's request carried, so the run agrees with the state that
  // the labels and the copied text take their language from.
  request_.language = state_.language;

  lines_ = new QWidget;
  lines_->setObjectName(QStringLiteral("picLines"));
  grid_ = new QGridLayout(lines_);
  // The findings' column takes the spare width, as its labels wrap; icon and step stay as narrow
  // as their content.
  grid_->setColumnStretch(2, 1);
  grid_->setHorizontalSpacing(TwipsToPixelsX(this, 120));
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("scrLines"));
  // The lines' frame takes the focus by Tab: it says what it holds.
  scroll_->setAccessibleName(Text(state_, TextId::ConnectionCheckTitle));
  // The scroll area takes ownership here, which is why lines_ was made without a parent. Its
  // layout has to be set before this call for the lines to show.
  scroll_->setWidget(lines_);
  scroll_->setWidgetResizable(true);
  scroll_->setMinimumSize(TwipsToPixelsX(this, 9600), TwipsToPixelsY(this, 6600));

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("lblSummary"));
  summary_->setWordWrap(true);
  QFont bold = summary_->font();
  bold.setBold(true);
  summary_->setFont(bold);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("lblNote"));

  againButton_ = new QPushButton(Text(state_, TextId::CheckAgain), this);
  againButton_->setObjectName(QStringLiteral("cmdCheckAgain"));
  copyButton_ = new QPushButton(Text(state_, TextId::CopyReport), this);
  copyButton_->setObjectName(QStringLiteral("cmdCopyReport"));
  closeButton_ = new QPushButton(Text(state_, TextId::Close), this);
  closeButton_->setObjectName(QStringLiteral("cmdClose"));
  closeButton_->setDefault(true);
  connect(againButton_, &QPushButton::clicked, this, &ConnectionCheckDialog::StartCheck);
  connect(copyButton_, &QPushButton::clicked, this, [this] {
    QApplication::clipboard()->setText(ReportAsText());
    note_->setText(Text(state_, TextId::ReportCopied));
  });
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(note_, 1);
  buttons->addWidget(againButton_);
  buttons->addWidget(copyButton_);
  buttons->addWidget(closeButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll_, 1);
  layout->addWidget(summary_);
  layout->addLayout(buttons);
}

ConnectionCheckDialog::~ConnectionCheckDialog() = default;

// Before the first StartCheck there is no run, and the answer is false.
bool ConnectionCheckDialog::Checking() const { return run_ && run_->Running(); }

void ConnectionCheckDialog::StartCheck() {
  // A call during a check is ignored; going on would replace run_ and destroy the check in
  // progress.
  if (Checking()) return;
  ClearLines();
  summary_->setText(Text(state_, TextId::CheckRunning));
  note_->clear();
  againButton_->setEnabled(false);
  copyButton_->setEnabled(false);
  // The former run, if there is one, is destroyed here together with its connection, so each
  // finish reaches the dialog from the current run.
  run_ = std::make_unique<ConnectionCheckRun>(request_);
  // Connected before Start, so a finish signalled from within Start would still be handled.
  // ShowReport enables the copy button itself, which leaves just Check Again to enable here.
  connect(run_.get(), &ConnectionCheckRun::finished, this, [this] {
    ShowReport(run_->Report());
    againButton_->setEnabled(true);
  });
  run_->Start();
}

void ConnectionCheckDialog::ClearLines() {
  // takeAt hands over the layout item but not its label, so both are deleted. The label goes first
  // because it is reached through the item.
  while (QLayoutItem* item = grid_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}

void ConnectionCheckDialog::AddLine(int row, const CheckLine& line) {
  auto* icon = new QLabel(lines_);
  icon->setObjectName(QStringLiteral("lblVerdict%1").arg(row));
  const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
  icon->setPixmap(VerdictIcon(this, line.verdict).pixmap(size, size));
  icon->setToolTip(QString::fromStdString(VerdictName(line.verdict, state_.language)));
  // The tooltip's verdict name doubles as the accessible name, so the verdict can be had without
  // seeing the icon.
  icon->setAccessibleName(icon->toolTip());
  auto* step = new QLabel(QString::fromStdString(StepName(line.step, state_.language)), lines_);
  step->setObjectName(QStringLiteral("lblStep%1").arg(row));
  // The label shows rich text, so finding and advice are escaped: a "<" in either would otherwise
  // be read as the start of a tag.
  QString text = QString::fromStdString(line.finding).toHtmlEscaped();
  if (!line.advice.empty())
    text += QStringLiteral("<br><i>") + QString::fromStdString(LoadText(TextId::CheckAdvice, state_.language)) +
            QStringLiteral("</i> ") + QString::fromStdString(line.advice).toHtmlEscaped();
  auto* finding = new QLabel(text, lines_);
  finding->setObjectName(QStringLiteral("lblFinding%1").arg(row));
  finding->setTextFormat(Qt::RichText);
  finding->setWordWrap(true);
  finding->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid_->addWidget(icon, row, 0, Qt::AlignTop);
  grid_->addWidget(step, row, 1, Qt::AlignTop);
  grid_->addWidget(finding, row, 2);
}

void ConnectionCheckDialog::ShowReport(const CheckReport& report) {
  // A copy, because the report handed over by a finished check belongs to the run, which the next
  // StartCheck replaces.
  shown_ = report;
  ClearLines();
  // One count runs through titles and lines alike: a port with four lines takes row 0 for its
  // title and rows 1 to 4, so the next title is in row 5 and is named lblPort5. The number in an
  // object name is thus the grid row, not the port's index.
  int row = 0;
  for (const PortCheck& port : report.ports) {
    auto* title = new QLabel(QString::fromStdString(port.title), lines_);
    title->setObjectName(QStringLiteral("lblPort%1").arg(row));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid_->addWidget(title, row++, 0, 1, 3);
    for (const CheckLine& line : port.lines) AddLine(row++, line);
  }
  grid_->setRowStretch(row, 1);
  summary_->setText(QString::fromStdString(Summary(report, state_.language)));
  copyButton_->setEnabled(true);
}

QString ConnectionCheckDialog::ReportAsText() const {
  // The words follow the language at the time of copying.
  return QString::fromStdString(ReportText(shown_, state_.language));
}

void ShowConnectionCheck(ProgramState& state, QWidget* parent) {
  ConnectionCheckDialog dialog(state, ConnectionCheckRequestFor(state), parent);
  // The zero timer needs an event loop and so fires once exec below has shown the dialog and
  // started its own.
  QTimer::singleShot(0, &dialog, &ConnectionCheckDialog::StartCheck);
  dialog.exec();
}

}  // namespace qx70
