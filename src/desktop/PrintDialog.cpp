/*
 * Lets the user tick what to print, narrows the channels to a range and sends the report to a
 * preview or a printer. The range boxes are guarded twice: an event filter drops unwanted keys,
 * and leaving a box, or starting a command from within it, corrects its number. Preview and OK
 * then both go through PrintOn, which turns the controls into a ReportRequest and draws it with
 * PrintReport. Set-up, preview and printing share one QPrinter, so settings made in one carry over
 * to the next. The dialog closes as accepted only after a successful printout.
 */
#include "desktop/PrintDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "core/print/PrintRange.h"
#include "core/program/ProgramState.h"
#include "desktop/AccessibleNames.h"
#include "desktop/MessageBoxes.h"
#include "desktop/PrinterDialogs.h"
#include "desktop/PrinterReportSurface.h"
#include "desktop/ProgramIcon.h"
#include "qt/DateText.h"
#include "qt/LanguageFace.h"

namespace qx70 {

namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

// Read from the application's palette at each call, and from its Active group, so the colour does
// not depend on whether the window has the focus.
QColor RangeEnabledColour() { return QApplication::palette("QLineEdit").color(QPalette::Active, QPalette::Base); }
QColor RangeDisabledColour() { return QApplication::palette("QMenuBar").color(QPalette::Active, QPalette::Window); }

// The member order in the class matters: ownDialogs_ is initialised before printerDialogs_, which
// may point into it. Dialogs passed in by the caller are not owned and must outlive this object.
// BuildControls has to run before ApplyRangeState, which uses the check box and range boxes it
// creates.
PrintDialog::PrintDialog(const ProgramState& state, MessageBoxes& messages, PrinterDialogs* printerDialogs,
                         QWidget* parent)
    : QDialog(parent),
      state_(state),
      messages_(messages),
      ownDialogs_(printerDialogs ? nullptr : std::make_unique<QtPrinterDialogs>()),
      printerDialogs_(printerDialogs ? printerDialogs : ownDialogs_.get()),
      bandText_(state.image.BandText()) {
  setObjectName("frmPrint");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(FromUtf8(state_.Text(TextId::PrintOutList)));
  setWindowIcon(ProgramIcon());
  BuildControls();
  ApplyRangeState();
}

// Defined here because the header only forward-declares PrinterDialogs, and the unique_ptr needs
// the complete type to delete it.
PrintDialog::~PrintDialog() = default;

void PrintDialog::BuildControls() {
  auto text = [this](TextId id) { return FromUtf8(state_.Text(id)); };

  channelsCheck_ = new QCheckBox(text(TextId::MemoryChannel), this);
  channelsCheck_->setObjectName("chkPrintItem1");
  featuresCheck_ = new QCheckBox(text(TextId::OptionalFeatures), this);
  featuresCheck_->setObjectName("chkPrintItem2");

  fromLabel_ = new QLabel(text(TextId::From), this);
  fromLabel_->setObjectName("lblFrom");
  toLabel_ = new QLabel(text(TextId::To), this);
  toLabel_->setObjectName("lblTo");
  // The range opens on every channel. Index 0 is the From box and index 1 the To box throughout
  // this class.
  const int initial[2] = {1, kChannelCount};
  for (int i = 0; i < 2; ++i) {
    QLineEdit* box = new QLineEdit(QString::number(initial[i]), this);
    box->setObjectName(QStringLiteral("txtRange%1").arg(i));
    box->setMaxLength(kRangeDigits);
    // Typed characters go through the key filter below; the validator keeps
    // input-method text out as well.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), box));
    // Pasting from the context menu and dropping text would bring in characters without passing
    // the key filter.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    box->installEventFilter(this);
    rangeBoxes_[i] = box;
  }
  fromLabel_->setBuddy(rangeBoxes_[0]);
  toLabel_->setBuddy(rangeBoxes_[1]);
  NameControls(this);
  for (QLineEdit* box : rangeBoxes_) box->setAccessibleDescription(text(TextId::PrintRangeDescription));
  // The check boxes are watched only for Enter, which moves on to the next control.
  for (QCheckBox* item : {channelsCheck_, featuresCheck_}) item->installEventFilter(this);

  auto button = [this](const char* name, TextId caption) {
    QPushButton* b = new QPushButton(FromUtf8(state_.Text(caption)), this);
    b->setObjectName(name);
    return b;
  };
  selectAllButton_ = button("cmdSelectAll", TextId::SelectAll);
  clearAllButton_ = button("cmdClearAll", TextId::ClearAll);
  setupButton_ = button("cmdSetup", TextId::SetupMenu);
  previewButton_ = button("cmdPreview", TextId::Preview);
  okButton_ = button("cmdOK", TextId::Ok);
  cancelButton_ = button("cmdCancel", TextId::Cancel);

  // The two items one above the other, the range boxes beside the first.
  auto* items = new QGridLayout;
  items->setHorizontalSpacing(8);
  items->setVerticalSpacing(10);
  items->addWidget(channelsCheck_, 0, 0, Qt::AlignLeft);
  items->addItem(new QSpacerItem(16, 1, QSizePolicy::Fixed), 0, 1);
  items->addWidget(fromLabel_, 0, 2);
  items->addWidget(rangeBoxes_[0], 0, 3);
  items->addWidget(toLabel_, 0, 4);
  items->addWidget(rangeBoxes_[1], 0, 5);
  // Spans the columns of the range boxes, so a long caption here does not push them away from the
  // first item.
  items->addWidget(featuresCheck_, 1, 0, 1, 6, Qt::AlignLeft);
  items->setColumnStretch(6, 1);

  // Two rows of buttons: Select All, Setup, Cancel; Clear All, Preview, OK.
  auto* buttons = new QGridLayout;
  buttons->setSpacing(8);
  buttons->addWidget(selectAllButton_, 0, 0);
  buttons->addWidget(setupButton_, 0, 1);
  buttons->addWidget(cancelButton_, 0, 2);
  buttons->addWidget(clearAllButton_, 1, 0);
  buttons->addWidget(previewButton_, 1, 1);
  buttons->addWidget(okButton_, 1, 2);
  for (int column = 0; column < 3; ++column) buttons->setColumnMinimumWidth(column, 96);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 16, 16, 12);
  outer->addLayout(items);
  outer->addSpacing(18);
  outer->addLayout(buttons);
  // Ties the dialog's size to the layout's size hint, so it fits the captions of the current
  // language and cannot be resized by hand.
  outer->setSizeConstraint(QLayout::SetFixedSize);

  // Each call places its second widget after its first, so the chain must be built from front to
  // back. Enter follows this order too, through focusNextChild. It differs from the button grid:
  // Cancel sits in the top row but comes last.
  setTabOrder(channelsCheck_, rangeBoxes_[0]);
  setTabOrder(rangeBoxes_[0], rangeBoxes_[1]);
  setTabOrder(rangeBoxes_[1], featuresCheck_);
  setTabOrder(featuresCheck_, selectAllButton_);
  setTabOrder(selectAllButton_, clearAllButton_);
  setTabOrder(clearAllButton_, setupButton_);
  setTabOrder(setupButton_, previewButton_);
  setTabOrder(previewButton_, okButton_);
  setTabOrder(okButton_, cancelButton_);

  connect(channelsCheck_, &QCheckBox::toggled, this, [this] { ApplyRangeState(); });
  connect(selectAllButton_, &QPushButton::clicked, this, &PrintDialog::OnSelectAll);
  connect(clearAllButton_, &QPushButton::clicked, this, &PrintDialog::OnClearAll);
  connect(setupButton_, &QPushButton::clicked, this, &PrintDialog::OnSetup);
  connect(previewButton_, &QPushButton::clicked, this, &PrintDialog::OnPreview);
  connect(okButton_, &QPushButton::clicked, this, &PrintDialog::OnOk);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects as well
}

// Only the look and the enabled state change; the numbers stay in the boxes and are there again
// when the channels are ticked once more.
void PrintDialog::ApplyRangeState() {
  const bool on = channelsCheck_->isChecked();
  for (QLineEdit* box : rangeBoxes_) {
    box->setEnabled(on);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, on ? RangeEnabledColour() : RangeDisabledColour());
    box->setPalette(palette);
  }
}

// Corrects only the box at index, with the other box's text as the counterpart. The two helpers
// take the text to be corrected first, hence the swapped arguments.
void PrintDialog::ValidateRange(int index) {
  const std::string from = rangeBoxes_[0]->text().toStdString();
  const std::string to = rangeBoxes_[1]->text().toStdString();
  const std::string corrected = index == 0 ? CorrectRangeFrom(from, to) : CorrectRangeTo(to, from);
  rangeBoxes_[index]->setText(QString::fromStdString(corrected));
}

void PrintDialog::ValidateFocusedRange() {
  // A command reached by its access key leaves the focus where it was; the
  // box it sits in is corrected as if it had been left.
  for (int i = 0; i < 2; ++i) {
    if (rangeBoxes_[i]->hasFocus()) ValidateRange(i);
  }
}

// Returning true swallows the event; false lets the watched control handle it. A range of -1 means
// the watched object is neither range box.
bool PrintDialog::eventFilter(QObject* watched, QEvent* event) {
  const int range = watched == rangeBoxes_[0] ? 0 : watched == rangeBoxes_[1] ? 1 : -1;
  const bool item = watched == channelsCheck_ || watched == featuresCheck_;
  if (event->type() == QEvent::KeyPress && (range >= 0 || item)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Swallowed here because QDialog would otherwise take Enter as a click on its default button.
    if (IsEnter(key)) {
      focusNextChild();
      return true;
    }
    if (item) return false;
    QLineEdit* box = rangeBoxes_[range];
    // These keys can carry a control character as their text, which the digit test below would
    // drop, so they are let through first.
    switch (key->key()) {
      case Qt::Key_Backspace:
      case Qt::Key_Delete:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_Escape: return false;
      default: break;
    }
    const QString typed = key->text();
    if (typed.isEmpty()) return false;  // cursor movement and the like
    // Shift and the keypad flag are allowed; Ctrl, Alt and Meta are not, so a shortcut on a digit
    // key types nothing. Only 0 to 9 count, not the digits of other scripts.
    const bool digit = typed.size() == 1 && typed[0] >= QLatin1Char('0') && typed[0] <= QLatin1Char('9') &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // The selected length matters because a typed digit replaces the selection: with "128" fully
    // selected, the rule is asked about 3 characters of which 3 go away.
    if (digit && RangeAcceptsDigit(int(box->text().size()), int(box->selectedText().size()))) return false;
    return true;  // every other character is dropped
  }
  if (range >= 0 && event->type() == QEvent::FocusIn) {
    // After the click that brought the focus has placed the cursor.
    QTimer::singleShot(0, rangeBoxes_[range], &QLineEdit::selectAll);
  }
  if (range >= 0 && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another window or opening a menu does not leave the box.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) ValidateRange(range);
  }
  return QDialog::eventFilter(watched, event);
}

// The toggled signal stays silent for a box that is already ticked, so the range state is applied
// directly as well; doing it twice changes nothing.
void PrintDialog::OnSelectAll() {
  channelsCheck_->setChecked(true);
  featuresCheck_->setChecked(true);
  ApplyRangeState();
}

void PrintDialog::OnClearAll() {
  channelsCheck_->setChecked(false);
  featuresCheck_->setChecked(false);
  ApplyRangeState();
}

void PrintDialog::OnSetup() { printerDialogs_->SetUpPrinter(printer_, this); }

// Takes the range as it stands in the boxes, so commands call ValidateFocusedRange first. The
// range is filled in even when the channels are not ticked. Date and time come from a single clock
// reading and cannot fall on either side of midnight; the date follows the program's language, the
// time the system's locale.
ReportRequest PrintDialog::Request() const {
  ReportRequest request;
  request.channels = channelsCheck_->isChecked();
  request.from = RangeValue(rangeBoxes_[0]->text().toStdString());
  request.to = RangeValue(rangeBoxes_[1]->text().toStdString());
  request.features = featuresCheck_->isChecked();
  request.language = state_.language;
  request.bandText = bandText_;
  request.fileName = state_.currentFileName;
  const QDateTime now = QDateTime::currentDateTime();
  const QLocale locale = QLocale::system();
  request.date = DateText(now.date(), state_.language).toStdString();
  request.time = locale.toString(now.time(), QLocale::LongFormat).toStdString();
  return request;
}

// Does more than ask: when neither item is ticked it also shows the message, so callers just
// return.
bool PrintDialog::NothingToPrint() {
  if (channelsCheck_->isChecked() || featuresCheck_->isChecked()) return false;
  messages_.Show({state_.Text(TextId::SelectPrintingItems), kProductName, MessageIcon::Information, MessageButtons::Ok,
                  MessageResult::Ok});
  return true;
}

// Builds a new Request on every call, so a printout made from the preview carries its own time. A
// report that stops midway is aborted on the surface; a failed Begin returns without that.
bool PrintDialog::PrintOn(QPrinter& printer) {
  PrinterReportSurface surface(printer, state_.language);
  if (!surface.Begin()) return false;
  if (PrintReport(surface, state_.image, Request())) return true;
  surface.Abort();
  return false;
}

void PrintDialog::OnPreview() {
  ValidateFocusedRange();
  if (NothingToPrint()) return;
  // The callback can run several times, for the preview's pages and again for the real printer.
  // Each run overwrites the flag, so after the dialog closes it tells how the last drawing went.
  bool lastPrintout = false;
  const bool printed =
      printerDialogs_->Preview(printer_, this, FromUtf8(state_.Text(TextId::PrintPreview)),
                               [this, &lastPrintout](QPrinter& target) { lastPrintout = PrintOn(target); });
  // Printing from the preview is a printout like OK's.
  if (printed && lastPrintout) accept();
}

// The checks run from cheap to costly: range, selection, presence of a printer, the user's choice,
// and only then the printing. Each one that fails leaves the dialog open.
void PrintDialog::OnOk() {
  ValidateFocusedRange();
  if (NothingToPrint()) return;
  // Without a printer there is nothing to choose and nothing would come out;
  // the preview still shows the report and can save it as a PDF file.
  if (!printerDialogs_->HasPrinter()) {
    ShowPrintProblem(state_.Text(TextId::NoPrinterInstalled));
    return;
  }
  // A cancelled printer choice ends the command quietly; a printer that fails
  // says so. The dialog stays open for another try either way.
  if (!printerDialogs_->ChoosePrinter(printer_, this)) return;
  if (!PrintOn(printer_)) {
    // The printer name can be empty, as when output goes to a file; the file name then stands in
    // for it in the message.
    QString name = printer_.printerName();
    if (name.isEmpty()) name = printer_.outputFileName();
    ShowPrintProblem(FromUtf8(state_.Text(TextId::PrinterFailed)).arg(name).toStdString());
    return;
  }
  accept();
}

void PrintDialog::ShowPrintProblem(const std::string& problem) {
  messages_.Show({problem + "\n" + state_.Text(TextId::PreviewSavesPdf), kProductName, MessageIcon::Exclamation,
                  MessageButtons::Ok, MessageResult::Ok});
}

}  // namespace qx70
